/*
 * Wires up how costs and rewards are parsed, shown and paid for. Child parsers are bound under one
 * shared interface per family, and the family parsers collect them as a list, so a kind of cost or
 * reward becomes readable by being bound as a child. A cost paid by purchase runs through a chain:
 * its parser resolves a factory, the factory carries the static purchase function and the store,
 * and that function reports back through an error delegate.
 */
#include "game/meta/installers/economy_installer.h"

#include "engine/core/reflection/enum_names.h"
#include "framework/core/dependency/binding_container.h"
#include "framework/purchase/i_game_purchase_store.h"
#include "framework/purchase/purchase_records.h"
#include "game/meta/economy/costs/cost_parsers.h"
#include "game/meta/economy/costs/purchase_cost.h"
#include "game/meta/economy/rewards/reward_parsers.h"
#include "game/meta/economy/views/economy_item_views.h"

using namespace Velder;
using namespace Tessaro;
using namespace Tessaro::Dependency;
using Tessaro::Attributes::IAttrObjParser;

namespace {

Ref<PurchaseCostFactory> CreatePurchaseCostFactory(IResolutionContainer& container) {
    // Purchase is static and holds no store, so the store is resolved here and handed over beside
    // the delegate.
    return Make<PurchaseCostFactory>(PurchaseDelegate(&EconomyInstaller::Purchase),
                                     container.Resolve<Purchase::IGamePurchaseStore>());
}

Ref<ICostChildParser> CreatePurchaseCostParser(IResolutionContainer& container) {
    return Make<PurchaseCostParser>(container.Resolve<PurchaseCostFactory>());
}

Ref<IAttrObjParser<Ref<IReward>>> CreateRewardParser(IResolutionContainer& container) {
    return Make<RewardFamilyParser>(container.ResolveList<IRewardChildParser>());
}

Ref<IAttrObjParser<Ref<ICost>>> CreateCostParser(IResolutionContainer& container) {
    return Make<CostFamilyParser>(container.ResolveList<ICostChildParser>());
}

Ref<IModelViewFactory<ICost>> CreateCostViewFactory(IResolutionContainer&) {
    // Unlike the parsers, view factories are listed by hand: a new kind of cost needs an entry
    // here besides its child parser binding.
    return Make<FamilyModelViewFactory<ICost>>(
        std::vector<Ref<IModelViewFactory<ICost>>>{Make<ResourcesCostViewFactory>(), Make<PurchaseCostViewFactory>()});
}

Ref<IModelViewFactory<IReward>> CreateRewardViewFactory(IResolutionContainer&) {
    return Make<FamilyModelViewFactory<IReward>>(
        std::vector<Ref<IModelViewFactory<IReward>>>{Make<ResourcesRewardViewFactory>()});
}

} // namespace

void EconomyInstaller::Purchase(const std::string& productId, const Base::ErrorDelegate& finished,
                                const Ref<Purchase::IGamePurchaseStore>& store) {
    // With nobody to tell, the purchase is started and its answer dropped, so an empty delegate is
    // never called.
    if (!finished) {
        store->Purchase(productId);
        return;
    }
    store->Purchase(
        productId, Purchase::ValidatePurchaseResponseDelegate::Unowned([finished](Purchase::PurchaseResponseType type) {
            // A default error means success. Any other answer carries its enum name, so a value
            // named X gives "Purchase error: X".
            if (type == Purchase::PurchaseResponseType::Complete) {
                finished(Base::Error());
            } else {
                finished(Base::Error("Purchase error: " + EnumName(type)));
            }
        }));
}

void EconomyInstaller::InstallBindings(IBindingContainer& container) {
    container.Bind<PurchaseCostFactory>().ToMethod(&CreatePurchaseCostFactory);
    container.Bind<IRewardChildParser>().ToSingle<ResourcesRewardParser>();
    container.Bind<ICostChildParser>().ToSingle<ResourcesCostParser>();
    // Joins the resources parser under the same interface, so CreateCostParser receives both.
    container.Bind<ICostChildParser>().ToMethod(&CreatePurchaseCostParser);
    container.Bind<IAttrObjParser<Ref<IReward>>>().ToMethod(&CreateRewardParser);
    container.Bind<IAttrObjParser<Ref<ICost>>>().ToMethod(&CreateCostParser);
    container.Bind<IModelViewFactory<ICost>>().ToMethod(&CreateCostViewFactory);
    container.Bind<IModelViewFactory<IReward>>().ToMethod(&CreateRewardViewFactory);
}

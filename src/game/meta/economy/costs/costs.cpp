/*
 * Checks and takes payments, passing each outcome to a callback because a purchase may answer
 * later. A ResourcesCost answers at once from the player's pool, a PurchaseCost hands over to its
 * delegate, and a CollectionCost chains its items. ValidateAndSpend joins the two halves, spending
 * only after validation reports no error. The parsers at the end build these costs from
 * attributes.
 */
#include "game/meta/economy/costs/collection_cost.h"
#include "game/meta/economy/costs/cost_parsers.h"
#include "game/meta/economy/costs/purchase_cost.h"
#include "game/meta/economy/costs/resources_cost.h"
#include "game/meta/economy/resources/resource_parsers.h"
#include "game/meta/model/player_model.h"

using namespace Velder;
using namespace Tessaro::Attributes;

namespace {

/// Keeps the continuation of a collection alive while one of its costs waits, for a purchase, say.
class CollectionStep final : public Object {
public:
    CollectionStep(Ref<CollectionCost> cost, Ref<PlayerModel> player, ModelErrorDelegate finished, std::size_t next)
        : Cost(std::move(cost)), Player(std::move(player)), Finished(std::move(finished)), Next(next) {}

    Ref<CollectionCost> Cost;
    Ref<PlayerModel> Player;
    ModelErrorDelegate Finished;
    // Index of the cost to validate after the one now waiting.
    std::size_t Next;
};

} // namespace

void CostExtensions::ValidateAndSpend(const Ref<ICost>& cost, const Ref<PlayerModel>& playerModel,
                                      const ModelErrorDelegate& finished) {
    // The callback holds its own references to the cost and the player, since the caller's may be
    // gone when a purchase answers.
    cost->Validate(playerModel,
                   ModelErrorDelegate::Unowned([cost, playerModel, finished](const Ref<ModelError>& error) {
                       // Spending comes before the report, so `finished` finds the price already
                       // taken.
                       if (!error) {
                           cost->Spend(playerModel);
                       }
                       finished(error);
                   }));
}

std::string NotEnoughResourcesError::ToString() const {
    return "Not enough resources. Missing resources: " + MissingResources->ToString();
}

Ref<ModelError> ResourcesCost::CheckEnoughResources(const Ref<PlayerModel>& playerModel) const {
    static const ResourcePool nothing;
    // A player without a pool is treated as holding nothing, so a price ends in the usual error
    // and not in a null dereference.
    const ResourcePool& held = playerModel->Resources ? *playerModel->Resources : nothing;
    if (held.CanSubstract(*Resources)) {
        return nullptr;
    }
    return Make<NotEnoughResourcesError>(Make<ResourcePool>(ResourcePool::Missing(held, *Resources)));
}

void ResourcesCost::Validate(const Ref<PlayerModel>& playerModel, const ModelErrorDelegate& finished) {
    if (finished) {
        finished(CheckEnoughResources(playerModel));
    }
}

void ResourcesCost::Spend(const Ref<PlayerModel>& playerModel) {
    // Checks again because the pool may have changed since Validate, for example while a purchase
    // in the same collection was waiting.
    if (const Ref<ModelError> error = CheckEnoughResources(playerModel)) {
        throw ModelException(error);
    }
    playerModel->Resources->Substract(*Resources);
}

void PurchaseCost::Validate(const Ref<PlayerModel>&, const ModelErrorDelegate& finished) {
    if (!_purchase) {
        if (finished) {
            finished(nullptr);
        }
        return;
    }
    // Stays empty when nobody waits for the outcome; the purchase goes ahead all the same.
    Tessaro::Base::ErrorDelegate answered;
    if (finished) {
        answered = Tessaro::Base::ErrorDelegate::Unowned([finished](const Tessaro::Base::Error& error) {
            // An empty store error means success and becomes null, which is how a
            // ModelErrorDelegate reports it.
            finished(Tessaro::Base::Error::IsNullOrEmpty(error) ? nullptr : Make<PurchaseError>(error));
        });
    }
    _purchase(_productId, answered, _store);
}

Ref<PurchaseCost> PurchaseCostFactory::CreatePurchaseCost(const std::string& productId) const {
    return Make<PurchaseCost>(productId, _purchaseDelegate, _store);
}

void CollectionCost::Validate(const Ref<PlayerModel>& playerModel, const ModelErrorDelegate& finished) {
    ValidateIndex(playerModel, finished, 0);
}

void CollectionCost::ValidateIndex(const Ref<PlayerModel>& playerModel, const ModelErrorDelegate& finished,
                                   std::size_t index) {
    // Running past the end means that no cost has failed. An empty collection gets here at once
    // and so succeeds.
    if (index >= _list.size()) {
        if (finished) {
            finished(nullptr);
        }
        return;
    }
    // The step holds this collection and the player until the answer comes. With two costs, index
    // 0 stores Next 1, index 1 stores Next 2, and the call with 2 finds the end and reports
    // success.
    const auto step = Make<CollectionStep>(Ref<CollectionCost>(this), playerModel, finished, index + 1);
    _list[index]->Validate(playerModel, ModelErrorDelegate::Unowned([step](const Ref<ModelError>& error) {
                               if (error) {
                                   if (step->Finished) {
                                       step->Finished(error);
                                   }
                                   return;
                               }
                               step->Cost->ValidateIndex(step->Player, step->Finished, step->Next);
                           }));
}

void CollectionCost::Spend(const Ref<PlayerModel>& playerModel) {
    // Follows list order. Purchases do nothing here, as they were paid during validation.
    for (const Ref<ICost>& cost : _list) {
        cost->Spend(playerModel);
    }
}

// Two resource costs give "[CollectionCost = ResourcesCost ResourcesCost ]", and an empty list
// gives "[CollectionCost = ]".
std::string CollectionCost::ToString() const {
    std::string children;
    for (const Ref<ICost>& cost : _list) {
        children += " " + cost->ToString();
    }
    return "[CollectionCost =" + children + " ]";
}

Ref<ICost> ResourcesCostParser::Parse(const Ref<Attr>& data) {
    return Make<ResourcesCost>(ResourcePoolParser().Parse(data));
}

Ref<ICost> PurchaseCostParser::Parse(const Ref<Attr>& data) {
    return _factory->CreatePurchaseCost(data->AsValue()->ToString());
}

Ref<ICost> CollectionCostParser::Parse(const Ref<Attr>& data) {
    std::vector<Ref<ICost>> costs;
    for (const Ref<Attr>& item : data->AsList()) {
        // Order is kept, as it is also the order of validation. Each item has to yield a cost,
        // because the collection calls them without a null check.
        costs.push_back(_parent->Parse(item));
    }
    return Make<CollectionCost>(std::move(costs));
}

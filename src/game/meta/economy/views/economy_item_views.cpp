/*
 * Fills an EconomyItemView from a cost or a reward. Resource costs and rewards share ShowLargest,
 * while a purchase cost gets a fixed text and no icon. The view's setters skip a missing label or
 * image, so a prefab may carry just one of them.
 */
#include "game/meta/economy/views/economy_item_views.h"

#include "engine/assets/resources.h"
#include "engine/core/reflection/type_builder.h"
#include "engine/render/texture/sprite.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/graphics/label.h"
#include "game/meta/economy/costs/purchase_cost.h"
#include "game/meta/economy/costs/resources_cost.h"
#include "game/meta/economy/resources/resource_pool.h"
#include "game/meta/economy/rewards/resources_reward.h"

using namespace Velder;

namespace {

/// The largest entry of the pool, as an amount beside its resource's icon.
void ShowLargest(const ResourcePool& pool, EconomyItemView& view) {
    // A view has room for one resource, so the others are not shown: with 100 under "c" and 30
    // under "sd", the label reads "100" and the sprite is "RES_c".
    const auto [key, amount] = pool.MaxPair();
    view.SetLabel(std::to_string(amount));
    view.SetSpriteName(Format("RES_{0}", key));
}

} // namespace

VELDER_REGISTER(EconomyItemView);

void EconomyItemView::Describe(TypeBuilder<EconomyItemView>& type) {
    // The string is the name under which the field is registered, apart from the C++ member's own
    // name.
    type.Field("_label", &EconomyItemView::_label);
    type.Field("_image", &EconomyItemView::_image);
}

std::string EconomyItemView::Label() const {
    return _label ? _label->Text() : std::string();
}

void EconomyItemView::SetLabel(const std::string& text) {
    if (_label) {
        _label->SetText(text);
    }
}

void EconomyItemView::SetSpriteName(const std::string& name) {
    if (_image) {
        _image->SetSprite(Resources::Load<Sprite>(name));
    }
}

void ResourcesCostViewFactory::Setup(const ResourcesCost& model, EconomyItemView& view) {
    ShowLargest(*model.Resources, view);
}

void ResourcesRewardViewFactory::Setup(const ResourcesReward& model, EconomyItemView& view) {
    ShowLargest(*model.Resources, view);
}

void PurchaseCostViewFactory::Setup(const PurchaseCost&, EconomyItemView& view) {
    view.SetLabel("Not implemented");
    // Hides the image's whole entity, so other components on it go inactive too.
    if (view.Image()) {
        view.Image()->Entity()->SetActive(false);
    }
}

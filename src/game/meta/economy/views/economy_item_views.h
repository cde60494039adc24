/*
 * Declares one view component and three factories that fill it, one for each class of model.
 * BaseModelViewFactory checks the model's class, finds the view on the entity and then calls the
 * typed Setup declared here. That Setup therefore receives references that are already resolved.
 */
#pragma once

#include "engine/scene/velder_behaviour.h"
#include "game/meta/economy/costs/purchase_cost.h"
#include "game/meta/economy/costs/resources_cost.h"
#include "game/meta/economy/rewards/resources_reward.h"
#include "game/meta/economy/views/i_model_view_factory.h"

namespace Velder {
class Image;
class Label;
} // namespace Velder

/// A resource and its amount, as a cost or a reward shows them.
class EconomyItemView final : public Velder::VelderBehaviour {
public:
    static void Describe(Velder::TypeBuilder<EconomyItemView>& type);

    std::string Label() const;
    void SetLabel(const std::string& text);
    /// A name that does not resolve leaves the image without a sprite.
    void SetSpriteName(const std::string& name);
    // Can be an empty handle, so callers test it before use.
    const Velder::Ref<Velder::Image>& Image() const { return _image; }
    void SetImage(const Velder::Ref<Velder::Image>& image) { _image = image; }

private:
    // Both fields are registered by name in Describe.
    Velder::Ref<Velder::Label> _label;
    Velder::Ref<Velder::Image> _image;
};

class ResourcesCostViewFactory final : public BaseModelViewFactory<ResourcesCost, ICost, EconomyItemView> {
public:
    using BaseModelViewFactory::Setup;
    // Declaring this overload would hide the base's Setup that takes an entity; the using line
    // above keeps both callable on this class.
    void Setup(const ResourcesCost& model, EconomyItemView& view) override;
};

class ResourcesRewardViewFactory final : public BaseModelViewFactory<ResourcesReward, IReward, EconomyItemView> {
public:
    using BaseModelViewFactory::Setup;
    void Setup(const ResourcesReward& model, EconomyItemView& view) override;
};

class PurchaseCostViewFactory final : public BaseModelViewFactory<PurchaseCost, ICost, EconomyItemView> {
public:
    using BaseModelViewFactory::Setup;
    void Setup(const PurchaseCost& model, EconomyItemView& view) override;
};

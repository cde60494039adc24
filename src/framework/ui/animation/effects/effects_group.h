#pragma once

#include "framework/ui/animation/effects/effect.h"
#include "framework/ui/animation/steps/group.h"

namespace Tessaro::GUIAnimation {

/// Gives several targets one set of effects: a template effect of each kind, and for each target and kind a child
/// effect made from it. The templates sit on a hidden entity below the items root and never play.
class EffectsGroup final : public Group, public IBlendeableEffect {
public:
    static void Describe(Velder::TypeBuilder<EffectsGroup>& type);

    /// The template effects, in component order.
    std::vector<Velder::Ref<Effect>> GetActionTemplates();
    /// Of exactly that kind.
    Velder::Ref<Effect> GetActionTemplate(const Velder::Type& actionType);
    bool ContainsActionType(const Velder::Type& actionType) { return static_cast<bool>(GetActionTemplate(actionType)); }
    /// None when the kind is there already; otherwise the new template, after every target has such an effect.
    Velder::Ref<Effect> AddActionType(const Velder::Type& actionType);
    bool RemoveActionType(const Velder::Type& actionType);
    bool AddTarget(const Velder::Ref<Velder::Transform>& iTarget);
    /// Removes the target's effects; true whether or not it was a target.
    bool RemoveTarget(const Velder::Ref<Velder::Transform>& iTarget);
    bool ContainsTarget(const Velder::Ref<Velder::Transform>& iTarget) const;
    /// The children of that kind take the template's settings, but keep their targets.
    bool OverrideAnimItemsByTemplate(const Velder::Type& type);
    /// The blend children take the group's easing.
    void OverrideEasing();
    void CopyTemplate(EffectsGroup& other);

    template <class T>
    Velder::Ref<T> AddActionType() {
        return AddActionType(Velder::TypeOf<T>()).template As<T>();
    }
    template <class T>
    Velder::Ref<T> GetActionTemplate() {
        return GetActionTemplate(Velder::TypeOf<T>()).template As<T>();
    }

    const std::vector<Velder::Ref<Velder::Transform>>& Targets() const { return _targets; }

    bool UseEaseCustom() const override { return _useEaseCustom; }
    void SetUseEaseCustom(bool use) override { _useEaseCustom = use; }
    const std::vector<Utils::EasePoint>& EaseCustom() const override { return _easeCustom; }
    void SetEaseCustom(const std::vector<Utils::EasePoint>& curve) override { _easeCustom = curve; }
    Utils::EaseType EaseType() const override { return _easeType; }
    void SetEaseType(Utils::EaseType type) override { _easeType = type; }

    void Refresh() override;
    void OnRemoved() override;
    void Copy(Step& other) override;
    void Invert(bool invertTime) override;

private:
    const Velder::Ref<Velder::VelderEntity>& Template();
    void SetOrCreateTemplate();
    /// "PlayButton - Position".
    std::string ChildName(const Velder::Transform& target, const Velder::Type& actionType) const;
    /// A new child spans the whole group, in its own slot.
    static void SetupDefaultActionConfig(Effect& action, int slot);
    Velder::Ref<Effect> CreateAction(const Velder::Type& actionType, const Velder::Ref<Velder::Transform>& target);
    void CreateActionForAllTargets(const Velder::Type& actionType);
    void CreateAllActionsForTarget(const Velder::Ref<Velder::Transform>& iTarget);
    void CopySharedValuesToTarget(const Velder::Ref<Velder::Transform>& target);
    void OverrideEasingOfTarget(const Velder::Ref<Velder::Transform>& target) { OverrideEasing(); }
    void RemoveAllActionOfType(const Velder::Type& actionType);
    void RefreshAndInitAnimation();

    Velder::Ref<Velder::VelderEntity> _template;
    std::vector<Velder::Ref<Velder::Transform>> _targets;
    bool _useEaseCustom = true;
    std::vector<Utils::EasePoint> _easeCustom{{0, 0}, {1, 1}};
    Utils::EaseType _easeType = Utils::EaseType::Linear;
};

} // namespace Tessaro::GUIAnimation

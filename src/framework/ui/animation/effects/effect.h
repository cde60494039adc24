#pragma once

#include "framework/core/easing/easing.h"
#include "framework/ui/animation/steps/step.h"

#include <vector>

namespace Velder {
class Transform;
}

namespace Tessaro::GUIAnimation {

class StepMonitor;

/// A leaf of the tree, acting on one target. Linking it puts it in its animation's list of effects.
class Effect : public Step {
public:
    static void Describe(Velder::TypeBuilder<Effect>& type);

    const Velder::Ref<Velder::Transform>& Target() const { return _target; }
    void SetTarget(const Velder::Ref<Velder::Transform>& target) { _target = target; }

    /// The settings of its kind, without times, name or target. `other` must be of the same kind.
    virtual void CopyActionValues(Effect& other) = 0;
    /// What an effects group keeps equal across its targets.
    virtual void CopySharedValues(Effect& other) {}
    /// Watches what it animates on its target; none when it has no values.
    virtual Velder::Ref<StepMonitor> CreateTargetMonitor() { return nullptr; }
    /// Once a frame while its animation plays.
    virtual void OnUpdate() = 0;
    /// Takes its values from the target.
    virtual void SetOrCreateDefaultValues() = 0;
    /// At every start of a cycle.
    virtual void OnReset() = 0;

    void Refresh() override {}
    void Copy(Step& other) override;
    void Init(const Velder::Ref<GUIAnimation::Animation>& animation, const Velder::Ref<Step>& parent) override;

protected:
    /// False while its animation is a preview.
    bool IsPlayMode() const;
    /// Throws unless `other` is an effect of exactly this kind.
    template <class T>
    static T& SameKind(const T& self, Step& other) {
        T* same = dynamic_cast<T*>(&other);
        if (!same || same->GetType() != self.GetType()) {
            throw Velder::InvalidCastException("An effect can only be copied from one of its own kind");
        }
        return *same;
    }

    Velder::Ref<Velder::Transform> _target;
};

/// How an effect or an effects group eases.
class IBlendeableEffect {
public:
    virtual ~IBlendeableEffect() = default;

    virtual bool UseEaseCustom() const = 0;
    virtual void SetUseEaseCustom(bool use) = 0;
    virtual const std::vector<Utils::EasePoint>& EaseCustom() const = 0;
    virtual void SetEaseCustom(const std::vector<Utils::EasePoint>& curve) = 0;
    virtual Utils::EaseType EaseType() const = 0;
    virtual void SetEaseType(Utils::EaseType type) = 0;
};

/// An effect that goes from a start value to an end value over its span, along an ease.
class BlendEffect : public Effect, public IBlendeableEffect {
public:
    static void Describe(Velder::TypeBuilder<BlendEffect>& type);

    bool UseEaseCustom() const override { return _useEaseCustom; }
    void SetUseEaseCustom(bool use) override { _useEaseCustom = use; }
    const std::vector<Utils::EasePoint>& EaseCustom() const override { return _easeCustom; }
    void SetEaseCustom(const std::vector<Utils::EasePoint>& curve) override { _easeCustom = curve; }
    Utils::EaseType EaseType() const override { return _easeType; }
    void SetEaseType(Utils::EaseType type) override { _easeType = type; }

    /// Puts the target at that point between its values; beyond 0 and 1 it may overshoot.
    virtual void OnBlend(float blend) = 0;

    void CopyEasing(bool useEaseCustom, const std::vector<Utils::EasePoint>& easeCustom, Utils::EaseType easeType);
    float GetStartBlendValue() const { return GetBlendValue(0, 0, 1, 1); }
    float GetEndBlendValue() const { return GetBlendValue(1, 0, 1, 1); }

    void Copy(Step& other) override;
    /// Also turns the custom curve round.
    void Invert(bool invertTime) override;
    void OnUpdate() override;
    /// The target takes the start value, even when the effect is disabled.
    void OnReset() override { OnBlend(0); }

protected:
    float GetBlendValue(float time, float start, float deltaVal, float duration) const;

    bool _useEaseCustom = false;
    std::vector<Utils::EasePoint> _easeCustom{{0, 0}, {1, 1}};
    Utils::EaseType _easeType = Utils::EaseType::Linear;
};

/// An effect that acts once in each cycle, in the first frame that reaches its start.
class TriggerEffect : public Effect {
public:
    virtual void DoAction() = 0;
    /// How long an editor draws it; playback takes no notice.
    virtual float GetFixedDuration() { return 0.25f; }

    void OnUpdate() override;
    void OnReset() override { _wasRun = false; }

protected:
    bool _wasRun = false;
};

} // namespace Tessaro::GUIAnimation

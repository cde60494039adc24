#pragma once

#include "engine/scene/velder_behaviour.h"
#include "game/match3/board/contents/capabilities.h"
#include "game/match3/board/contents/item_color.h"

namespace Velder {
class TweenAnimation;
}

class ContentAnimator;
class IEffect;
class ILevelGoal;

namespace Tessaro::GUIControl {
class ZarnTextPro;
}

/// One amount of a goal on screen: an icon with a number that counts down, a short effect at each change, and a
/// tick once the amount is reached. Only its goal writes into it.
class TargetCounter : public Velder::VelderBehaviour, public IAnimated {
public:
    static void Describe(Velder::TypeBuilder<TargetCounter>& type);

    void SetGoal(const Velder::Ref<ILevelGoal>& goal) { mode = goal; }
    void ShowValue(const std::string& value);
    void ShowValue(int value) { ShowValue(std::to_string(value)); }
    void Complete();
    void ShowTargetReachedEffect();
    std::vector<std::string> GetAnimationNames() const override { return {"Complete"}; }

    Velder::Ref<Tessaro::GUIControl::ZarnTextPro> counter;
    /// Where flying icons aim, and where the change effect shows.
    Velder::Ref<Velder::Transform> nodeTarget;
    std::vector<Velder::Ref<Velder::TweenAnimation>> tweenAnimations;
    Velder::Ref<IEffect> targetReachedVFX;
    Velder::Ref<ContentAnimator> animator;
    Velder::Weak<ILevelGoal> mode;
    bool complete = false;

private:
    void Awake() override;
    static Velder::Routine TargetReachedSequence(Velder::Ref<TargetCounter> counter);

    Velder::Ref<IEffect> _targetReached;
    Velder::RoutineHandle _targetReachedCoroutine;
    bool _firstTime = true;
};

/// A counter for one colour, whose sprites take that colour.
class TargetCounterColor final : public TargetCounter {
public:
    static void Describe(Velder::TypeBuilder<TargetCounterColor>& type);

    ItemColor color() const { return _color; }
    void SetColor(ItemColor value);

private:
    ItemColor _color = ItemColor::Unknown;
};

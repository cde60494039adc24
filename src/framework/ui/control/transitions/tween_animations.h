#pragma once

#include "engine/core/maths/vector.h"
#include "engine/tween/ease.h"
#include "framework/ui/control/transitions/ui_view_animation.h"

namespace Velder {
class RectTransform;
class Transform;
} // namespace Velder

namespace Tessaro::GUIControl {

// These transitions start a tween and end after one frame, while the tween runs on. A curve with keys takes the place
// of the ease type.

/// What the factories of the tweened transitions share.
class TweenAnimationFactory : public UIViewAnimationFactory {
public:
    static void Describe(Velder::TypeBuilder<TweenAnimationFactory>& type);

    float Duration = 0;
    Velder::Ease EaseType = Velder::Ease::Linear;
    Velder::AnimationCurve EaseCurve;
};

/// Slides a rectangle between its resting place and the sides.
class SlideAnimation final : public UIViewAnimation {
public:
    enum class PosType { Left, Right, Top, Down, Center };

    SlideAnimation(float duration, PosType fromPos, PosType toPos, Velder::Ease easeType = Velder::Ease::Linear,
                   Velder::AnimationCurve easeCurve = {})
        : _duration(duration), _fromPos(fromPos), _toPos(toPos), _ease(std::move(easeCurve), easeType) {}

    void Load(const Velder::Ref<Velder::VelderEntity>& entity) override;
    Velder::Routine Animate() override;

private:
    Velder::Vector3 GetPosition(PosType side) const;

    float _duration;
    PosType _fromPos;
    PosType _toPos;
    Velder::EaseFunction _ease;
    Velder::Ref<Velder::RectTransform> _rectTransform;
};

class SlideAnimationFactory final : public TweenAnimationFactory {
public:
    static void Describe(Velder::TypeBuilder<SlideAnimationFactory>& type);

    Velder::Ref<UIViewAnimation> Create() const override;

    SlideAnimation::PosType FromPos = SlideAnimation::PosType::Center;
    SlideAnimation::PosType ToPos = SlideAnimation::PosType::Center;
};

/// Moves a rectangle from where it is to an anchored position.
class AnchoredPositionAnimation final : public UIViewAnimation {
public:
    AnchoredPositionAnimation(float duration, Velder::Vector2 finalPosition,
                              Velder::Ease easeType = Velder::Ease::Linear, Velder::AnimationCurve easeCurve = {})
        : _duration(duration), _finalPosition(finalPosition), _ease(std::move(easeCurve), easeType) {}

    void Load(const Velder::Ref<Velder::VelderEntity>& entity) override;
    Velder::Routine Animate() override;

private:
    float _duration;
    Velder::Vector2 _finalPosition;
    Velder::EaseFunction _ease;
    Velder::Ref<Velder::RectTransform> _rectTransform;
};

class AnchoredPositionAnimationFactory final : public TweenAnimationFactory {
public:
    static void Describe(Velder::TypeBuilder<AnchoredPositionAnimationFactory>& type);

    Velder::Ref<UIViewAnimation> Create() const override;

    Velder::Vector2 FinalPosition;
};

/// Scales a transform from one local scale to another.
class ScaleAnimation final : public UIViewAnimation {
public:
    ScaleAnimation(float duration, Velder::Vector3 initialScale, Velder::Vector3 finalScale,
                   Velder::Ease easeType = Velder::Ease::Linear, Velder::AnimationCurve easeCurve = {})
        : _duration(duration),
          _initialScale(initialScale),
          _finalScale(finalScale),
          _ease(std::move(easeCurve), easeType) {}

    void Load(const Velder::Ref<Velder::VelderEntity>& entity) override;
    Velder::Routine Animate() override;

private:
    float _duration;
    Velder::Vector3 _initialScale;
    Velder::Vector3 _finalScale;
    Velder::EaseFunction _ease;
    Velder::Ref<Velder::Transform> _transform;
};

class ScaleAnimationFactory final : public TweenAnimationFactory {
public:
    static void Describe(Velder::TypeBuilder<ScaleAnimationFactory>& type);

    Velder::Ref<UIViewAnimation> Create() const override;

    Velder::Vector3 InitialScale;
    Velder::Vector3 FinalScale = Velder::Vector3::One;
};

} // namespace Tessaro::GUIControl

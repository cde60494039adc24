/*
 * Builds a tween from settings held on a component. `CreateTween` and `ShowStart` share `TweenTo`,
 * which picks the tween for the kind; the first passes the end value and the full duration, the
 * second the start value and no duration.
 */
#include "engine/tween/tween_animation.h"

#include "engine/core/reflection/type_builder.h"
#include "engine/scene/transform.h"
#include "engine/tween/animated_field.h"
#include "engine/tween/tweens.h"

namespace Velder {

// The quoted names differ from some members, as `to` does from `endValue`, so a member can be
// renamed without touching its described name.
void TweenAnimation::Describe(TypeBuilder<TweenAnimation>& type) {
    type.Field("kind", &TweenAnimation::kind);
    type.Field("to", &TweenAnimation::endValue);
    type.Field("from", &TweenAnimation::startValue);
    type.Field("color", &TweenAnimation::endColor);
    type.Field("relative", &TweenAnimation::relative);
    type.Field("vibrato", &TweenAnimation::vibrato);
    type.Field("elasticity", &TweenAnimation::elasticity);
}
VELDER_REGISTER(TweenAnimation);

Ref<Tween> TweenAnimation::CreateTween() {
    // Set before the first update, when the tween takes its start value.
    return TweenTo(endValue, duration)->SetRelative(relative);
}

void TweenAnimation::ShowStart() {
    // `TweenTo` ignores its value for a tint and uses `endColor`, so a tint would jump straight to
    // its end here.
    if (startValue && kind != Kind::Tint) {
        // Completing it at once puts the value in place before this returns. `relative` is not
        // passed on, so `from` is an absolute value even when `to` is an offset.
        TweenTo(*startValue, 0)->Complete();
    }
}

Ref<Tween> TweenAnimation::TweenTo(Vector3 value, float seconds) const {
    switch (kind) {
    case Kind::Move:
        return Tweens::Move(GetTransform(), value, seconds);
    case Kind::LocalMove:
        return Tweens::LocalMove(GetTransform(), value, seconds);
    case Kind::AnchoredMove:
        return Tweens::AnchoredMove(GetTransform(), value.XY(), seconds);
    case Kind::Rotate:
        return Tweens::Rotate(GetTransform(), value, seconds);
    case Kind::LocalRotate:
        return Tweens::LocalRotate(GetTransform(), value, seconds);
    case Kind::Scale:
        return Tweens::Scale(GetTransform(), value, seconds);
    case Kind::Tint:
        return Tweens::Tint(PaintedComponent(), endColor, seconds);
    case Kind::Fade:
        // A fade reads only `x`: a value of (0.5, 0, 0) fades to 0.5.
        return Tweens::Fade(PaintedComponent(), value.x, seconds);
    case Kind::PunchPosition:
        return Tweens::PunchPosition(GetTransform(), value, seconds, vibrato, elasticity);
    case Kind::PunchRotation:
        return Tweens::PunchRotation(GetTransform(), value, seconds, vibrato, elasticity);
    case Kind::PunchScale:
        return Tweens::PunchScale(GetTransform(), value, seconds, vibrato, elasticity);
    }
    // Reached only when `kind` holds a number that no case names.
    throw ArgumentException("Unknown kind of tween");
}

Ref<Component> TweenAnimation::PaintedComponent() const {
    // A fade asks for `alpha`, which prefers a component without a colour. Searching as plain
    // `Component` also makes `FindOwner` skip tween components and their settings.
    Component* colored =
        AnimatedField::FindOwner(*Entity(), kind == Kind::Fade ? "alpha" : "color", TypeOf<Component>());
    if (!colored) {
        throw InvalidOperationException(Entity()->Path() + " has nothing to tint or fade");
    }
    return colored;
}

} // namespace Velder

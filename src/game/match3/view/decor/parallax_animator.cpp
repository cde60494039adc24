/*
 * Turns an object's height on the screen into a progress value and drives either an animation clip
 * or a set of transform and colour blends with it. Both behaviours share one band calculation,
 * which needs a camera, so their updates return early without one. The clip is sampled by hand on
 * each Update, while the blends run in LateUpdate and are written only when the progress has
 * changed.
 */
#include "game/match3/view/decor/parallax_animator.h"

#include "engine/animation/animation_player.h"
#include "engine/core/maths/maths.h"
#include "engine/core/reflection/type_builder.h"
#include "engine/render/camera.h"
#include "engine/render/renderers/sprite_renderer.h"
#include "engine/render/screen.h"

using namespace Velder;

VELDER_REGISTER(ParallaxAnimator);
VELDER_REGISTER(ParallaxTweenAnimator);

namespace {

// The band's fields are described through the builder of each behaviour that inherits them, hence
// the template.
template <class T>
void DescribeBand(TypeBuilder<T>& type) {
    type.Field("parallaxCamera", &T::parallaxCamera);
    type.Field("pivot", &T::pivot);
    type.Field("start", &T::start);
    type.Field("end", &T::end);
    type.Field("linear", &T::linear);
    type.Field("curve", &T::curve);
}

} // namespace

// The caller must have checked `parallaxCamera`.
float ParallaxBand::Position(const Ref<Transform>& own) const {
    const Vector3 world = (pivot ? pivot : own)->Position();
    const float fraction = parallaxCamera->WorldToScreenPoint(world).y / static_cast<float>(Screen::Height());
    // On a screen 1000 high, a point at y 500 with a band from 0.25 to 0.75 gives 0.5, and one at
    // y 875 gives 1.25: nothing is clamped here. A `start` above `end` reverses the direction. The
    // two must differ, as their distance is the divisor.
    const float t = (fraction - start) / (end - start);
    return linear ? t : curve.Evaluate(t);
}

void ParallaxAnimator::Describe(TypeBuilder<ParallaxAnimator>& type) {
    DescribeBand(type);
}

void ParallaxAnimator::Start() {
    _anim = Entity()->GetComponent<AnimationPlayer>();
    if (!_anim) {
        return;
    }
    _clipName = _anim->DefaultClipName();
    _anim->Play(_clipName);
    // The player stays disabled between frames; Update enables it just long enough to take one
    // sample.
    _anim->SetEnabled(false);
}

void ParallaxAnimator::Update() {
    if (!parallaxCamera || !_anim) {
        return;
    }
    const float t = Position(GetTransform());
    const Ref<AnimationState> state = _anim->State(_clipName);
    _anim->SetEnabled(true);
    if (state) {
        // Progress 0.25 in a clip of 4 seconds becomes second 1. Progress outside 0 to 1 gives a
        // time outside the clip.
        state->time = t * state->Length();
    }
    _anim->Sample();
    _anim->SetEnabled(false);
    _time = t;
}

void ParallaxTweenAnimator::Describe(TypeBuilder<ParallaxTweenAnimator>& type) {
    DescribeBand(type);
    type.Field("position", &ParallaxTweenAnimator::position);
    type.Field("startPosition", &ParallaxTweenAnimator::startPosition);
    type.Field("endPosition", &ParallaxTweenAnimator::endPosition);
    type.Field("rotation", &ParallaxTweenAnimator::rotation);
    type.Field("startRotation", &ParallaxTweenAnimator::startRotation);
    type.Field("endRotation", &ParallaxTweenAnimator::endRotation);
    type.Field("scale", &ParallaxTweenAnimator::scale);
    type.Field("startScale", &ParallaxTweenAnimator::startScale);
    type.Field("endScale", &ParallaxTweenAnimator::endScale);
    type.Field("color", &ParallaxTweenAnimator::color);
    type.Field("startColor", &ParallaxTweenAnimator::startColor);
    type.Field("endColor", &ParallaxTweenAnimator::endColor);
}

void ParallaxTweenAnimator::Start() {
    _spriteRenderer = Entity()->GetComponent<SpriteRenderer>();
}

void ParallaxTweenAnimator::LateUpdate() {
    if (!parallaxCamera) {
        return;
    }
    const float t = Position(GetTransform());
    // The initial -1000 makes the first frame count as a change for any ordinary progress.
    if (t != _lastTime) {
        _lastTime = t;
        // The clamp comes after the curve, so a curve value of 1.2 is held at 1 and the object
        // rests at an end outside the band.
        Apply(Maths::Clamp01(t));
    }
}

void ParallaxTweenAnimator::Apply(float t) {
    const Ref<Transform>& transform = GetTransform();
    if (position) {
        // Without a pivot the object's own height sets the progress, so this move can alter the
        // progress of the next frame.
        transform->SetLocalPosition(Vector3::Lerp(startPosition, endPosition, t));
    }
    if (rotation) {
        transform->SetLocalEulerAngles({0, 0, Maths::LerpAngle(startRotation, endRotation, t)});
    }
    if (scale) {
        transform->SetLocalScale(Vector3::Lerp(startScale, endScale, t));
    }
    if (color && _spriteRenderer) {
        _spriteRenderer->color = Color::Lerp(startColor, endColor, t);
    }
}

// Nothing is applied here: the swapped ends show once the progress next changes. The colours keep
// their order.
void ParallaxTweenAnimator::Inverse() {
    std::swap(startPosition, endPosition);
    std::swap(startScale, endScale);
    std::swap(startRotation, endRotation);
}

void ParallaxTweenAnimator::SetStart() {
    SetEnds(true);
}

void ParallaxTweenAnimator::SetEnd() {
    SetEnds(false);
}

// `_lastTime` is left alone, so the placement holds until LateUpdate sees a different progress.
// Colour is not touched.
void ParallaxTweenAnimator::SetEnds(bool atStart) {
    const Ref<Transform>& transform = GetTransform();
    if (position) {
        transform->SetLocalPosition(atStart ? startPosition : endPosition);
    }
    if (rotation) {
        transform->SetEulerAngles({0, 0, atStart ? startRotation : endRotation});
    }
    if (scale) {
        transform->SetLocalScale(atStart ? startScale : endScale);
    }
}

void ParallaxTweenAnimator::GetStartFromCurrent() {
    TakeEnds(true);
}

void ParallaxTweenAnimator::GetEndFromCurrent() {
    TakeEnds(false);
}

// Channels that are switched off keep their stored ends, and the colour ends are never taken.
void ParallaxTweenAnimator::TakeEnds(bool atStart) {
    const Ref<Transform>& transform = GetTransform();
    if (position) {
        (atStart ? startPosition : endPosition) = transform->LocalPosition();
    }
    if (rotation) {
        (atStart ? startRotation : endRotation) = transform->LocalEulerAngles().z;
    }
    if (scale) {
        (atStart ? startScale : endScale) = transform->LocalScale();
    }
}

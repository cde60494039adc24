/*
 * Swings an entity's rotation, scale, position and opacity on sine waves around centres that
 * Recalculate reads from its present state. Start finds the drawables before it calls Recalculate,
 * because the opacity centre comes from them. Update settles `_time` first and then writes centre
 * plus wave to the enabled channels, so nothing builds up from frame to frame and outside changes
 * to an animated channel are overwritten.
 */
#include "game/match3/view/decor/linear_animatior.h"

#include "engine/core/reflection/type_builder.h"
#include "engine/core/time.h"
#include "engine/render/renderers/sprite_renderer.h"
#include "engine/ui/graphics/graphic.h"

#include <cmath>

using namespace Velder;

VELDER_REGISTER(LinearAnimatior);

void LinearAnimatior::Describe(TypeBuilder<LinearAnimatior>& type) {
    type.Field("localTime", &LinearAnimatior::localTime);
    type.Field("realTime", &LinearAnimatior::realTime);
    type.Field("rotZ", &LinearAnimatior::rotZ);
    type.Field("rotZampl", &LinearAnimatior::rotZampl);
    type.Field("rotZfreq", &LinearAnimatior::rotZfreq);
    type.Field("rotZphase", &LinearAnimatior::rotZphase);
    type.Field("rotZvelocity", &LinearAnimatior::rotZvelocity);
    type.Field("sizeX", &LinearAnimatior::sizeX);
    type.Field("sizeXampl", &LinearAnimatior::sizeXampl);
    type.Field("sizeXfreq", &LinearAnimatior::sizeXfreq);
    type.Field("sizeY", &LinearAnimatior::sizeY);
    type.Field("sizeYampl", &LinearAnimatior::sizeYampl);
    type.Field("sizeYfreq", &LinearAnimatior::sizeYfreq);
    type.Field("posX", &LinearAnimatior::posX);
    type.Field("posXampl", &LinearAnimatior::posXampl);
    type.Field("posXfreq", &LinearAnimatior::posXfreq);
    type.Field("posXphase", &LinearAnimatior::posXphase);
    type.Field("posY", &LinearAnimatior::posY);
    type.Field("posYampl", &LinearAnimatior::posYampl);
    type.Field("posYfreq", &LinearAnimatior::posYfreq);
    type.Field("posYphase", &LinearAnimatior::posYphase);
    type.Field("alpha", &LinearAnimatior::alpha);
    type.Field("alphaAmpl", &LinearAnimatior::alphaAmpl);
    type.Field("alphaFreq", &LinearAnimatior::alphaFreq);
    type.Field("alphaPhase", &LinearAnimatior::alphaPhase);
}

void LinearAnimatior::Start() {
    // `alpha` has to be on before Start: switched on later, it finds both references empty and no
    // opacity is written.
    if (alpha) {
        _sprite = Entity()->GetComponent<SpriteRenderer>();
        _graphic = Entity()->GetComponent<Graphic>();
    }
    Recalculate();
}

// `_time` is not reset here. Called in mid-swing, this makes the displaced value the new centre:
// with x centred on 0 and the wave at 2, the new centre is 2 and the next frame puts x near 4.
void LinearAnimatior::Recalculate() {
    const Ref<Transform>& transform = GetTransform();
    _sizeXoffset = transform->LocalScale().x;
    _sizeYoffset = transform->LocalScale().y;
    _rotZoffset = transform->LocalEulerAngles().z;
    _posXoffset = transform->LocalPosition().x;
    _posYoffset = transform->LocalPosition().y;
    if (alpha) {
        // The sprite's opacity wins when both drawables exist, and AnimateOpacity then gives both
        // the same value. With neither, the centre stays 0.
        if (_sprite) {
            _alphaOffset = _sprite->color.a;
        } else if (_graphic) {
            _alphaOffset = _graphic->GetColor().a;
        }
    }
}

void LinearAnimatior::Update() {
    // A local clock sums frame times from 0. Otherwise the shared clock is read, so animators with
    // equal settings move in step whenever they were created.
    if (localTime) {
        _time += realTime ? Time::UnscaledDeltaTime() : Time::DeltaTime();
    } else {
        _time = realTime ? Time::UnscaledNow() : Time::Now();
    }
    AnimateTransform();
    if (alpha) {
        AnimateOpacity();
    }
}

void LinearAnimatior::AnimateTransform() {
    const Ref<Transform>& transform = GetTransform();
    if (rotZ) {
        // The phase is added to the time before the frequency multiplies it: frequency 2, phase
        // 0.5 and time 1 give sin(3). The velocity adds a steady turn on top of the swing.
        const float angle = _rotZoffset + std::sin(rotZfreq * (rotZphase + _time)) * rotZampl + rotZvelocity * _time;
        // Rotation about x and y is set to 0, so a tilt about those axes does not survive.
        transform->SetLocalEulerAngles({0, 0, angle});
    }
    if (sizeX || sizeY) {
        // The present scale is read first so that z, and an axis that is not animated, keep their
        // values.
        Vector3 scale = transform->LocalScale();
        if (sizeX) {
            scale.x = _sizeXoffset + std::sin(sizeXfreq * _time) * sizeXampl;
        }
        if (sizeY) {
            scale.y = _sizeYoffset + std::sin(sizeYfreq * _time) * sizeYampl;
        }
        transform->SetLocalScale(scale);
    }
    if (posX || posY) {
        Vector3 position = transform->LocalPosition();
        // The phase stands outside the product here, unlike for rotation and opacity.
        if (posX) {
            position.x = _posXoffset + std::sin(posXphase + posXfreq * _time) * posXampl;
        }
        if (posY) {
            position.y = _posYoffset + std::sin(posYphase + posYfreq * _time) * posYampl;
        }
        transform->SetLocalPosition(position);
    }
}

void LinearAnimatior::AnimateOpacity() {
    // The sum is not clamped here, so centre and amplitude set the range: 0.5 and 0.5 sweep from 0
    // to 1.
    const float a = _alphaOffset + std::sin(alphaFreq * (alphaPhase + _time)) * alphaAmpl;
    if (_sprite) {
        _sprite->color.a = a;
    }
    if (_graphic) {
        _graphic->SetAlpha(a);
    }
}

/*
 * Points a line blast's beams at the given sides, turning the one beam it holds and copying it for
 * each further side, and separately turns a booster along its line. The explosion completes only
 * when its particles are done and SetSides has been called.
 */
#include "game/match3/effects/bursts/line_explosion_effect.h"

#include "engine/core/reflection/type_builder.h"
#include "engine/scene/instantiate.h"

namespace {

// Degrees about z for a beam that points up at 0, with positive turns counterclockwise.
float BeamAngle(Side side) {
    switch (side) {
    case Side::Right:
        return -90;
    case Side::Left:
        return 90;
    case Side::Bottom:
        return 180;
    default:
        return 0;
    }
}

void TurnAndShow(const Velder::Ref<Velder::Transform>& beam, Side side) {
    beam->SetLocalEulerAngles({0, 0, BeamAngle(side)});
    beam->Entity()->SetActive(true);
}

} // namespace

void LineExplosionEffect::Describe(Velder::TypeBuilder<LineExplosionEffect>& type) {
    type.Field("effector", &LineExplosionEffect::effector);
}
VELDER_REGISTER(LineExplosionEffect);

bool LineExplosionEffect::IsComplete() {
    return ParticleEffect::IsComplete() && _effectorInitialized;
}

void LineExplosionEffect::SetSides(const std::vector<Side>& sides) {
    if (effector && !sides.empty()) {
        TurnAndShow(effector, sides.front());
        // The beam itself serves the first side, so Left and Right give it 90 and a single copy
        // -90.
        for (std::size_t i = 1; i < sides.size(); ++i) {
            const Velder::Ref<Velder::VelderEntity> copy = Velder::Instantiate(effector->Entity());
            copy->GetTransform()->SetPosition(effector->Position());
            copy->GetTransform()->SetParent(effector->Parent(), true);
            TurnAndShow(copy->GetTransform(), sides[i]);
        }
    }
    // Set even without a beam or sides, as IsComplete would otherwise never turn true.
    _effectorInitialized = true;
}

void LineExplosionStart::Describe(Velder::TypeBuilder<LineExplosionStart>& type) {
    type.Field("booster", &LineExplosionStart::booster);
}
VELDER_REGISTER(LineExplosionStart);

void LineExplosionStart::SetSide(Side side) {
    if (booster) {
        const bool sideways = side == Side::Right || side == Side::Left;
        booster->SetLocalEulerAngles({0, 0, sideways ? -90.f : 0.f});
    }
}

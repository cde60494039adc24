/*
 * Starts the particle systems on and below an entity and keeps count of the seconds until the
 * longest of them should be over. Launch sets deathTime, and IsComplete takes one frame's time off
 * it at each poll, so the wait loop in IEffect decides when the burst dies. The layer is set on
 * waking and again at each booster signal.
 */
#include "game/match3/effects/bursts/particle_effect.h"

#include "engine/core/random.h"
#include "engine/core/reflection/type_builder.h"
#include "engine/core/time.h"
#include "engine/particles/particle_system.h"
#include "engine/scene/layers.h"
#include "game/match3/kit/utils/transform_utils.h"
#include "game/match3/session/project.h"

#include <algorithm>
#include <limits>

VELDER_REGISTER(ParticleEffect);

namespace {

int TopLayer() {
    return Velder::Layers::NameToLayer("GUILevel8");
}

} // namespace

float ParticleEffect::GetDuration(const Velder::ParticleSystem& particleSystem) {
    // A particle born at the very end of the emission may still live its full maximum: a duration
    // of 1 with lifetimes up to 0.5 gives 1.5 seconds.
    return particleSystem.duration + particleSystem.lifetime.max;
}

void ParticleEffect::Awake() {
    MoveToTopLayer();
    // The listener lapses with this effect, so a burst that is gone is never called.
    Project::onBoosterActive.Add(this, &ParticleEffect::OnBoosterActive);
}

void ParticleEffect::OnKill() {
    Project::onBoosterActive.Remove(this, &ParticleEffect::OnBoosterActive);
    IEffect::OnKill();
}

void ParticleEffect::OnBoosterActive(bool) {
    MoveToTopLayer();
}

void ParticleEffect::MoveToTopLayer() {
    const int layer = TopLayer();
    // A negative index leaves the entity on the layer it has.
    if (layer >= 0) {
        Entity()->SetLayerRecursively(layer);
    }
}

void ParticleEffect::Launch() {
    PlaySound("Destroying");
    const auto seed = static_cast<std::uint32_t>(
        Velder::Random::Range(std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    float longest = 0;
    for (const Velder::Ref<Velder::Transform>& transform : Ondrel::GameCore::Utils::AndAllChild(GetTransform())) {
        const auto system = transform->Entity()->GetComponent<Velder::ParticleSystem>();
        if (!system) {
            continue;
        }
        // A system that already plays keeps its seed and progress but still counts towards the
        // longest time. The others share one seed.
        if (!system->IsPlaying()) {
            system->SetRandomSeed(seed);
            system->Play();
        }
        longest = std::max(longest, GetDuration(*system));
    }
    // The burst gets at least two seconds, even without a particle system: a longest time of 1.5
    // becomes 2, while 3.5 stays.
    deathTime = std::max(longest, 2.f);
}

bool ParticleEffect::IsComplete() {
    deathTime -= Velder::Time::DeltaTime();
    return deathTime <= 0;
}

std::vector<std::string> ParticleEffect::GetSoundNames() const {
    return {"Destroying"};
}

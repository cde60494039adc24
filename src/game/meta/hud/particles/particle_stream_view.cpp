/*
 * Sends a stream of particles from a point on the screen to a receiver's target and pays the
 * receiver as they land. ShowStream opens the account, hangs the view under the target and hands
 * that target to the mover. From then on each ParticleArrived lands one picture, and the last one
 * destroys the entity.
 */
#include "game/meta/hud/particles/particle_stream_view.h"

#include "engine/assets/resources.h"
#include "engine/core/reflection/type_builder.h"
#include "engine/particles/particle_system.h"
#include "engine/render/camera.h"
#include "engine/render/texture/sprite.h"
#include "engine/ui/canvas/canvas.h"
#include "game/meta/hud/particles/move_particles_towards_target.h"
#include "game/meta/hud/resources/flying_reward.h"
#include "game/meta/hud/resources/particles_receiver.h"

#include <algorithm>

using namespace Velder;

void ParticleStreamView::Describe(TypeBuilder<ParticleStreamView>& type) {
    type.Field("_moveParticlesTowardsTarget", &ParticleStreamView::_moveParticlesTowardsTarget);
    type.Field("_particleSystem", &ParticleStreamView::_particleSystem);
}
VELDER_REGISTER(ParticleStreamView);

void ParticleStreamView::ShowStream(const std::string& spriteName, int particleQuantity, Vector2 screenPosition,
                                    const Ref<IParticlesReceiver>& receiver, std::int64_t resourceAmount, float size) {
    _reward = Make<FlyingReward>(receiver, resourceAmount, particleQuantity);
    // The receiver and its target must both exist; they are used without a test.
    const Ref<Transform> target = receiver->ParticlesTarget();
    const Ref<Canvas> canvas = target->GetComponentInParent<Canvas>();
    const Ref<Camera> camera = canvas ? canvas->WorldCamera() : nullptr;
    // Without a canvas or a world camera the screen point is taken as a world point.
    const Vector3 world = camera ? camera->ScreenToWorldPoint({screenPosition.x, screenPosition.y, 0})
                                 : Vector3{screenPosition.x, screenPosition.y, 0};
    // The target is the origin of this space, so the result is the offset the particles have to
    // cross. Its depth is dropped below to keep the stream in the target's plane.
    const Vector3 local = target->InverseTransformPoint(world);
    if (canvas) {
        Entity()->SetLayerRecursively(canvas->Entity()->Layer());
    }
    // The parent comes first, since the position and scale set next are relative to it.
    GetTransform()->SetParent(target, false);
    GetTransform()->SetLocalPosition({local.x, local.y, 0});
    GetTransform()->SetLocalScale(Vector3::One);
    if (_moveParticlesTowardsTarget) {
        _moveParticlesTowardsTarget->Target = target;
        _moveParticlesTowardsTarget->ParticleArrived.Add(this, &ParticleStreamView::OnParticleArrived);
    }
    if (_particleSystem) {
        _particleSystem->maxParticles = particleQuantity;
        if (const Ref<Sprite> sprite = Resources::Load<Sprite>(spriteName)) {
            _particleSystem->sprite = sprite;
        }
        // Particles on a canvas are measured in its units already.
        _particleSystem->radius = size;
    }
}

void ParticleStreamView::OnParticleArrived() {
    // Several arrivals can be raised in one frame, so those after the last picture are ignored.
    if (!_reward || _reward->RemainingPictures() <= 0) {
        return;
    }
    _reward->Land();
    if (_particleSystem) {
        // Closes the slot of the landed particle: with 5 particles the limit goes to 4, then 3,
        // and leaves no room for a replacement.
        _particleSystem->maxParticles = std::max(0, _particleSystem->maxParticles - 1);
    }
    if (_reward->RemainingPictures() == 0) {
        Destroy(Entity());
    }
}

void ParticleStreamView::OnDestroy() {
    if (_moveParticlesTowardsTarget) {
        _moveParticlesTowardsTarget->ParticleArrived.Remove(this, &ParticleStreamView::OnParticleArrived);
    }
}

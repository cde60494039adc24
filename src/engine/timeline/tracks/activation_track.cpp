/*
 * Switches the bound entity on and off from the weights of the track's clips. The clips have no
 * behaviour of their own; the mixer does the work in each evaluated frame. Nothing is restored
 * when the run stops, so the entity keeps its last state.
 */
#include "engine/timeline/tracks/activation_track.h"

#include "engine/core/reflection/type_builder.h"
#include "engine/scene/velder_entity.h"

namespace Velder {
namespace {

class ActivationClip final : public ClipAsset<PlayableBehaviour> {};
VELDER_REGISTER(ActivationClip);

class ActivationMixer final : public PlayableBehaviour {
    void ProcessFrame(Playable& mixer, const FrameData&, const Ref<Object>& binding) override {
        bool active = false;
        for (int i = 0; i < mixer.InputCount(); ++i) {
            active = active || mixer.InputWeight(i) > 0;
        }
        // Without a bound entity the frame has no effect.
        if (const Ref<VelderEntity> entity = binding.As<VelderEntity>()) {
            entity->SetActive(active);
        }
    }
};

} // namespace

VELDER_REGISTER(ActivationTrack);

const Type& ActivationTrack::ClipType() const {
    return TypeOf<ActivationClip>();
}

Ref<PlayableBehaviour> ActivationTrack::CreateMixer(PlayableDirector&) {
    return Make<ActivationMixer>();
}

} // namespace Velder

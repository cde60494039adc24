/*
 * Plays animation clips on the bound entity. Each clip's `ClipPlayback` carries its settings and
 * what was last shown, while the mixer gathers the weighted clips into one pose and applies it
 * once per frame. Since every run copies the behaviour from the template, that state starts afresh
 * each time.
 */
#include "engine/timeline/tracks/animation_track.h"

#include "engine/animation/animator.h"
#include "engine/animation/clip/animation_clip.h"
#include "engine/core/reflection/type_builder.h"

namespace Velder {
namespace {

class ClipPlayback final : public PlayableBehaviour {
public:
    static void Describe(TypeBuilder<ClipPlayback>& type) {
        type.Field("clip", &ClipPlayback::clip);
        type.Field("speed", &ClipPlayback::speed);
    }

    Ref<AnimationClip> clip;
    float speed = 1;
    bool wasPlaying = false;
    // Clip time up to which `SendCalls` has been run.
    float shownTime = 0;
};
VELDER_REGISTER(ClipPlayback);

class AnimationTrackClip final : public ClipAsset<ClipPlayback, ClipCaps::Blending | ClipCaps::Looping> {
    double DefaultDuration() const override {
        // A 3 second clip at speed 2 lasts 1.5 seconds.
        return Template.clip && Template.speed > 0 ? Template.clip->Length() / Template.speed : 1;
    }
};
VELDER_REGISTER(AnimationTrackClip);

class AnimationMixer final : public PlayableBehaviour {
    void ProcessFrame(Playable& mixer, const FrameData&, const Ref<Object>& binding) override {
        const Ref<VelderEntity> entity = binding.As<VelderEntity>();
        if (!entity) {
            return;
        }
        // Has to be known before the first input is added, since it decides the weight of a clip
        // that has just ended.
        bool anyPlays = false;
        for (int i = 0; i < mixer.InputCount(); ++i) {
            anyPlays = anyPlays || mixer.InputWeight(i) > 0;
        }
        for (int i = 0; i < mixer.InputCount(); ++i) {
            AddInput(*entity, mixer.Input(i), mixer.InputWeight(i), !anyPlays);
        }
        _pose.Apply();
        if (const Ref<Animator> animator = entity->GetComponent<Animator>(); animator && anyPlays) {
            animator->Yield();
        }
    }

    void AddInput(VelderEntity& entity, const Playable& input, float weight, bool isTrackIdle) {
        // Needs every clip of the track to be an `AnimationTrackClip`; `ReadClip` checks this,
        // `AddClip` does not.
        ClipPlayback& playback = *input.Behaviour<ClipPlayback>();
        // True for one frame only, as the exchange also clears the flag.
        const bool hasJustEnded = std::exchange(playback.wasPlaying, weight > 0) && weight <= 0;
        if (!playback.clip || (weight <= 0 && !hasJustEnded)) {
            return;
        }
        // A clip that nothing follows is left on its exact last frame.
        const float time = static_cast<float>(input.Time()) * playback.speed;
        const WrapMode wrap = playback.clip->Wrap();
        // A clip that has just ended counts in full if no other plays, else with its weight of 0.
        // Its time is then its whole duration, so 1.5 seconds at speed 2 ask for clip time 3.
        _pose.Add(entity, playback.clip, playback.clip->WrapTime(time, wrap), isTrackIdle ? 1 : weight);
        // Also runs in the frame after a clip's end, to cover the stretch between the last shown
        // time and the end.
        playback.clip->SendCalls(entity, std::exchange(playback.shownTime, time), time, wrap);
    }

    Pose _pose;
};

} // namespace

VELDER_REGISTER(AnimationTrack);

const Type& AnimationTrack::ClipType() const {
    return TypeOf<AnimationTrackClip>();
}

Ref<PlayableBehaviour> AnimationTrack::CreateMixer(PlayableDirector&) {
    return Make<AnimationMixer>();
}

} // namespace Velder

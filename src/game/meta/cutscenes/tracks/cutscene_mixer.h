#pragma once

#include "engine/scene/transform.h"
#include "engine/timeline/exposed_reference.h"
#include "engine/timeline/playable.h"
#include "engine/timeline/track_asset.h"

namespace ZarnExtension {

/// The settings of a cutscene's clip, copied for each run.
class CutsceneBehaviour : public Velder::PlayableBehaviour {
public:
    /// It stays set, so a clip begins only once in a run, even when the playhead comes back.
    bool firstFrameHappened = false;
};

/// Hands the clips under the playhead, in their order, to a track's own work.
template <class Behaviour>
class CutsceneMixer : public Velder::PlayableBehaviour {
public:
    static constexpr float ActiveWeight = 0.0001f;

    void ProcessFrame(Velder::Playable& playable, const Velder::FrameData&,
                      const Velder::Ref<Velder::Object>& binding) override {
        _bound = binding.As<Velder::VelderEntity>();
        for (int i = 0; i < playable.InputCount(); ++i) {
            if (!IsActive(playable.InputWeight(i))) {
                continue;
            }
            Behaviour& clip = *playable.InputBehaviour<Behaviour>(i);
            if (!std::exchange(clip.firstFrameHappened, true)) {
                Begin(clip, playable.Input(i));
                if (BeginsOneClipAFrame()) {
                    return;
                }
            }
            Continue(clip, playable.Input(i), playable.InputWeight(i));
        }
    }

protected:
    /// Whether a clip of this weight lies under the playhead. Most kinds pass over a clip that has barely faded in.
    virtual bool IsActive(float weight) const { return weight >= ActiveWeight; }
    /// In a clip's first frame.
    virtual void Begin(Behaviour& clip, Velder::Playable& input) {}
    /// In each of its frames.
    virtual void Continue(Behaviour& clip, Velder::Playable& input, float weight) {}
    /// Whether beginning a clip ends the track's work for the frame.
    virtual bool BeginsOneClipAFrame() const { return false; }

    /// Empty for a track that is bound to nothing.
    Velder::Ref<Velder::VelderEntity> _bound;
};

/// A track that names each of its clips, as `NameClip` reads the clip's asset, when it makes its mixer.
template <class Clip, class Mixer, std::string (*NameClip)(const Clip&)>
class NamedClipsTrack : public Velder::TrackOf<Clip, Mixer> {
public:
    Velder::Ref<Velder::PlayableBehaviour> CreateMixer(Velder::PlayableDirector& director) override {
        for (const Velder::Ref<Velder::TimelineClip>& clip : this->Clips()) {
            if (const Velder::Ref<Clip> asset = clip->asset.template As<Clip>()) {
                clip->displayName = NameClip(*asset);
            }
        }
        return Velder::TrackOf<Clip, Mixer>::CreateMixer(director);
    }
};

/// A clip that marks a moment rather than a stretch.
template <class Behaviour, int Capabilities = Velder::ClipCaps::None>
class MomentClip : public Velder::ClipAsset<Behaviour, Capabilities> {
public:
    double DefaultDuration() const override { return 0.1; }
};

} // namespace ZarnExtension

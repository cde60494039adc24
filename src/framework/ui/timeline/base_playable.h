#pragma once

#include "engine/timeline/playable.h"
#include "engine/timeline/playable_asset.h"
#include "engine/timeline/track_asset.h"

namespace Tessaro::TimelinePlayables {

/// The settings and the run-time state of one clip, which knows where it lies on the timeline.
class BasePlayableData : public Velder::PlayableBehaviour {
public:
    /// In seconds of the timeline. Both throw without a clip reference.
    double CustomClipStart() const { return CustomClipReference->start; }
    double CustomClipEnd() const { return CustomClipReference->End(); }

    Velder::Weak<Velder::TimelineClip> CustomClipReference;
};

/// Combines the clips of a track, and writes the result to the bound object.
class BasePlayableMixer : public Velder::PlayableBehaviour {
protected:
    /// Whether the bound object's own value has been captured in this run.
    bool _firstFrameHappened = false;
};

/// A clip asset that hands its clip to each copy of its `Template`. An override of `Resolve` need not call the base.
template <class Data, int Capabilities = Velder::ClipCaps::None>
class BasePlayableAsset : public Velder::ClipAsset<Data, Capabilities> {
public:
    Velder::Ref<Velder::PlayableBehaviour> CreateBehaviour(Velder::PlayableDirector& director) override {
        this->Template.CustomClipReference = CustomClipReference;
        return Velder::ClipAsset<Data, Capabilities>::CreateBehaviour(director);
    }

    Velder::Weak<Velder::TimelineClip> CustomClipReference;
};

/// A track that tells each of its `BasePlayableAsset`s which clip carries it.
template <class Clip, class Mixer, class Bound = void>
class BasePlayableTrack : public Velder::TrackOf<Clip, Mixer, Bound> {
public:
    Velder::Ref<Velder::PlayableBehaviour> CreateMixer(Velder::PlayableDirector& director) override {
        for (const Velder::Ref<Velder::TimelineClip>& clip : this->Clips()) {
            if (const Velder::Ref<Clip> asset = clip->asset.template As<Clip>()) {
                asset->CustomClipReference = clip;
            }
        }
        return Velder::TrackOf<Clip, Mixer, Bound>::CreateMixer(director);
    }
};

} // namespace Tessaro::TimelinePlayables

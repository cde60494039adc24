#pragma once

#include "engine/core/reflection/type.h"
#include "engine/timeline/playable_asset.h"

namespace Velder {

class LoadContext;
struct DataNode;

/// A stretch of a track. Times are in seconds of the timeline.
class TimelineClip final : public Asset {
public:
    double End() const { return start + duration; }

    double start = 0;
    double duration = 1;
    /// Seconds over which the weight rises and falls.
    double easeIn = 0;
    double easeOut = 0;
    std::string displayName;
    Ref<PlayableAsset> asset;
};

/// One output of a timeline: clips of one kind, and the mixer that does their work. Its name is its stream name.
class TrackAsset : public Asset {
public:
    /// Reads the clips and the track's own fields, then calls `OnLoaded`.
    void Read(const DataNode& node, LoadContext& context);

    /// In order of their starts.
    const std::vector<Ref<TimelineClip>>& Clips() const { return _clips; }
    Ref<TimelineClip> AddClip(const Ref<PlayableAsset>& asset, double start, double duration);
    float WeightAt(int clipIndex, double time) const;

    virtual const Type& ClipType() const = 0;
    /// What `bindingName` is looked up as; an entity unless a track says otherwise.
    virtual const Type& BindingType() const;
    /// Runs before the behaviours of the clips are made. A track may have no mixer.
    virtual Ref<PlayableBehaviour> CreateMixer(PlayableDirector& director) { return nullptr; }

    /// A muted track is not played.
    bool muted = false;
    /// `bind` in data: the exposed name of the bound object.
    std::string bindingName;

private:
    void ReadClip(const DataNode& node, LoadContext& context);

    std::vector<Ref<TimelineClip>> _clips;
};

/// A track with its clip asset and mixer classes. `Bound` is what the mixer is handed; `void` for an entity.
template <class Clip, class Mixer, class Bound = void>
class TrackOf : public TrackAsset {
public:
    const Type& ClipType() const override { return TypeOf<Clip>(); }
    const Type& BindingType() const override {
        if constexpr (std::is_void_v<Bound>) {
            return TrackAsset::BindingType();
        } else {
            return TypeOf<Bound>();
        }
    }
    Ref<PlayableBehaviour> CreateMixer(PlayableDirector&) override { return Make<Mixer>(); }
};

} // namespace Velder

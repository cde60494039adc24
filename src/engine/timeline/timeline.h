#pragma once

#include "engine/timeline/track_asset.h"

namespace Velder {

/// Ordered tracks, which a `PlayableDirector` plays.
class Timeline final : public Asset {
public:
    static void Describe(TypeBuilder<Timeline>& type);

    const std::vector<Ref<TrackAsset>>& Tracks() const { return _tracks.list; }
    void AddTrack(const Ref<TrackAsset>& track) { _tracks.list.push_back(track); }
    /// The end of the last clip that is not muted, unless a longer `duration` is written.
    double Duration() const;

private:
    struct TrackList {
        void ReadData(const DataNode& node, LoadContext& context);

        std::vector<Ref<TrackAsset>> list;
    };

    TrackList _tracks;
    double _duration = 0;
};

} // namespace Velder

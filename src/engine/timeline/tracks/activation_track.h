#pragma once

#include "engine/timeline/track_asset.h"

namespace Velder {

/// Keeps the bound entity active while the playhead is inside one of its clips, and inactive outside them.
class ActivationTrack final : public TrackAsset {
public:
    const Type& ClipType() const override;
    Ref<PlayableBehaviour> CreateMixer(PlayableDirector& director) override;
};

} // namespace Velder

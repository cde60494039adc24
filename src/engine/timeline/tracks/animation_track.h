#pragma once

#include "engine/timeline/track_asset.h"

namespace Velder {

/// Plays and blends animation clips (`clip`, `speed`) on the bound entity, in place of that entity's animator.
class AnimationTrack final : public TrackAsset {
public:
    const Type& ClipType() const override;
    Ref<PlayableBehaviour> CreateMixer(PlayableDirector& director) override;
};

} // namespace Velder

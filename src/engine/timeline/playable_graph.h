#pragma once

#include "engine/timeline/playable.h"

namespace Velder {

class Timeline;
class TrackAsset;

/// The playables of one run of a timeline.
class PlayableGraph final : public Object {
public:
    PlayableGraph(const Timeline& timeline, PlayableDirector& director);

    const Ref<Playable>& Root() const { return _root; }
    /// The furthest time up to `to` that the playhead can reach without passing over a whole clip.
    double LimitStep(double from, double to) const;

    void Start();
    void Evaluate(double time, float step);
    void Stop();

private:
    Ref<Playable> NewNode(const Ref<PlayableBehaviour>& behaviour, double duration) const;
    void EvaluateTrack(const Ref<TrackAsset>& track, Playable& mixer, float step);
    static void SetPlaying(Playable& playable, bool playing);

    Ref<Playable> _root;
    /// One for each input of the root.
    std::vector<Ref<TrackAsset>> _tracks;
};

} // namespace Velder

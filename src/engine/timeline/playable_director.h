#pragma once

#include "engine/core/event.h"
#include "engine/core/ordered_map.h"
#include "engine/scene/component.h"

namespace Velder {

class Playable;
class PlayableGraph;
class Timeline;
class TrackAsset;

enum class PlayState { Stopped, Playing, Paused };
/// What happens at the end: the run stops, holds its last frame, or starts over.
enum class DirectorWrapMode { None, Hold, Loop };

/// Plays a timeline. It shortens its step so that the playhead lands inside every clip, however long the frame.
/// Pausing, stopping or destroying it from a track lets that frame finish.
class PlayableDirector final : public Component {
public:
    static void Describe(TypeBuilder<PlayableDirector>& type);

    /// Builds the run and starts it, or resumes it. The first frame is evaluated at the current time.
    void Play();
    void Pause();
    /// The first frame after it is evaluated at the paused time.
    void Resume();
    void Stop();
    /// Evaluates one frame at the current time. A stopped director becomes paused.
    void Evaluate();
    /// Whether the frame in hand comes from `Evaluate` rather than from playing.
    bool IsSampling() const { return _sampling; }
    PlayState State() const { return _state; }
    double Time() const { return _time; }
    void SetTime(double time);
    double Duration() const;
    /// Empty while stopped.
    Ref<Playable> Root() const;

    /// What `SetBinding` gave, or else what the track's `bind` names.
    Ref<Object> GetBinding(const Ref<TrackAsset>& track) const;
    void SetBinding(const Ref<TrackAsset>& track, const Ref<Object>& object);
    /// An entry of `references`, else a path below this entity ("." is the entity), else a resource.
    Ref<Object> FindReference(const std::string& name, const Type& type) const;

    Ref<Timeline> timeline;
    OrderedMap<std::string, Ref<VelderEntity>> references;
    DirectorWrapMode wrap = DirectorWrapMode::None;
    bool autoPlay = false;
    bool unscaledTime = false;
    Event<> stopped;

    /// For the engine: moves on by one frame.
    void Animate();

private:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void BuildGraph();
    void EvaluateFrame(float step);

    Ref<PlayableGraph> _graph;
    OrderedMap<Ref<TrackAsset>, Weak<Object>> _bindings;
    PlayState _state = PlayState::Stopped;
    double _time = 0;
    bool _holdNextFrame = false;
    bool _evaluating = false;
    bool _sampling = false;
    bool _stopRequested = false;
};

} // namespace Velder

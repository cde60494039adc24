/*
 * Runs a timeline on behalf of an entity. `Play` and `Evaluate` build a graph if there is none;
 * `Animate` then moves `_time` on and `EvaluateFrame` hands it to the graph, whose hooks may call
 * back into the director. The graph lives through a pause and goes only in `Stop`. A stop asked
 * for during an evaluation waits until that evaluation is over.
 */
#include "engine/timeline/playable_director.h"

#include "engine/assets/resources.h"
#include "engine/core/reflection/type_builder.h"
#include "engine/core/time.h"
#include "engine/scene/phase_list.h"
#include "engine/scene/transform.h"
#include "engine/timeline/playable_graph.h"
#include "engine/timeline/timeline.h"

#include <algorithm>
#include <cmath>

namespace Velder {

void PlayableDirector::Describe(TypeBuilder<PlayableDirector>& type) {
    type.Field("timeline", &PlayableDirector::timeline);
    type.Field("references", &PlayableDirector::references);
    type.Field("wrap", &PlayableDirector::wrap);
    type.Field("autoPlay", &PlayableDirector::autoPlay);
    type.Field("unscaledTime", &PlayableDirector::unscaledTime);
    type.Method("Play", &PlayableDirector::Play);
    type.Method("Stop", &PlayableDirector::Stop);
}
VELDER_REGISTER(PlayableDirector);

void PlayableDirector::Play() {
    if (timeline && _state != PlayState::Playing) {
        // Set before `BuildGraph`, so that a start hook which stops the director has the last
        // word.
        _state = PlayState::Playing;
        _holdNextFrame = true;
        BuildGraph();
    }
}

void PlayableDirector::Pause() {
    if (_state == PlayState::Playing) {
        _state = PlayState::Paused;
    }
}

void PlayableDirector::Resume() {
    if (_state == PlayState::Paused) {
        Play();
    }
}

void PlayableDirector::Stop() {
    if (_evaluating) {
        // The graph's hooks are on the call stack here; `EvaluateFrame` calls `Stop` again once
        // they have returned.
        _stopRequested = true;
        return;
    }
    _state = PlayState::Stopped;
    // `_graph` is emptied before hooks and listeners run, so a nested `Stop` raises `stopped` no
    // second time and a listener may call `Play` to build a new run. Without a graph `_time` is
    // left as `SetTime` put it.
    if (const Ref<PlayableGraph> graph = std::exchange(_graph, nullptr)) {
        _time = 0;
        graph->Stop();
        stopped.Raise();
    }
}

void PlayableDirector::Evaluate() {
    if (!timeline || _evaluating) {
        return;
    }
    if (_state == PlayState::Stopped) {
        // Paused rather than playing, so that `Animate` does not move the playhead on afterwards.
        _state = PlayState::Paused;
        BuildGraph();
    }
    _sampling = true;
    EvaluateFrame(0);
    _sampling = false;
}

void PlayableDirector::SetTime(double time) {
    _time = std::max(time, 0.0);
    // Makes the next `Animate` evaluate without adding a frame's time first.
    _holdNextFrame = true;
}

double PlayableDirector::Duration() const {
    return timeline ? timeline->Duration() : 0;
}

Ref<Playable> PlayableDirector::Root() const {
    return _graph ? _graph->Root() : nullptr;
}

Ref<Object> PlayableDirector::GetBinding(const Ref<TrackAsset>& track) const {
    if (const Weak<Object>* bound = _bindings.Find(track)) {
        // An entry decides even when its object is gone: the result is then empty, and the track's
        // name is not tried.
        return *bound ? Ref<Object>(*bound) : nullptr;
    }
    return FindReference(track->bindingName, track->BindingType());
}

void PlayableDirector::SetBinding(const Ref<TrackAsset>& track, const Ref<Object>& object) {
    _bindings.Set(track, object);
}

Ref<Object> PlayableDirector::FindReference(const std::string& name, const Type& type) const {
    if (name.empty() || IsDestroyed()) {
        return nullptr;
    }
    Ref<VelderEntity> entity = references.GetOr(name);
    if (!entity) {
        const Ref<Transform> node = name == "." ? GetTransform() : GetTransform()->Find(name);
        if (!node) {
            return Resources::Load(name, type);
        }
        entity = node->Entity();
    }
    // A path that leads to an entity without the wanted component gives an empty result; resources
    // are tried only when no entity is found.
    return type.IsInstance(entity.Get()) ? Ref<Object>(entity) : Ref<Object>(entity->GetComponent(type));
}

void PlayableDirector::Animate() {
    if (_state != PlayState::Playing || !_graph) {
        return;
    }
    const double duration = _graph->Root()->Duration();
    // Time beyond the end is dropped, not carried into the next loop. With a duration of 2, a
    // frame of 0.1 at 1.95 ends at 2 with a step of 0.05, and the next frame counts from 0.
    const double from = wrap == DirectorWrapMode::Loop && _time >= duration ? 0 : _time;
    _time = from;
    if (!std::exchange(_holdNextFrame, false)) {
        const float frame = unscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime();
        _time = _graph->LimitStep(from, std::clamp(from + frame * _graph->Root()->speed, 0.0, duration));
    }
    EvaluateFrame(static_cast<float>(_time - from));
    // Looks at the state and time afresh, since a hook may have paused the director or moved the
    // playhead.
    if (_state == PlayState::Playing && wrap == DirectorWrapMode::None && _time >= duration) {
        Stop();
    }
}

void PlayableDirector::BuildGraph() {
    if (_graph) {
        return;
    }
    // Bound objects may be moved out of the instance while it plays, where their paths would no longer find them.
    for (const Ref<TrackAsset>& track : timeline->Tracks()) {
        if (const Ref<Object> bound = GetBinding(track)) {
            // Stored bindings outlast the run. A name that finds nothing is not stored, so
            // `GetBinding` looks it up again in each frame.
            SetBinding(track, bound);
        }
    }
    // The local reference keeps the graph alive through `Start` if a hook stops the director.
    const Ref<PlayableGraph> graph = _graph = Make<PlayableGraph>(*timeline, *this);
    graph->Start();
}

void PlayableDirector::EvaluateFrame(float step) {
    const Ref<PlayableGraph> graph = _graph;
    if (!graph) {
        return;
    }
    // A hook may drop the last other reference to the director, whose members are still used
    // below.
    const Ref<PlayableDirector> keep = this;
    // A held last frame lies inside the last clips.
    const double lastInside = std::nextafter(graph->Root()->Duration(), 0.0);
    _evaluating = true;
    // Clip ends are exclusive. At time 2 of a 2 second timeline, `None` passes 2 and the last
    // clips end, while the other modes pass the largest double below 2.
    Debug::Guard([&] { graph->Evaluate(wrap == DirectorWrapMode::None ? _time : std::min(_time, lastInside), step); });
    _evaluating = false;
    if (std::exchange(_stopRequested, false)) {
        Stop();
    }
}

void PlayableDirector::OnEnable() {
    PhaseList<PlayableDirector, FramePhase::Animate, &PlayableDirector::Animate>::Add(*this);
    if (autoPlay) {
        Play();
    }
}

void PlayableDirector::OnDisable() {
    Stop();
}

void PlayableDirector::OnDestroy() {
    Stop();
}

} // namespace Velder

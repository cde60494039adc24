/*
 * Builds and drives the node tree of one run: a root, a mixer for each track that is not muted,
 * and a node for each clip. Each frame sets a track's times and weights, then calls the hooks of
 * its clips and last its mixer. Nodes are matched to tracks and clips by index alone, so a track's
 * clips must not be added to or reordered during a run.
 */
#include "engine/timeline/playable_graph.h"

#include "engine/core/debug.h"
#include "engine/timeline/playable_director.h"
#include "engine/timeline/timeline.h"

#include <algorithm>

namespace Velder {
namespace {

template <class Hook, class... Args>
void Call(Playable& playable, Hook hook, const Args&... args) {
    // A track without a mixer has an empty behaviour and is skipped. Each hook has its own guard,
    // so one that throws does not keep the others from running.
    if (const Ref<PlayableBehaviour> behaviour = playable.Behaviour<PlayableBehaviour>()) {
        Debug::Guard([&] { ((*behaviour).*hook)(playable, args...); });
    }
}

} // namespace

PlayableGraph::PlayableGraph(const Timeline& timeline, PlayableDirector& director) : _root(Make<Playable>()) {
    // A weak reference to itself, so `Root()` works on the root as well without an ownership
    // cycle.
    _root->_root = _root;
    _root->_director = &director;
    _root->_duration = timeline.Duration();
    for (const Ref<TrackAsset>& track : timeline.Tracks()) {
        // Read once for each run: muting a track later takes effect when the next graph is built.
        if (track->muted) {
            continue;
        }
        const Ref<Playable> mixer = NewNode(track->CreateMixer(director), _root->_duration);
        mixer->_weight = 1;
        for (const Ref<TimelineClip>& clip : track->Clips()) {
            mixer->_inputs.push_back(NewNode(clip->asset->CreateBehaviour(director), clip->duration));
        }
        _root->_inputs.push_back(mixer);
        _tracks.push_back(track);
    }
}

Ref<Playable> PlayableGraph::NewNode(const Ref<PlayableBehaviour>& behaviour, double duration) const {
    const Ref<Playable> node = Make<Playable>();
    node->_root = _root;
    node->_director = _root->_director;
    node->_behaviour = behaviour;
    node->_duration = duration;
    return node;
}

double PlayableGraph::LimitStep(double from, double to) const {
    // Stopping in the middle of one clip may still pass over a shorter one, so look again after each stop.
    for (bool shortened = true; std::exchange(shortened, false);) {
        for (std::size_t track = 0; track < _tracks.size(); ++track) {
            const std::vector<Ref<TimelineClip>>& clips = _tracks[track]->Clips();
            for (int i = 0; i < std::ssize(clips); ++i) {
                const double middle = clips[i]->start + clips[i]->duration / 2;
                const bool wasInside = _root->Input(static_cast<int>(track)).InputWeight(i) > 0;
                // Catches a clip that the step would enter and leave unseen, and stops at its
                // middle. For a step from 0 to 1, a clip from 0.1 to 0.9 lowers `to` to 0.5, and
                // one from 0.2 to 0.4 then lowers it to 0.3. A step backwards is never shortened.
                if (!wasInside && from < middle && middle < to && clips[i]->End() <= to) {
                    to = middle;
                    shortened = true;
                }
            }
        }
    }
    return to;
}

void PlayableGraph::Start() {
    for (const Ref<Playable>& mixer : _root->_inputs) {
        Call(*mixer, &PlayableBehaviour::OnGraphStart);
        for (const Ref<Playable>& clip : mixer->_inputs) {
            Call(*clip, &PlayableBehaviour::OnGraphStart);
        }
    }
}

void PlayableGraph::Evaluate(double time, float step) {
    _root->_time = time;
    for (std::size_t i = 0; i < _tracks.size(); ++i) {
        EvaluateTrack(_tracks[i], *_root->_inputs[i], step);
    }
}

void PlayableGraph::EvaluateTrack(const Ref<TrackAsset>& track, Playable& mixer, float step) {
    mixer._time = _root->_time;
    // All clips of the track are updated before its first hook runs, so hooks see the weights of
    // their neighbours for this same frame.
    for (int i = 0; i < mixer.InputCount(); ++i) {
        Playable& clip = mixer.Input(i);
        // Held at 0 before the clip and at its duration after it: a clip from 3 to 5 has time 2
        // when the timeline is at 6.
        clip._time = std::clamp(mixer._time - track->Clips()[i]->start, 0.0, clip._duration);
        clip._weight = track->WeightAt(i, mixer._time);
    }
    const Ref<Object> binding = _root->_director->GetBinding(track);
    SetPlaying(mixer, true);
    for (const Ref<Playable>& clip : mixer._inputs) {
        // A clip that has just been left gets its pause hook here and no further `ProcessFrame`,
        // still ahead of the mixer.
        SetPlaying(*clip, clip->_weight > 0);
        if (clip->_playing) {
            Call(*clip, &PlayableBehaviour::ProcessFrame, FrameData{step, clip->_weight}, binding);
        }
    }
    Call(mixer, &PlayableBehaviour::ProcessFrame, FrameData{step, 1}, binding);
}

void PlayableGraph::Stop() {
    for (const Ref<Playable>& mixer : _root->_inputs) {
        for (const Ref<Playable>& clip : mixer->_inputs) {
            // Clips inside the playhead get their pause hook before the stop hook; the others get
            // the stop hook alone.
            SetPlaying(*clip, false);
            Call(*clip, &PlayableBehaviour::OnGraphStop);
        }
        SetPlaying(*mixer, false);
        Call(*mixer, &PlayableBehaviour::OnGraphStop);
    }
}

void PlayableGraph::SetPlaying(Playable& playable, bool playing) {
    // The flag changes before the hook runs, and a repeated value calls nothing.
    if (std::exchange(playable._playing, playing) != playing) {
        Call(playable, playing ? &PlayableBehaviour::OnBehaviourPlay : &PlayableBehaviour::OnBehaviourPause);
    }
}

} // namespace Velder

#pragma once

#include "engine/core/object.h"

#include <vector>

namespace Velder {

class Playable;
class PlayableDirector;

struct FrameData {
    /// How far the playhead moved.
    float deltaTime = 0;
    /// A clip's weight; 1 for a mixer.
    float weight = 1;
};

/// The script of a clip or of a track's mixer, for one run of a timeline. What its hooks throw is logged.
class PlayableBehaviour : public Object {
public:
    virtual void OnGraphStart(Playable& playable) {}
    virtual void OnGraphStop(Playable& playable) {}
    /// A mixer plays from the start of a run to its end, and a clip while the playhead is inside it. Pausing the
    /// director calls neither of these.
    virtual void OnBehaviourPlay(Playable& playable) {}
    virtual void OnBehaviourPause(Playable& playable) {}
    /// In every evaluated frame, track by track: the clips that play, then the mixer. `binding` is the track's.
    virtual void ProcessFrame(Playable& playable, const FrameData& frame, const Ref<Object>& binding) {}
};

/// A node of a running timeline: the root, whose inputs are the mixers; a mixer, with an input for each clip; a clip.
class Playable final : public Object {
public:
    int InputCount() const { return static_cast<int>(_inputs.size()); }
    Playable& Input(int index) const;
    /// Above zero only while the playhead is inside that clip.
    float InputWeight(int index) const { return Input(index)._weight; }

    /// Empty when the behaviour is not a `T`.
    template <class T>
    Ref<T> Behaviour() const {
        return _behaviour.As<T>();
    }
    template <class T>
    Ref<T> InputBehaviour(int index) const {
        return Input(index).Behaviour<T>();
    }

    /// A clip's own time; the timeline's for the root and the mixers.
    double Time() const { return _time; }
    double Duration() const { return _duration; }
    Playable& Root() const { return *_root; }
    const Weak<PlayableDirector>& Director() const { return _director; }

    /// Of the root alone. At 0 the playhead stands while frames are still evaluated.
    double speed = 1;

private:
    friend class PlayableGraph;

    std::vector<Ref<Playable>> _inputs;
    Ref<PlayableBehaviour> _behaviour;
    Weak<Playable> _root;
    Weak<PlayableDirector> _director;
    double _time = 0;
    double _duration = 0;
    float _weight = 0;
    bool _playing = false;
};

} // namespace Velder

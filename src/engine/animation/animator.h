#pragma once

#include "engine/animation/clip/pose.h"
#include "engine/core/ordered_map.h"
#include "engine/scene/component.h"

namespace Velder {

class AnimatorController;

struct AnimatorParameter {
    enum class Kind { Float, Trigger };

    std::string name;
    Kind kind = Kind::Float;
};

/// Moves its entity through the named states of a controller. Unknown states and parameters are ignored.
/// Deactivating the entity takes it back to its first state.
class Animator final : public Component {
public:
    static void Describe(TypeBuilder<Animator>& type);

    const Ref<AnimatorController>& Controller() const { return _controller; }
    void SetController(const Ref<AnimatorController>& controller);

    /// Enters the state at once, from its start.
    void Play(const std::string& state);
    /// The length of the change is a share of the current state's length.
    void CrossFade(const std::string& state, float normalizedDuration);
    /// During a change, the state being entered.
    std::string CurrentState() const;
    bool IsInState(const std::string& state) const { return CurrentState() == state; }
    float CurrentStateLength() const;

    /// A trigger stays set until the next animation phase takes it.
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    void SetFloat(const std::string& name, float value);
    float GetFloat(const std::string& name) const;
    std::vector<AnimatorParameter> Parameters() const;

    /// For timelines: the animator writes nothing in this frame or the next.
    void Yield();

    float speed = 1;
    bool unscaledTime = false;

    /// For the engine: moves on by one frame.
    void Animate();

private:
    struct Layer {
        std::string state;
        float time = 0;
        float weight = 1;
    };

    void OnEnable() override;
    void OnDeactivated() override;
    void Enter(const std::string& state, float fadeSeconds);
    void Fade(float step);
    void AddToPose(const Layer& layer);
    Ref<AnimationClip> LeadingClip(const std::string& state) const;

    Ref<AnimatorController> _controller;
    /// The last is the current state; the others are fading out.
    std::vector<Layer> _layers;
    float _fadeSeconds = 0;
    std::vector<std::string> _setTriggers;
    OrderedMap<std::string, float> _floats;
    int _yieldsUntilFrame = -1;
    Pose _pose;
};

} // namespace Velder

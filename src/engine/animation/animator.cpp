/*
 * Runs a controller's states as a stack of layers: the last is the current state, and those before
 * it fade out. Play, CrossFade, triggers and a state's follower all go through Enter, which pushes
 * a layer. Once a frame, Animate takes one trigger, moves the layers' times, shares out their
 * weights, gathers the pose, drops spent layers, and applies the pose before sending the leading
 * clip's calls. Layers, triggers and floats refer to the controller by name, so a new controller
 * clears them.
 */
#include "engine/animation/animator.h"

#include "engine/animation/animator_controller.h"
#include "engine/core/reflection/type_builder.h"
#include "engine/core/time.h"
#include "engine/scene/phase_list.h"

#include <algorithm>

namespace Velder {
namespace {

// Blends linearly between neighbouring clips, which must be in ascending order of their values.
// With clips at 0 and 4, a value of 1 gives 0.75 and 0.25. Below the first or above the last, that
// clip has the full weight.
float BlendWeight(const AnimatorController::State& state, std::size_t index, float value) {
    const float own = state.clips[index].first;
    if (value < own) {
        return index == 0 ? 1 : Maths::InverseLerp(state.clips[index - 1].first, own, value);
    }
    return index + 1 == state.clips.size() ? 1 : 1 - Maths::InverseLerp(own, state.clips[index + 1].first, value);
}

} // namespace

void Animator::Describe(TypeBuilder<Animator>& type) {
    type.Property("controller", &Animator::Controller, &Animator::SetController);
    type.Field("speed", &Animator::speed);
    type.Field("unscaledTime", &Animator::unscaledTime);
    type.Method("SetTrigger", &Animator::SetTrigger);
}
VELDER_REGISTER(Animator);

void Animator::SetController(const Ref<AnimatorController>& controller) {
    _controller = controller;
    _layers.clear();
    _setTriggers.clear();
    _floats.Clear();
}

void Animator::Play(const std::string& state) {
    Enter(state, 0);
}

void Animator::CrossFade(const std::string& state, float normalizedDuration) {
    // The duration is a share of the current state's length: 0.25 of a 2-second clip fades over
    // half a second.
    Enter(state, normalizedDuration * CurrentStateLength());
}

std::string Animator::CurrentState() const {
    if (!_layers.empty()) {
        return _layers.back().state;
    }
    // Before the first layer exists, this names the state that Animate will start with.
    return _controller && !_controller->states.empty() ? _controller->states.begin()->first : std::string();
}

float Animator::CurrentStateLength() const {
    const Ref<AnimationClip> clip = LeadingClip(CurrentState());
    return clip ? clip->Length() : 0;
}

void Animator::SetTrigger(const std::string& name) {
    if (_controller && _controller->triggers.Contains(name)) {
        // Removing the name first keeps it in the queue once; setting it again moves it to the
        // end.
        ResetTrigger(name);
        _setTriggers.push_back(name);
    }
}

void Animator::ResetTrigger(const std::string& name) {
    std::erase(_setTriggers, name);
}

void Animator::SetFloat(const std::string& name, float value) {
    if (_controller && _controller->floats.Contains(name)) {
        _floats.Set(name, value);
    }
}

float Animator::GetFloat(const std::string& name) const {
    // A value set here comes first, then the controller's default, then 0.
    return _floats.GetOr(name, _controller ? _controller->floats.GetOr(name) : 0);
}

std::vector<AnimatorParameter> Animator::Parameters() const {
    std::vector<AnimatorParameter> parameters;
    if (_controller) {
        for (const auto& [name, value] : _controller->floats) {
            parameters.push_back({name, AnimatorParameter::Kind::Float});
        }
        for (const auto& [name, state] : _controller->triggers) {
            parameters.push_back({name, AnimatorParameter::Kind::Trigger});
        }
    }
    return parameters;
}

void Animator::Yield() {
    // A call in frame 10 holds the pose back through frame 11, and it returns in frame 12. Times
    // and fades go on meanwhile.
    _yieldsUntilFrame = Time::FrameCount() + 1;
}

void Animator::Animate() {
    if (!_controller || _controller->states.empty()) {
        return;
    }
    if (_layers.empty()) {
        _layers.push_back({CurrentState()});
    }
    // One trigger is taken a frame, oldest first; the others wait for the following frames.
    if (!_setTriggers.empty()) {
        const std::string state = _controller->triggers.At(_setTriggers.front());
        _setTriggers.erase(_setTriggers.begin());
        Enter(state, _controller->fade);
    }

    const float step = speed * (unscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime());
    // Read after the trigger has been handled, so that a state just entered sends its calls from
    // its own start.
    const float from = _layers.back().time;
    for (Layer& layer : _layers) {
        // The state's own speed moves its time but not the fade, which gets the plain step.
        layer.time += step * _controller->states.At(layer.state).speed;
    }
    Fade(step);
    if (Time::FrameCount() > _yieldsUntilFrame) {
        for (const Layer& layer : _layers) {
            AddToPose(layer);
        }
    }
    // A state that has faded out was added once more without weight, which puts its properties back to rest.
    _layers.erase(
        std::remove_if(_layers.begin(), _layers.end() - 1, [](const Layer& layer) { return layer.weight <= 0; }),
        _layers.end() - 1);

    // A copy, because Enter below can move the layers in memory. The copy and its clip still
    // belong to the state being left, so its last calls are sent.
    const Layer current = _layers.back();
    const Ref<AnimationClip> clip = LeadingClip(current.state);
    if (const std::string& next = _controller->states.At(current.state).next;
        !next.empty() && current.time > CurrentStateLength()) {
        Enter(next, _controller->fade);
    }
    _pose.Apply();
    if (clip) {
        // Comes last because a call may enter another state; nothing of the animator is read after
        // it.
        clip->SendCalls(*Entity(), from, current.time, clip->Wrap());
    }
}

void Animator::Enter(const std::string& state, float fadeSeconds) {
    if (!_controller || !_controller->states.Contains(state)) {
        return;
    }
    _fadeSeconds = _layers.empty() ? 0 : fadeSeconds;
    // Entering the current state again adds a second layer of it, which starts from 0 while the
    // old one fades.
    _layers.push_back({state, 0, 0});
}

// Raises the current layer and scales the others to fill the rest, keeping their proportions. With
// a step of 0.1 and a fade of 0.4, one old layer goes from 1 to 0.75, then by the factor 0.5 /
// 0.75 to 0.5, so the sum stays 1.
void Animator::Fade(float step) {
    Layer& current = _layers.back();
    const float othersBefore = 1 - current.weight;
    current.weight = _fadeSeconds > 0 ? Maths::Clamp01(current.weight + step / _fadeSeconds) : 1;
    for (std::size_t i = 0; i + 1 < _layers.size(); ++i) {
        _layers[i].weight *= othersBefore > 0 ? (1 - current.weight) / othersBefore : 0;
    }
}

void Animator::AddToPose(const Layer& layer) {
    const AnimatorController::State& state = _controller->states.At(layer.state);
    for (std::size_t i = 0; i < state.clips.size(); ++i) {
        const Ref<AnimationClip>& clip = state.clips[i].second;
        const float weight = layer.weight * BlendWeight(state, i, GetFloat(state.parameter));
        _pose.Add(*Entity(), clip, clip->WrapTime(layer.time, clip->Wrap()), weight);
    }
}

Ref<AnimationClip> Animator::LeadingClip(const std::string& name) const {
    if (const AnimatorController::State* state = _controller ? _controller->states.Find(name) : nullptr) {
        for (std::size_t i = 0; i < state->clips.size(); ++i) {
            // Between two clips the weights add up to 1, so one of them reaches a half; at an even
            // split the earlier one leads.
            if (BlendWeight(*state, i, GetFloat(state->parameter)) >= 0.5f) {
                return state->clips[i].second;
            }
        }
    }
    return nullptr;
}

void Animator::OnEnable() {
    PhaseList<Animator, FramePhase::Animate, &Animator::Animate>::Add(*this);
}

void Animator::OnDeactivated() {
    _setTriggers.clear();
    if (!_layers.empty()) {
        // The next activation starts from the first state without a fade. Layers are added only
        // when the controller has states, so there is a first one to take.
        Enter(_controller->states.begin()->first, 0);
    }
}

} // namespace Velder

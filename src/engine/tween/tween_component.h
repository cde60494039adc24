#pragma once

#include "engine/scene/bound_event.h"
#include "engine/scene/component.h"
#include "engine/tween/tween.h"

namespace Velder {

/// A tween written in a template. It reads its settings when it first plays, and again after `Kill`.
class TweenComponent : public Component {
public:
    static void Describe(TypeBuilder<TweenComponent>& type);

    /// Starts or resumes; one that has completed plays again.
    void Play();
    void Pause();
    /// Puts the start value back and pauses.
    void Rewind();
    void Restart();
    void Complete();
    void Kill();
    bool IsPlaying() const { return _tween && _tween->IsPlaying(); }

    /// Gives a tween made elsewhere this one's delay, ease, loops and clock.
    Ref<Tween> Configure(const Ref<Tween>& tween) const;

    float duration = 1;
    float delay = 0;
    EaseFunction ease;
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    bool unscaledTime = false;
    /// Plays from the start each time it is enabled.
    bool autoPlay = false;
    BoundEvent<> onComplete;

private:
    virtual Ref<Tween> CreateTween() = 0;
    /// Runs each time that the tween stands at its start, before any delay.
    virtual void ShowStart() {}

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnCompleted();

    Ref<Tween> _tween;
};

} // namespace Velder

/*
 * Drives a single tween from component settings and lifecycle calls. Play makes the tween through
 * the subclass's CreateTween the first time and reuses it until it dies, so settings changed in
 * between wait for the next one. Enabling and disabling act on it only when autoPlay is set, while
 * destruction kills it regardless.
 */
#include "engine/tween/tween_component.h"

#include "engine/core/reflection/type_builder.h"

namespace Velder {

void TweenComponent::Describe(TypeBuilder<TweenComponent>& type) {
    type.Field("duration", &TweenComponent::duration);
    type.Field("delay", &TweenComponent::delay);
    type.Field("ease", &TweenComponent::ease);
    type.Field("loops", &TweenComponent::loops);
    type.Field("loopType", &TweenComponent::loopType);
    type.Field("unscaledTime", &TweenComponent::unscaledTime);
    type.Field("autoPlay", &TweenComponent::autoPlay);
    type.Field("onComplete", &TweenComponent::onComplete);
    type.Method("Play", &TweenComponent::Play);
    type.Method("Pause", &TweenComponent::Pause);
    type.Method("Rewind", &TweenComponent::Rewind);
    type.Method("Restart", &TweenComponent::Restart);
}
VELDER_REGISTER(TweenComponent);

void TweenComponent::Play() {
    if (!_tween || !_tween->IsAlive()) {
        // Shown before the tween is made, so one that takes its starting value from the entity
        // finds the configured start there.
        ShowStart();
        // Without SetAutoKill(false) a completed tween would not stay alive for the Restart branch
        // below.
        _tween = Configure(CreateTween())->SetAutoKill(false)->OnComplete({this, &TweenComponent::OnCompleted});
    } else if (_tween->IsComplete()) {
        _tween->Restart();
    } else {
        _tween->Play();
    }
}

void TweenComponent::Pause() {
    if (_tween) {
        _tween->Pause();
    }
}

void TweenComponent::Rewind() {
    if (_tween) {
        _tween->Rewind();
    }
    // Outside the check, because OnEnable can get here through Restart before any tween exists.
    ShowStart();
}

void TweenComponent::Restart() {
    Rewind();
    Play();
}

void TweenComponent::Complete() {
    if (_tween) {
        _tween->Complete();
    }
}

void TweenComponent::Kill() {
    if (_tween) {
        _tween->Kill();
    }
}

Ref<Tween> TweenComponent::Configure(const Ref<Tween>& tween) const {
    return tween->SetDelay(delay)->SetEase(ease)->SetLoops(loops, loopType)->SetUnscaledTime(unscaledTime);
}

void TweenComponent::OnEnable() {
    if (autoPlay) {
        Restart();
    }
}

void TweenComponent::OnDisable() {
    if (autoPlay) {
        Pause();
    }
}

void TweenComponent::OnDestroy() {
    Kill();
}

void TweenComponent::OnCompleted() {
    onComplete.Raise();
}

} // namespace Velder

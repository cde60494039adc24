/*
 * Small components that sit on interface objects and tie them to sound, saved settings, the back
 * key and animation. Each looks up its neighbours once, in Awake or Start, and most do nothing
 * when one is absent. They share no state with each other; the per-frame ones do their work in
 * Update.
 */
#include "game/match3/hud/components/scene_components.h"

#include "engine/animation/animation_player.h"
#include "engine/core/preferences.h"
#include "engine/core/reflection/type_builder.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/ui/graphics/graphic.h"
#include "engine/ui/layout/layout_rebuilder.h"
#include "engine/ui/widgets/button.h"
#include "engine/ui/widgets/slider.h"
#include "framework/core/dependency/services.h"
#include "framework/ui/control/views/back_button_listener.h"
#include "framework/ui/control/views/ui_stack_controller.h"
#include "game/match3/goals/panel/c_panel.h"
#include "game/match3/hud/audio_assistant.h"

using namespace Velder;
using Tessaro::GUIControl::BackButtonListener;
using Tessaro::GUIControl::StackNode;
using Tessaro::GUIControl::UIStackController;

VELDER_REGISTER(ButtonSound);
VELDER_REGISTER(SliderValueFromMemory);
VELDER_REGISTER(AndroidBackButton);
VELDER_REGISTER(AnimationSpeed);
VELDER_REGISTER(UIAnimationIssue);

void ButtonSound::Describe(TypeBuilder<ButtonSound>& type) {
    type.Method("OnClick", &ButtonSound::OnClick);
}

void ButtonSound::Start() {
    if (const Ref<Button> button = Entity()->GetComponent<Button>()) {
        button->onClick.Add(this, &ButtonSound::OnClick);
    }
}

void ButtonSound::OnClick() {
    AudioAssistant::Shot("UIButton");
}

void SliderValueFromMemory::Describe(TypeBuilder<SliderValueFromMemory>& type) {
    type.Field("key", &SliderValueFromMemory::key);
}

void SliderValueFromMemory::Awake() {
    _slider = Entity()->GetComponent<Slider>();
}

// Reads the setting at each enabling, so a value saved while the slider was hidden shows when it
// returns. A key that was never saved gives 0.
void SliderValueFromMemory::OnEnable() {
    if (_slider) {
        _slider->SetValue(Preferences::GetFloat(key, 0));
    }
}

void AndroidBackButton::Describe(TypeBuilder<AndroidBackButton>&) {}

void AndroidBackButton::Awake() {
    _button = Entity()->GetComponent<Button>();
}

// Resolving falls back to null, so the button also works in a scene without a screen stack.
void AndroidBackButton::Start() {
    if (const auto stack = Tessaro::Dependency::Services::Resolve<UIStackController>({}, nullptr)) {
        _stack = stack;
        _listener = stack->Entity()->GetComponent<BackButtonListener>();
    }
}

void AndroidBackButton::Update() {
    if (!_button || !_button->IsInteractable() || !Input::GetKeyDown(KeyCode::Escape)) {
        return;
    }
    // Without the game's screen stack the key is the button's alone. With it, a view on the stack is in front of the
    // button, and the stack's listener would otherwise answer the same press on an empty stack by asking to leave.
    if (_stack) {
        // The order matters: Take is asked only when no valid view is on top, so a press meant for
        // that view is not claimed from the listener.
        if (StackNode::IsValid(_stack->Top()) || (_listener && !_listener->Take())) {
            return;
        }
    }
    // Raises the same event as a tap, so the button's other click handlers run as well.
    _button->onClick.Raise();
}

void AnimationSpeed::Describe(TypeBuilder<AnimationSpeed>& type) {
    type.Field("speed", &AnimationSpeed::speed);
    type.Field("offset", &AnimationSpeed::offset);
    type.Field("realTimeScale", &AnimationSpeed::realTimeScale);
}

void AnimationSpeed::Start() {
    _anim = Entity()->GetComponent<AnimationPlayer>();
    if (!_anim) {
        return;
    }
    _state = _anim->DefaultClipName();
    if (const Ref<AnimationState> state = _anim->State(_state)) {
        state->speed = speed;
        // The offset is a share of the clip, not seconds: 0.5 on a clip of 2 seconds starts it at
        // 1 second.
        state->time = offset * state->Length();
    }
}

// Drives the clip by hand in unscaled time, so it keeps moving while the game's time scale is 0. A
// frame of 0.02 seconds at speed 1.5 moves it on by 0.03.
void AnimationSpeed::Update() {
    if (!realTimeScale || !_anim) {
        return;
    }
    const Ref<AnimationState> state = _anim->State(_state);
    if (!state) {
        return;
    }
    // The player is on only for the sample. Left on, it would also advance the clip by itself, on
    // top of the step added here.
    _anim->SetEnabled(true);
    state->time += Time::UnscaledDeltaTime() * speed;
    _anim->Sample();
    _anim->SetEnabled(false);
}

void UIAnimationIssue::Describe(TypeBuilder<UIAnimationIssue>& type) {
    type.Field("vertices", &UIAnimationIssue::vertices);
    type.Field("layout", &UIAnimationIssue::layout);
    type.Field("material", &UIAnimationIssue::material);
}

void UIAnimationIssue::Awake() {
    _anim = Entity()->GetComponentInParent<AnimationPlayer>();
    _panel = Entity()->GetComponentInParent<CPanel>();
    _graphic = Entity()->GetComponent<Graphic>();
}

// Marks the graphic for rebuilding only while the parent animation or panel plays, so a still
// interface costs no rebuilds.
void UIAnimationIssue::Update() {
    const bool moving = (_anim && _anim->IsPlaying()) || (_panel && _panel->IsPlaying());
    if (!moving || !_graphic) {
        return;
    }
    if (vertices) {
        _graphic->SetVerticesDirty();
    }
    if (layout) {
        LayoutRebuilder::MarkLayoutForRebuild(*_graphic->GetRectTransform());
    }
    // Materials are read afresh at every draw, so `material` needs no mark here.
}

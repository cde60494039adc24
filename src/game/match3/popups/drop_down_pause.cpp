/*
 * Opens and folds the in-game pause menu and handles its music, effects and quit buttons.
 * UpdateState is the single switch between open and folded; Close, Update and OnQuit all fold
 * through it, passing back the stored _movesDone so that folding does not change it. While the
 * menu is open it holds presses away from the board, and Update watches for a press outside it.
 * Init has to supply the player manager and the stack before the buttons are used.
 */
#include "game/match3/popups/drop_down_pause.h"

#include "engine/core/application.h"
#include "engine/core/reflection/type_builder.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/tween/tween_animation.h"
#include "engine/ui/events/event_system.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rect_transform_utility.h"
#include "framework/core/dependency/services.h"
#include "framework/ui/control/views/ui_stack_controller.h"
#include "game/match3/hud/audio_assistant.h"
#include "game/match3/popups/match3_popup_utils.h"
#include "game/match3/popups/popup_pause.h"
#include "game/match3/rules/control_assistant.h"
#include "game/match3/session/session_assistant.h"
#include "game/match3/session/session_info.h"
#include "game/meta/hub/player_manager.h"
#include "game/meta/model/player_model.h"
#include "game/meta/navigation/scene_transition_manager.h"

using namespace Velder;
using Tessaro::Dependency::Services;
using Tessaro::GUIControl::UIStackController;
using Tessaro::Locale::Localization;

VELDER_REGISTER(DropDownPause);

void DropDownPause::Describe(TypeBuilder<DropDownPause>& type) {
    type.Field("_pausePanel", &DropDownPause::_pausePanel);
    type.Field("_musicOnSprite", &DropDownPause::_musicOnSprite);
    type.Field("_musicOffSprite", &DropDownPause::_musicOffSprite);
    type.Field("_effectOnSprite", &DropDownPause::_effectOnSprite);
    type.Field("_effectOffSprite", &DropDownPause::_effectOffSprite);
    type.Field("_tweenAnimations", &DropDownPause::_tweenAnimations);
    type.Method("OnMusicToggled", &DropDownPause::OnMusicToggled);
    type.Method("OnEffectsToogled", &DropDownPause::OnEffectsToogled);
    type.Method("OnQuit", &DropDownPause::OnQuit);
}

void DropDownPause::Init(const Ref<UIStackController>& stack, const Ref<PlayerManager>& playerManager,
                         const Ref<Localization>& localization, int level) {
    _stackController = stack;
    _playerManager = playerManager;
    _localzation = localization;
    _level = level;
    ShowToggles();
}

// Shows exactly one icon of each pair. Without a player manager both settings are shown as off.
void DropDownPause::ShowToggles() {
    const bool music = _playerManager && _playerManager->PlayerModel->IsMusicActive;
    const bool effects = _playerManager && _playerManager->PlayerModel->IsSoundEffectsActive;
    _musicOnSprite->Entity()->SetActive(music);
    _musicOffSprite->Entity()->SetActive(!music);
    _effectOnSprite->Entity()->SetActive(effects);
    _effectOffSprite->Entity()->SetActive(!effects);
}

// A toggle, not a setter: each call reverses the menu, so a caller that means to fold it must know
// that it is open, as Close and Update check.
void DropDownPause::UpdateState(bool movesDone) {
    _movesDone = movesDone;
    // Flipped before the entity is activated, because OnEnable reads _state to decide whether to
    // hold presses.
    _state = !_state;
    // The press beside the open menu that folds it is the menu's alone: it reaches nothing on the board.
    ControlAssistant::HoldPresses(this, _state);
    Entity()->SetActive(_state);
    // The pause button's panel is visible only while the menu is folded.
    if (_pausePanel) {
        _pausePanel->SetActive(!_state);
    }
    if (_state) {
        // The pause button hides under the finger that opened the menu: the rest of a double tap there folds nothing.
        // Only that place is kept, not the menu's own buttons, which a quick finger may want at once.
        const Ref<RectTransform> button = _pausePanel ? _pausePanel->GetComponent<RectTransform>() : nullptr;
        _buttonPlace = button ? RectTransformUtility::ScreenRect(*button) : Rect{};
        // Unscaled time, so the hold runs out at the same pace whatever the game's time scale is.
        _openedAt = Time::UnscaledNow();
        // Rewound first, so the opening animation plays from its beginning on every opening and
        // not just the first.
        for (const Ref<TweenAnimation>& animation : _tweenAnimations) {
            animation->Rewind();
            animation->Play();
        }
    }
}

void DropDownPause::OnEnable() {
    ControlAssistant::HoldPresses(this, _state);
}

// A hold left behind by a menu that is no longer active would keep the board from receiving
// presses, so it is released here and in OnDestroy too.
void DropDownPause::OnDisable() {
    ControlAssistant::HoldPresses(this, false);
}

void DropDownPause::OnDestroy() {
    ControlAssistant::HoldPresses(this, false);
}

void DropDownPause::Close() {
    if (_state) {
        UpdateState(_movesDone);
    }
}

void DropDownPause::Update() {
    if (!_state) {
        return;
    }
    // Only the start of a press counts, so a finger that stays down does not fold the menu. On
    // mobile only the first touch is looked at.
    const bool pressed = Application::Settings().isMobilePlatform
                             ? Input::TouchCount() > 0 && Input::GetTouch(0).phase == TouchPhase::Began
                             : Input::GetMouseButtonDown(0);
    if (pressed && !IsOverUI() && !IsHeld()) {
        UpdateState(_movesDone);
    }
}

// Both conditions are needed: a press away from the button's place can fold the menu at once, and
// one on that place can do so when the double tap time has passed.
bool DropDownPause::IsHeld() const {
    const bool touch = Application::Settings().isMobilePlatform && Input::TouchCount() > 0;
    return Time::UnscaledNow() - _openedAt < EventSystem::kDoubleTapHoldSeconds &&
           _buttonPlace.Contains(touch ? Input::GetTouch(0).position : Input::MousePosition());
}

bool DropDownPause::IsOverUI() const {
    const Ref<EventSystem> events = EventSystem::Current();
    if (!events) {
        return false;
    }
    const bool touch = Application::Settings().isMobilePlatform && Input::TouchCount() > 0;
    // Touches are identified by their finger, the mouse by -1.
    const int pointer = touch ? Input::GetTouch(0).fingerId : -1;
    if (!events->IsPointerOverEntity(pointer)) {
        return false;
    }
    // The press that this frame reads selects its element only when the event system handles it, which may come
    // after this check: the element under the pointer is the one that the press selects, so it is asked instead, and
    // a press on one of the drop-down's own buttons does not close the drop-down before the button hears it.
    Ref<VelderEntity> selected = events->CurrentSelected();
    // The first hit that has an entity wins; the current selection is used only when the raycast
    // finds none.
    for (const RaycastResult& hit : events->RaycastAll(touch ? Input::GetTouch(0).position : Input::MousePosition())) {
        if (hit.entity) {
            selected = hit.entity;
            break;
        }
    }
    if (!selected) {
        return false;
    }
    // Other interface elements do not count, so a press on them folds the menu just as one on the
    // board does. The pause button is excepted by name, as it is not looked for among the menu's
    // children.
    return selected->GetComponentInParent<DropDownPause>() || selected->Name() == kPauseButton;
}

void DropDownPause::OnMusicToggled() {
    const Ref<PlayerManager> hub = SessionAssistant::main->PlayerManager;
    // The setting is flipped before ShowToggles, which picks the icons from the player model.
    hub->PlayerModel->IsMusicActive = !hub->PlayerModel->IsMusicActive;
    AudioAssistant::main->MuteMusicButton();
    ShowToggles();
    AudioAssistant::Shot("UIButton");
}

void DropDownPause::OnEffectsToogled() {
    const Ref<PlayerManager> hub = SessionAssistant::main->PlayerManager;
    hub->PlayerModel->IsSoundEffectsActive = !hub->PlayerModel->IsSoundEffectsActive;
    ShowToggles();
    AudioAssistant::main->MuteSoundsButton();
    AudioAssistant::Shot("UIButton");
}

void DropDownPause::OnQuit() {
    // Once _movesDone is set, quitting goes through the pause popup, which receives the level
    // given to Init. Otherwise the session is finished as "Quit" straight away and the map is
    // loaded, if a transition manager can be resolved.
    if (_movesDone) {
        Match3PopupUtils::CreatePopupPause(_stackController.Get())
            ->Init(_stackController.Get(), _playerManager, _localzation, _level);
    } else {
        _playerManager->FinishPlaying(SessionInfo::current->Level(), "Quit", false);
        if (const auto transitions = Services::Resolve<SceneTransitionManager>({}, nullptr)) {
            transitions->GoToMap(_playerManager->CurrentCoreScene(), true);
        }
    }
    // Folds the menu on both paths, and relies on it being open when the button is pressed.
    UpdateState(_movesDone);
}

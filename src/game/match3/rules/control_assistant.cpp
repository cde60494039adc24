/*
 * Turns touches or the mouse into one set of readings and passes them to the running level once a
 * frame. Awake chooses the platform and fills isBegan, isPress, IsClick and getPoint, which Update
 * calls, so Awake has to come first. Update drops a press that belongs to something open over the
 * board, then checks that a level is in play, and then acts by currentMode: Regular hands the
 * readings to the rule, Click raises onClick for the cell under a new press, and Autopilot passes
 * nothing on.
 */
#include "game/match3/rules/control_assistant.h"

#include "engine/core/application.h"
#include "engine/core/reflection/type_builder.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/colliders/physics.h"
#include "engine/render/screen.h"
#include "engine/ui/events/event_system.h"
#include "game/match3/board/slot.h"
#include "game/match3/rules/level_rule.h"
#include "game/match3/session/session_info.h"

#include <algorithm>
#include <utility>

using namespace Velder;

void ControlAssistant::Describe(TypeBuilder<ControlAssistant>& type) {
    type.Field("controlCamera", &ControlAssistant::controlCamera);
    type.Field("clickdelay", &ControlAssistant::clickdelay);
}

void ControlAssistant::Awake() {
    // While a level runs, the display dims and sleeps as the player has set the device up to.
    Screen::SetSleepTimeout(Screen::SleepTimeout::SystemSetting);
    isMobilePlatform = Application::Settings().isMobilePlatform;
    const auto pointOf = [this](Vector2 screen) { return PointOf(screen); };
    if (isMobilePlatform) {
        // Only the touch at index 0 counts, so further fingers neither start nor end a press. The
        // count is tested first because there may be no touch to read.
        isBegan = [] { return Input::TouchCount() > 0 && Input::GetTouch(0).phase == TouchPhase::Began; };
        isPress = [] { return Input::TouchCount() > 0; };
        IsClick = [] { return Input::TouchCount() > 0 && Input::GetTouch(0).phase == TouchPhase::Ended; };
        getPoint = [pointOf] { return Input::TouchCount() > 0 ? pointOf(Input::GetTouch(0).position) : Vector2(); };
    } else {
        isBegan = [] { return Input::GetMouseButtonDown(0); };
        isPress = [] { return Input::GetMouseButton(0); };
        IsClick = [] { return Input::GetMouseButtonUp(0); };
        getPoint = [pointOf] { return pointOf(Input::MousePosition()); };
    }
}

Vector2 ControlAssistant::PointOf(Vector2 screen) const {
    if (!controlCamera) {
        return screen;
    }
    // Only the start of the ray is used and its z is dropped; the ray is not followed to the
    // board. The result therefore relies on a camera whose rays run along z.
    const Vector3 origin = controlCamera->ScreenPointToRay(Vector3(screen.x, screen.y, 0)).origin;
    return {origin.x, origin.y};
}

bool ControlAssistant::PressStarted() const {
    if (isMobilePlatform) {
        return Input::TouchCount() > 0 && Input::GetTouch(0).phase == TouchPhase::Began;
    }
    return Input::GetMouseButtonDown(0);
}

// Counts presses from the first, whose time is kept, so this has to be called in every frame that
// may bring a press. With the delay of 0.3, presses at 10.0 and 10.2 give true and reset the
// count, while a second at 10.5 gives false. A lone press is forgotten after one second.
bool ControlAssistant::DoubleClick() {
    const float now = Time::Now();
    if (PressStarted()) {
        clicked += 1;
        if (clicked == 1) {
            clicktime = now;
        }
    }
    if (clicked > 1 && now - clicktime < clickdelay) {
        clicked = 0;
        clicktime = 0;
        return true;
    }
    if (clicked > 2) {
        clicked = 0;
    } else if (now - clicktime > 1) {
        clicked = 0;
    }
    return false;
}

bool ControlAssistant::IsOverUI() const {
    const Ref<EventSystem> events = EventSystem::Current();
    if (!events) {
        return false;
    }
    if (events->IsPointerOverEntity()) {
        return true;
    }
    return Input::TouchCount() > 0 && events->IsPointerOverEntity(Input::GetTouch(0).fingerId);
}

bool ControlAssistant::IsControl() const {
    return Time::TimeScale() != 0 && SessionInfo::current && SessionInfo::current->isPlaying;
}

void ControlAssistant::ClickControl() {
    if (!isBegan() || IsOverUI()) {
        return;
    }
    hit = Physics2D::OverlapPoint(getPoint());
    if (hit) {
        onClick.Raise(hit->GetComponent<Slot>());
    }
}

Ref<Slot> ControlAssistant::GetSlotFromTouch() {
    if (isMobilePlatform && Input::TouchCount() == 0) {
        return nullptr;
    }
    hit = Physics2D::OverlapPoint(getPoint());
    return hit ? hit->GetComponent<Slot>() : nullptr;
}

void ControlAssistant::HoldPresses(const void* holder, bool hold) {
    const auto found = std::ranges::find(holders, holder);
    if (hold && found == holders.end()) {
        holders.push_back(holder);
    } else if (!hold && found != holders.end()) {
        holders.erase(found);
        // The frame is kept because the holder may fold at the very press that Update has yet to
        // see; PressHeld still counts that press as the holder's.
        lastReleaseFrame = Time::FrameCount();
    }
}

bool ControlAssistant::PressHeld() {
    return !holders.empty() || lastReleaseFrame == Time::FrameCount();
}

bool ControlAssistant::PressHeldByTheUI() const {
    const Ref<EventSystem> events = EventSystem::Current();
    return events && events->HoldsPressAt(isMobilePlatform && Input::TouchCount() > 0 ? Input::GetTouch(0).position
                                                                                      : Input::MousePosition());
}

void ControlAssistant::Update() {
    if (PressStarted() && (PressHeld() || PressHeldByTheUI())) {
        _pressHeld = true;
    }
    if (_pressHeld) {
        // The press is held until its release; the frame after it the board reads the pointer again.
        if (isPress() || IsClick()) {
            return;
        }
        _pressHeld = false;
    }
    const Ref<LevelRule> rule = _rule;
    if (!SessionInfo::current || !rule || !IsControl()) {
        return;
    }
    // The exchange clears the flag even when the press is already over, so it cannot mark a later
    // one. The rule is told that the press begins now and is not over the UI, whatever the real
    // readings say.
    if (std::exchange(_pressHandedOn, false) && isPress() && currentMode == ControlMode::Regular) {
        rule->ClickControl(false, false, true, true, false, getPoint());
        return;
    }
    // The release frame is not idle: the rule still needs the point where the pointer was let go.
    const bool idle = !isPress() && !IsClick();
    switch (currentMode) {
    case ControlMode::Click:
        ClickControl();
        break;
    case ControlMode::Autopilot:
        break;
    case ControlMode::Regular:
        rule->ClickControl(IsClick(), DoubleClick(), isBegan(), isPress(), IsOverUI(), idle ? Vector2() : getPoint());
        break;
    }
}

VELDER_REGISTER(ControlAssistant);

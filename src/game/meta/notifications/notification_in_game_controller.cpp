#include "game/meta/notifications/notification_in_game_controller.h"

#include "engine/animation/animation_player.h"
#include "engine/core/reflection/type_builder.h"
#include "engine/core/time.h"
#include "engine/render/screen.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/routine.h"
#include "engine/ui/graphics/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rect_transform_utility.h"
#include "framework/core/dependency/services.h"
#include "framework/ui/control/views/ui_stack_controller.h"
#include "game/meta/hub/player_manager.h"
#include "game/meta/hud/hud_tile_map.h"
#include "game/meta/hud/resources/hud_player_resources.h"
#include "game/meta/map/map_core_manager.h"
#include "game/meta/map/map_manager.h"

#include <algorithm>
#include <cmath>

using namespace Velder;
using Tessaro::Dependency::Services;

namespace {

/// The resource bar of the map that is loaded, shown or hidden under a window; none in a level.
Ref<HUDPlayerResources> MapResourceBar() {
    const Ref<PlayerManager> hub = Services::Resolve<PlayerManager>({}, nullptr);
    if (!hub) {
        return nullptr;
    }
    const Ref<HUDTileMap> story = hub->MapManager ? hub->MapManager->HUDTileMap : nullptr;
    const Ref<HUDTileMap> dragons = hub->MapCoreManager ? hub->MapCoreManager->HUDTileMap : nullptr;
    const Ref<HUDTileMap> hud = story ? story : dragons;
    return hud ? hud->ResourceBar() : nullptr;
}

} // namespace

void NotificationInGame::Describe(TypeBuilder<NotificationInGame>& type) {
    type.Field("_text", &NotificationInGame::_text);
    type.Field("_secondsPerLetter", &NotificationInGame::_secondsPerLetter);
    type.Method("Hold", &NotificationInGame::Hold);
    type.Method("Finish", &NotificationInGame::Finish);
}
VELDER_REGISTER(NotificationInGame);

void NotificationInGame::SetText(const std::string& text) {
    _text->SetText(text);
    // Letters, not bytes: an accented one takes two.
    _letters = static_cast<std::size_t>(std::ranges::count_if(text, [](char c) { return (c & 0xC0) != 0x80; }));
}

void NotificationInGame::Hold() {
    if (_secondsPerLetter > 0 && _letters > 0) {
        StartRoutine(HoldFor(_secondsPerLetter * static_cast<float>(_letters)));
    }
}

Routine NotificationInGame::HoldFor(float seconds) {
    // A halted player keeps the toast as it stands, in view; the toast's own clock ignores the game's time scale.
    const Ref<AnimationPlayer> player = GetComponent<AnimationPlayer>();
    if (!player) {
        co_return;
    }
    player->SetEnabled(false);
    co_yield WaitRealSeconds{seconds};
    player->SetEnabled(true);
}

void NotificationInGameController::Describe(TypeBuilder<NotificationInGameController>& type) {
    type.Field("_notificationPrefab", &NotificationInGameController::_notificationPrefab);
    type.Field("_parent", &NotificationInGameController::_parent);
    type.Field("_uprightPlace", &NotificationInGameController::_uprightPlace);
}
VELDER_REGISTER(NotificationInGameController);

void NotificationInGameController::ShowNotification(const std::string& message) {
    // A text that is on screen or waiting already is not said twice: a button pressed again and again, each press
    // a second after the last, would keep the same toast coming long after its screen has closed.
    if ((_active && _shown == message) || std::ranges::find(_pending, message) != _pending.end()) {
        return;
    }
    _pending.push_back(message);
    if (!_active) {
        ShowNext();
    }
}

void NotificationInGameController::ClearNotification() {
    _pending.clear();
    OnNotificationCompleted();
}

void NotificationInGameController::OnNotificationCompleted() {
    if (const Ref<NotificationInGame> finished = std::exchange(_active, nullptr)) {
        Destroy(finished->Entity());
    }
    _placedFor = nullptr;
    if (!_pending.empty()) {
        ShowNext();
    }
}

void NotificationInGameController::ShowNext() {
    _active = Instantiate(_notificationPrefab, _parent);
    _shown = _pending.front();
    _active->SetText(_shown);
    _pending.erase(_pending.begin());
    _active->OnFinish = {this, &NotificationInGameController::OnNotificationCompleted};
    _active->GetTransform()->SetLocalPosition(Vector3::Zero);
    _active->GetTransform()->SetLocalScale(Vector3::One);
    _active->Entity()->SetActive(true);
    // A new toast starts in its own place, however the one before it went.
    _glide = 0;
    KeepClearOfTitle();
}

Ref<Tessaro::GUIControl::StackNode> NotificationInGameController::TopWindow() const {
    const Ref<Tessaro::GUIControl::UIStackController> stack = _stack;
    const auto top = stack ? stack->Top() : nullptr;
    return Tessaro::GUIControl::StackNode::IsValid(top) && top->VelderEntity->IsActiveInHierarchy() ? top : nullptr;
}

void NotificationInGameController::LateUpdate() {
    const Ref<RectTransform> place = _parent.As<RectTransform>();
    if (!_active || !place) {
        return;
    }
    // The shop closes while its thanks for a purchase still show under its ribbon: the toast goes up to where it
    // stands over the map, as it does when another window comes over it.
    if (TopWindow() != _placedFor) {
        const float from = place->LocalPosition().y;
        KeepClearOfTitle();
        _glide = from - _placedY;
    }
    if (_glide == 0) {
        return;
    }
    // Half of the way left in every twentieth of a second, on the toast's own clock, which ignores the time scale.
    constexpr float kHalfLife = 0.05f;
    constexpr float kNear = 0.5f;
    _glide *= std::exp2(-Time::UnscaledDeltaTime() / kHalfLife);
    if (std::abs(_glide) < kNear) {
        _glide = 0;
    }
    Vector3 position = place->LocalPosition();
    position.y = _placedY + _glide;
    place->SetLocalPosition(position);
}

void NotificationInGameController::KeepClearOfTitle() {
    // The toast's own animation moves it; its place is its parent's.
    const Ref<RectTransform> place = _parent.As<RectTransform>();
    if (!place) {
        return;
    }
    if (!_home) {
        _home = place->AnchoredPosition();
    }
    _placedFor = TopWindow();
    // Where the resource bar takes two rows along the top, the toasts stand under both.
    const Ref<HUDPlayerResources> bar = MapResourceBar();
    const bool twoRows = HUDPlayerResources::TakesTwoRows(bar);
    place->SetAnchoredPosition(twoRows && _uprightPlace != Vector2{} ? _uprightPlace : *_home);
    // Screen pixels count up from the bottom; the toast's own units may be larger or smaller than pixels.
    const auto moveUp = [&](float pixels, const Rect& seen) {
        Vector3 position = place->LocalPosition();
        position.y += pixels * place->GetRect().height / seen.height;
        place->SetLocalPosition(position);
        _placedY = position.y;
    };
    _placedY = place->LocalPosition().y;
    Rect seen = RectTransformUtility::ScreenRect(*place);
    if (seen.height <= 0) {
        return;
    }
    // Under one row of counters the toast's top meets the row's lower edge; on some shapes the template's place alone
    // would put it a few pixels over the row. Where the time to the next life, under the lives, reaches over the
    // toast's columns, it stands under that.
    if (const float row = bar ? bar->LowestOnScreenOver(seen.x, seen.XMax()) : seen.YMax();
        !twoRows && seen.YMax() > row) {
        moveUp(row - seen.YMax(), seen);
        seen = RectTransformUtility::ScreenRect(*place);
    }
    const Ref<Tessaro::GUIControl::StackNode> top = _placedFor;
    if (!top) {
        return;
    }
    const Ref<Transform> ribbon = top->VelderEntity->GetTransform()->Find("Frame/Ribbon");
    const Ref<RectTransform> title = ribbon ? ribbon.As<RectTransform>() : nullptr;
    if (!title || !title->Entity()->IsActiveInHierarchy()) {
        return;
    }
    const Rect header = RectTransformUtility::ScreenRect(*title);
    if (!header.Overlaps(seen)) {
        return;
    }
    const float gap = seen.height / 8;
    // Above the title the toast goes no higher than the bar's counters: the window over them may close while the
    // toast still shows, as the shop does once a purchase has arrived.
    const float ceiling = bar ? bar->LowestOnScreen() : static_cast<float>(Screen::Height());
    const float roomAbove = ceiling - header.YMax();
    const float bottom = roomAbove >= seen.height + 2 * gap ? header.YMax() + gap : header.y - gap - seen.height;
    moveUp(bottom - seen.y, seen);
}

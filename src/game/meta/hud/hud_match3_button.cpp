/*
 * Offers the player the next puzzle level from the map. The number is worked out once, when the
 * button starts, from the saved progress and the size of the level table, and is kept for the
 * label and for later taps. A tap either opens the start popup for that number or, when the number
 * lies past the table, starts a short routine that shows a notification.
 */
#include "game/meta/hud/hud_match3_button.h"

#include "engine/core/reflection/type_builder.h"
#include "engine/ui/graphics/label.h"
#include "framework/core/dependency/services.h"
#include "framework/device/locale/localization.h"
#include "framework/ui/control/views/ui_stack_controller.h"
#include "game/match3/popups/match3_map_utils.h"
#include "game/meta/analytics/track_strings.h"
#include "game/meta/audio/audio_manager.h"
#include "game/meta/hub/player_manager.h"
#include "game/meta/hud/resources/hud_player_resources.h"
#include "game/meta/levels/puzzle_levels_type_model.h"
#include "game/meta/map/buildings/buildings_core_manager.h"
#include "game/meta/map/map_core_manager.h"
#include "game/meta/model/config_model.h"
#include "game/meta/model/player_model.h"
#include "game/meta/notifications/notification_in_game_manager.h"

#include <algorithm>
#include <limits>
#include <string>

using namespace Velder;
using Tessaro::Dependency::Services;
using Tessaro::GUIControl::UIStackController;
using Tessaro::Locale::Localization;

namespace {

constexpr const char* kNoMoreLevels = "LID_MATCH3_NO_MORE_LEVELS_AVAILABLE";
// Seconds before another tap may notify again; the notification manager is not given this time.
constexpr float kNotificationTime = 1;

} // namespace

void HUDMatch3Button::Describe(TypeBuilder<HUDMatch3Button>& type) {
    type.Field("_levelText", &HUDMatch3Button::_levelText);
    type.Field("_hudPlayerResources", &HUDMatch3Button::_hudPlayerResources);
    type.Method("OnClicked", &HUDMatch3Button::OnClicked);
}
VELDER_REGISTER(HUDMatch3Button);

// Leaves the level at 0 and the label untouched when there is no player manager; a tap then
// returns early as well.
void HUDMatch3Button::OnStarted() {
    ZarnButton::OnStarted();
    _localization = Services::Resolve<Localization>({}, nullptr);
    _stackController = Services::Resolve<UIStackController>({}, nullptr);
    const Ref<PlayerManager> hub = _playerManager;
    if (!hub) {
        return;
    }
    if (const Ref<ConfigModel> config = hub->ConfigModel) {
        _puzzleLevelsTypeModel = config->PuzzleLevels;
    }
    const Ref<PlayerModel> player = hub->PlayerModel;
    // A damaged save's level must not offer a level that does not exist: below the first it offers the first, past
    // the last the one after it, which says that every level is played.
    const int last =
        _puzzleLevelsTypeModel ? std::max(_puzzleLevelsTypeModel->Count(), 0) : std::numeric_limits<int>::max() - 1;
    // With 50 levels, a saved 49 offers 50, a saved 50 or 80 gives 51, and a saved -5 gives 1.
    // Without a table the upper bound is the largest int, and last stays one below it so that the
    // addition cannot overflow.
    _level = std::clamp(player ? player->Level + 1 : 1, 1, last + 1);
    if (_levelText) {
        _levelText->SetText(std::to_string(_level));
    }
}

void HUDMatch3Button::OnClicked() {
    const Ref<PlayerManager> hub = _playerManager;
    const Ref<PuzzleLevelsTypeModel> levels = _puzzleLevelsTypeModel;
    if (!hub) {
        return;
    }
    // The value one past the table fails this test, and so does a missing table; both lead to the
    // notification.
    if (levels && _level <= levels->Count()) {
        hub->DeselectMapBuilding();
        Match3MapUtils::OpenStartMatch3Popup(hub, _localization, _stackController, TrackStrings::kNormal, _level, false,
                                             _hudPlayerResources);
        if (hub->AudioManager) {
            hub->AudioManager->PlaySound("btn_main");
        }
        return;
    }
    // Taps during the wait are dropped, so the messages do not pile up.
    if (!_notificationRunning) {
        StartRoutine(ShowNotification());
    }
}

Routine HUDMatch3Button::ShowNotification() {
    _notificationRunning = true;
    const Ref<PlayerManager> hub = _playerManager;
    const Ref<Localization> texts = _localization;
    if (hub && hub->NotificationInGameManager && texts) {
        hub->NotificationInGameManager->ShowNotification(texts->Get(kNoMoreLevels));
    }
    // The wait runs even when nothing could be shown, and the flag is cleared only after it.
    co_yield WaitSeconds{kNotificationTime};
    _notificationRunning = false;
}

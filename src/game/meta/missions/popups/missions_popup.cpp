/*
 * Runs the narrative map's missions popup: its title, its island progress bar and what a tap on a
 * mission does. Init passes the map's mission manager to the shared Open step. The bar is written
 * either at once, when the common parts are set up, or step by step by a tween when a mission
 * completes. Both paths share _pendingProgressShownId, which remembers the pending mission that
 * the bar already counts, so that the bar does not fall back and climb twice for it.
 */
#include "game/meta/missions/popups/missions_popup.h"

#include "engine/core/reflection/type_builder.h"
#include "engine/scene/velder_entity.h"
#include "engine/tween/tween.h"
#include "engine/tween/tweens.h"
#include "framework/device/locale/localization.h"
#include "framework/ui/control/text/tq_text.h"
#include "game/meta/dragons/hatching/hatching_manager.h"
#include "game/meta/hub/player_manager.h"
#include "game/meta/map/map_manager.h"
#include "game/meta/missions/managers/mission_manager.h"
#include "game/meta/missions/model/mission_group_type_model.h"
#include "game/meta/missions/model/mission_type_model.h"
#include "game/meta/missions/model/missions_model.h"
#include "game/meta/missions/popups/mission_scroll_view.h"
#include "game/meta/text/localization_keys.h"
#include "game/meta/widgets/progress_bar.h"

using namespace Velder;

void MissionsPopup::Describe(TypeBuilder<MissionsPopup>& type) {
    type.Field("missionsContainer", &MissionsPopup::_missionsList);
    type.Field("missionsProgressBar", &MissionsPopup::_missionsProgressBar);
    type.Field("missionsTitle", &MissionsPopup::_missionsTitle);
}
VELDER_REGISTER(MissionsPopup);

void MissionsPopup::Init(const Ref<PlayerManager>& playerManager, Weak<Tessaro::Locale::Localization> localization,
                         Weak<Tessaro::GUIControl::UIStackController> stackController, MissionTab tabSelected) {
    // Set before Open, so that the shared popup code reaches the list through its base interface
    // from the start.
    _missionsContainer = _missionsList;
    Ref<BaseMissionManager> manager;
    if (playerManager && playerManager->MapManager) {
        manager = playerManager->MapManager->MissionManager;
    }
    Open(playerManager, manager, localization, stackController, tabSelected);
}

namespace {

// Without localization the number is shown with a plain percent sign, so 45 becomes "45%".
std::string PercentageText(const Ref<Tessaro::Locale::Localization>& localization, int percentage) {
    return localization
               ? localization->GetWithParams(LocalizationKeys::kMissionsPercentageIslandKey, std::to_string(percentage))
               : std::to_string(percentage) + "%";
}

} // namespace

// The base version runs first, then this one adds the title and the bar. A null group gives an
// empty title and a progress of 0.
void MissionsPopup::SetupCommonMissionPopupComponent(const Ref<MissionGroupTypeModel>& group) {
    BaseMissionsPopup::SetupCommonMissionPopupComponent(group);
    const Ref<Tessaro::Locale::Localization> localization = _localization;
    const std::string title = group ? group->Name : std::string();
    int progress = group && _missions ? _missions->GetProgressForGroup(group->Id) : 0;
    // Only the missions tab plays a finished mission's completion; the dragons tab shows the island as it stands
    // with that mission done, rather than without it until the other tab is opened, and the bar then stays there.
    const Ref<MissionModel> pending = group && _missions ? _missions->PendingMission() : nullptr;
    // Suppose mission 12 is pending and the dragons tab is open: the bar counts it and 12 is
    // stored. Back on the missions tab the stored id still matches, so the higher value stays. A
    // later pending mission has another id and starts uncounted.
    if (pending && (TabSelected() == MissionTab::DRAGONS || pending->Id() == _pendingProgressShownId)) {
        progress = _missions->GetProgressForGroupWithPending(group->Id);
        _pendingProgressShownId = pending->Id();
    }
    if (_missionsTitle) {
        _missionsTitle->SetText(localization ? localization->Get(title) : title);
    }
    if (_missionsProgressBar) {
        _missionsProgressBar->SetProgressBarLabel(PercentageText(localization, progress));
        // The bar takes a fraction while the label takes whole percents. kPercentage is a float,
        // so 45 gives 0.45 and not an integer division's 0.
        _missionsProgressBar->SetValue(progress / kPercentage, 0.1f);
    }
}

// Returns how long the animation lasts, or 0 when there are no missions to animate.
float MissionsPopup::StartProgressAnimation() {
    if (!_missions) {
        return 0;
    }
    const float to = static_cast<float>(_missions->PendingGroupProgress());
    // Once the bar has shown the mission as done, it does not go back to count it again.
    const Ref<MissionModel> pending = _missions->PendingMission();
    const bool shown = pending && pending->Id() == _pendingProgressShownId;
    // If the bar already counts the mission, from equals to: the tween still runs and the same
    // duration is returned, but the bar does not move.
    const float from = shown ? to : static_cast<float>(_missions->GroupProgress());
    // The tween is tied to the popup by a weak reference, so it does not keep the popup alive.
    Tweens::Float(from, to, progressAnimDuration, {this, &MissionsPopup::UpdateProgressTween})
        ->SetTarget(Weak<Object>(this));
    return progressAnimDuration;
}

void MissionsPopup::UpdateProgressTween(float value) {
    if (!_missionsProgressBar) {
        return;
    }
    // The cast drops the fraction, so a tween value of 45.9 is labelled 45 while the bar itself is
    // set to 0.459. The label reaches the final number only when the tween does.
    _missionsProgressBar->SetProgressBarLabel(PercentageText(_localization.Get(), static_cast<int>(value)));
    _missionsProgressBar->SetValue(value / kPercentage, 0.1f);
}

// Sends the player to whatever blocks the mission, and takes a step only when nothing does. The
// missing dragon is tested before the hatchery, so a mission that has both problems leads to its
// dragon.
void MissionsPopup::FollowMission(const MissionTypeModel& mission, Vector3 positionButton) {
    const Ref<PlayerManager> hub = _playerManager;
    const Ref<MapManager> map = hub ? hub->MapManager : nullptr;
    const Ref<HatchingManager> hatching = hub ? hub->HatchingManager : nullptr;
    if (!_missionManager) {
        return;
    }
    int missing = 0;
    for (const int id : _missionManager->MissingDragonsByMissionId(mission.Id)) {
        // Stops at the first dragon not yet obtained. Without a map, every listed dragon counts as
        // missing, so no step is taken for a mission that lists one.
        if (!map || !map->IsDragonObtained(id)) {
            missing = id;
            break;
        }
    }
    // Any state other than EMPTY counts as busy. This matters only for missions that give an egg;
    // the others go ahead whatever the hatchery holds.
    const bool hatcheryBusy = hatching && hatching->HatchingState() != HatchingModel::HatchingStateEnum::EMPTY;
    if (missing > 0 && hatching && hatching->HatchingDragonId() == missing) {
        GoToHatchingScreen();
    } else if (missing > 0) {
        GoToBreedingScreen(missing);
    } else if (mission.ReceiveAnEgg >= 1 && hatcheryBusy) {
        // The egg would replace the one in the hatchery.
        GoToHatchingScreen();
    } else {
        // Reached with no dragon missing and, for a mission that gives an egg, no busy hatchery.
        // The tap position goes along with the request.
        _missionManager->TryStepMissionById(mission.Id, positionButton);
    }
}

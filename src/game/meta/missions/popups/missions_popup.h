#pragma once

#include "game/meta/missions/popups/base_missions_popup.h"

class MissionScrollView;
class ProgressBar;

namespace Tessaro::GUIControl {
class TQText;
}

/// The narrative map's missions popup, with the island's progress. A tap pays for the mission's next step.
class MissionsPopup final : public BaseMissionsPopup {
public:
    static constexpr float kPercentage = 100;

    static void Describe(Velder::TypeBuilder<MissionsPopup>& type);

    /// Pushes the popup.
    void Init(const Velder::Ref<PlayerManager>& playerManager, Velder::Weak<Tessaro::Locale::Localization> localization,
              Velder::Weak<Tessaro::GUIControl::UIStackController> stackController, MissionTab tabSelected);

private:
    void SetupCommonMissionPopupComponent(const Velder::Ref<MissionGroupTypeModel>& group) override;
    float StartProgressAnimation() override;
    void FollowMission(const MissionTypeModel& mission, Velder::Vector3 positionButton) override;
    void UpdateProgressTween(float value);

    Velder::Ref<MissionScrollView> _missionsList;
    Velder::Ref<ProgressBar> _missionsProgressBar;
    Velder::Ref<Tessaro::GUIControl::TQText> _missionsTitle;
    /// The pending mission that the bar counts as done already, from a tab that does not play its completion; 0 for
    /// none. The next mission to be pending climbs the bar again.
    int _pendingProgressShownId = 0;
};

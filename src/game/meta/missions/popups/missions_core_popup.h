#pragma once

#include "game/meta/missions/popups/base_missions_popup.h"

class DragonTypeModel;
class MissionCoreScrollView;

namespace Tessaro::ScriptEvents {
class IEventDispatcher;
}

/// The core map's missions popup. A tap spends nothing: it leads to the building or the screen that the mission needs.
class MissionsCorePopup final : public BaseMissionsPopup {
public:
    static void Describe(Velder::TypeBuilder<MissionsCorePopup>& type);

    /// Pushes the popup.
    void Init(const Velder::Ref<PlayerManager>& playerManager, Velder::Weak<Tessaro::Locale::Localization> localization,
              Velder::Weak<Tessaro::GUIControl::UIStackController> stackController,
              Velder::Weak<Tessaro::ScriptEvents::IEventDispatcher> eventDispatcher, MissionTab tabSelected);

    void GoToDetailView(int dragonRequired);
    void OnFocusBuilding(int buildingId);

private:
    void OnMissionsTabOpened() override;
    void FollowMission(const MissionTypeModel& mission, Velder::Vector3 positionButton) override;
    bool LacksParents(const Velder::Ref<DragonTypeModel>& dragon) const;

    Velder::Weak<Tessaro::ScriptEvents::IEventDispatcher> _eventDispatcher;
    Velder::Ref<MissionCoreScrollView> _missionsList;
};

#pragma once

#include "framework/ui/control/views/ui_view_controller.h"

class BaseMissionManager;
class BaseMissionScrollView;
class DragonGridView;
class HatchingManager;
class MissionGroupTypeModel;
class MissionModel;
class MissionTypeModel;
class MissionsModel;
class PlayerManager;
class TabBar;

namespace Tessaro::GUIControl {
class TQText;
class UIStackController;
class ZarnTextPro;
}

namespace Tessaro::Locale {
class Localization;
}

namespace Velder {
class Image;
}

/// What the missions popups of both maps share: a tab of open missions and one of all dragons, and the show with
/// which a pending mission is completed.
class BaseMissionsPopup : public Tessaro::GUIControl::UIViewController {
public:
    enum class MissionTab { MISSIONS, DRAGONS };

    static constexpr int kIndexTabBarMissionButton = 0;
    static constexpr int kIndexTabBarDragonsButton = 1;
    static constexpr const char* kEmptyLabelEndOfContent = "LID_END_OF_CONTENT_REACHED";
    static constexpr const char* kEmptyLabelButtonLocked = "LID_MISSIONS_BUTTON_LOCKED";

    static void Describe(Velder::TypeBuilder<BaseMissionsPopup>& type);

    void OnCloseButtonPressed();
    void OnMissionsButtonPressed();
    void OnDragonsPressed();
    /// Leaves the stack, then applies a completion whose show has not finished.
    void OnClose();
    /// `positionButton` is where the stars of a paid step fly to.
    void OnMissionSelected(int missionId, Velder::Vector3 positionButton);

    void RefreshMissions();
    void RefreshDragons();
    void RefreshAll();
    /// The dragons' tab, when it opens next, shows this dragon in view: a dragon just named is looked for there.
    void ShowDragonWhenOpened(int dragonId) { _dragonShown = dragonId; }

protected:
    void Open(const Velder::Ref<PlayerManager>& playerManager, Velder::Ref<BaseMissionManager> missionManager,
              Velder::Weak<Tessaro::Locale::Localization> localization,
              Velder::Weak<Tessaro::GUIControl::UIStackController> stackController, MissionTab tabSelected);

    /// `group` is empty while the player has no mission.
    virtual void SetupCommonMissionPopupComponent(const Velder::Ref<MissionGroupTypeModel>& group);
    virtual void OnMissionsTabOpened() {}
    /// Starts what comes before the completed cell's wait, and says how many seconds that takes.
    virtual float StartProgressAnimation() { return 0; }
    /// Takes the player to where the tapped mission can be advanced.
    virtual void FollowMission(const MissionTypeModel& mission, Velder::Vector3 positionButton) = 0;

    void GoToHatchingScreen();
    void GoToBreedingScreen(int dragonRequired);
    void SetupEmptyContentLabel(bool enabled);
    MissionTab TabSelected() const { return _tabSelected; }

    float progressAnimDuration = 0.4f;
    Velder::Weak<PlayerManager> _playerManager;
    Velder::Weak<Tessaro::Locale::Localization> _localization;
    Velder::Ref<BaseMissionManager> _missionManager;
    Velder::Ref<MissionsModel> _missions;
    /// The list that the template gives the subclass.
    Velder::Ref<BaseMissionScrollView> _missionsContainer;

private:
    void OnAppeared() override;
    void OnDestroy() override;
    /// The back key.
    void Close() override;

    void OnCompleteMission(bool triggerCutscene);
    void OnMissionCompleteAnimationFinished();
    void EnsureActiveMissionCompletion();
    void ReloadMissionsPanel();
    /// A mission whose completion waits for it stays pending, and a tap on it leads to the hatchery.
    const HatchingManager* Hatchery() const;
    void EnableMissionsPanel();
    void LeaveStack();
    void PlayButtonSound() const;
    /// The ribbon names the tab shown, so that the dragon button's way in reads as the dragons.
    void ShowTitleOf(MissionTab tab);

    Velder::Ref<DragonGridView> _dragonsContainer;
    Velder::Ref<Velder::Image> _missionsThubnail;
    Velder::Ref<TabBar> _tabBar;
    Velder::Ref<Tessaro::GUIControl::ZarnTextPro> _emptyContentText;
    /// The ribbon's title; set in the template, may be absent.
    Velder::Ref<Tessaro::GUIControl::TQText> _title;
    float checkSpawnDuration = 0.2f;
    float checkSpawnDelay = 1.5f;
    float progressAnimDelay = 1.5f;

    Velder::Weak<Tessaro::GUIControl::UIStackController> _stackController;
    MissionTab _tabSelected = MissionTab::MISSIONS;
    /// From the start of a completion's show until the mission is progressed.
    bool _progressPending = false;
    /// A done mission's card slides out of the list: the list is rebuilt only once it is back, since a cell rebuilt
    /// meanwhile would jump back into its row, or show another mission sliding away.
    bool _cardSlides = false;
    bool _refreshAfterSlide = false;
    bool _hasLeftStack = false;
    /// Through the close button or the back key, rather than on the way to what a mission asks for.
    bool _closedByPlayer = false;
    int _dragonShown = 0;
};

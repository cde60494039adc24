#pragma once

#include <optional>
#include <string>

#include "engine/scene/routine.h"
#include "engine/scene/velder_behaviour.h"
#include "engine/ui/recycling/item_views_holder.h"
#include "engine/ui/recycling/recycling_list.h"

class DragonTypeModel;
class HatchingManager;
class PlayerManager;

namespace Tessaro::GUIControl {
class ZarnTextPro;
}

namespace Tessaro::Locale {
class Localization;
}

namespace Velder {
class Image;
class Material;
class SpriteAtlas;
}

/// One open mission in the narrative missions list.
struct MissionCellItemModel {
    int Id = 0;
    /// Already localized.
    std::string Name;
    /// The steps done.
    int Resources = 0;
    int Cost = 0;
    int Steps = 0;
    std::string MissionIcon;
    Velder::Ref<DragonTypeModel> DragonTypeModelRequirement;
    Velder::Ref<DragonTypeModel> DragonTypeModelReward;
    std::string BuildingTypeRequirement;
    /// A required dragon is not owned.
    bool MissingRequirement = false;
};

struct MissionCellData : Velder::RecyclingParams {
    std::vector<MissionCellItemModel> Data;
};

/// The button of a mission cell, which knows its mission.
class ScrollViewMissionCellButton final : public Velder::VelderBehaviour {
public:
    static void Describe(Velder::TypeBuilder<ScrollViewMissionCellButton>& type);

    void OnClick();

    int MissionId = 0;
    Velder::Callback<int> OnMissionClicked;
};

/// A cell of the narrative missions list: the name, the star cost, the steps as pips and the dragon asked or given.
class MissionCell final : public Velder::VelderBehaviour {
public:
    static constexpr const char* kNameMissionButton = "mission_";
    static constexpr const char* kNameButton = "mission_button_";
    static constexpr float kCompleteMoveDuration = 0.5f;
    static constexpr float kTickScaleDuration = 0.15f;

    static void Describe(Velder::TypeBuilder<MissionCell>& type);

    void InitData(Velder::Weak<Tessaro::Locale::Localization> localization,
                  const Velder::Ref<PlayerManager>& playerManager);
    void UpdateView(const MissionCellItemModel& model);
    void OnButtonPress(int missionId);
    void TriggerCompletedAnimation(Velder::Callback<> completedCallback);
    void ShowCellCompletionCheck(float duration, float delay);
    int MissionId() const;
    /// The portrait of the dragon that the mission asks for, where a lesson about it points.
    Velder::Ref<Velder::VelderEntity> NeededDragon() const { return _containerMissionDragon; }
    /// The dragon that the mission asks for is hatching, so its button says Hatch and not Breed.
    bool HatchesNeededDragon() const { return _hatchesNeededDragon; }

    Velder::Callback<int, Velder::Vector3> OnButtonPressed;

private:
    void ConfigureStepsCompleted(const MissionCellItemModel& model);
    void CreateDragonRequired(const MissionCellItemModel& model);
    void CreateDragonReward(const MissionCellItemModel& model);
    void SetOffsetPositionByDragon();
    void ResetOffsetPositionByDragon();
    /// The name keeps clear of the dragon's portrait while it shows; without one it takes the room up to the button,
    /// where a long name keeps two lines at the size of the others.
    void FitTitleBesideDragon(bool dragonShown);
    /// Upright the button is narrower, the portrait stands nearer it and the mission's icon is a little smaller, for
    /// the name's room; across they stand as the template places them.
    void PlaceBesideTheButton();
    void ConfigureMissionItem(const MissionCellItemModel& model);
    void ShowActionLabel(const char* key);
    void OnMoveCompleted();
    void Update() override;
    static Velder::Routine OnButtonPressedDelayed(Velder::Weak<MissionCell> cell, int missionId);
    std::string Text(const std::string& key) const;

    Velder::Ref<Tessaro::GUIControl::ZarnTextPro> _title;
    Velder::Ref<Tessaro::GUIControl::ZarnTextPro> _amount;
    Velder::Ref<Tessaro::GUIControl::ZarnTextPro> _textButtonAction;
    Velder::Ref<ScrollViewMissionCellButton> _button;
    Velder::Ref<Velder::Transform> _horizontalLayout;
    Velder::Ref<Velder::Image> _dragonPortrait;
    Velder::Ref<Velder::Material> _lockedMaterial;
    Velder::Ref<Velder::VelderEntity> _containerMissionDragon;
    bool _hatchesNeededDragon = false;
    Velder::Ref<Velder::VelderEntity> _containerStarRequirement;
    Velder::Ref<Velder::VelderEntity> _dummyPointRequireDragon;
    Velder::Ref<Velder::Image> _iconMission;
    Velder::Ref<Velder::SpriteAtlas> _atlas;
    Velder::Ref<Velder::VelderEntity> _filledMission;
    Velder::Ref<Tessaro::GUIControl::ZarnTextPro> _amountMissionsCompleted;
    Velder::Ref<Tessaro::GUIControl::ZarnTextPro> _requiredLabel;
    std::string _nameRequiredBackgroundAsset = "int_Missions_bg";
    std::string _nameRewardBackgroundAsset = "int_Missions_bg";
    Velder::Ref<Velder::Image> _rewardBackgroundAsset;
    Velder::Ref<Velder::VelderEntity> _stepsCompletedContainer;
    Velder::Ref<Velder::Image> _completedCheck;
    Velder::Ref<Velder::VelderEntity> _starTarget;

    Velder::Weak<Tessaro::Locale::Localization> _localization;
    Velder::Weak<HatchingManager> _hatchingManager;
    Velder::Weak<PlayerManager> _playerManager;
    Velder::Vector3 _startPositionRequireDragon;
    /// Where the parts at the cell's right side stand in the template, across; taken at the first view.
    struct PlacesAcross {
        float titleRightBesideDragon = 0;
        float buttonWidth = 0;
        float buttonX = 0;
        float dragonX = 0;
        float checkX = 0;
        float dummyX = 0;
        float stepsRight = 0;
        float titleLeft = 0;
        float stepsLeft = 0;
        float iconX = 0;
        float iconSize = 0;
    };
    std::optional<PlacesAcross> _across;
    /// Whether the parts stand as upright now.
    bool _placedUpright = false;
    Velder::Callback<> _tweenAnimationFinishedCallback;
};

/// The list's holder of a `MissionCell`.
class MissionCellItemViews final : public Velder::ItemViewsHolder {
public:
    MissionCellItemViews(Velder::Weak<Tessaro::Locale::Localization> localization,
                         Velder::Weak<PlayerManager> playerManager)
        : _localization(localization), _playerManager(playerManager) {}

    void CollectViews() override;
    const Velder::Ref<MissionCell>& Cell() const { return _missionCell; }
    int MissionId() const;

    Velder::Callback<int, Velder::Vector3> OnButtonPress;

private:
    Velder::Weak<Tessaro::Locale::Localization> _localization;
    Velder::Weak<PlayerManager> _playerManager;
    Velder::Ref<MissionCell> _missionCell;
};

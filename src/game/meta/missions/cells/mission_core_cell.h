#pragma once

#include <optional>
#include <string>

#include "engine/scene/routine.h"
#include "engine/scene/velder_behaviour.h"
#include "engine/ui/recycling/item_views_holder.h"
#include "engine/ui/recycling/recycling_list.h"

class BreedingManager;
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
class SpriteAtlas;
}

/// One open mission in the core map's missions list.
struct MissionCoreCellItemModel {
    MissionCoreCellItemModel() = default;
    MissionCoreCellItemModel(int id, std::string name, int resources, int cost, int steps, std::string missionIcon,
                             Velder::Ref<DragonTypeModel> dragonTypeModelRequirement,
                             Velder::Ref<DragonTypeModel> dragonTypeModelReward, std::string buildingTypeRequirement,
                             bool missingRequirement, bool isNew)
        : Id(id),
          Name(std::move(name)),
          Resources(resources),
          MissionIcon(std::move(missionIcon)),
          Cost(cost),
          Steps(steps),
          MissingRequirement(missingRequirement),
          DragonTypeModelRequirement(std::move(dragonTypeModelRequirement)),
          DragonTypeModelReward(std::move(dragonTypeModelReward)),
          BuildingTypeRequirement(std::move(buildingTypeRequirement)),
          New(isNew) {}

    int Id = 0;
    /// Already localized.
    std::string Name;
    /// The steps done.
    int Resources = 0;
    std::string MissionIcon;
    int Cost = 0;
    int Steps = 0;
    /// A required dragon is not owned, or a building is to buy.
    bool MissingRequirement = false;
    Velder::Ref<DragonTypeModel> DragonTypeModelRequirement;
    Velder::Ref<DragonTypeModel> DragonTypeModelReward;
    std::string BuildingTypeRequirement;
    /// The player has not seen the mission yet.
    bool New = false;
};

struct MissionCoreCellData : Velder::RecyclingParams {
    std::vector<MissionCoreCellItemModel> Data;
};

/// The button of a core mission cell, which knows its mission.
class ScrollViewMissionCoreCellButton final : public Velder::VelderBehaviour {
public:
    static void Describe(Velder::TypeBuilder<ScrollViewMissionCoreCellButton>& type);

    void OnClick();

    int MissionId = 0;
    Velder::Callback<int> OnMissionClicked;
};

/// A cell of the core missions list: the name and icon, a NEW ribbon, and what to do next.
class MissionCoreCell final : public Velder::VelderBehaviour {
public:
    static constexpr const char* kNameMissionButton = "mission_";
    static constexpr const char* kNameButton = "mission_button_";
    static constexpr float kCompleteMoveDuration = 0.5f;
    static constexpr float kTickScaleDuration = 0.15f;

    static void Describe(Velder::TypeBuilder<MissionCoreCell>& type);

    void InitData(Velder::Weak<Tessaro::Locale::Localization> localization,
                  const Velder::Ref<PlayerManager>& playerManager);
    void UpdateView(const MissionCoreCellItemModel& model);
    void CreateNewRibbon();
    void HideNewRibbon();
    void ConfigureMissionItem(const MissionCoreCellItemModel& model);
    void OnButtonPress(int missionId);
    void TriggerCompletedAnimation(Velder::Callback<> completedCallback);
    void ShowCellCompletionCheck(float duration, float delay);
    int MissionId() const;
    /// The mission's icon, which shows the dragon that a dragon's mission asks for, where a lesson about it points.
    Velder::Ref<Velder::VelderEntity> NeededDragon() const;
    /// The dragon that the mission asks for is hatching, so its button says Hatch and not Breed.
    bool HatchesNeededDragon() const { return _hatchesNeededDragon; }

    Velder::Callback<int> OnButtonPressed;

private:
    void ShowActionLabel(const char* key);
    /// The egg that the mission gives, when it gives one.
    void ShowReward(const Velder::Ref<DragonTypeModel>& reward);
    /// Beside the egg the name keeps the template's room; where none shows it takes the room up to the button.
    void FitTitleBesideReward(bool rewardShown);
    void OnMoveCompleted();
    static Velder::Routine OnButtonPressedDelayed(Velder::Weak<MissionCoreCell> cell, int missionId);
    std::string Text(const std::string& key) const;

    bool _hatchesNeededDragon = false;

    Velder::Ref<Tessaro::GUIControl::ZarnTextPro> _title;
    Velder::Ref<Tessaro::GUIControl::ZarnTextPro> _textButtonAction;
    Velder::Ref<ScrollViewMissionCoreCellButton> _button;
    Velder::Ref<Velder::Image> _iconMission;
    Velder::Ref<Velder::SpriteAtlas> _atlas;
    Velder::Ref<Tessaro::GUIControl::ZarnTextPro> _newLabel;
    std::string _nameRequiredBackgroundAsset = "int_Missions_bg";
    Velder::Ref<Velder::Image> _rewardBackgroundAsset;
    Velder::Ref<Velder::Image> _completedCheck;
    Velder::Ref<Velder::Image> _rewardEgg;
    Velder::Ref<Tessaro::GUIControl::ZarnTextPro> _rewardLabel;

    Velder::Weak<Tessaro::Locale::Localization> _localization;
    Velder::Weak<HatchingManager> _hatchingManager;
    Velder::Weak<BreedingManager> _breedingManager;
    Velder::Ref<Velder::RectTransform> _rectTransform;
    Velder::Callback<> _tweenAnimationFinishedCallback;
    /// Where the name's right side stands in the template, beside the egg; taken at the first view.
    std::optional<float> _titleRightBesideReward;
};

/// The list's holder of a `MissionCoreCell`.
class MissionCoreCellItemViews final : public Velder::ItemViewsHolder {
public:
    MissionCoreCellItemViews(Velder::Weak<Tessaro::Locale::Localization> localization,
                             Velder::Weak<PlayerManager> playerManager)
        : _localization(localization), _playerManager(playerManager) {}

    void CollectViews() override;
    void UpdateView(const MissionCoreCellItemModel& model);
    void ShowCellCompletionCheck(float duration, float delay);
    void TriggerCompletedAnimation(Velder::Callback<> callback);
    int MissionId() const;

    Velder::Callback<int> OnButtonPress;

private:
    Velder::Weak<Tessaro::Locale::Localization> _localization;
    Velder::Weak<PlayerManager> _playerManager;
    Velder::Ref<MissionCoreCell> _missionCell;
};

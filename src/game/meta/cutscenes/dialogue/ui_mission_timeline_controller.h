#pragma once

#include "engine/core/maths/color.h"
#include "engine/scene/velder_behaviour.h"

class DragonTypeModel;
class HUDPlayerResources;
class MissionTypeModel;

namespace Velder {
class Image;
class Label;
class Material;
class Sprite;
}

/// The banner that slides down to announce a new or a completed mission. Requests wait their turn; on the dragons
/// map they also wait while a lesson shows its mentor or a step, or a popup is open.
class UIMissionTimelineController final : public Velder::VelderBehaviour {
public:
    static void Describe(Velder::TypeBuilder<UIMissionTimelineController>& type);

    /// On the core map a request is dropped while two are waiting.
    void SetMission(const Velder::Ref<MissionTypeModel>& mission, const Velder::Ref<DragonTypeModel>& dragonType,
                    bool isDragonObtained, bool completed);
    /// The banner keeps its time; only its sound is played again.
    void HideMission();
    /// Takes a banner that has not begun to leave off the screen at once.
    void FinishCinematic();

private:
    enum class TransitionNotification { NONE, SHOWING, HIDING };

    struct MissionInfo {
        Velder::Ref<MissionTypeModel> Mission;
        Velder::Ref<DragonTypeModel> DragonType;
        bool IsDragonObtained = false;
        bool Completed = false;
    };

    void Awake() override;
    void Update() override;
    void ShowDragon(const MissionInfo& info);
    void ShowTexts(const MissionInfo& info);
    Velder::Routine ShowMission(MissionInfo info);
    /// Where the banner stands while it shows: over the dragons map's HUD, below the resource bar's rows.
    float ShownY(bool overMapHud);
    /// How far to the side of its place the banner stands while it shows, so that it leaves a speaker's thought
    /// bubble in view: it steps away from the side that the bubble stands on, as far as the screen has room.
    float ShownX() const;
    void SlideTo(float y);
    /// Back at its rest position at once, above the screen.
    void PutBack();

    Velder::Ref<Velder::Image> _missionIcon;
    Velder::Ref<Velder::VelderEntity> _ribbonContainer;
    Velder::Ref<Velder::Label> _title;
    Velder::Ref<Velder::VelderEntity> _completeTick;
    Velder::Ref<Velder::Image> _background;
    Velder::Color _backgroundColor;
    Velder::Color _defaultBackground = Velder::Color::FromBytes(255, 252, 236);
    Velder::Ref<Velder::Label> _missionText;
    Velder::Ref<Velder::VelderEntity> _containerDragon;
    Velder::Ref<Velder::VelderEntity> _containerReward;
    Velder::Ref<Velder::VelderEntity> _containerRequired;
    Velder::Ref<Velder::Image> _dragonIcon;
    Velder::Ref<Velder::Image> _eggPortrait;
    Velder::Ref<Velder::Image> _rewardBackgroundAsset;
    std::string _nameRequiredBackgroundAsset = "int_Missions_bg";
    std::string _nameRewardBackgroundAsset = "int_Missions_bg";
    Velder::Ref<Velder::Label> _requiredLabel;
    Velder::Ref<Velder::Material> _greyMaterial;
    float _offsetMovement = 320;
    /// The same on a canvas taller than wide, whose narrow top has no room for the banner beside the cutscene's skip
    /// button: the banner comes down below it.
    float _offsetMovementUpright = 320;
    /// On the dragons map the banner shows over the map's HUD, not in a cutscene's letterbox, so it comes down
    /// further, below the resource bar.
    float _offsetMovementCore = 320;
    /// The same while the resource bar's counters take two rows and reach further down, as on upright phones and
    /// tablets; a screen just taller than wide still has them in one row.
    float _offsetMovementCoreUpright = 320;
    float _transitionTime = 0.5f;

    std::vector<MissionInfo> _missions;
    Velder::RoutineHandle _animationCoroutine;
    TransitionNotification _transitionNotification = TransitionNotification::NONE;
    /// Where the banner rests, hidden.
    Velder::Vector2 _localPositionNotification;
    /// The dragons map's resource bar, whose rows say how far down the banner comes over its HUD.
    Velder::Weak<HUDPlayerResources> _resourceBar;
};

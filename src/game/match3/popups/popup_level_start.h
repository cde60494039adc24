#pragma once

#include "engine/core/maths/vector.h"
#include "engine/scene/routine.h"
#include "framework/ui/control/views/ui_view_controller.h"
#include "game/meta/levels/match3_objective_type.h"

namespace Velder {
class TweenAnimation;
}
namespace Tessaro::GUIControl {
class TQText;
class UIStackController;
class ZarnTextPro;
} // namespace Tessaro::GUIControl
namespace Tessaro::Locale {
class Localization;
}

class BoosterItemCell;
class BoostersManager;
class CoinsManager;
class GoalItemCell;
class PlayerManager;
class PuzzleLevelsTypeModel;
class ResourceTopBarComponent;
class TutorialManager;
class ZarnStoreManager;

/// What the template says of the tooltip of one pre-booster cell.
struct BoosterTooltipInfo {
    static void Describe(Velder::TypeBuilder<BoosterTooltipInfo>& type);

    int BoosterId = 0;
    std::string LocalizationKey;
};

/// Shown before a level: its number, its goals, whether a life is at stake, and the pre-boosters to take along.
class PopupLevelStart final : public Tessaro::GUIControl::UIViewController {
public:
    static constexpr const char* kLevelKey = "LID_MATCH3_LEVEL";

    static void Describe(Velder::TypeBuilder<PopupLevelStart>& type);

    void Init(const Velder::Ref<Tessaro::GUIControl::UIStackController>& stack,
              const Velder::Ref<PlayerManager>& playerManager, const Velder::Ref<BoostersManager>& boostersManager,
              const Velder::Ref<ZarnStoreManager>& storeManager, const Velder::Ref<CoinsManager>& coinsManager,
              const Velder::Ref<PuzzleLevelsTypeModel>& levels, const std::string& origin, int currentLevel,
              bool replayLevel);

    void onPlayLevel();
    void OnClose();
    void OnQuit();
    void OnBoosterClicked(const std::string& boosterId);
    void BoosterBought(const std::string& boosterId);
    void CloseTooltip();
    Velder::Routine ShowNotification(std::string text, int level);

    /// The back button closes it as the close button does.
    void Close() override { OnClose(); }

    const std::vector<Velder::Ref<BoosterItemCell>>& BoosterCells() const { return _boosterItemList; }

protected:
    void OnAppearing() override;
    void OnDisappearing() override;
    void OnDestroyed() override;

private:
    /// Shows the popup's coins while nothing stands over it: what a booster bought here cost is seen at once.
    void ShowCoins(bool shown) const;
    void DropCoins();
    void AddGoal(Match3ObjectiveType type, int amount, int index, const std::vector<std::string>& levelGoals = {});
    void ShowTooltip(int index, int level);
    void ShowBoostersCaptionLine(bool shown) const;
    /// While every pre-booster is locked, the caption over them says from which level the first one can be taken,
    /// rather than asking the player to take one.
    void ShowBoostersCaption();
    void SendFunnel() const;

    Velder::Ref<GoalItemCell> _goalItem;
    Velder::Ref<BoosterItemCell> _boosterItem;
    Velder::Ref<Velder::Transform> _containerGoalItems;
    Velder::Ref<Velder::Transform> _containerBoosterItems;
    Velder::Ref<Velder::Transform> _playAgainTransform;
    Velder::Ref<Velder::Transform> _dragonHappyContainer;
    Velder::Ref<Velder::VelderEntity> _labelLooseLife;
    Velder::Ref<Velder::VelderEntity> _labelInfiniteLife;
    Velder::Ref<Velder::VelderEntity> _tooltipVelderEntity;
    Velder::Ref<Velder::VelderEntity> _tooltipHideVelderEntity;
    Velder::Ref<Velder::TweenAnimation> _tooltipAnimation;
    Velder::Ref<Tessaro::GUIControl::ZarnTextPro> _tooltipText;
    Velder::Vector3 _offset;
    Velder::Ref<Tessaro::GUIControl::TQText> _textNormal;
    Velder::Ref<Tessaro::GUIControl::TQText> _textHard;
    std::vector<BoosterTooltipInfo> _boostersTooltipInfo;
    Velder::Ref<Velder::VelderEntity> _containerNormalLevel;
    Velder::Ref<Velder::VelderEntity> _containerHardLevel;
    Velder::Ref<Tessaro::GUIControl::TQText> _boostersCaption;
    std::string _boostersLockedKey;

    Velder::Ref<BoostersManager> _boostersManager;
    Velder::Ref<PlayerManager> _playerManager;
    Velder::Ref<ZarnStoreManager> _storeManager;
    Velder::Ref<CoinsManager> _coinsManager;
    Velder::Weak<Tessaro::GUIControl::UIStackController> _stackController;
    Velder::Ref<TutorialManager> _tutorialManager;
    int _currentLevel = 0;
    bool _replayLevel = false;
    std::string _origin;
    Velder::Ref<Tessaro::GUIControl::TQText> _text;
    Velder::Ref<Tessaro::Locale::Localization> _localization;
    std::vector<Velder::Ref<BoosterItemCell>> _boosterItemList;
    Velder::RoutineHandle _notificationCoroutine;
    Velder::Ref<ResourceTopBarComponent> _coins;
};

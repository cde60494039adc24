#pragma once

#include "framework/ui/control/views/ui_view_controller.h"
#include "game/meta/dragons/owned/dragon_model.h"
#include "game/meta/dragons/widgets/toast_limiter.h"

class AnimationDiscoveringDragon;
class DragonPortraitComponent;
class DragonsModel;
class ElementsTypeModel;
class PlayerManager;
class ProgressBar;
class ResourceBarComponent;

namespace Tessaro::GUIControl {
class UIStackController;
class ZarnTextPro;
} // namespace Tessaro::GUIControl
namespace Tessaro::Locale {
class Localization;
}
namespace Velder {
class Animator;
class Canvas;
class Image;
class SpriteAtlas;
class TweenComponent;
} // namespace Velder

/// Presents one kind of dragon. An owned one is fed and renamed here; for any other it says what it takes to get it.
class DragonDetailView final : public Tessaro::GUIControl::UIViewController {
public:
    /// Named as the states of a dragon's animator are.
    enum class DragonAnimation { Idle, LevelUp, Eat };

    static void Describe(Velder::TypeBuilder<DragonDetailView>& type);
    /// How full the bar is after so many steps of a level.
    static float GetFeedStepValue(int feedStep);

    /// `missionsPopup`, which may be empty, is closed on the way to breeding.
    void Init(const Velder::Ref<UIViewController>& missionsPopup, const Velder::Ref<ConfigModel>& configModel,
              const Velder::Ref<PlayerManager>& playerManager, const Velder::Ref<DragonTypeModel>& dragonType,
              DragonModel::State state, const Velder::Ref<DragonsModel>& dragonsModel,
              const Velder::Ref<ElementsTypeModel>& elements);
    void UpdateUI();
    /// The texts and element icons that every state shows.
    void InitializeCommonUI();
    void PlayAnimation(DragonAnimation dragonAnimation);
    bool IsPlayingAnimation(const std::string& anim) const;
    /// The pair that breeds the shown dragon.
    void SelectDragonsFromRequired(Velder::Ref<DragonTypeModel>& left, Velder::Ref<DragonTypeModel>& right) const;

    void CloseScreen();
    void RenameDragon();
    void BreedButton();
    void FeedButton();

    void FeedSucess();
    void FeedFail();
    /// When the bar has settled after a feeding.
    void FeedFinished();
    void RenameDragonCallback();
    /// At most one a second.
    void ShowNotification(const std::string& text);

private:
    using EntityRef = Velder::Ref<Velder::VelderEntity>;
    using PortraitRef = Velder::Ref<DragonPortraitComponent>;
    using TextRef = Velder::Ref<Tessaro::GUIControl::ZarnTextPro>;

    void OnDestroy() override;
    void CreateBackdrop();
    void CreateDragon();
    void ShowOwned();
    void ShowLocked();
    void ShowLockingIsland();
    void ShowParents();
    /// -1 when it is not owned.
    int LevelOf(const Velder::Ref<DragonTypeModel>& type) const;
    /// Why the parents cannot breed this dragon yet: the parent the player lacks, or else the level both need.
    std::string ParentsRequiredText(const Velder::Ref<DragonTypeModel>& left, int leftLevel,
                                    const Velder::Ref<DragonTypeModel>& right, int rightLevel) const;
    void ShowProduction();
    void ShowLevelAndFoodPrice();

    void CelebrateLevelUp();
    /// Shows the level-up effect for a while.
    Velder::Routine ShowLevelUpVFX();

    Velder::Ref<Velder::Canvas> _canvas;
    /// Where the backdrop scene stands; the screen itself when the template names none.
    Velder::Ref<Velder::Transform> _stage;
    Velder::Ref<Velder::Material> _greyMaterialBackground;
    Velder::Ref<Velder::Material> _greyMaterialDragon;
    EntityRef _backgroundBlocker;
    EntityRef DragonFoundGroup;
    EntityRef DragonMaxLevel;
    EntityRef DragonLockedByIsland;
    EntityRef DragonParentsNotFound;
    EntityRef DragonReadyToBreed;
    TextRef _defaultNameLabel;
    TextRef _specialNameLabel;
    TextRef _descriptionLabel;
    TextRef _levelLabel;
    TextRef _foodAmountLabel;
    TextRef _coinsPerHourLabel;
    TextRef _lockedByIslandLabel;
    TextRef _parentsRequiredLabel;
    Velder::Ref<Velder::Transform> _elementsGrid;
    Velder::Ref<Velder::Image> _elementPrefab;
    Velder::Ref<Velder::SpriteAtlas> _atlas;
    Velder::Ref<ResourceBarComponent> _foodBar;
    EntityRef _lockImage;
    std::vector<Velder::Ref<Velder::TweenComponent>> _levelUpTweens;
    Velder::Ref<Velder::Animator> _levelUpButtonAnimator;
    EntityRef _levelUpEffect;
    Velder::Ref<ProgressBar> _feedProgressBar;
    PortraitRef _notFoundLeftPortrait;
    PortraitRef _notFoundRightPortrait;
    PortraitRef _readyLeftPortrait;
    PortraitRef _readyRightPortrait;

    Velder::Weak<PlayerManager> _playerManager;
    Velder::Weak<ConfigModel> _configModel;
    Velder::Weak<Tessaro::GUIControl::UIStackController> _stackController;
    Velder::Weak<Tessaro::Locale::Localization> _localization;
    Velder::Weak<UIViewController> _missionsPopup;
    Velder::Ref<DragonsModel> _dragonsModel;
    Velder::Ref<ElementsTypeModel> _elements;
    Velder::Ref<DragonTypeModel> _dragonType;
    /// Empty when it is not owned.
    Velder::Ref<DragonModel> _dragonModel;
    DragonModel::State _state = DragonModel::State::LockedByMission;
    Velder::Ref<AnimationDiscoveringDragon> _backdrop;
    EntityRef _dragon;
    Velder::Ref<Velder::Animator> _dragonAnimator;
    /// What the next feeding costs.
    int _currentFeedStep = 0;
    bool _isMaxLevel = false;
    ToastLimiter _toast;
    Velder::RoutineHandle _levelUpEffectRoutine;
};

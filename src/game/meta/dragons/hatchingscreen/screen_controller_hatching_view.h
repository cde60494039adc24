#pragma once

#include "framework/ui/control/views/ui_view_controller.h"

class AnimationHatchingStates;
class DragonTypeModel;
class HatchingDragonUnlocked;
class HatchingManager;
class PlayerManager;
class ProgressBar;
class ResourceBarComponent;
class SpeedUpButton;
struct HatchingFinishedEvent;
struct HatchingStartedEvent;

namespace Tessaro::GUIControl {
class UIStackController;
class ZarnTextPro;
} // namespace Tessaro::GUIControl
namespace Tessaro::Locale {
class Localization;
}
namespace Tessaro::ScriptEvents {
class IEventDispatcher;
}
namespace Velder {
class Image;
}

/// The hatchery's screen: it shows the egg and its timer, and opens the egg when it is ready. On the core map the
/// player first chooses a habitat, and a second such screen then plays the cinematic.
class ScreenControllerHatchingView final : public Tessaro::GUIControl::UIViewController {
public:
    static void Describe(Velder::TypeBuilder<ScreenControllerHatchingView>& type);

    void Init();
    void Init(const Velder::Ref<PlayerManager>& playerManager,
              const Velder::Ref<Tessaro::Locale::Localization>& localization);

    /// Plays the cinematic of a new dragon, and collects the egg at its end.
    void StartCollectAnimation();
    /// For testing: the same, but the egg stays.
    void ForceHatchingAnimation();
    /// False while the first tutorial leads the player to a habitat itself.
    bool ShowBuildHabitatInfoPopup() const;

    /// The back button. Presses are held for a double tap's time after it, as the screen goes at once.
    void OnClose();
    void OnCloseDragonUnlocked();
    void OnHatchingEmptyButtonClicked() { OnOpenBreedingScene(); }
    void AwaitBuildHabitatSelected(const std::vector<int>& unlockBuildingIds);
    /// The back button cannot cut a sequence short.
    bool OnBeforeClose() override { return !_isOpeningEgg && IsStable(); }

private:
    void OnStart() override;
    void OnAppearing() override;
    void OnDisappearing() override;
    void OnDestroy() override;
    void Update() override;
    void StartListening();
    void StopListening();
    void OnHatchingStarted(const HatchingStartedEvent& event);
    void OnHatchingFinished(const HatchingFinishedEvent& event);

    void UpdateStateInfo();
    void ShowEmpty();
    void ShowHatching();
    void ShowReady();
    void ShowEgg();
    void ShowCountdown();
    void ShowPortrait();
    void ShowPortraitFrame(bool visible);
    void ShowButton(bool visible, Velder::Vector3 offset = {});
    Velder::Ref<DragonTypeModel> HatchingType() const;

    void OnHatchingButtonClicked();
    void CollectEgg();
    /// No screen stands over it, nor is one on its way: a cinematic started under another screen would stop halfway.
    bool IsInFront() const;
    /// Takes the screen off the stack, as the back button does.
    void Leave();
    void OnOpenBreedingScene();
    void ChooseHabitat();

    void KeepStoreShut();
    void DisappearScreen();
    void FinishAnimationDiscovered();
    Velder::Routine SendDragonToMap();

    void StartAnimationDuplicatedDragon();
    void OnDisableScreen();
    void OnFinishDuplicatedDragonAnimation();

    Velder::Ref<ProgressBar> _progressBar;
    Velder::Ref<Velder::Transform> _containerResourceBar;
    Velder::Ref<SpeedUpButton> _speedUpButton;
    /// The coins beside the title, whose button opens the shop.
    Velder::Ref<ResourceBarComponent> _coins;
    Velder::Ref<Velder::VelderEntity> _containerDescription;
    Velder::Ref<Tessaro::GUIControl::ZarnTextPro> _descriptionLabel;
    Velder::Ref<Velder::Image> _dragonPortrait;
    Velder::Ref<Velder::Material> _greyMaterial;
    Velder::Vector3 _readyButtonOffset;
    Velder::Ref<Velder::VelderEntity> _containerScreen;
    Velder::Ref<Velder::VelderEntity> _background;
    Velder::Ref<AnimationHatchingStates> _animationHatchingStates;
    Velder::Ref<Velder::Image> _eggImage;
    Velder::Ref<Velder::VelderEntity> _particleEggLoop;
    Velder::Ref<Velder::VelderEntity> _particleFocus;
    Velder::Ref<Velder::Transform> _focusPoint;
    Velder::Ref<Velder::Transform> _eggAnimationPoint;
    Velder::Ref<Velder::VelderEntity> _containerPedestal;
    Velder::Ref<Velder::VelderEntity> _backButton;
    Velder::Ref<HatchingDragonUnlocked> _dragonUnlocked;
    /// Takes every tap that nothing of this screen takes, from the egg's opening until the screen goes.
    Velder::Ref<Velder::VelderEntity> _tapCatcher;

    Velder::Weak<PlayerManager> _playerManager;
    Velder::Weak<HatchingManager> _hatchingManager;
    Velder::Weak<Tessaro::ScriptEvents::IEventDispatcher> _dispatcher;
    Velder::Weak<Tessaro::GUIControl::UIStackController> _stackController;
    Velder::Weak<Tessaro::Locale::Localization> _localization;
    /// How far the button stands from its place in the template.
    Velder::Vector3 _buttonOffset;
    Velder::Ref<Velder::VelderEntity> _eggParticle;
    Velder::Ref<Velder::VelderEntity> _focusParticle;
    Velder::Ref<Velder::Material> _eggMaterial;
    /// The dragon being presented.
    Velder::Ref<DragonTypeModel> _dragonType;
    bool _isOpeningEgg = false;
    bool _isHackedByAdminPanel = false;
};

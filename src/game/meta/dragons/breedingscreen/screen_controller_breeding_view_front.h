/*
 * Declares the view that lies over the scene of the parents and talks to the screen in both
 * directions. The screen calls in to set parents, results and the stages of the finish animation,
 * and presses and choices go back to it. It includes the screen's header for SidePosition, while
 * that header only forward-declares this class, which keeps the two from including each other.
 */
#pragma once

#include "engine/tween/ease.h"
#include "game/meta/dragons/breedingscreen/screen_controller_breeding_view.h"

class BreedingElementsDragons;
class BreedingPortraitParticles;
class ElementsTypeModel;
class FlashAnimation;
class ProgressBar;
class ScrollViewBreedingPotentialResults;
class ScrollViewBreedingView;
class SpeedUpButton;

namespace Velder {
class CanvasGroup;
class Image;
class Tween;
} // namespace Velder

/// The flat part of the breeding screen: the lists of parents and of results, the timer, and the egg.
class ScreenControllerBreedingViewFront final : public Tessaro::GUIControl::UIViewController {
public:
    using SidePosition = ScreenControllerBreedingView::SidePosition;

    static void Describe(Velder::TypeBuilder<ScreenControllerBreedingViewFront>& type);

    // Call this before the other methods. `breedGUID` is only passed on to the speed-up button
    // with its tags.
    void Init(const Velder::Ref<PlayerManager>& playerManager,
              const Velder::Ref<Tessaro::Locale::Localization>& localization,
              const Velder::Ref<Tessaro::GUIControl::UIStackController>& stackController, const std::string& breedGUID);
    // Connects the lists and the buttons to the screen; without it a choice of dragon goes
    // nowhere.
    void AddDelegateSelectDragon(const Velder::Ref<ScreenControllerBreedingView>& screen);
    void RefreshInfo();

    void SelectDragon(SidePosition side, const Velder::Ref<DragonTypeModel>& dragon,
                      const Velder::Ref<ElementsTypeModel>& elements, const std::string& nameDragon, int level,
                      bool showElements);
    /// `needExclude` says that both parents are the same dragon.
    void UpdatePotentialResults(const std::vector<Velder::Ref<DragonTypeModel>>& results, bool needExclude);
    /// For when no pair is chosen.
    void HidePotentialResults();
    void InitScrollViews();
    /// Has the lists start at the dragons that a tutorial asks for.
    void CenterElements();
    void DisableBreeding();

    // A pair: the first hides the breeding container, and the second shows it again and refreshes
    // the view.
    void StartAnimationFinishTimeBreeding();
    void FinishAnimationBreeding();
    const Velder::Ref<FlashAnimation>& Flash() const { return _flashImage; }

    void BreedDragons();
    void CloseScreen();
    /// The back button takes the screen behind it away too.
    void Close() override { CloseScreen(); }
    void ShowInfo();
    void DisableFlash();
    // Removes only this view from the stack, unlike CloseScreen, which asks the screen to close.
    void CloseFront();

private:
    void OnAppearing() override;
    void Update() override;
    void OnSpeedUpPaid();
    bool IsBreedablePairChosen() const;
    void ShowWaitingEgg(const std::string& buttonKey);
    void ShowNormalButton(const std::string& key);
    void FadeResultsIn();
    std::int64_t RemainingSeconds() const;

    Velder::Ref<ScrollViewBreedingView> _scrollViewBreedingViewLeft;
    Velder::Ref<ScrollViewBreedingView> _scrollViewBreedingViewRight;
    Velder::Ref<ScrollViewBreedingPotentialResults> _scrollPotentialResults;
    Velder::Ref<Velder::Transform> _containerDummyResourceBar;
    Velder::Ref<SpeedUpButton> _speedUpButtonBreed;
    Velder::Ref<ProgressBar> _progressBar;
    Velder::Ref<Velder::VelderEntity> _containerDragonResults;
    Velder::Ref<Velder::VelderEntity> _containerBreedingComplete;
    Velder::Ref<Velder::VelderEntity> _breedDragons;
    Velder::Ref<BreedingPortraitParticles> _breedingParticlesAnimation;
    Velder::Ref<FlashAnimation> _flashImage;
    Velder::Ref<Velder::VelderEntity> _containerBreeding;
    Velder::Ref<Velder::VelderEntity> _particleExplosion;
    Velder::Ref<Velder::VelderEntity> _particleEggLoop;
    Velder::Ref<Velder::Image> _eggImage;
    Velder::Ref<BreedingElementsDragons> _breedingElementsDragons;
    Velder::Ref<Velder::VelderEntity> _posibleResultInfo;
    Velder::Ref<Velder::VelderEntity> _noBreedingSameDragonInfo;
    // Seconds before the results begin to fade in, followed by the length of the fade itself; both
    // are registered and can be set from outside the code.
    float _delayFade = 0.5f;
    float _fadeTime = 1;
    Velder::EaseFunction _animationCurve;

    // Created the first time an egg is shown and reused by later refreshes.
    Velder::Ref<Velder::VelderEntity> _eggParticle;
    /// Only while the results fade in.
    Velder::Ref<Velder::CanvasGroup> _resultsFade;
    // Weak because the screen holds a strong reference to this front, and a strong one back would
    // keep both alive.
    Velder::Weak<ScreenControllerBreedingView> _screen;
    Velder::Weak<PlayerManager> _playerManager;
    Velder::Weak<BreedingManager> _breedingManager;
    Velder::Weak<Tessaro::GUIControl::UIStackController> _stackController;
    Velder::Weak<Tessaro::Locale::Localization> _localization;
    Velder::Ref<ElementsTypeModel> _elements;
    // Null unless a fade is waiting or running, which is how FadeResultsIn knows whether there is
    // one to kill.
    Velder::Ref<Velder::Tween> _resultsFadeTween;
};

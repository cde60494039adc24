/*
 * Shows the flat layer of the breeding screen according to the state that the breeding manager
 * reports. RefreshInfo is the central step: it reads that state and switches lists, buttons, egg
 * and progress bar to match, while Update only moves the countdown on during a breeding. Taps go
 * out to the screen stored by AddDelegateSelectDragon, and chosen parents and their possible
 * children come back through SelectDragon, UpdatePotentialResults and HidePotentialResults. Init
 * has to come first, because the managers that the other methods look up are stored there.
 */
#include "game/meta/dragons/breedingscreen/screen_controller_breeding_view_front.h"

#include "engine/core/reflection/type_builder.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/velder_entity.h"
#include "engine/tween/tweens.h"
#include "engine/ui/canvas/canvas_group.h"
#include "engine/ui/events/event_system.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/rect_transform.h"
#include "framework/collections/extensions/transform_extension.h"
#include "framework/core/time/time_utils.h"
#include "framework/device/locale/localization.h"
#include "framework/ui/control/views/ui_stack_controller.h"
#include "game/meta/audio/audio_manager.h"
#include "game/meta/dragons/breeding/breeding_manager.h"
#include "game/meta/dragons/breedingscreen/animations/breeding_elements_dragons.h"
#include "game/meta/dragons/breedingscreen/animations/breeding_portrait_particles.h"
#include "game/meta/dragons/breedingscreen/lists/scroll_view_breeding_potential_results.h"
#include "game/meta/dragons/breedingscreen/lists/scroll_view_breeding_view.h"
#include "game/meta/dragons/config/dragon_type_model.h"
#include "game/meta/dragons/config/dragons_type_model.h"
#include "game/meta/dragons/popups/info_popups.h"
#include "game/meta/dragons/widgets/dragon_ui_utils.h"
#include "game/meta/dragons/widgets/flash_animation.h"
#include "game/meta/dragons/widgets/speed_up_button.h"
#include "game/meta/hub/player_manager.h"
#include "game/meta/hud/resources/resource_bar_component.h"
#include "game/meta/hud/resources/resource_bar_component_utils.h"
#include "game/meta/model/config_model.h"
#include "game/meta/navigation/popup_creation_utils.h"
#include "game/meta/scenery/velder_entity_utils.h"
#include "game/meta/text/localization_keys.h"
#include "game/meta/text/zarn_text_utils.h"
#include "game/meta/tutorials/global_per_session_data_manager.h"
#include "game/meta/widgets/progress_bar.h"

#include <string>

using namespace Velder;
using Tessaro::GUIControl::UIStackController;
using Tessaro::Locale::Localization;
using VelderEntityUtils::SetActive;
using namespace LocalizationKeys;
using Stage = BreedingModel::BreedingStateEnum;
namespace TimeUtils = Tessaro::Utils::TimeUtils;

VELDER_REGISTER(ScreenControllerBreedingViewFront);

namespace {

/// Where the looping particle sits on the egg, and how large the particles are drawn.
const Vector3 kOffsetParticleEgg{-117.5f, -0.6f, 0};
// Scale of the one-off explosion; the looping egg particle has its own, larger one below.
constexpr float kScaleParticles = 30;
constexpr float kScaleParticleEgg = 47;
constexpr float kMinimumProgress = 0.1f;
// Handed to Destroy as a delay, so that the explosion goes by itself and nobody has to keep a
// reference to it.
constexpr float kExplosionLifetime = 3.5f;

// CloseFront stops the sound by this same name, so starting and stopping must go on sharing the
// constant.
constexpr const char* kSoundEggReady = "sfx_hatch_02";
constexpr const char* kSoundBreedingFinished = "sfx_hatch_01";
constexpr const char* kSpeedUpCategory = "SpeedUpBreeding";

} // namespace

// Each string is the key under which a member is registered, so it has to keep its exact spelling,
// `_posibleResultInfo` included, for data that uses it. Fields that the code fills at run time,
// such as `_eggParticle` and `_resultsFade`, are not registered.
void ScreenControllerBreedingViewFront::Describe(TypeBuilder<ScreenControllerBreedingViewFront>& type) {
    type.Field("_scrollViewBreedingViewLeft", &ScreenControllerBreedingViewFront::_scrollViewBreedingViewLeft);
    type.Field("_scrollViewBreedingViewRight", &ScreenControllerBreedingViewFront::_scrollViewBreedingViewRight);
    type.Field("_scrollPotentialResults", &ScreenControllerBreedingViewFront::_scrollPotentialResults);
    type.Field("_containerDummyResourceBar", &ScreenControllerBreedingViewFront::_containerDummyResourceBar);
    type.Field("_speedUpButtonBreed", &ScreenControllerBreedingViewFront::_speedUpButtonBreed);
    type.Field("_progressBar", &ScreenControllerBreedingViewFront::_progressBar);
    type.Field("_containerDragonResults", &ScreenControllerBreedingViewFront::_containerDragonResults);
    type.Field("_containerBreedingComplete", &ScreenControllerBreedingViewFront::_containerBreedingComplete);
    type.Field("_breedDragons", &ScreenControllerBreedingViewFront::_breedDragons);
    type.Field("_breedingParticlesAnimation", &ScreenControllerBreedingViewFront::_breedingParticlesAnimation);
    type.Field("_flashImage", &ScreenControllerBreedingViewFront::_flashImage);
    type.Field("_containerBreeding", &ScreenControllerBreedingViewFront::_containerBreeding);
    type.Field("_particleExplosion", &ScreenControllerBreedingViewFront::_particleExplosion);
    type.Field("_particleEggLoop", &ScreenControllerBreedingViewFront::_particleEggLoop);
    type.Field("_eggImage", &ScreenControllerBreedingViewFront::_eggImage);
    type.Field("_breedingElementsDragons", &ScreenControllerBreedingViewFront::_breedingElementsDragons);
    type.Field("_posibleResultInfo", &ScreenControllerBreedingViewFront::_posibleResultInfo);
    type.Field("_noBreedingSameDragonInfo", &ScreenControllerBreedingViewFront::_noBreedingSameDragonInfo);
    type.Field("_delayFade", &ScreenControllerBreedingViewFront::_delayFade);
    type.Field("_fadeTime", &ScreenControllerBreedingViewFront::_fadeTime);
    type.Field("_animationCurve", &ScreenControllerBreedingViewFront::_animationCurve);
    type.Method("BreedDragons", &ScreenControllerBreedingViewFront::BreedDragons);
    type.Method("CloseScreen", &ScreenControllerBreedingViewFront::CloseScreen);
    type.Method("ShowInfo", &ScreenControllerBreedingViewFront::ShowInfo);
    type.Method("DisableFlash", &ScreenControllerBreedingViewFront::DisableFlash);
}

// Needs a player manager, which is read without a check, while the widgets may each be missing. It
// prepares the parts but does not choose what the breeding state shows: that happens in
// RefreshInfo, which OnAppearing calls.
void ScreenControllerBreedingViewFront::Init(const Ref<PlayerManager>& playerManager,
                                             const Ref<Localization>& localization,
                                             const Ref<UIStackController>& stackController,
                                             const std::string& breedGUID) {
    _playerManager = playerManager;
    _localization = localization;
    _stackController = stackController;
    _breedingManager = playerManager->BreedingManager;
    if (const Ref<ConfigModel> config = playerManager->ConfigModel) {
        _elements = config->Elements;
    }
    for (const Ref<ScrollViewBreedingView>& list : {_scrollViewBreedingViewLeft, _scrollViewBreedingViewRight}) {
        if (list) {
            list->ResetScrollViewSelected(playerManager->TutorialManager);
        }
    }
    // Switched on here whatever the state is; RefreshInfo later hides it again while no breeding
    // is stored. It gets two actions: the ordinary press goes to the screen, and the paid one ends
    // in OnSpeedUpPaid.
    if (_speedUpButtonBreed) {
        _speedUpButtonBreed->Entity()->SetActive(true);
        const Ref<BreedingManager> breeding = _breedingManager;
        // The tags are those of the opening, also for a breeding that starts later on this screen.
        _speedUpButtonBreed->SetActionButton({this, &ScreenControllerBreedingViewFront::BreedDragons},
                                             {this, &ScreenControllerBreedingViewFront::OnSpeedUpPaid},
                                             kSpeedUpCategory,
                                             std::to_string(breeding ? breeding->BreedingDragonId() : 0), breedGUID);
    }
    // Stays hidden until StartAnimationFinishTimeBreeding turns it on.
    SetActive(_flashImage, false);
    if (_containerDummyResourceBar) {
        if (const Ref<ResourceBarComponent> bar =
                ResourceBarComponentUtils::CreateResourceBar(_containerDummyResourceBar)) {
            bar->Init(playerManager, stackController, localization, true, "c");
        }
    }
    if (_scrollPotentialResults) {
        _scrollPotentialResults->InitData(playerManager);
    }
    // No pair has been handed over yet, so there are no children to show.
    SetActive(_containerDragonResults, false);
    if (_breedingElementsDragons) {
        _breedingElementsDragons->DisableElements();
    }
    if (_breedingParticlesAnimation) {
        _breedingParticlesAnimation->Init();
    }
    // Reads `_playerManager`, so it has to come after the assignments at the top.
    CenterElements();
}

// Both lists get the same handler, which can tell them apart because the side arrives as its first
// argument. Until this has run, BreedDragons and CloseScreen find no screen to pass the press to.
void ScreenControllerBreedingViewFront::AddDelegateSelectDragon(const Ref<ScreenControllerBreedingView>& screen) {
    _screen = screen;
    for (const Ref<ScrollViewBreedingView>& list : {_scrollViewBreedingViewLeft, _scrollViewBreedingViewRight}) {
        if (list) {
            list->OnDragonSelected = {screen, &ScreenControllerBreedingView::OnDragonSelected};
        }
    }
}

// Also serves as the ordinary action of the speed-up button, so one handler covers breeding and
// the egg states. The screen decides what the press means.
void ScreenControllerBreedingViewFront::BreedDragons() {
    if (const Ref<ScreenControllerBreedingView> screen = _screen) {
        screen->BreedDragons();
    }
}

void ScreenControllerBreedingViewFront::CloseScreen() {
    // The screen goes at once, and the rest of a double tap on the back button would open the settings under it.
    if (const Ref<RectTransform> front = Entity()->GetComponent<RectTransform>()) {
        EventSystem::HoldPressesOver(*front);
    }
    if (const Ref<ScreenControllerBreedingView> screen = _screen) {
        screen->CloseScreen();
    }
}

// Lasts only until the next RefreshInfo or UpdatePotentialResults, which set the button again from
// the state and the chosen pair.
void ScreenControllerBreedingViewFront::DisableBreeding() {
    SetActive(_breedDragons, false);
}

// Copies the tutorial's wishes as they are at this moment, so a later change to them needs another
// call. Without the session data the lists keep the focus they had.
void ScreenControllerBreedingViewFront::CenterElements() {
    const Ref<PlayerManager> playerManager = _playerManager;
    if (!playerManager || !playerManager->GlobalPerSessionDataManager) {
        return;
    }
    const auto& tutorials = playerManager->GlobalPerSessionDataManager->Tutorials;
    if (_scrollViewBreedingViewLeft) {
        _scrollViewBreedingViewLeft->InitialFocus = tutorials.DragonRequiredBreedingLeft;
    }
    if (_scrollViewBreedingViewRight) {
        _scrollViewBreedingViewRight->InitialFocus = tutorials.DragonRequiredBreedingRight;
    }
}

void ScreenControllerBreedingViewFront::InitScrollViews() {
    for (const Ref<ScrollViewBreedingView>& list : {_scrollViewBreedingViewLeft, _scrollViewBreedingViewRight}) {
        if (list) {
            list->InitScrollView();
        }
    }
}

// The ids are compared only once both lists report a choice, so two lists without one never count
// as a pair. Dragons 12 and 15 pass; 12 on both sides fails, because a dragon cannot breed with
// itself.
bool ScreenControllerBreedingViewFront::IsBreedablePairChosen() const {
    if (!_scrollViewBreedingViewLeft || !_scrollViewBreedingViewRight) {
        return false;
    }
    const bool bothChosen =
        _scrollViewBreedingViewLeft->IsDragonSelected() && _scrollViewBreedingViewRight->IsDragonSelected();
    return bothChosen &&
           _scrollViewBreedingViewLeft->DragonSelectedId() != _scrollViewBreedingViewRight->DragonSelectedId();
}

// The difference is signed and not clamped: with a finish at 1000 it gives 60 at time 940 and -5
// at time 1005. Without a manager it is 0.
std::int64_t ScreenControllerBreedingViewFront::RemainingSeconds() const {
    const Ref<BreedingManager> breeding = _breedingManager;
    return breeding ? breeding->TimestampBreedingFinish() - TimeUtils::Timestamp() : 0;
}

// The breeding may have moved on while the view was not showing, so the state is read afresh on
// each appearance.
void ScreenControllerBreedingViewFront::OnAppearing() {
    UIViewController::OnAppearing();
    RefreshInfo();
}

// Can be called at any time and as often as needed, since it sets each part from the current state
// and does not rely on what was shown before. Whoever changes the breeding has to call it
// afterwards, because Update does not notice a new state.
void ScreenControllerBreedingViewFront::RefreshInfo() {
    const Ref<BreedingManager> breeding = _breedingManager;
    if (!breeding) {
        return;
    }
    // Stopped in every state and started again only under BREEDING, so that a repeated refresh
    // does not run them twice and a finished breeding leaves none behind.
    if (_breedingParticlesAnimation) {
        _breedingParticlesAnimation->StopParticles();
    }
    const bool empty = breeding->IsBreedingEmpty();
    const Stage state = breeding->BreedingState();
    // With no breeding stored the elements are left alone, so a refresh does not wipe those of
    // parents just chosen.
    if (!empty && _breedingElementsDragons) {
        _breedingElementsDragons->DisableElements();
    }
    // Both conditions matter: the lists can still hold a valid pair while a breeding is running,
    // and the button and the results must stay hidden then.
    const bool breedable = empty && IsBreedablePairChosen();
    SetActive(_breedDragons, breedable);
    SetActive(_speedUpButtonBreed, !empty);
    SetActive(_containerDragonResults, breedable);
    // The egg shows in both states after the timer: while the hatchery has no room and when the
    // egg can be sent.
    SetActive(_containerBreedingComplete,
              state == Stage::BREEDING_WAITING_HATCH_EMPTY || state == Stage::PENDING_TO_COLLECT);
    // The parents are fixed once a breeding exists, so the lists are there only while one can
    // still be chosen.
    SetActive(_scrollViewBreedingViewLeft, empty);
    SetActive(_scrollViewBreedingViewRight, empty);

    switch (state) {
    case Stage::EMPTY:
        ShowNormalButton(kBreedingBreedKey);
        SetActive(_progressBar, false);
        break;
    case Stage::BREEDING: {
        const Ref<PlayerManager> playerManager = _playerManager;
        // The portraits come from the manager's own list of possible children, not from the scroll
        // views, which are hidden during a breeding.
        if (_breedingParticlesAnimation && playerManager) {
            _breedingParticlesAnimation->InitBreedingParticles(breeding->GetPotentialResultsDragonBreed(),
                                                               playerManager);
        }
        // Sets the button's mode and first value; from then on Update feeds it the remaining time.
        if (_speedUpButtonBreed) {
            _speedUpButtonBreed->ChangeButtonSpeedUpState(RemainingSeconds());
        }
        SetActive(_progressBar, true);
        break;
    }
    case Stage::BREEDING_WAITING_HATCH_EMPTY:
        ShowWaitingEgg(kBreedingWaitingHatcheryKey);
        break;
    // Differs from the waiting state in the button's text and in the sound, which CloseFront stops
    // when the view goes.
    case Stage::PENDING_TO_COLLECT:
        ShowWaitingEgg(kBreedingSendToHatcheryKey);
        if (const Ref<PlayerManager> playerManager = _playerManager; playerManager && playerManager->AudioManager) {
            playerManager->AudioManager->PlaySound(kSoundEggReady);
        }
        break;
    }
}

// Takes a localization key, not finished text; the lookup happens here.
void ScreenControllerBreedingViewFront::ShowNormalButton(const std::string& key) {
    if (!_speedUpButtonBreed) {
        return;
    }
    _speedUpButtonBreed->ChangeButtonNormalState();
    _speedUpButtonBreed->SetTextDefaultButton(ZarnTextUtils::GetText(key));
}

// Shared by the two states that show the egg. When the bred dragon is not found in the config, the
// image keeps the sprite it had, and the button and the bar are still set.
void ScreenControllerBreedingViewFront::ShowWaitingEgg(const std::string& buttonKey) {
    const Ref<BreedingManager> breeding = _breedingManager;
    const Ref<PlayerManager> playerManager = _playerManager;
    if (_eggImage && breeding && playerManager && playerManager->ConfigModel) {
        const Ref<ConfigModel> config = playerManager->ConfigModel;
        const Ref<DragonTypeModel> bred =
            config->Dragons ? config->Dragons->GetDragonTypeById(breeding->BreedingDragonId()) : nullptr;
        if (bred) {
            _eggImage->SetSprite(DragonUIUtils::CreateEggShownAlone(bred));
        }
        // Made once and then kept, as RefreshInfo may come here many times and each pass would
        // otherwise put another particle on the egg.
        if (!_eggParticle && _particleEggLoop) {
            _eggParticle = Velder::Instantiate(_particleEggLoop, _eggImage->GetTransform());
            // The new instance brings the layer of its prefab, so it takes that of the egg image,
            // to be drawn together with it.
            _eggParticle->SetLayerRecursively(_eggImage->Entity()->Layer());
            const Ref<Transform>& transform = _eggParticle->GetTransform();
            // The reset has to come before the scale and the position, which it would otherwise
            // wipe out.
            Tessaro::Base::TransformExtension::ResetLocalTransform(transform);
            transform->SetLocalScale(Vector3{kScaleParticleEgg, kScaleParticleEgg, kScaleParticleEgg});
            transform->SetLocalPosition(kOffsetParticleEgg);
        }
    }
    ShowNormalButton(buttonKey);
    SetActive(_progressBar, false);
}

// Marks the dragon in the list of its side first, because the pair check further down reads the
// lists. Needs a dragon, whose id is read at once. With `showElements` false only the list
// changes.
void ScreenControllerBreedingViewFront::SelectDragon(SidePosition side, const Ref<DragonTypeModel>& dragon,
                                                     const Ref<ElementsTypeModel>& elements,
                                                     const std::string& nameDragon, int level, bool showElements) {
    const Ref<ScrollViewBreedingView> list =
        side == SidePosition::LEFT ? _scrollViewBreedingViewLeft : _scrollViewBreedingViewRight;
    if (list) {
        list->DragonSelected(dragon->Id);
        list->SelectedDragonScrollView();
    }
    if (!showElements || !_breedingElementsDragons) {
        return;
    }
    const Ref<PlayerManager> playerManager = _playerManager;
    // Outside core dragons, or without a player manager, -1 is passed in place of the level: a
    // level 7 dragon gives 7 in the first case and -1 in the others.
    const int shownLevel = playerManager && playerManager->IsCoreDragons() ? level : -1;
    // Depends on the side already chosen: picking 12 on the left with nothing on the right gives
    // false, and then 15 on the right gives true, so the effect comes with the second parent.
    const bool effect = IsBreedablePairChosen();
    if (side == SidePosition::LEFT) {
        _breedingElementsDragons->UpdateLeftDragon(dragon, elements, nameDragon, shownLevel, effect);
    } else {
        _breedingElementsDragons->UpdateRightDragon(dragon, elements, nameDragon, shownLevel, effect);
    }
}

void ScreenControllerBreedingViewFront::HidePotentialResults() {
    SetActive(_containerDragonResults, false);
    SetActive(_speedUpButtonBreed, false);
    SetActive(_breedDragons, false);
}

// The results fade in only while no breeding is stored, but the list itself is refreshed in either
// case.
void ScreenControllerBreedingViewFront::UpdatePotentialResults(const std::vector<Ref<DragonTypeModel>>& results,
                                                               bool needExclude) {
    const Ref<BreedingManager> breeding = _breedingManager;
    if (!breeding) {
        return;
    }
    const bool empty = breeding->IsBreedingEmpty();
    if (empty) {
        SetActive(_containerDragonResults, true);
        FadeResultsIn();
    }
    // The same dragon on both sides empties the list, so that it no longer shows the children of the pair before.
    if (_scrollPotentialResults && _scrollViewBreedingViewLeft && _scrollViewBreedingViewRight) {
        const int left = _scrollViewBreedingViewLeft->DragonSelectedId();
        const int right = _scrollViewBreedingViewRight->DragonSelectedId();
        // The count is passed apart from the results: parents 12 and 15 with three children give
        // 3, while 12 and 12 give 0 whatever the vector holds.
        _scrollPotentialResults->RefreshScrollView(left, right, left == right ? 0 : static_cast<int>(results.size()),
                                                   results);
    }
    // A pair that can have no children gets no breed button, even when its dragons differ.
    SetActive(_breedDragons, empty && !results.empty() && !needExclude);
    SetActive(_speedUpButtonBreed, !empty);
    // The two hints exclude each other: either the one about possible results or the one about
    // choosing the same dragon twice.
    SetActive(_posibleResultInfo, !needExclude);
    SetActive(_noBreedingSameDragonInfo, needExclude);
}

// Restarts from the beginning on each call, so a quick change of parents cuts off the running
// fade. With the default times the results are fully visible after 0.5 + 1 = 1.5 seconds.
void ScreenControllerBreedingViewFront::FadeResultsIn() {
    if (!_containerDragonResults) {
        return;
    }
    // The tween goes before its group: left running, it would keep writing to the old one, and its
    // completion would remove the new group in the middle of the fade.
    if (_resultsFadeTween) {
        _resultsFadeTween->Kill();
        _resultsFadeTween = nullptr;
    }
    if (_resultsFade) {
        // Removed at once and not at the end of the frame, since a new group is added to the same
        // container right below.
        DestroyImmediate(_resultsFade);
        _resultsFade = nullptr;
    }
    _resultsFade = _containerDragonResults->AddComponent<CanvasGroup>();
    // Set by hand because the tween waits for its delay first; the results would otherwise stand
    // there fully visible until it starts.
    _resultsFade->alpha = 0;
    // The setter captures this local reference, so it goes on writing to the group it was made
    // for, whatever the member holds later.
    const Ref<CanvasGroup> group = _resultsFade;
    _resultsFadeTween = Tweens::Float(0, 1, _fadeTime, {group, [group](float alpha) { group->alpha = alpha; }})
                            ->SetDelay(_delayFade)
                            ->SetEase(_animationCurve)
                            ->OnComplete({this, [this] {
                                              // Cleared so that the next call does not kill a
                                              // tween that has already ended. The group goes too,
                                              // as it is needed only for the fade.
                                              _resultsFadeTween = nullptr;
                                              if (_resultsFade) {
                                                  DestroyImmediate(_resultsFade);
                                                  _resultsFade = nullptr;
                                              }
                                          }});
}

// Moves only the time and the bar. It does not switch the view when the breeding ends; that takes
// a RefreshInfo.
void ScreenControllerBreedingViewFront::Update() {
    const Ref<BreedingManager> breeding = _breedingManager;
    if (!breeding || breeding->BreedingState() != Stage::BREEDING) {
        return;
    }
    const std::int64_t remaining = RemainingSeconds();
    if (_speedUpButtonBreed) {
        _speedUpButtonBreed->UpdateCooldownSpeedUp(remaining);
    }
    if (_progressBar) {
        _progressBar->SetProgressBarLabel(TimeUtils::FormatTime(static_cast<float>(remaining), true));
        _progressBar->SetValue(breeding->GetPercentageCompleteBreeding(), kMinimumProgress);
    }
}

// The breeding is sped up before the refresh, which would otherwise read the old state and leave
// the timer on show.
void ScreenControllerBreedingViewFront::OnSpeedUpPaid() {
    if (const Ref<BreedingManager> breeding = _breedingManager) {
        breeding->SpeedUpBreeding();
    }
    RefreshInfo();
}

// Leaves the breeding container hidden, so FinishAnimationBreeding has to follow to bring it back.
void ScreenControllerBreedingViewFront::StartAnimationFinishTimeBreeding() {
    SetActive(_flashImage, true);
    SetActive(_containerBreeding, false);
    if (const Ref<PlayerManager> playerManager = _playerManager; playerManager && playerManager->AudioManager) {
        playerManager->AudioManager->PlaySound(kSoundBreedingFinished);
    }
    if (_particleExplosion) {
        const Ref<VelderEntity> explosion = Velder::Instantiate(_particleExplosion, GetTransform());
        const Ref<Transform>& transform = explosion->GetTransform();
        // As with the egg particle, the reset precedes the scale, or the scale would be lost.
        Tessaro::Base::TransformExtension::ResetLocalTransform(transform);
        transform->SetLocalScale(Vector3{kScaleParticles, kScaleParticles, kScaleParticles});
        Destroy(explosion, kExplosionLifetime);
    }
}

// The counterpart of StartAnimationFinishTimeBreeding. The refresh then picks the egg's look,
// since the state has changed since the timer was shown.
void ScreenControllerBreedingViewFront::FinishAnimationBreeding() {
    SetActive(_containerBreeding, true);
    RefreshInfo();
}

void ScreenControllerBreedingViewFront::ShowInfo() {
    if (const Ref<BreedingInfoPopup> popup = PopupCreationUtils::CreateBreedingInfoPopup()) {
        popup->Init(_stackController.Get());
    }
}

// The start of the finish animation only turns the flash on, so this call is what ends it.
void ScreenControllerBreedingViewFront::DisableFlash() {
    SetActive(_flashImage, false);
}

// The sound is stopped before the pop, while this view is still sure to be there. The pop names no
// view, so the front has to be on top of the stack when this is called.
void ScreenControllerBreedingViewFront::CloseFront() {
    if (const Ref<PlayerManager> playerManager = _playerManager; playerManager && playerManager->AudioManager) {
        playerManager->AudioManager->StopSound(kSoundEggReady);
    }
    if (const Ref<UIStackController> stack = _stackController) {
        stack->PopImmediate();
    }
}

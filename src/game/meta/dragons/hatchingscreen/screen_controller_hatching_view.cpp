/*
 * Runs the hatchery screen, where the hatchery's state decides what is shown and what the one
 * button does. Events, a return to the front and the frame update lead to UpdateStateInfo, which
 * draws from the manager's present state and not from the event. Opening an egg sets
 * `_isOpeningEgg`, which bars redraws and further presses while the cinematic calls back to hide
 * the room and collect the egg. A new dragon then travels to the map in a routine on a
 * longer-lived host, whereas a duplicate ends in a popup.
 */
#include "game/meta/dragons/hatchingscreen/screen_controller_hatching_view.h"

#include "engine/core/random.h"
#include "engine/core/reflection/type_builder.h"
#include "engine/particles/particle_system.h"
#include "engine/render/graphics.h"
#include "engine/render/material/material.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/routine.h"
#include "engine/tween/tween_component.h"
#include "engine/ui/events/event_system.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/rect_transform.h"
#include "framework/collections/extensions/transform_extension.h"
#include "framework/core/dependency/services.h"
#include "framework/core/time/time_utils.h"
#include "framework/device/locale/localization.h"
#include "framework/scriptevents/typed/i_event_dispatcher.h"
#include "framework/ui/control/text/zarn_text_pro.h"
#include "framework/ui/control/views/ui_stack_controller.h"
#include "game/meta/audio/audio_manager.h"
#include "game/meta/dragons/breedingscreen/screen_controller_breeding_view.h"
#include "game/meta/dragons/config/dragon_type_model.h"
#include "game/meta/dragons/config/dragons_type_model.h"
#include "game/meta/dragons/hatching/hatching_manager.h"
#include "game/meta/dragons/hatchingscreen/animation_hatching_states.h"
#include "game/meta/dragons/hatchingscreen/hatching_dragon_unlocked.h"
#include "game/meta/dragons/popups/dragon_duplicated_popup.h"
#include "game/meta/dragons/popups/info_popups.h"
#include "game/meta/dragons/widgets/dragon_ui_utils.h"
#include "game/meta/dragons/widgets/speed_up_button.h"
#include "game/meta/hub/player_manager.h"
#include "game/meta/hud/resources/resource_bar_component.h"
#include "game/meta/hud/resources/resource_bar_component_utils.h"
#include "game/meta/map/map_core_manager.h"
#include "game/meta/map/map_manager.h"
#include "game/meta/model/config_model.h"
#include "game/meta/model/player_model.h"
#include "game/meta/navigation/popup_creation_utils.h"
#include "game/meta/tutorials/tutorial_manager.h"
#include "game/meta/unlocks/unlock_features_manager.h"
#include "game/meta/unlocks/unlock_features_type_model.h"
#include "game/meta/widgets/progress_bar.h"

using namespace Velder;
using Tessaro::Dependency::Services;
using Tessaro::GUIControl::UIStackController;
using Tessaro::GUIControl::UIViewController;
using Tessaro::Locale::Localization;
using Tessaro::ScriptEvents::IEventDispatcher;
using HatchState = HatchingModel::HatchingStateEnum;
namespace TimeUtils = Tessaro::Utils::TimeUtils;
namespace TransformExtension = Tessaro::Base::TransformExtension;

VELDER_REGISTER(ScreenControllerHatchingView);

namespace {
constexpr Vector3 kEggParticleOffset{-103.7f, 2.8f, 0};
constexpr float kEggParticleScale = 42;
// Set on the screen's own copy of the egg's material; the cinematic moves that copy to other
// queues later.
constexpr int kEggRenderQueue = 3100;
constexpr float kMinimumBarValue = 0.1f;
constexpr const char* kInitialTutorialStep = "Initial_tutorial";
} // namespace

// The names are plain strings beside the members they bind, so renaming a member does not rename
// its string. The methods at the end are bound by name in the same way.
void ScreenControllerHatchingView::Describe(TypeBuilder<ScreenControllerHatchingView>& type) {
    type.Field("_progressBar", &ScreenControllerHatchingView::_progressBar);
    type.Field("_containerResourceBar", &ScreenControllerHatchingView::_containerResourceBar);
    type.Field("_speedUpButton", &ScreenControllerHatchingView::_speedUpButton);
    type.Field("_containerDescription", &ScreenControllerHatchingView::_containerDescription);
    type.Field("_descriptionLabel", &ScreenControllerHatchingView::_descriptionLabel);
    type.Field("_dragonPortrait", &ScreenControllerHatchingView::_dragonPortrait);
    type.Field("_greyMaterial", &ScreenControllerHatchingView::_greyMaterial);
    type.Field("_readyButtonOffset", &ScreenControllerHatchingView::_readyButtonOffset);
    type.Field("_containerScreen", &ScreenControllerHatchingView::_containerScreen);
    type.Field("_background", &ScreenControllerHatchingView::_background);
    type.Field("_animationHatchingStates", &ScreenControllerHatchingView::_animationHatchingStates);
    type.Field("_eggImage", &ScreenControllerHatchingView::_eggImage);
    type.Field("_particleEggLoop", &ScreenControllerHatchingView::_particleEggLoop);
    type.Field("_particleFocus", &ScreenControllerHatchingView::_particleFocus);
    type.Field("_focusPoint", &ScreenControllerHatchingView::_focusPoint);
    type.Field("_eggAnimationPoint", &ScreenControllerHatchingView::_eggAnimationPoint);
    type.Field("_containerPedestal", &ScreenControllerHatchingView::_containerPedestal);
    type.Field("_backButton", &ScreenControllerHatchingView::_backButton);
    type.Field("_dragonUnlocked", &ScreenControllerHatchingView::_dragonUnlocked);
    type.Field("_tapCatcher", &ScreenControllerHatchingView::_tapCatcher);
    type.Method("OnClose", &ScreenControllerHatchingView::OnClose);
    type.Method("OnCloseDragonUnlocked", &ScreenControllerHatchingView::OnCloseDragonUnlocked);
    type.Method("OnHatchingEmptyButtonClicked", &ScreenControllerHatchingView::OnHatchingEmptyButtonClicked);
}

void ScreenControllerHatchingView::Init() {
    Init(Services::Resolve<PlayerManager>(), Services::Resolve<Localization>());
}

// Gathers all that the screen needs and shows it as the last step. It also clears the mark of a
// forced showing.
void ScreenControllerHatchingView::Init(const Ref<PlayerManager>& playerManager,
                                        const Ref<Localization>& localization) {
    _isHackedByAdminPanel = false;
    _playerManager = playerManager;
    _localization = localization;
    _hatchingManager = playerManager->HatchingManager;
    // May come out empty. The listeners are then skipped, and Update still notices when an egg has
    // finished.
    _dispatcher = Services::Resolve<IEventDispatcher>({}, nullptr);
    StartListening();

    const Ref<UIStackController> stack = Services::Resolve<UIStackController>();
    _stackController = stack;

    // The button's resting place, to which ShowButton adds its offsets. It has to be read before
    // anything moves the button.
    _buttonOffset = _speedUpButton->GetTransform()->LocalPosition();
    _dragonUnlocked->Entity()->SetActive(false);

    const Ref<PlayerModel> player = playerManager->PlayerModel;
    // One button with two actions: CollectEgg serves the plain state, for an empty hatchery or a
    // ready egg, and OnHatchingButtonClicked the speed-up state.
    _speedUpButton->SetActionButton({this, &ScreenControllerHatchingView::CollectEgg},
                                    {this, &ScreenControllerHatchingView::OnHatchingButtonClicked}, "SpeedUpHatching",
                                    std::to_string(playerManager->HatchingManager->HatchingDragonId()),
                                    player->BreedingGUID);
    _speedUpButton->SetEnabled(true);

    if (_greyMaterial) {
        _greyMaterial = _greyMaterial->Copy();
    }
    _animationHatchingStates->Init();

    _coins = ResourceBarComponentUtils::CreateResourceBar(_containerResourceBar);
    if (_coins) {
        _coins->Init(playerManager, stack, localization, true, "c");
    }

    // A copy, because its queue is changed here and again during the cinematic, and other users of
    // the material must not change with it.
    if (const Ref<Material> material = _eggImage->GetMaterial()) {
        _eggMaterial = material->Copy();
        _eggMaterial->SetRenderQueue(kEggRenderQueue);
    }

    // Pushed last: appearing leads to UpdateStateInfo, which needs the manager, the button's place
    // and the materials from above.
    stack->Push(Ref<UIViewController>(this), true);
}

// False only while the initial tutorial is at work; another tutorial does not hold the popup back.
// It reads the player manager, so it must be asked before the screen is left.
bool ScreenControllerHatchingView::ShowBuildHabitatInfoPopup() const {
    const Ref<PlayerManager> playerManager = _playerManager;
    const Ref<TutorialManager> tutorials = playerManager->TutorialManager;
    return !(tutorials->IsTutorialStarted() && tutorials->TutorialStepType() == kInitialTutorialStep);
}

// An egg that was ready before the screen opened finds the pedestal already in its end place. One
// that finishes in view gets the animation from OnHatchingFinished instead.
void ScreenControllerHatchingView::OnStart() {
    UIViewController::OnStart();
    if (const Ref<HatchingManager> hatching = _hatchingManager;
        hatching && hatching->HatchingState() == HatchState::PENDING_TO_COLLECT) {
        _animationHatchingStates->ForceFinishHatchingAnimation();
    }
}

void ScreenControllerHatchingView::OnAppearing() {
    UIViewController::OnAppearing();
    // A shop that covered the screen may have let the egg finish unseen.
    StartListening();
    UpdateStateInfo();
}

void ScreenControllerHatchingView::OnDisappearing() {
    UIViewController::OnDisappearing();
    StopListening();
}

void ScreenControllerHatchingView::OnDestroy() {
    // Needed here too, since Init listens before the screen first appears and it may go without
    // having disappeared.
    StopListening();
    // The hatchery's backdrop, its stage and the egg's and portrait's own pictures are not the map's: what the map
    // does not draw again leaves the device, so that a look into the hatchery leaves the map no larger than it was.
    Graphics::LetGoOfPicturesLeftBehind();
    UIViewController::OnDestroy();
}

void ScreenControllerHatchingView::StartListening() {
    if (const Ref<IEventDispatcher> dispatcher = _dispatcher) {
        dispatcher->AddListener<HatchingFinishedEvent>({this, &ScreenControllerHatchingView::OnHatchingFinished});
        dispatcher->AddListener<HatchingStartedEvent>({this, &ScreenControllerHatchingView::OnHatchingStarted});
    }
}

// The callbacks are built anew from the same object and method, so this list has to match the one
// in StartListening.
void ScreenControllerHatchingView::StopListening() {
    if (const Ref<IEventDispatcher> dispatcher = _dispatcher) {
        dispatcher->RemoveListener<HatchingFinishedEvent>({this, &ScreenControllerHatchingView::OnHatchingFinished});
        dispatcher->RemoveListener<HatchingStartedEvent>({this, &ScreenControllerHatchingView::OnHatchingStarted});
    }
}

void ScreenControllerHatchingView::OnHatchingStarted(const HatchingStartedEvent&) {
    UpdateStateInfo();
}

void ScreenControllerHatchingView::OnHatchingFinished(const HatchingFinishedEvent&) {
    _animationHatchingStates->StartHachingAnimation();
    UpdateStateInfo();
}

// Looks the egg's type up afresh from the manager's present id. Callers that need it after the egg
// is collected must fetch it before and keep it. The result is empty when the configuration has no
// such dragon.
Ref<DragonTypeModel> ScreenControllerHatchingView::HatchingType() const {
    const Ref<PlayerManager> playerManager = _playerManager;
    const Ref<HatchingManager> hatching = _hatchingManager;
    const Ref<ConfigModel> config = playerManager->ConfigModel;
    return config->Dragons->GetDragonTypeById(hatching->HatchingDragonId());
}

// Draws the screen for the present state and may be called repeatedly. While an egg is being
// opened it does nothing, or a late event would bring back the button and the egg that the
// cinematic has hidden.
void ScreenControllerHatchingView::UpdateStateInfo() {
    const Ref<HatchingManager> hatching = _hatchingManager;
    if (!hatching || _isOpeningEgg) {
        return;
    }
    switch (hatching->HatchingState()) {
    case HatchState::EMPTY:
        ShowEmpty();
        break;
    case HatchState::HATCHING:
        ShowHatching();
        break;
    case HatchState::PENDING_TO_COLLECT:
        ShowReady();
        break;
    }
}

// The offset counts from the resting place and not from where the button is, so repeated calls do
// not add up: with a rest at (0, -200, 0), an offset of (0, 30, 0) gives (0, -170, 0) every time.
void ScreenControllerHatchingView::ShowButton(bool visible, Vector3 offset) {
    _speedUpButton->GetTransform()->SetLocalPosition(_buttonOffset + offset);
    _speedUpButton->Entity()->SetActive(visible);
}

void ScreenControllerHatchingView::ShowEmpty() {
    const Ref<PlayerManager> playerManager = _playerManager;
    const Ref<Localization> localization = _localization;
    const bool core = playerManager->IsCoreDragons();
    _eggImage->Entity()->SetActive(false);
    // Here the button leads to breeding. It is there at once on the dragons map, and elsewhere
    // only when breeding has been unlocked.
    ShowButton(core || playerManager->UnlockFeaturesManager->IsFeatureUnlocked(
                           UnlockFeatureTypeModel::FeatureUnlockType::BREEDING));
    _speedUpButton->ChangeButtonNormalState();
    _speedUpButton->SetTextDefaultButton(localization->Get("LID_HATCHERY_BREED"));
    _progressBar->Entity()->SetActive(false);
    _descriptionLabel->SetText(
        localization->Get(core ? "LID_HATCHERY_EMPTY_CORE_DESCRIPTION" : "LID_HATCHERY_EMPTY_DESCRIPTION"));
    _containerDescription->SetActive(true);
    ShowPortraitFrame(false);
}

void ScreenControllerHatchingView::ShowEgg() {
    // An egg whose type is not found keeps the picture that the image already has.
    if (const Ref<DragonTypeModel> type = HatchingType()) {
        _eggImage->SetSprite(DragonUIUtils::CreateEggShownAlone(type));
    }
    _eggImage->Entity()->SetActive(true);
}

void ScreenControllerHatchingView::ShowHatching() {
    ShowEgg();
    ShowButton(true);
    _containerDescription->SetActive(false);

    ShowPortrait();

    const Ref<HatchingManager> hatching = _hatchingManager;
    // Gets the time left, the finish less the present: 1600 - 1000 gives 600. Update passes on the
    // same difference on later frames.
    _speedUpButton->ChangeButtonSpeedUpState(hatching->TimestampHatchingFinish() - TimeUtils::Timestamp());
    _progressBar->Entity()->SetActive(true);
    ShowCountdown();

    // Made once and kept, because redraws are frequent. ShowReady tests the same field, so an egg
    // that becomes ready in view does not get a second effect.
    if (!_focusParticle && _particleFocus) {
        _focusParticle = Velder::Instantiate(_particleFocus, _focusPoint);
        _focusParticle->SetLayer(_focusPoint->Entity()->Layer());
        TransformExtension::ResetLocalTransform(_focusParticle->GetTransform());
    }
}

void ScreenControllerHatchingView::ShowPortrait() {
    const Ref<DragonTypeModel> type = HatchingType();
    ShowPortraitFrame(static_cast<bool>(type));
    if (!type || !_dragonPortrait) {
        return;
    }
    const Ref<PlayerManager> playerManager = _playerManager;
    // Cleared first, since the portrait may still be grey from an egg shown before. The grey comes
    // back below only for a dragon that the player does not have yet.
    _dragonPortrait->SetMaterial(nullptr);
    _dragonPortrait->SetSprite(DragonUIUtils::CreateDragonPortraitShownAlone(type->AssetNamePortrait));
    if (!playerManager->MapManager->IsDragonObtained(type->Id)) {
        _dragonPortrait->SetMaterial(_greyMaterial);
    }
}

void ScreenControllerHatchingView::ShowPortraitFrame(bool visible) {
    // The portrait sits in a frame of its own; without an egg there is nobody to show in it.
    if (_dragonPortrait) {
        const Ref<Transform> picture = _dragonPortrait->GetTransform();
        // A portrait without a parent serves as its own frame.
        const Ref<Transform> frame = picture->Parent() ? picture->Parent() : picture;
        frame->Entity()->SetActive(visible);
    }
}

// Runs on each frame of the hatching, so it touches only the bar and its label.
void ScreenControllerHatchingView::ShowCountdown() {
    const Ref<HatchingManager> hatching = _hatchingManager;
    const std::int64_t remaining = hatching->TimestampHatchingFinish() - TimeUtils::Timestamp();
    _progressBar->SetValue(hatching->GetPercentageCompleteHatching(), kMinimumBarValue);
    // The clock can pass the finish before the state is read again: a finish of 1000 at 1002
    // leaves -2, which is shown as 0.
    _progressBar->SetProgressBarLabelPro(TimeUtils::FormatTime(std::max<std::int64_t>(remaining, 0), true));
}

void ScreenControllerHatchingView::ShowReady() {
    ShowEgg();
    ShowButton(true, _readyButtonOffset);
    _containerDescription->SetActive(false);
    ShowPortrait();

    // The glow hangs on the egg image's first child and is left out when there is none. It is made
    // once, however often the screen is redrawn.
    if (!_eggParticle && _particleEggLoop && _eggImage->GetTransform()->ChildCount() > 0) {
        const Ref<Transform> anchor = _eggImage->GetTransform()->Child(0);
        _eggParticle = Velder::Instantiate(_particleEggLoop, anchor);
        _eggParticle->SetLayer(_eggImage->Entity()->Layer());
        const Ref<Transform> particle = _eggParticle->GetTransform();
        // Reset first, as the scale and the offset set below would otherwise be lost.
        TransformExtension::ResetLocalTransform(particle);
        particle->SetLocalScale(Vector3{kEggParticleScale, kEggParticleScale, kEggParticleScale});
        particle->SetLocalPosition(kEggParticleOffset);
        // From here on the egg is drawn with the screen's own material.
        if (_eggMaterial) {
            _eggImage->SetMaterial(_eggMaterial);
        }
    }
    if (!_focusParticle && _particleFocus) {
        _focusParticle = Velder::Instantiate(_particleFocus, _focusPoint);
        _focusParticle->SetLayer(_focusPoint->Entity()->Layer());
        TransformExtension::ResetLocalTransform(_focusParticle->GetTransform());
    }

    const Ref<Localization> localization = _localization;
    // Leaves the speed-up state, so that a press now reaches CollectEgg and Update stops asking
    // for a redraw.
    _speedUpButton->ChangeButtonNormalState();
    _speedUpButton->SetTextDefaultButton(localization->Get("LID_HATCHERY_OPEN_EGG"));
    _progressBar->Entity()->SetActive(false);
}

// Refreshes the countdown and the button while an egg hatches. In the other states it redraws only
// if the button is still in its speed-up state; the redraw ends that state, so it happens once and
// not on every frame.
void ScreenControllerHatchingView::Update() {
    const Ref<HatchingManager> hatching = _hatchingManager;
    if (!hatching || _isOpeningEgg) {
        return;
    }
    if (hatching->HatchingState() != HatchState::HATCHING) {
        // The timer ran out between two events: no price may stay on the button.
        if (_speedUpButton->State() == SpeedUpButton::SpeedUpButtonState::SPEED_UP) {
            UpdateStateInfo();
        }
        return;
    }
    ShowCountdown();
    _speedUpButton->UpdateCooldownSpeedUp(hatching->TimestampHatchingFinish() - TimeUtils::Timestamp());
}

void ScreenControllerHatchingView::OnHatchingButtonClicked() {
    if (const Ref<HatchingManager> hatching = _hatchingManager) {
        hatching->SpeedUpHatching();
    }
    // Draws from the state the manager is in after the call, so an egg that is still hatching
    // simply shows its countdown again.
    UpdateStateInfo();
}

void ScreenControllerHatchingView::OnClose() {
    // The screen goes at once, and the rest of a double tap on the back button would open the settings under it.
    if (const Ref<RectTransform> screen = Entity()->GetComponent<RectTransform>()) {
        EventSystem::HoldPressesOver(*screen);
    }
    Leave();
}

void ScreenControllerHatchingView::Leave() {
    // The pop lets go of this screen: what follows it is taken first.
    const Ref<PlayerManager> playerManager = _playerManager;
    if (const Ref<UIStackController> stack = _stackController) {
        stack->PopImmediate();
    }
    if (playerManager) {
        playerManager->AudioManager->PlaySound("btn_main");
    }
}

// The button's plain action, chosen from the state at the time of the press: an empty hatchery
// opens breeding and a ready egg is opened. A second press during the opening is ignored, and so
// is one that arrives while another screen is in front.
void ScreenControllerHatchingView::CollectEgg() {
    const Ref<HatchingManager> hatching = _hatchingManager;
    if (!hatching || _isOpeningEgg || !IsInFront()) {
        return;
    }
    const HatchState state = hatching->HatchingState();
    if (state == HatchState::EMPTY) {
        OnOpenBreedingScene();
        return;
    }
    if (state != HatchState::PENDING_TO_COLLECT) {
        return;
    }
    const Ref<PlayerManager> playerManager = _playerManager;
    // Asked before the kind of map, so a duplicate takes the short way on both and no habitat is
    // sought for it.
    if (playerManager->MapManager->IsDragonObtained(hatching->HatchingDragonId())) {
        StartAnimationDuplicatedDragon();
    } else if (!playerManager->IsCoreDragons()) {
        StartCollectAnimation();
    } else {
        ChooseHabitat();
    }
}

// Without a stack the screen counts as being in front; with an empty stack it does not.
bool ScreenControllerHatchingView::IsInFront() const {
    const Ref<UIStackController> stack = _stackController;
    const Ref<Tessaro::GUIControl::StackNode> top = stack ? stack->Top() : nullptr;
    return !stack || (top && top->Controller.Get() == this);
}

// Takes the hatchery off the stack before the breeding screen is made, so that the one replaces
// the other. The player manager is held in a local because the pop lets go of this screen.
void ScreenControllerHatchingView::OnOpenBreedingScene() {
    const Ref<PlayerManager> playerManager = _playerManager;
    if (const Ref<UIStackController> stack = _stackController) {
        stack->PopImmediate();
    }
    PopupCreationUtils::CreateBreedingScreen()->Init(playerManager, nullptr);
}

// Decides where a new dragon can live on the dragons map. If there are habitats for it, the map
// offers them all; if there are none but some can be built, a popup suggests one; otherwise a
// popup speaks of moving dragons. Each way copies what it needs into locals before Leave, and none
// of them collects the egg here.
void ScreenControllerHatchingView::ChooseHabitat() {
    const Ref<PlayerManager> playerManager = _playerManager;
    const Ref<HatchingManager> hatching = _hatchingManager;
    const Ref<MapCoreManager> map = playerManager->MapCoreManager;
    const int dragonId = hatching->HatchingDragonId();

    const std::vector<int> candidates = map->FindAllocationsForDragon(dragonId, false);
    if (!candidates.empty()) {
        Leave();
        // The random pick settles only which habitat is focused; all the candidates are offered in
        // the next step.
        map->StartBuildingFocus(candidates[Random::Range(0, static_cast<int>(candidates.size()))]);
        map->ShowPlacementsAndHatch(candidates);
        return;
    }

    const std::vector<int> buildable = map->FindUnlockableBuildingsForDragon(dragonId);
    const Ref<UIStackController> stack = _stackController;
    // Either popup speaks of the habitats on the islands, which the map shows behind it. The camera may still look at
    // the hatchery's islet, where the breeding ground sent it, and the popup would cover all of that but sky.
    if (buildable.empty()) {
        Leave();
        map->ReturnToOpeningView(0);
        PopupCreationUtils::CreateMoveDragonsInfoPopup()->Init(stack);
        return;
    }
    // Asked before Leave, because the answer comes from this screen's player manager.
    const bool explain = ShowBuildHabitatInfoPopup();
    Leave();
    // During the initial tutorial the screen just closes, without a popup and without moving the
    // map's view.
    if (explain) {
        map->ReturnToOpeningView(0);
        // The popup outlives this screen, so its callback holds the map weakly and does not touch
        // the screen. If the map has gone by then, the callback does nothing.
        const Weak<MapCoreManager> weakMap = map;
        const int node = buildable[Random::Range(0, static_cast<int>(buildable.size()))];
        PopupCreationUtils::CreateBuildHabitatInfoPopup()->Init(stack, Callback<>::Unowned([weakMap, node] {
                                                                    if (const Ref<MapCoreManager> core = weakMap) {
                                                                        core->OfferBuilding(node);
                                                                    }
                                                                }));
    }
}

void ScreenControllerHatchingView::AwaitBuildHabitatSelected(const std::vector<int>& unlockBuildingIds) {
    const Ref<PlayerManager> playerManager = _playerManager;
    playerManager->MapCoreManager->ShowBuildingPlacementCandidates(unlockBuildingIds, {});
}

// Plays the whole cinematic without collecting the egg. The flag also keeps the naming popup away
// when the dragon is sent to the map, and it stays set until the next Init.
void ScreenControllerHatchingView::ForceHatchingAnimation() {
    _isHackedByAdminPanel = true;
    StartCollectAnimation();
}

// Hands the egg over to the cinematic. A copy does the flying while the original keeps its place
// in the layout, switched off.
void ScreenControllerHatchingView::StartCollectAnimation() {
    if (_isOpeningEgg) {
        return;
    }
    // Set before the rest, so that no event can redraw the screen from here on.
    _isOpeningEgg = true;
    const Ref<PlayerManager> playerManager = _playerManager;
    _speedUpButton->Entity()->SetActive(false);
    _backButton->SetActive(false);
    KeepStoreShut();
    // Once the sky has risen away, the reveal and the map behind it would take a tap on the sky; a building's menu
    // opened there would stand over the claim panel, and one opened after the claim would be covered by the naming
    // popup.
    if (_tapCatcher) {
        _tapCatcher->SetActive(true);
    }
    playerManager->AudioManager->PlaySound("sfx_hatch_03");

    // Taken off the egg before the egg is copied, or the copy would bring a second glow with it.
    // It has 2 s left from here, which ends it during the charge, 3.5 s long by default.
    if (_eggParticle) {
        _eggParticle->GetTransform()->SetParent(nullptr);
        Destroy(_eggParticle, 2);
    }

    const Ref<VelderEntity> copy = Velder::Instantiate(_eggImage->Entity());
    copy->SetActive(true);
    copy->GetTransform()->SetParent(_eggAnimationPoint, false);
    // Set after the parent, since joining the new parent moves the copy. It now stands exactly
    // over the original.
    copy->GetTransform()->SetPosition(_eggImage->GetTransform()->Position());
    if (_eggParticle && copy->GetTransform()->ChildCount() > 0) {
        // The same child and the same offset as on the original, so the glow does not jump.
        _eggParticle->GetTransform()->SetParent(copy->GetTransform()->Child(0), false);
        _eggParticle->GetTransform()->SetLocalPosition(kEggParticleOffset);
    }
    // A copy's tweens wait to be played: it breathes on as the waiting egg did, through its charge and its rest,
    // until its leap stops them.
    for (const Ref<TweenComponent>& tween : copy->GetComponents<TweenComponent>()) {
        tween->Play();
    }
    // Comes after the copying, or the copy's image would be switched off as well. The original's
    // entity stays active until DisappearScreen.
    _eggImage->SetEnabled(false);
    // The cinematic changes the queue on whatever material the copy has, so the copy gets the
    // screen's own.
    if (const Ref<Image> copyImage = copy->GetComponent<Image>(); copyImage && _eggMaterial) {
        copyImage->SetMaterial(_eggMaterial);
    }

    _dragonType = HatchingType();
    _animationHatchingStates->StartCollectAnimation(
        copy->GetTransform(), {this, &ScreenControllerHatchingView::DisappearScreen},
        {this, &ScreenControllerHatchingView::FinishAnimationDiscovered}, _dragonType);
}

void ScreenControllerHatchingView::KeepStoreShut() {
    // A shop over the hatchery would hide it, and a hidden screen's routines stop: the cinematic would never end.
    if (_coins) {
        _coins->SetStoreOpens(false);
    }
}

// Called by the cinematic while the flash covers the screen. The cinematic starts its next routine
// as soon as this returns, so its component must not stand under anything that is hidden here.
void ScreenControllerHatchingView::DisappearScreen() {
    _eggImage->Entity()->SetActive(false);
    if (_focusParticle) {
        // The focus effect is stopped and not destroyed, and ShowHatching and ShowReady still find
        // it made.
        for (const Ref<ParticleSystem>& system : _focusParticle->GetComponentsInChildren<ParticleSystem>(true)) {
            system->Stop();
        }
    }
    _containerPedestal->SetActive(false);
    // The hatchery's portrait of the dragon would stand beside the dragon itself.
    ShowPortraitFrame(false);
    // Nor do the hatchery's title and coins belong over the sky, the reveal or, once the dragon is claimed, the map.
    _containerScreen->SetActive(false);
}

// Called when the camera has arrived. The panel is filled before the egg is collected, because the
// type is looked up through the hatchery's egg. It stays in `_dragonType`, from which
// SendDragonToMap later takes the id.
void ScreenControllerHatchingView::FinishAnimationDiscovered() {
    const Ref<PlayerManager> playerManager = _playerManager;
    const Ref<ConfigModel> config = playerManager->ConfigModel;
    _dragonType = HatchingType();
    _dragonUnlocked->Entity()->SetActive(true);
    if (_dragonType) {
        _dragonUnlocked->InitScreen(_dragonType, config->Elements, config->SemidurableItemCollectionTypeModel,
                                    _localization);
    }
    // A forced showing leaves the egg where it is.
    if (!_isHackedByAdminPanel) {
        // On the dragons map the collection also moves the new dragon into its habitat, so that leaving before it
        // is shown there does not leave it homeless.
        const Ref<HatchingManager> hatching = _hatchingManager;
        hatching->CollectEgg();
    }
}

void ScreenControllerHatchingView::OnCloseDragonUnlocked() {
    // The dragon reaches the map after this screen has gone, so the routine runs on the persistent host.
    Services::Instance()->StartRoutine(SendDragonToMap());
}

Routine ScreenControllerHatchingView::SendDragonToMap() {
    // Keeps the screen alive through the waits, since the routine runs on another host and uses
    // the screen after them.
    const Ref<ScreenControllerHatchingView> self(this);
    const Ref<PlayerManager> playerManager = _playerManager;
    // Read before the first wait, like the popup's flag below. Without a type the id is 0, the
    // value that HatchingModel uses for no dragon.
    const int dragonId = _dragonType ? _dragonType->Id : 0;
    const bool showNamePopup = !_isHackedByAdminPanel;

    _animationHatchingStates->DisableNewDragonScene();
    _dragonUnlocked->Entity()->SetActive(false);
    // The screen stays in front, taking every tap, until the naming popup opens.
    co_yield WaitSeconds{0.2f};

    // The screen stays on the stack while the map shows the dragon: with the first wait that makes
    // about 2.2 s on the dragons map and 3.7 s on the other.
    if (playerManager->IsCoreDragons()) {
        playerManager->MapCoreManager->HatchDragon(dragonId);
        co_yield WaitSeconds{2};
    } else {
        playerManager->MapManager->HatchDragon(dragonId, showNamePopup);
        co_yield WaitSeconds{3.5f};
    }
    if (const Ref<UIStackController> stack = self->_stackController) {
        // Removed by name and not popped, as the naming popup may lie above it by now.
        stack->RemoveScreen(self);
    }
}

// The short way for a dragon that the player already has: no copy of the egg and no reveal. By the
// flash's times the room goes after 0.25 s, and the egg is collected after 0.6 s.
void ScreenControllerHatchingView::StartAnimationDuplicatedDragon() {
    _isOpeningEgg = true;
    _speedUpButton->Entity()->SetActive(false);
    KeepStoreShut();
    _animationHatchingStates->StartDuplicatedAnimation(
        {this, &ScreenControllerHatchingView::OnDisableScreen},
        {this, &ScreenControllerHatchingView::OnFinishDuplicatedDragonAnimation});
}

// Runs behind the full flash. The type is fetched for the popup now, while the hatchery still
// holds the egg; OnFinishDuplicatedDragonAnimation collects it afterwards.
void ScreenControllerHatchingView::OnDisableScreen() {
    const Ref<PlayerManager> playerManager = _playerManager;
    const Ref<ConfigModel> config = playerManager->ConfigModel;
    _dragonType = HatchingType();
    _background->SetActive(false);
    _containerScreen->SetActive(false);
    if (_dragonType) {
        PopupCreationUtils::CreateDragonDuplicatedPopup()->Init(_dragonType, _stackController, _localization,
                                                                config->Elements);
    }
}

void ScreenControllerHatchingView::OnFinishDuplicatedDragonAnimation() {
    // The stack may hold the last reference to the screen, so this one keeps it alive until the
    // method ends.
    const Ref<ScreenControllerHatchingView> self(this);
    if (const Ref<HatchingManager> hatching = _hatchingManager) {
        hatching->CollectEgg();
    }
    if (const Ref<UIStackController> stack = _stackController) {
        // Removes this very screen, wherever it lies, because the duplicate's popup may be above
        // it.
        stack->RemoveScreen(self);
    }
}

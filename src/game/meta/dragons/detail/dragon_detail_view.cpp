/*
 * Runs the screen that shows one dragon in 3D on a backdrop, together with its name, elements,
 * level, production and whatever still locks it. Init stores the models, builds the scene and then
 * lets UpdateUI show the group that belongs to the dragon's state. Feeding runs through callbacks:
 * FeedButton asks for the food, FeedSucess feeds the dragon and starts the bar, and FeedFinished
 * brings the labels up to date once the bar has settled. At the highest level the screen changes
 * its state in place, without being opened again. The breeding button closes the screen before it
 * opens the next one.
 */
#include "game/meta/dragons/detail/dragon_detail_view.h"

#include "engine/animation/animator.h"
#include "engine/assets/resources.h"
#include "engine/core/debug.h"
#include "engine/core/reflection/enum_names.h"
#include "engine/core/reflection/type_builder.h"
#include "engine/render/camera.h"
#include "engine/render/material/material.h"
#include "engine/render/texture/sprite_atlas.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/layers.h"
#include "engine/scene/routine.h"
#include "engine/scene/velder_entity.h"
#include "engine/tween/tween_component.h"
#include "engine/ui/canvas/canvas.h"
#include "engine/ui/graphics/image.h"
#include "framework/collections/extensions/transform_extension.h"
#include "framework/core/dependency/services.h"
#include "framework/device/locale/localization.h"
#include "framework/ui/control/layers/ui_layers_controller.h"
#include "framework/ui/control/text/zarn_text_pro.h"
#include "framework/ui/control/views/ui_stack_controller.h"
#include "game/meta/dragons/breeding/breeding_manager.h"
#include "game/meta/dragons/breedingscreen/screen_controller_breeding_view.h"
#include "game/meta/dragons/config/dragon_type_model.h"
#include "game/meta/dragons/config/elements_type_model.h"
#include "game/meta/dragons/config/food_requirements_type_model.h"
#include "game/meta/dragons/config/gold_productions_type_model.h"
#include "game/meta/dragons/owned/dragons_model.h"
#include "game/meta/dragons/popups/dragon_name_popup.h"
#include "game/meta/dragons/widgets/animation_discovering_dragon.h"
#include "game/meta/dragons/widgets/dragon_portrait_component.h"
#include "game/meta/dragons/widgets/dragon_ui_utils.h"
#include "game/meta/economy/currencies/food_manager.h"
#include "game/meta/hub/player_manager.h"
#include "game/meta/hud/resources/resource_bar_component.h"
#include "game/meta/map/islands/islands_core_manager.h"
#include "game/meta/map/islands/islands_core_type_model.h"
#include "game/meta/map/map_core_manager.h"
#include "game/meta/missions/popups/base_missions_popup.h"
#include "game/meta/model/config_model.h"
#include "game/meta/model/player_model.h"
#include "game/meta/navigation/popup_creation_utils.h"
#include "game/meta/scenery/velder_entity_utils.h"
#include "game/meta/text/localization_keys.h"
#include "game/meta/text/zarn_text_utils.h"
#include "game/meta/tutorials/tutorial_manager.h"
#include "game/meta/widgets/progress_bar.h"
#include "game/meta/widgets/ui_3d_placement.h"

using namespace Velder;
using VelderEntityUtils::SetActive;
using namespace LocalizationKeys;
using Tessaro::Dependency::Services;
using Tessaro::GUIControl::UILayersController;
using Tessaro::GUIControl::UIStackController;
using Tessaro::GUIControl::UIViewController;
using Tessaro::Locale::Localization;
using State = DragonModel::State;

VELDER_REGISTER(DragonDetailView);

namespace {

constexpr const char* kBackdrop = "DragonDetail/DragonDetailViewBackground";
constexpr float kLevelUpEffectSeconds = 2;
// Used for the eating animation alone; the others start without a blend.
constexpr float kEatFade = 0.1f;
constexpr const char* kLevelUpTrigger = "LevelUp";
constexpr const char* kFoodResource = "f";
/// The tracking of a feeding names no category or item of its own yet.
constexpr const char* kFeedTracking = "TODO";
constexpr float kLeastFeedValue = 0;

// Does nothing for a label that is not set, so callers can pass their fields unchecked.
void SetText(const Ref<Tessaro::GUIControl::ZarnTextPro>& label, std::string text) {
    if (label) {
        label->SetText(std::move(text));
    }
}

} // namespace

// The text names are registered apart from the C++ names. Renaming a member in the code leaves its
// registered name as it was, and whatever refers to that name keeps working as long as the text
// stays.
void DragonDetailView::Describe(TypeBuilder<DragonDetailView>& type) {
    type.Field("_canvas", &DragonDetailView::_canvas);
    type.Field("_stage", &DragonDetailView::_stage);
    type.Field("_greyMaterialBackground", &DragonDetailView::_greyMaterialBackground);
    type.Field("_greyMaterialDragon", &DragonDetailView::_greyMaterialDragon);
    type.Field("_backgroundBlocker", &DragonDetailView::_backgroundBlocker);
    type.Field("DragonFoundGroup", &DragonDetailView::DragonFoundGroup);
    type.Field("DragonMaxLevel", &DragonDetailView::DragonMaxLevel);
    type.Field("DragonLockedByIsland", &DragonDetailView::DragonLockedByIsland);
    type.Field("DragonParentsNotFound", &DragonDetailView::DragonParentsNotFound);
    type.Field("DragonReadyToBreed", &DragonDetailView::DragonReadyToBreed);
    type.Field("_defaultNameLabel", &DragonDetailView::_defaultNameLabel);
    type.Field("_specialNameLabel", &DragonDetailView::_specialNameLabel);
    type.Field("_descriptionLabel", &DragonDetailView::_descriptionLabel);
    type.Field("_levelLabel", &DragonDetailView::_levelLabel);
    type.Field("_foodAmountLabel", &DragonDetailView::_foodAmountLabel);
    type.Field("_coinsPerHourLabel", &DragonDetailView::_coinsPerHourLabel);
    type.Field("_lockedByIslandLabel", &DragonDetailView::_lockedByIslandLabel);
    type.Field("_parentsRequiredLabel", &DragonDetailView::_parentsRequiredLabel);
    type.Field("_elementsGrid", &DragonDetailView::_elementsGrid);
    type.Field("_elementPrefab", &DragonDetailView::_elementPrefab);
    type.Field("_atlas", &DragonDetailView::_atlas);
    type.Field("_foodBar", &DragonDetailView::_foodBar);
    type.Field("_lockImage", &DragonDetailView::_lockImage);
    type.Field("_levelUpTweens", &DragonDetailView::_levelUpTweens);
    type.Field("_levelUpButtonAnimator", &DragonDetailView::_levelUpButtonAnimator);
    type.Field("_levelUpEffect", &DragonDetailView::_levelUpEffect);
    type.Field("_feedProgressBar", &DragonDetailView::_feedProgressBar);
    type.Field("_notFoundLeftPortrait", &DragonDetailView::_notFoundLeftPortrait);
    type.Field("_notFoundRightPortrait", &DragonDetailView::_notFoundRightPortrait);
    type.Field("_readyLeftPortrait", &DragonDetailView::_readyLeftPortrait);
    type.Field("_readyRightPortrait", &DragonDetailView::_readyRightPortrait);
    type.Method("CloseScreen", &DragonDetailView::CloseScreen);
    type.Method("RenameDragon", &DragonDetailView::RenameDragon);
    type.Method("BreedButton", &DragonDetailView::BreedButton);
    type.Method("FeedButton", &DragonDetailView::FeedButton);
}

// Turns a number of feedings into the fill of the bar. The steps are given by hand because the
// first is wider than the rest: 0.328, then about 0.224 each up to 1. Step 0 and any number
// outside 1 to 4 give an empty bar.
float DragonDetailView::GetFeedStepValue(int feedStep) {
    switch (feedStep) {
    case 1:
        return 0.328f;
    case 2:
        return 0.552f;
    case 3:
        return 0.777f;
    case 4:
        return 1.0f;
    default:
        return 0.0f;
    }
}

// Has to run before any button is used, since it fills the fields they read. dragonType and
// playerManager must not be empty, as both are used without a check; dragonsModel and elements may
// be.
void DragonDetailView::Init(const Ref<UIViewController>& missionsPopup, const Ref<ConfigModel>& configModel,
                            const Ref<PlayerManager>& playerManager, const Ref<DragonTypeModel>& dragonType,
                            DragonModel::State state, const Ref<DragonsModel>& dragonsModel,
                            const Ref<ElementsTypeModel>& elements) {
    const Ref<UIStackController> stack = Services::Resolve<UIStackController>({}, nullptr);
    _stackController = stack;
    _localization = Services::Resolve<Localization>({}, nullptr);
    // The canvas is drawn by the camera of its UI layer. If the layers, the canvas or the camera
    // are missing, the canvas keeps the camera it has.
    if (const Ref<UILayersController> layers = stack ? stack->LayersController() : nullptr; layers && _canvas) {
        const auto data = layers->GetCameraDataByLayer(Layers::NameToLayer(UILayersController::LayerNames[1]));
        if (data && data->Camera) {
            _canvas->SetWorldCamera(data->Camera->GetComponent<Camera>());
        }
    }

    _missionsPopup = missionsPopup;
    _configModel = configModel;
    _playerManager = playerManager;
    _dragonType = dragonType;
    _state = state;
    _dragonsModel = dragonsModel;
    _elements = elements;
    // May be empty, so the methods that read the player's own dragon test it first.
    _dragonModel = dragonsModel ? dragonsModel->GetDragonById(dragonType->Id) : nullptr;
    // Kept apart from _state: after the last feeding this flag turns true at once, while _state
    // follows when the bar has finished.
    _isMaxLevel = state == State::MaxLevel;

    // The order matters. The dragon is placed on a point of the backdrop, and UpdateUI may grey
    // the dragon, so both must exist before it runs.
    CreateBackdrop();
    CreateDragon();
    UpdateUI();
    InitializeCommonUI();

    if (stack) {
        stack->Push(Ref<UIViewController>(this), true);
    }
    // While a tutorial runs, the blocker behind the screen stays off.
    const bool tutorialRunning = playerManager->TutorialManager && playerManager->TutorialManager->IsTutorialStarted();
    SetActive(_backgroundBlocker, !tutorialRunning);
}

// A missing prefab is logged and leaves _backdrop empty. The screen still opens then, with its
// texts but without a dragon.
void DragonDetailView::CreateBackdrop() {
    const Ref<VelderEntity> backdrop = Resources::Load<VelderEntity>(kBackdrop);
    if (!backdrop) {
        Debug::LogError(std::string("There is no dragon backdrop at '") + kBackdrop + "'");
        return;
    }
    // Placed under the stage if one is set, otherwise under this view itself.
    const Ref<VelderEntity> instance =
        Velder::Instantiate(backdrop, _stage ? _stage : Ref<Transform>(GetTransform()), false);
    _backdrop = instance->GetComponent<AnimationDiscoveringDragon>();
    // Seen over the stage's place on the canvas, as large as a picture there.
    instance->AddComponent<UI3DPlacement>();
    Add3DContainer(instance);
    // Moves the background to its starting point, if the backdrop names both.
    if (_backdrop && _backdrop->BackgroundObject && _backdrop->BackgroundStartPoint) {
        _backdrop->BackgroundObject->GetTransform()->SetPosition(
            _backdrop->BackgroundStartPoint->GetTransform()->Position());
    }
    // A dragon the player does not own gets a grey backdrop. The dragon model does not exist yet
    // at this point, so the recursive change cannot touch it; ShowLocked gives it a grey material
    // of its own.
    if (_state != State::Obtained && _state != State::MaxLevel && _greyMaterialBackground) {
        VelderEntityUtils::ChangeMaterialRecursively(instance, _greyMaterialBackground);
    }
}

// Without a backdrop or its point nothing is created and _dragon stays empty, which the later
// steps allow for.
void DragonDetailView::CreateDragon() {
    if (!_backdrop || !_backdrop->DummyDragonPoint) {
        return;
    }
    const Ref<VelderEntity> point = _backdrop->DummyDragonPoint;
    _dragon = DragonUIUtils::CreateDragon3D(_dragonType);
    if (!_dragon) {
        return;
    }
    const Ref<Transform>& transform = _dragon->GetTransform();
    transform->SetParent(point->GetTransform(), false);
    // Has to be found before PlayAnimation is called below, which does nothing without an
    // animator.
    _dragonAnimator = _dragon->GetComponentInChildren<Animator>(true);
    // Position and rotation are cleared so that the dragon stands exactly on the point and faces
    // as it does. The scale of the model is left alone.
    transform->SetLocalPosition(Vector3::Zero);
    transform->SetLocalRotation(Quaternion::Identity);
    PlayAnimation(DragonAnimation::Eat);
    // The model takes the layer of the point, children included, so that it is drawn along with
    // what surrounds it.
    _dragon->SetLayerRecursively(point->Layer());
}

// Shows what belongs to _state. It runs from Init and again from FeedFinished when the dragon
// reaches its highest level, so it must also undo what an earlier state has shown.
void DragonDetailView::UpdateUI() {
    // All groups go off first and one comes back on below. Without this, DragonFoundGroup would
    // stay visible beside DragonMaxLevel after the last feeding.
    for (const EntityRef& group :
         {DragonFoundGroup, DragonMaxLevel, DragonLockedByIsland, DragonParentsNotFound, DragonReadyToBreed}) {
        SetActive(group, false);
    }
    // Only the food of a dragon that can be fed matters here, also once it grows to full on this screen.
    SetActive(_foodBar, _state == State::Obtained);
    if (_state == State::MaxLevel) {
        SetText(_specialNameLabel, _dragonModel ? _dragonModel->DragonName : std::string());
        SetActive(_specialNameLabel, true);
        SetActive(_defaultNameLabel, false);
        ShowProduction();
        SetActive(_coinsPerHourLabel, true);
        SetActive(DragonMaxLevel, true);
    } else if (_state == State::Obtained) {
        ShowOwned();
    } else {
        ShowLocked();
    }
}

// The view of a dragon that can still be fed: its given name, what it earns, its level, the price
// of a feeding and the progress so far.
void DragonDetailView::ShowOwned() {
    SetText(_specialNameLabel, _dragonModel ? _dragonModel->DragonName : std::string());
    SetActive(_specialNameLabel, true);
    SetActive(_defaultNameLabel, false);
    ShowProduction();
    ShowLevelAndFoodPrice();
    if (_feedProgressBar) {
        // Set without a run of the bar, as nothing has been fed yet. A dragon with FeedStep 2
        // opens at 0.552.
        _feedProgressBar->SetValueInmediate(GetFeedStepValue(_dragonModel ? _dragonModel->FeedStep : 0),
                                            kLeastFeedValue);
    }
    SetActive(_coinsPerHourLabel, true);
    SetActive(DragonFoundGroup, true);
}

// Covers every state but Obtained and MaxLevel. The two kinds of lock add a group that explains
// them; any other state gets the grey dragon and the lock image alone.
void DragonDetailView::ShowLocked() {
    if (_dragon && _greyMaterialDragon) {
        VelderEntityUtils::ChangeMaterialRecursively(_dragon, _greyMaterialDragon);
    }
    SetActive(_specialNameLabel, false);
    SetActive(_coinsPerHourLabel, false);
    SetActive(_lockImage, true);
    if (_state == State::LockedByParents) {
        ShowParents();
    } else if (_state == State::LockedByIsland) {
        ShowLockingIsland();
    }
}

// Shows the two parents with a tick for each that has reached the required level. With a
// requirement of 5, levels 7 and 5 show the group that is ready to breed; levels 7 and 4 show the
// other group, with a tick on the left parent only.
void DragonDetailView::ShowParents() {
    Ref<DragonTypeModel> left;
    Ref<DragonTypeModel> right;
    SelectDragonsFromRequired(left, right);
    // A parent that is unknown or not owned counts as level -1, so it fails any requirement of 0
    // or more.
    const int leftLevel = LevelOf(left);
    const int rightLevel = LevelOf(right);
    const bool leftReady = leftLevel >= _dragonType->ParentRequirement;
    const bool rightReady = rightLevel >= _dragonType->ParentRequirement;
    const auto fill = [this](const PortraitRef& portrait, const Ref<DragonTypeModel>& parent, int level, bool tick) {
        if (portrait && parent) {
            portrait->InitDragonComponent(parent, "", _elements, level > 0, false, tick, level, -1);
        }
    };
    if (left && right && leftReady && rightReady) {
        fill(_readyLeftPortrait, left, leftLevel, true);
        fill(_readyRightPortrait, right, rightLevel, true);
        SetActive(DragonReadyToBreed, true);
        return;
    }
    // At least one parent falls short here, so each portrait gets its own result as the tick
    // instead of a fixed one.
    fill(_notFoundLeftPortrait, left, leftLevel, leftReady);
    fill(_notFoundRightPortrait, right, rightLevel, rightReady);
    SetText(_parentsRequiredLabel, ParentsRequiredText(left, leftLevel, right, rightLevel));
    SetActive(DragonParentsNotFound, true);
}

// Picks one message in order of weight: two missing parents, then one missing parent, then a level
// that is too low.
std::string DragonDetailView::ParentsRequiredText(const Ref<DragonTypeModel>& left, int leftLevel,
                                                  const Ref<DragonTypeModel>& right, int rightLevel) const {
    // A parent the player has not got yet is what stands in the way, whatever its level would have to be.
    const bool leftMissing = left && leftLevel < 0;
    const bool rightMissing = right && rightLevel < 0;
    // The ids are compared because both parents may be the same kind of dragon. If that kind is
    // missing, the message for one parent is used and its name appears once, not twice.
    if (leftMissing && rightMissing && left->Id != right->Id) {
        return ZarnTextUtils::GetTextWithParams(kParentsNotOwned, ZarnTextUtils::GetDefaultDragonName(left),
                                                ZarnTextUtils::GetDefaultDragonName(right));
    }
    if (leftMissing || rightMissing) {
        return ZarnTextUtils::GetTextWithParams(kParentNotOwned,
                                                ZarnTextUtils::GetDefaultDragonName(leftMissing ? left : right));
    }
    return ZarnTextUtils::GetParentLevelRequired(_dragonType);
}

// Names the island that holds back one of the dragon's elements. The label has room for one name
// and is written anew for each locked element, so with two locked elements the later one in the
// dragon's list stays.
void DragonDetailView::ShowLockingIsland() {
    const Ref<PlayerManager> playerManager = _playerManager;
    const Ref<MapCoreManager> core = playerManager ? Ref<MapCoreManager>(playerManager->MapCoreManager) : nullptr;
    const Ref<IslandsCoreManager> islands = core ? Ref<IslandsCoreManager>(core->IslandsManager) : nullptr;
    const Ref<Localization> localization = _localization;
    for (const Element element : _dragonType->Elements) {
        if (islands && !islands->IsElementUnlocked(element) && localization) {
            // The island by the name that its lock and its opening show, so that the dragon sends the player to an
            // island the map names; the element's name stands in only for an element that no island holds.
            const Ref<IslandCoreTypeModel> island = islands->GetIslandOfElement(element);
            const std::string name =
                island ? localization->Get(island->NameCoreTID) : ZarnTextUtils::GetElementName(element);
            SetText(_lockedByIslandLabel, localization->GetWithParams(kDragonLockedByIsland, name));
        }
    }
    SetActive(DragonLockedByIsland, true);
}

// Gives -1 for a dragon the player does not own. ParentsRequiredText takes any level below 0 as
// missing, so an owned dragon must not report a negative one.
int DragonDetailView::LevelOf(const Ref<DragonTypeModel>& type) const {
    if (!type || !_dragonsModel || !DragonModel::IsOwned(_dragonsModel->GetDragonState(type))) {
        return -1;
    }
    const Ref<DragonModel> owned = _dragonsModel->GetDragonById(type->Id);
    return owned ? owned->Level() : -1;
}

// Leaves both handles as they were if there is no breeding manager, so the caller has to pass them
// in empty.
void DragonDetailView::SelectDragonsFromRequired(Ref<DragonTypeModel>& left, Ref<DragonTypeModel>& right) const {
    const Ref<PlayerManager> playerManager = _playerManager;
    if (playerManager && playerManager->BreedingManager) {
        playerManager->BreedingManager->GetParentsFromDragon(_dragonType, left, right);
    }
}

// Reads the level from the player's dragon, so the label is right only until the next level-up;
// FeedFinished calls this again for that reason. If a model it needs is missing, the old text
// stays.
void DragonDetailView::ShowProduction() {
    const Ref<ConfigModel> config = _configModel;
    const Ref<Localization> localization = _localization;
    if (!config || !config->GoldProductions || !localization || !_dragonModel) {
        return;
    }
    const int perHour =
        config->GoldProductions->GetProductionPerHour(_dragonType->GoldProductionSet, _dragonModel->Level());
    SetText(_coinsPerHourLabel, localization->GetWithParams(kCoinsProduction, std::to_string(perHour)));
}

// Sets the price as well as the labels: FeedButton charges _currentFeedStep, not the text. It must
// therefore run after each change of level, or the next feeding would cost what the old level did.
// Without a table or a fitting row the price is 0.
void DragonDetailView::ShowLevelAndFoodPrice() {
    const Ref<ConfigModel> config = _configModel;
    if (!_dragonModel) {
        return;
    }
    SetText(_levelLabel, ZarnTextUtils::GetLevelFormatted(_dragonModel->Level()));
    _currentFeedStep =
        config && config->FoodRequirements
            ? config->FoodRequirements->GetFoodStep(_dragonType->FoodRequirementSet, _dragonModel->Level())
            : 0;
    SetText(_foodAmountLabel, std::to_string(_currentFeedStep));
}

// Fills the parts that do not depend on later feedings. It must run once per screen, because the
// element icons are added to the grid and a second call would double them.
void DragonDetailView::InitializeCommonUI() {
    const Ref<Localization> localization = _localization;
    if (localization) {
        SetText(_descriptionLabel, localization->Get(_dragonType->Description));
    }
    SetText(_defaultNameLabel, ZarnTextUtils::GetDefaultDragonName(_dragonType));
    // The same condition under which UpdateUI shows the bar, so a hidden bar is not set up.
    if (_state == State::Obtained && _foodBar) {
        _foodBar->Init(_playerManager.Get(), _stackController.Get(), localization, false, kFoodResource);
    }
    if (!_elementsGrid || !_elementPrefab) {
        return;
    }
    // Walks the elements backwards, so the first element of the dragon becomes the last child
    // added to the grid. Three elements are added as third, second, first.
    for (auto element = _dragonType->Elements.rbegin(); element != _dragonType->Elements.rend(); ++element) {
        const Ref<Image> icon = Velder::Instantiate(_elementPrefab);
        const Ref<ElementTypeModel> row = _elements ? _elements->GetElementByType(*element) : nullptr;
        // An element without a row, or a missing atlas, still gets its icon, but with no sprite.
        icon->SetSprite(row && _atlas ? _atlas->GetSprite(row->IconName) : nullptr);
        icon->Entity()->SetActive(true);
        icon->GetTransform()->SetParent(_elementsGrid);
        // Local values are relative to the parent, so the reset has to come after the icon has
        // joined the grid.
        Tessaro::Base::TransformExtension::ResetLocalTransform(icon->GetTransform());
    }
}

// Compares with the enum's name as text, so the animator's states must bear the same names as the
// values of DragonAnimation.
bool DragonDetailView::IsPlayingAnimation(const std::string& anim) const {
    return _dragonAnimator && _dragonAnimator->CurrentState() == anim;
}

// Does nothing if the animation is already the current state, so quick feedings do not start the
// eating over each time.
void DragonDetailView::PlayAnimation(DragonAnimation dragonAnimation) {
    const std::string name = EnumName(dragonAnimation);
    if (!_dragonAnimator || IsPlayingAnimation(name)) {
        return;
    }
    if (dragonAnimation == DragonAnimation::Eat) {
        _dragonAnimator->CrossFade(name, kEatFade);
    } else {
        _dragonAnimator->Play(name);
    }
}

void DragonDetailView::CloseScreen() {
    if (const Ref<UIStackController> stack = _stackController) {
        stack->PopImmediate();
    }
}

// Pays for one feeding. The dragon itself is not touched here; that is left to FeedSucess, which
// is handed over as the callback for success. _isMaxLevel stops further taps as soon as the last
// level is reached, even while the bar still moves.
void DragonDetailView::FeedButton() {
    const Ref<PlayerManager> playerManager = _playerManager;
    if (_isMaxLevel || !_dragonModel || !playerManager || !playerManager->FoodManager) {
        return;
    }
    const Ref<PlayerModel> player = playerManager->PlayerModel;
    playerManager->FoodManager->ConsumeFood(_currentFeedStep, {this, &DragonDetailView::FeedSucess},
                                            {this, &DragonDetailView::FeedFail}, kFeedTracking,
                                            player ? player->LevelGUID : std::string(), kFeedTracking);
}

// Carries out a feeding that has been paid for. The dragon changes at once, while part of the
// display waits for the bar to arrive.
void DragonDetailView::FeedSucess() {
    if (!_dragonModel) {
        return;
    }
    if (_feedProgressBar) {
        // The target is worked out before Feed() is called, from the count before this feeding
        // plus one. With FeedStep 3 the bar runs to 1.0, so the player sees it fill up before
        // FeedFinished sets it to the dragon's new count.
        _feedProgressBar->SetValue(GetFeedStepValue(_dragonModel->FeedStep + 1), kLeastFeedValue,
                                   {this, &DragonDetailView::FeedFinished});
    }
    // A true result means that this feeding raised the level; otherwise the dragon just eats.
    if (_dragonModel->Feed()) {
        CelebrateLevelUp();
    } else {
        PlayAnimation(DragonAnimation::Eat);
    }
    // Asked after Feed(), since that call may have brought the last level. Only the flag changes
    // here; _state waits for FeedFinished, so that the feeding group stays visible while the bar
    // fills.
    if (_dragonsModel && _dragonsModel->GetDragonState(_dragonType) == State::MaxLevel) {
        _isMaxLevel = true;
    }
}

void DragonDetailView::CelebrateLevelUp() {
    PlayAnimation(DragonAnimation::LevelUp);
    if (_levelUpEffect) {
        // A run that is still waiting must be stopped first. If a second level came 1.5 seconds
        // after the first, the old run would otherwise switch the new effect off after half a
        // second.
        _levelUpEffectRoutine.Stop();
        _levelUpEffectRoutine = StartRoutine(ShowLevelUpVFX());
    }
    if (_levelUpButtonAnimator) {
        _levelUpButtonAnimator->SetTrigger(kLevelUpTrigger);
    }
    // The next feeding is priced for the new level at once: a tap before the bar has settled pays that price.
    ShowLevelAndFoodPrice();
    for (const Ref<TweenComponent>& tween : _levelUpTweens) {
        if (tween) {
            tween->Rewind();
            tween->Restart();
        }
    }
}

// Shows the effect for two seconds. It uses _levelUpEffect without a check, so it may be started
// only when that is set, as CelebrateLevelUp makes sure.
Routine DragonDetailView::ShowLevelUpVFX() {
    _levelUpEffect->SetActive(true);
    co_yield WaitSeconds{kLevelUpEffectSeconds};
    _levelUpEffect->SetActive(false);
}

// Called when the bar has reached the value that FeedSucess gave it. It then moves the bar to the
// dragon's actual count, which after a level-up is no longer the one just shown.
void DragonDetailView::FeedFinished() {
    if (!_dragonModel) {
        return;
    }
    ShowLevelAndFoodPrice();
    if (_feedProgressBar) {
        // Passes no callback, unlike the call in FeedSucess; with one, the end of this move would
        // lead back here again and again.
        _feedProgressBar->SetValue(GetFeedStepValue(_dragonModel->FeedStep), kLeastFeedValue);
    }
    ShowProduction();
    // The last level has been reached during this visit. The state has to change before UpdateUI,
    // which chooses the group by it.
    if (_isMaxLevel) {
        _state = State::MaxLevel;
        UpdateUI();
    }
}

void DragonDetailView::FeedFail() {
    ShowNotification(ZarnTextUtils::GetText(kNotEnoughFood));
}

void DragonDetailView::ShowNotification(const std::string& text) {
    _toast.Show(*this, text);
}

// The popup gets the dragon's id and a callback. This view does not change the name itself; it
// reads it again when the callback comes.
void DragonDetailView::RenameDragon() {
    const Ref<PlayerManager> playerManager = _playerManager;
    const Ref<DragonNamePopup> popup = PopupCreationUtils::CreateDragonNamePopup();
    if (!popup || !_dragonModel) {
        return;
    }
    popup->InitFromDetailView(_dragonType->Id, _stackController.Get(), playerManager, _localization.Get(),
                              {this, &DragonDetailView::RenameDragonCallback});
}

void DragonDetailView::RenameDragonCallback() {
    SetText(_specialNameLabel, _dragonModel ? _dragonModel->DragonName : std::string());
}

void DragonDetailView::BreedButton() {
    const Ref<PlayerManager> playerManager = _playerManager;
    const Ref<UIViewController> missionsPopup = _missionsPopup;
    const Ref<DragonTypeModel> dragonType = _dragonType;
    // Popping lets go of this screen, so what follows holds its own handles.
    CloseScreen();
    // A missions popup is closed through its own OnClose, any other view through the general
    // Close.
    if (const Ref<BaseMissionsPopup> missions = missionsPopup ? missionsPopup.As<BaseMissionsPopup>() : nullptr) {
        missions->OnClose();
    } else if (missionsPopup) {
        missionsPopup->Close();
    }
    if (!playerManager) {
        return;
    }
    const Ref<BreedingManager> breeding = playerManager->BreedingManager;
    if (const Ref<ScreenControllerBreedingView> screen = PopupCreationUtils::CreateBreedingScreen()) {
        // The dragon is handed on only if no breeding is under way. Otherwise the breeding screen
        // opens without one, as it does when there is no breeding manager.
        screen->Init(playerManager, breeding && breeding->IsBreedingEmpty() ? dragonType : nullptr);
    }
}

// Removes the backdrop that CreateBackdrop made and clears the handle, then lets the base class
// finish its own clean-up.
void DragonDetailView::OnDestroy() {
    if (_backdrop) {
        Destroy(_backdrop->Entity().Get());
        _backdrop = nullptr;
    }
    UIViewController::OnDestroy();
}

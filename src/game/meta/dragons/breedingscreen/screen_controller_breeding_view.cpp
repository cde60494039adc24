/*
 * Runs the breeding screen, joining a 3D stage where the two parents stand, a 2D front with lists
 * and buttons, and the breeding manager that holds the actual state. Init must come first: it
 * stores the services and puts the screen on the stack, and OnStart then builds the stage and
 * front from them. Each choice of a dragon goes through ShowParent, which replaces that side's
 * model and type, and once both sides are set the possible children are shown. The main button
 * acts on the manager's current state, while the finished and collected events drive the closing
 * animation and the refresh of the front. Every frame the stage is checked against the screen's
 * width and fitted again if it changed.
 */
#include "game/meta/dragons/breedingscreen/screen_controller_breeding_view.h"

#include "engine/animation/animator.h"
#include "engine/core/reflection/type_builder.h"
#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "engine/render/material/material.h"
#include "engine/render/screen.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/velder_entity.h"
#include "engine/ui/canvas/canvas.h"
#include "engine/ui/canvas/canvas_scaler.h"
#include "engine/ui/events/event_system.h"
#include "engine/ui/rect_transform.h"
#include "framework/core/dependency/services.h"
#include "framework/device/locale/localization.h"
#include "framework/scriptevents/typed/i_event_dispatcher.h"
#include "framework/ui/control/views/ui_stack_controller.h"
#include "game/meta/dragons/breeding/breeding_manager.h"
#include "game/meta/dragons/breedingscreen/animations/breeding_dragons_animation.h"
#include "game/meta/dragons/breedingscreen/animations/finish_breeding_dragons_animation.h"
#include "game/meta/dragons/breedingscreen/dummy_points_breeding_view.h"
#include "game/meta/dragons/breedingscreen/screen_controller_breeding_view_front.h"
#include "game/meta/dragons/config/dragon_type_model.h"
#include "game/meta/dragons/config/dragons_type_model.h"
#include "game/meta/dragons/hatchingscreen/screen_controller_hatching_view.h"
#include "game/meta/dragons/owned/dragon_model.h"
#include "game/meta/dragons/owned/dragons_model.h"
#include "game/meta/dragons/popups/hatching_busy_popup.h"
#include "game/meta/dragons/widgets/dragon_ui_utils.h"
#include "game/meta/hub/player_manager.h"
#include "game/meta/map/map_core_manager.h"
#include "game/meta/map/map_manager.h"
#include "game/meta/model/config_model.h"
#include "game/meta/model/player_model.h"
#include "game/meta/navigation/popup_creation_utils.h"
#include "game/meta/scenery/velder_entity_utils.h"
#include "game/meta/text/localization_keys.h"
#include "game/meta/text/zarn_text_utils.h"
#include "game/meta/tutorials/global_per_session_data_manager.h"
#include "game/meta/tutorials/tutorial_manager.h"
#include "game/meta/widgets/ui_3d_point_of_view.h"

#include <algorithm>

using namespace Velder;
using Tessaro::Dependency::Services;
using Tessaro::GUIControl::UIStackController;
using Tessaro::Locale::Localization;
using namespace LocalizationKeys;
using Tessaro::ScriptEvents::IEventDispatcher;
using Stage = BreedingModel::BreedingStateEnum;

VELDER_REGISTER(ScreenControllerBreedingView);

namespace {

/// What stands between the two parents' names, and between a name and its column, in the stage's units.
constexpr float kNamesGap = 12;

// A parent may have no model, for instance when the stage is missing, so a null model gives a null
// animator instead of failing here.
Ref<Animator> AnimatorOf(const Ref<VelderEntity>& model) {
    return model ? model->GetComponentInChildren<Animator>(true) : nullptr;
}

Ref<Transform> TransformOf(const Ref<VelderEntity>& model) {
    return model ? model->GetTransform() : nullptr;
}

} // namespace

void ScreenControllerBreedingView::Describe(TypeBuilder<ScreenControllerBreedingView>& type) {
    type.Field("dragonsNodeScale", &ScreenControllerBreedingView::dragonsNodeScale);
    type.Field("_breedingScenePrefab", &ScreenControllerBreedingView::_breedingScenePrefab);
    type.Field("_frontPrefab", &ScreenControllerBreedingView::_frontPrefab);
    type.Field("_greyMaterialDragons", &ScreenControllerBreedingView::_greyMaterialDragons);
    type.Method("BreedDragons", &ScreenControllerBreedingView::BreedDragons);
    type.Method("CloseScreen", &ScreenControllerBreedingView::CloseScreen);
}

// The player manager must not be null, as it is read at once; the required dragon may be. OnStart
// does nothing if no player manager was stored here.
void ScreenControllerBreedingView::Init(const Ref<PlayerManager>& playerManager,
                                        const Ref<DragonTypeModel>& dragonRequired) {
    _playerManager = playerManager;
    _globalData = playerManager->GlobalPerSessionDataManager;
    _mapManager = playerManager->MapManager;
    _breedingManager = playerManager->BreedingManager;
    if (const Ref<ConfigModel> config = playerManager->ConfigModel) {
        _elements = config->Elements;
    }
    _dispatcher = Services::Resolve<IEventDispatcher>({}, nullptr);
    // The flag keeps a second Init from adding the listeners twice, and tells StopListening
    // whether there is anything to remove.
    if (const Ref<IEventDispatcher> dispatcher = _dispatcher; dispatcher && !_listening) {
        dispatcher->AddListener<BreedingFinishedEvent>({this, &ScreenControllerBreedingView::OnBreedingFinished});
        dispatcher->AddListener<BreedingCollectEvent>({this, &ScreenControllerBreedingView::OnBreedingCollected});
        _listening = true;
    }
    _dragonRequired = dragonRequired;
    _stackController = Services::Resolve<UIStackController>({}, nullptr);
    _localization = Services::Resolve<Localization>({}, nullptr);
    if (const Ref<UIStackController> stack = _stackController) {
        // The push comes last, so that the screen already has its managers and services when the
        // stack takes it over.
        stack->Push(Ref<UIViewController>(this), true);
    }
}

// Can be called repeatedly: CloseScreen and OnDestroy both use it, and the second call returns at
// once.
void ScreenControllerBreedingView::StopListening() {
    if (!_listening) {
        return;
    }
    _listening = false;
    if (const Ref<IEventDispatcher> dispatcher = _dispatcher) {
        dispatcher->RemoveListener<BreedingFinishedEvent>({this, &ScreenControllerBreedingView::OnBreedingFinished});
        dispatcher->RemoveListener<BreedingCollectEvent>({this, &ScreenControllerBreedingView::OnBreedingCollected});
    }
}

void ScreenControllerBreedingView::OnStart() {
    UIViewController::OnStart();
    const Ref<PlayerManager> playerManager = _playerManager;
    if (!playerManager) {
        return;
    }
    if (const Ref<ConfigModel> config = playerManager->ConfigModel) {
        _dragons = config->Dragons;
    }
    const Ref<MapManager> mapManager = _mapManager;
    // Only whether this list is empty matters below: with no dragon available the breeding
    // controls are disabled instead of parents being set up.
    const std::vector<Ref<DragonTypeModel>> nonBlocked = mapManager && mapManager->DragonsModel
                                                             ? mapManager->DragonsModel->NonBlockedDragons()
                                                             : std::vector<Ref<DragonTypeModel>>{};

    if (_breedingScenePrefab) {
        const Ref<VelderEntity> scene = Instantiate(_breedingScenePrefab->Entity());
        _breedingSceneInstance = scene->GetComponent<DummyPointsBreedingView>();
        Add3DContainer(scene);
    }
    if (_frontPrefab) {
        _breedingViewFront = Instantiate(_frontPrefab)->GetComponent<ScreenControllerBreedingViewFront>();
    }
    const Ref<ScreenControllerBreedingViewFront> front = _breedingViewFront;
    // The parents stand at the scale of the front's canvas, under their names.
    if (const Ref<UI3DPointOfView> view =
            _breedingSceneInstance ? _breedingSceneInstance->GetComponent<UI3DPointOfView>() : nullptr;
        view && front) {
        view->KeepScaleOf(front->GetComponent<CanvasScaler>());
    }
    if (front) {
        front->AddDelegateSelectDragon(Ref<ScreenControllerBreedingView>(this));
        const Ref<PlayerModel> player = playerManager->PlayerModel;
        // Without a player model the front gets an empty id.
        front->Init(playerManager, _localization.Get(), _stackController.Get(), player ? player->BreedingGUID : "");
    }
    if (_breedingSceneInstance) {
        for (const Ref<Transform>& anchor :
             {_breedingSceneInstance->DummyPointLeft, _breedingSceneInstance->DummyPointRight}) {
            if (anchor) {
                // Multiplies the scale set in the scene, so 1.2 there and a node scale of 1.5 give
                // 1.8. It must run once per stage, as a second pass would multiply again, and it
                // comes before InitParents places any dragon at the anchors.
                anchor->SetLocalScale(anchor->LocalScale() * dragonsNodeScale);
            }
        }
    }
    if (const Ref<UIStackController> stack = _stackController; stack && front) {
        // The front goes onto the stack after this screen and so lies above it; CloseScreen takes
        // them down in the reverse order.
        stack->Push(Ref<UIViewController>(front), true);
    }
    if (nonBlocked.empty()) {
        if (front) {
            front->DisableBreeding();
        }
    } else {
        InitParents();
    }
    if (_breedingSceneInstance) {
        // Fetched before PlaceParentsForState, which skips the placing when these are null.
        _breedingDragonsAnimation = _breedingSceneInstance->BreedingDragonsAnimation;
        _finishDragonsAnimation = _breedingSceneInstance->FinishBreedingAnimation;
    }
    // Comes after InitParents because it moves the models that were created there.
    PlaceParentsForState();
}

// Runs late in each frame so that the fit follows the frame's other updates. It costs little while
// nothing changes, as the fit returns early when the width and framing are the same.
void ScreenControllerBreedingView::LateUpdate() {
    FitTheStageToTheScreen();
}

// Moves the parents, their names and the other stage parts together when the space between the
// lists changes. The first run records the places set in the scene and the front, and every run
// computes from those records rather than from the last result, so repeated fits do not add up.
void ScreenControllerBreedingView::FitTheStageToTheScreen() {
    const Ref<ScreenControllerBreedingViewFront> front = _breedingViewFront;
    const Ref<CanvasScaler> scaler = front ? front->GetComponent<CanvasScaler>() : nullptr;
    const Ref<Transform> list = front ? front->GetTransform()->Find("Breeding/Left") : nullptr;
    const Vector2 screen = Screen::Size();
    // A scale of 0 stands for "cannot fit yet" and covers a missing scaler as well as a screen
    // without width.
    const float scale = scaler && screen.x > 0 ? scaler->ScaleFor(screen) : 0;
    if (scale <= 0 || !list || !_breedingSceneInstance) {
        return;
    }
    const Ref<UI3DPointOfView> view = _breedingSceneInstance->GetComponent<UI3DPointOfView>();
    const StageFraming framing = view ? view->CurrentFraming() : StageFraming{};
    // The width in canvas units: 1920 pixels at a scale of 1.5 are 1280 units.
    const float width = screen.x / scale;
    if (width == _fittedWidth && framing.scale == _fittedStageScale && framing.lift == _fittedStageLift) {
        return;
    }
    // Zero means that no fit has been done. A fitted width is always above zero, so the places are
    // recorded just once, before anything is moved.
    if (_fittedWidth == 0) {
        for (const Ref<Transform>& anchor :
             {_breedingSceneInstance->DummyPointLeft, _breedingSceneInstance->DummyPointRight}) {
            if (anchor) {
                _parentPlaces.push_back({anchor, anchor->LocalPosition().x});
            }
        }
        for (const char* path : {"Breeding/Parents/Left", "Breeding/Parents/Right"}) {
            if (const Ref<Transform> name = front->GetTransform()->Find(path)) {
                _namePlaces.push_back({name, name.As<RectTransform>()->AnchoredPosition().x});
                if (const Ref<RectTransform> label = name->Find("Name").As<RectTransform>()) {
                    // Matched by index with _namePlaces when the widths are fitted, so each name
                    // found needs its "Name" label for the two lists to line up.
                    _nameWidths.push_back({label, label->SizeDelta().x});
                }
            }
        }
        // The names, the portraits and the egg grow with the parents; the children that the pair could have only keep
        // their place above them, at the canvas's scale.
        for (const auto& [path, grows] : {std::pair{"Breeding/Parents", true}, std::pair{"Breeding/Floating", true},
                                          std::pair{"Complete", true}, std::pair{"Breeding/Results", false}}) {
            if (const Ref<RectTransform> part = front->GetTransform()->Find(path).As<RectTransform>()) {
                _stageParts.push_back({part, part->AnchoredPosition(), part->LocalScale(), grows});
            }
        }
    }
    _fittedWidth = width;
    _fittedStageScale = framing.scale;
    _fittedStageLift = framing.lift;
    const float listEdge = list.As<RectTransform>()->OffsetMax().x;
    // Half the width the canvas was laid out for. It has to be larger than the list's edge, since
    // their difference is the divisor of the share below.
    const float framedHalf = scaler->referenceResolution.x / 2;
    // The room between a list and the middle, as the stage stands before the framing makes it larger.
    const float room = (width / 2 - listEdge) / framing.scale;
    // With a reference width of 1920, a list edge at 360 and a width of 1680, the room is 840 -
    // 360 = 480 of the intended 600, a share of 0.8; a framing scale of 1.25 cuts the room to 384
    // and the share to 0.64. The upper limit of 1 keeps a wide screen from pushing the parents
    // further apart than they were laid out.
    const float share = std::clamp(room / (framedHalf - listEdge), 0.f, 1.f);
    // The parents of a breeding under way stand where its walk takes them or where its end left them, not on their
    // waiting places: they keep their places in the scene while those move.
    const Ref<BreedingManager> breeding = _breedingManager;
    const bool underWay = breeding && breeding->BreedingState() != Stage::EMPTY;
    for (const SidewaysPlace& place : _parentPlaces) {
        // World positions are noted before the anchor moves and put back afterwards, because
        // children move along with it. With no breeding under way the list stays empty and the
        // dragons go with their anchor.
        std::vector<std::pair<Ref<Transform>, Vector3>> kept;
        for (const Ref<Transform>& standing : underWay ? place.transform->Children() : std::vector<Ref<Transform>>{}) {
            kept.emplace_back(standing, standing->Position());
        }
        const Vector3 at = place.transform->LocalPosition();
        // Only the sideways place is scaled. A recorded x of 300 at a share of 0.8 becomes 240,
        // while height and depth stay as they are.
        place.transform->SetLocalPosition({place.x * share, at.y, at.z});
        for (const auto& [standing, position] : kept) {
            standing->SetPosition(position);
        }
    }
    for (const SidewaysPlace& place : _namePlaces) {
        const Ref<RectTransform> name = place.transform.As<RectTransform>();
        name->SetAnchoredPosition({place.x * share, name->AnchoredPosition().y});
    }
    // Where the parents come near each other, a long name takes no more than its half of the meadow, between the
    // middle and its column, and shrinks to fit there rather than running into the other name or under the column.
    for (std::size_t side = 0; side < _nameWidths.size() && side < _namePlaces.size(); ++side) {
        const float middle = std::abs(_namePlaces[side].x * share);
        // The name is centred on its place, so the nearer of its two limits decides. With a room
        // of 480 and the name at 240, both sides leave 240; less half the gap that is 234, and the
        // label may be 468 wide.
        const float half = std::min(middle, room - middle) - kNamesGap / 2;
        const Ref<RectTransform> label = _nameWidths[side].rect;
        // The recorded width is the upper limit, so a label gets its full size back when the room
        // returns, and it never goes below zero in a very narrow space.
        label->SetSizeDelta({std::max(0.f, std::min(_nameWidths[side].width, 2 * half)), label->SizeDelta().y});
    }
    for (const StagePart& part : _stageParts) {
        // Place and scale both start from the recorded values; using the current ones would
        // enlarge the parts again with each fit.
        part.rect->SetAnchoredPosition(framing.Apply(part.place));
        part.rect->SetLocalScale(part.grows ? part.scale * framing.scale : part.scale);
    }
}

// Puts the parents where the animations would have left them when the screen opens on a breeding
// that has already begun or ended. In the empty state they stay at their waiting places.
void ScreenControllerBreedingView::PlaceParentsForState() {
    const Ref<BreedingManager> breeding = _breedingManager;
    // Both branches move the pair together, so one model alone is left where it is.
    if (!breeding || !HasBothModels()) {
        return;
    }
    const Stage state = breeding->BreedingState();
    if (state == Stage::BREEDING) {
        if (_breedingDragonsAnimation && _breedingSceneInstance) {
            _breedingDragonsAnimation->ForceBreedingPositions(AnimatorOf(_left.model), AnimatorOf(_right.model),
                                                              _breedingSceneInstance->Camera);
        }
    } else if (state == Stage::BREEDING_WAITING_HATCH_EMPTY || state == Stage::PENDING_TO_COLLECT) {
        if (_finishDragonsAnimation) {
            _finishDragonsAnimation->ForceBreedingPosition(TransformOf(_left.model), TransformOf(_right.model));
        }
    }
}

// Picks the pair to show at the start. A dragon asked for by the caller comes first, then a
// tutorial's wishes, then the breeding in progress; with none of these the player starts without
// parents.
void ScreenControllerBreedingView::InitParents() {
    const Ref<BreedingManager> breeding = _breedingManager;
    const Ref<ScreenControllerBreedingViewFront> front = _breedingViewFront;
    if (!breeding || !front) {
        return;
    }
    Ref<DragonTypeModel> left;
    Ref<DragonTypeModel> right;
    const Ref<GlobalPerSessionDataManager> globalData = _globalData;
    if (_dragonRequired) {
        breeding->GetParentsFromDragon(_dragonRequired, left, right);
    } else if (globalData && globalData->Tutorials.DragonRequiredBreedingLeft >= 1 &&
               globalData->Tutorials.DragonRequiredBreedingRight >= 1 &&
               globalData->Tutorials.DragonRequiredChild > 0) {
        // The tutorial settles only the child here. Left and right stay null, so the parents still
        // have to be chosen, and BreedDragons later forces this child.
        _dragonChildRequired =
            _dragons ? _dragons->GetDragonTypeById(globalData->Tutorials.DragonRequiredChild) : nullptr;
    } else if (!breeding->IsBreedingEmpty() && breeding->BreedingParentDragonLeftId() > 0 &&
               breeding->BreedingParentDragonRightId() > 0 && _dragons) {
        left = _dragons->GetDragonTypeById(breeding->BreedingParentDragonLeftId());
        right = _dragons->GetDragonTypeById(breeding->BreedingParentDragonRightId());
    }
    // A pair is shown whole or not at all: one parent that cannot be found hides the results, and
    // the other is not placed either.
    if (!left || !right) {
        front->HidePotentialResults();
        return;
    }
    // The lists are prepared before ShowParent, which passes each choice on to the front.
    front->InitScrollViews();
    ShowParent(SidePosition::LEFT, left);
    ShowParent(SidePosition::RIGHT, right);
    ShowResults();
}

// An id without a known type is ignored and leaves the side as it was. The possible children
// appear, or change, only when both sides have a parent.
void ScreenControllerBreedingView::OnDragonSelected(SidePosition side, int dragonId) {
    const Ref<DragonTypeModel> type = _dragons ? _dragons->GetDragonTypeById(dragonId) : nullptr;
    if (!type) {
        return;
    }
    ShowParent(side, type);
    if (_left.type && _right.type) {
        ShowResults();
    }
}

void ScreenControllerBreedingView::ShowParent(SidePosition side, const Ref<DragonTypeModel>& type) {
    Parent& parent = side == SidePosition::LEFT ? _left : _right;
    const Ref<MapManager> mapManager = _mapManager;
    const Ref<BreedingManager> breeding = _breedingManager;
    // Null when the player does not own a dragon of this type; the front is then given -1 for the
    // level.
    const Ref<DragonModel> owned =
        mapManager && mapManager->DragonsModel ? mapManager->DragonsModel->GetDragonByTypeId(type->Id) : nullptr;

    // The old model goes before the new one is placed, so a changed choice does not leave two
    // dragons at one anchor.
    if (parent.model) {
        Destroy(parent.model);
        parent.model = nullptr;
    }
    if (_breedingSceneInstance) {
        const Ref<Transform> anchor = side == SidePosition::LEFT ? _breedingSceneInstance->DummyPointLeft
                                                                 : _breedingSceneInstance->DummyPointRight;
        if (anchor) {
            parent.model = DragonUIUtils::PlaceDragon3D(type, anchor, _breedingSceneInstance->Entity()->Layer());
        }
        // Dragons the player has not obtained are shown in the grey material. Without a map
        // manager nothing counts as obtained.
        if (parent.model && _greyMaterialDragons && !(mapManager && mapManager->IsDragonObtained(type->Id))) {
            VelderEntityUtils::ChangeMaterialRecursively(parent.model, _greyMaterialDragons);
        }
    }
    // Stored even if no model could be placed, because breeding and results depend on the type and
    // not on the stage.
    parent.type = type;

    if (const Ref<ScreenControllerBreedingViewFront> front = _breedingViewFront) {
        front->SelectDragon(side, type, _elements, DragonUIUtils::GetDragonName(owned, type),
                            owned ? owned->Level() : -1, breeding && breeding->IsBreedingEmpty());
    }
}

void ScreenControllerBreedingView::ShowResults() {
    const Ref<BreedingManager> breeding = _breedingManager;
    const Ref<ScreenControllerBreedingViewFront> front = _breedingViewFront;
    if (!breeding || !front || !_left.type || !_right.type) {
        return;
    }
    // The second argument tells the front that both parents are of the same type.
    front->UpdatePotentialResults(breeding->GetPotentialResults(_left.type->Id, _right.type->Id),
                                  _left.type->Id == _right.type->Id);
}

// One button serves all stages, so the manager's state at the moment of the press decides what it
// does: start a breeding, send the egg on, or explain that the hatchery is busy. During a running
// breeding it does nothing.
void ScreenControllerBreedingView::BreedDragons() {
    const Ref<BreedingManager> breeding = _breedingManager;
    const Ref<PlayerManager> playerManager = _playerManager;
    if (!breeding || !playerManager) {
        return;
    }
    switch (breeding->BreedingState()) {
    case Stage::EMPTY: {
        if (!_left.type || !_right.type) {
            return;
        }
        if (_dragonChildRequired) {
            breeding->DoForceBreeding(_dragonChildRequired, _left.type->Id, _right.type->Id);
            // The forced child is used up by one breeding, so the next one goes through the normal
            // DoBreeding.
            _dragonChildRequired = nullptr;
        } else if (!breeding->DoBreeding(_left.type->Id, _right.type->Id)) {
            // The breeding was refused, so neither the front nor the animation changes. Only core
            // dragons get a message about it.
            if (playerManager->IsCoreDragons()) {
                _noParentsToast.Show(*this, ZarnTextUtils::GetText(kBreedNoParentsNotificationKey));
            }
            return;
        }
        const Ref<ScreenControllerBreedingViewFront> front = _breedingViewFront;
        if (front) {
            front->RefreshInfo();
        }
        // The breeding itself has begun by now; a missing stage, front or animation only means
        // that the walk is not shown.
        if (_breedingDragonsAnimation && _breedingSceneInstance && front) {
            _breedingDragonsAnimation->InitAnimation(AnimatorOf(_left.model), AnimatorOf(_right.model),
                                                     front->GetComponentInChildren<Canvas>(true),
                                                     _breedingSceneInstance->Camera);
        }
        break;
    }
    case Stage::PENDING_TO_COLLECT:
        SendEggToHatchery();
        break;
    case Stage::BREEDING_WAITING_HATCH_EMPTY:
        ShowHatcheryBusy();
        break;
    case Stage::BREEDING:
        break;
    }
}

// Collects the egg, closes this screen and opens the hatchery. It relies on BreedDragons having
// checked the breeding and player managers. What is needed after the close is copied into locals
// first.
void ScreenControllerBreedingView::SendEggToHatchery() {
    const Ref<BreedingManager> breeding = _breedingManager;
    const Ref<PlayerManager> playerManager = _playerManager;
    const Ref<Localization> localization = _localization;
    breeding->CollectBreeding();
    // The hatchery's speed-up button comes up where "To the hatchery" stood: the rest of a double tap would buy the
    // new egg's hatching at once.
    if (const Ref<ScreenControllerBreedingViewFront> front = _breedingViewFront) {
        if (const Ref<RectTransform> area = front->Entity()->GetComponent<RectTransform>()) {
            EventSystem::HoldPressesOver(*area);
        }
    }
    const Ref<ScreenControllerHatchingView> hatchery = PopupCreationUtils::CreateHatchingScreen();
    // Closing pops this screen, so nothing below may reach for members that the pop has released.
    CloseScreen();
    // The hatchery screen is created before this one closes but set up only afterwards. If it
    // could not be created, this screen is closed all the same.
    if (hatchery) {
        hatchery->Init(playerManager, localization);
    }
    if (playerManager->IsCoreDragons() && playerManager->MapCoreManager) {
        playerManager->MapCoreManager->StartBuildingFocus(-1);
    }
}

// Reached both from the main button and from the collected event. Going to the hatchery from the
// popup closes this screen through the delegate, which is set before the popup is initialised.
void ScreenControllerBreedingView::ShowHatcheryBusy() {
    const Ref<PlayerManager> playerManager = _playerManager;
    const Ref<HatchingBusyPopup> popup = PopupCreationUtils::CreateHatchBusyPopup();
    if (!popup) {
        return;
    }
    popup->OnGoToHatchery = {this, &ScreenControllerBreedingView::CloseScreen};
    popup->Init(playerManager, _stackController.Get(), _localization.Get());
}

// Listening ends first, so that no breeding event reaches a screen that is being taken down. The
// stack is held in a local because closing the front may already release members.
void ScreenControllerBreedingView::CloseScreen() {
    StopListening();
    const Ref<UIStackController> stack = _stackController;
    if (const Ref<ScreenControllerBreedingViewFront> front = _breedingViewFront) {
        front->CloseFront();
    }
    if (stack) {
        stack->PopImmediate();
    }
}

void ScreenControllerBreedingView::SpeedUpBreeding() {
    if (const Ref<BreedingManager> breeding = _breedingManager) {
        breeding->SpeedUpBreeding();
    }
}

// Plays the end of a breeding on the stage and on the front. The two are independent: without a
// stage animation the front still starts its own part, but OnFinishStep is then not called from
// here.
void ScreenControllerBreedingView::OnBreedingFinished(const BreedingFinishedEvent&) {
    const Ref<ScreenControllerBreedingViewFront> front = _breedingViewFront;
    if (!front) {
        return;
    }
    if (_finishDragonsAnimation) {
        // The callback is set before the animation starts, so a step that is reported straight
        // away is not lost.
        _finishDragonsAnimation->OnFinishAnimation = {this, &ScreenControllerBreedingView::OnFinishStep};
        _finishDragonsAnimation->InitAnimation(TransformOf(_left.model), TransformOf(_right.model), front->Flash());
    }
    front->StartAnimationFinishTimeBreeding();
}

void ScreenControllerBreedingView::OnFinishStep() {
    if (const Ref<ScreenControllerBreedingViewFront> front = _breedingViewFront) {
        front->FinishAnimationBreeding();
    }
}

void ScreenControllerBreedingView::OnBreedingCollected(const BreedingCollectEvent&) {
    const Ref<ScreenControllerBreedingViewFront> front = _breedingViewFront;
    const Ref<BreedingManager> breeding = _breedingManager;
    const Ref<PlayerManager> playerManager = _playerManager;
    if (front) {
        front->RefreshInfo();
    }
    // A running tutorial keeps the busy popup away, so that it does not cover the tutorial's own
    // steps.
    const bool tutorialRunning =
        playerManager && playerManager->TutorialManager && playerManager->TutorialManager->IsTutorialStarted();
    // The state is read after the event: still waiting for the hatchery means that the egg had no
    // free place to go to.
    if (breeding && breeding->BreedingState() == Stage::BREEDING_WAITING_HATCH_EMPTY && !tutorialRunning) {
        ShowHatcheryBusy();
    }
}

void ScreenControllerBreedingView::OnDestroy() {
    // Needed here as well, for a screen that is destroyed without passing through CloseScreen;
    // otherwise the dispatcher would keep callbacks to a destroyed object.
    StopListening();
    if (_breedingSceneInstance) {
        // The stage was instantiated by OnStart and is this screen's to remove. Its pictures can
        // be let go below only once it no longer uses them.
        Destroy(_breedingSceneInstance->Entity().Get());
        _breedingSceneInstance = nullptr;
    }
    // The breeding ground's backdrop and the parents' lists are not the map's: what the map does not draw again
    // leaves the device, so that a breeding leaves the map no larger than it was.
    Graphics::LetGoOfPicturesLeftBehind();
    UIViewController::OnDestroy();
}

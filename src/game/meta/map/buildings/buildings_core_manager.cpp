#include "game/meta/map/buildings/buildings_core_manager.h"

#include <utility>

#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/scene/transform.h"
#include "engine/scene/velder_entity.h"
#include "framework/core/dependency/services.h"
#include "framework/core/scheduling/i_update_scheduler.h"
#include "framework/device/appevents/i_app_events.h"
#include "framework/scriptevents/typed/i_event_dispatcher.h"
#include "game/meta/economy/popups/not_enough_stars_popup.h"
#include "game/meta/economy/resources/resource_pool.h"
#include "game/meta/hub/player_manager.h"
#include "game/meta/hud/buildings/hud_building_actions_controller.h"
#include "game/meta/hud/hud_tile_map.h"
#include "game/meta/hud/resources/hud_player_resources.h"
#include "game/meta/hud/resources/particles_receiver.h"
#include "game/meta/map/buildings/base_building.h"
#include "game/meta/map/buildings/breeding_building.h"
#include "game/meta/map/buildings/feed_tutorial.h"
#include "game/meta/map/buildings/hatching_building.h"
#include "game/meta/map/buildings/model/building_placements_core_type_model.h"
#include "game/meta/map/buildings/model/buildings_core_model.h"
#include "game/meta/map/buildings/model/buildings_core_type_model.h"
#include "game/meta/map/camera/base_camera_controller.h"
#include "game/meta/map/camera/camera_manager.h"
#include "game/meta/map/islands/islands_core_manager.h"
#include "game/meta/map/map_core_manager.h"
#include "game/meta/navigation/popup_creation_utils.h"
#include "game/meta/scenery/velder_entity_utils.h"
#include "game/meta/tutorials/tutorial_manager.h"

#include <algorithm>
#include <cmath>

using namespace Velder;

namespace {

/// The stars of a purchase fly inside the HUD, towards the point of its plane that lies over the building's point
/// of the screen (0 to 1 across and up).
Vector3 HUDPointOverViewportPoint(const Ref<HUDTileMap>& hud, Vector3 viewport) {
    const Ref<Camera> camera = hud->Camera();
    if (!camera) {
        return viewport;
    }
    const float depth = camera->WorldToViewportPoint(hud->GetTransform()->Position()).z;
    return camera->ViewportToWorldPoint({viewport.x, viewport.y, depth});
}

/// Going to the background pays for the purchases under way before the command queue saves the player, at -25.
constexpr int kPaidBeforeTheSave = 0;

/// How long a new building is seen up close before the camera leaves it.
constexpr float kNewBuildingShownFor = 1.2f;
/// How soon the camera leaves a building offered and left.
constexpr float kLeftBuildingShownFor = 0.2f;

/// Takes a highlight off its building and puts it away at the scene root, keeping its own local placement.
void Detach(const Ref<VelderEntity>& effect) {
    if (!effect) {
        return;
    }
    effect->GetTransform()->SetParent(nullptr, false);
    effect->SetActive(false);
}

} // namespace

BuildingsCoreManager::BuildingsCoreManager(Weak<PlayerManager> playerManager, Ref<ResourcePool> playerResources,
                                           Ref<BuildingPlacementsCoreTypeModel> buildingPlacementsConfig,
                                           Ref<BuildingsCoreTypeModel> buildingsConfig,
                                           Ref<BuildingsCoreModel> buildingsModel,
                                           Weak<IslandsCoreManager> islandsManager,
                                           Weak<Tessaro::Utils::IUpdateScheduler> scheduler,
                                           Weak<Tessaro::ScriptEvents::IEventDispatcher> dispatcher)
    : _playerManager(std::move(playerManager)),
      _playerResources(std::move(playerResources)),
      _buildingPlacementsConfig(std::move(buildingPlacementsConfig)),
      _buildingsConfig(std::move(buildingsConfig)),
      _buildingsModel(std::move(buildingsModel)),
      _islandsManager(std::move(islandsManager)),
      _scheduler(std::move(scheduler)),
      _dispatcher(std::move(dispatcher)) {}

void BuildingsCoreManager::Update() {
    // The map scene can go before the next load empties the list, and a building's tick may replace buildings.
    std::vector<Ref<BaseBuilding>> buildings;
    for (const auto& [nodeId, building] : _buildingInstances) {
        buildings.push_back(building);
    }
    for (const Ref<BaseBuilding>& building : buildings) {
        if (building) {
            building->UpdateBuilding();
        }
    }
}

void BuildingsCoreManager::Dispose() {
    if (_scheduler) {
        _scheduler->Remove(Ref<Tessaro::Utils::IUpdateable>(this));
    }
}

Vector3 BuildingsCoreManager::GetBuildingWorldPosition(int nodeId) const {
    const Ref<BaseBuilding> building = GetBuilding(nodeId);
    if (!building) {
        return {};
    }
    return building->GetTransform()->Position();
}

void BuildingsCoreManager::DeselectBuilding() {
    // The map scene may have gone with the selected building still remembered.
    if (!_selectedBuilding) {
        _selectedBuilding = nullptr;
        _selectionFlownTo = false;
        return;
    }
    Detach(_selectedBorder);
    Detach(_selectedVFX);
    const Ref<BaseBuilding> building = _selectedBuilding;
    _selectedBuilding = nullptr;
    building->OnDeselected();
    if (_buildingsHUD) {
        _buildingsHUD->Hide();
    }
    if (_selectionFlownTo) {
        _selectionFlownTo = false;
        ReturnToOpeningView(kLeftBuildingShownFor, building->GetTransform()->Position());
    }
}

void BuildingsCoreManager::SelectBuildingFlownTo(const Ref<BaseBuilding>& building) {
    DeselectBuilding();
    SelectBuilding(building);
    _selectionFlownTo = true;
}

void BuildingsCoreManager::SelectBuilding(const Ref<BaseBuilding>& building) {
    _selectedBuilding = building;
    for (const Ref<VelderEntity>& effect : {_selectedBorder, _selectedVFX}) {
        if (effect) {
            effect->SetActive(true);
            effect->GetTransform()->SetParent(building->GetTransform(), false);
        }
    }
    building->OnSelected();
    if (_buildingsHUD) {
        _buildingsHUD->ShowMenuForBuilding(building);
    }
}

std::vector<Ref<BaseBuilding>> BuildingsCoreManager::GetBuildingsSubset(const std::vector<int>& nodeIds) const {
    std::vector<Ref<BaseBuilding>> buildings;
    for (const int nodeId : nodeIds) {
        if (Ref<BaseBuilding> building = GetBuilding(nodeId)) {
            buildings.push_back(std::move(building));
        }
    }
    return buildings;
}

Vector3 BuildingsCoreManager::GetBuildingDragonPosition(int nodeId) const {
    const auto placement = _buildingPlacementsConfig->GetBuildingPlacementByNodeId(nodeId);
    return placement ? placement->DragonPosition : Vector3{};
}

bool BuildingsCoreManager::HasNodeBehind(int nodeId) const {
    // Rows stand 5 units apart and columns 3.8, farms between them.
    constexpr float kAcross = 1;
    constexpr float kBack = 6;
    const auto placement = _buildingPlacementsConfig->GetBuildingPlacementByNodeId(nodeId);
    if (!placement) {
        return false;
    }
    return std::ranges::any_of(_buildingPlacementsConfig->GetPlacementsForIsland(placement->IslandId),
                               [&](const Ref<BuildingPlacementCoreTypeModel>& other) {
                                   const Vector3 apart = other->Position - placement->Position;
                                   return other->NodeId != nodeId && std::abs(apart.x) < kAcross && apart.z > 0 &&
                                          apart.z < kBack;
                               });
}

Vector3 BuildingsCoreManager::ResolveBuildingPositionForDragon(int dragonId) const {
    const auto record = _buildingsModel->GetBuildingByDragonAssignment(dragonId);
    return record ? GetBuildingDragonPosition(record->NodeId) : Vector3{};
}

Ref<BaseBuilding> BuildingsCoreManager::GetBuildingForDragon(int dragonId) const {
    for (const auto& [nodeId, record] : _buildingsModel->Buildings) {
        if (record->AssignedDragon != dragonId) {
            continue;
        }
        if (Ref<BaseBuilding> building = GetBuilding(nodeId)) {
            return building;
        }
    }
    return nullptr;
}

Ref<BuildingCoreTypeModel> BuildingsCoreManager::GetCandidateBuildingForNode(int nodeId) const {
    const auto placement = _buildingPlacementsConfig->GetBuildingPlacementByNodeId(nodeId);
    if (!placement) {
        return nullptr;
    }
    const int owned =
        _buildingsModel->GetAmountOfMatchingBuildings(placement->BuildingType, placement->Element, *_buildingsConfig);
    Ref<BuildingCoreTypeModel> offer;
    for (const auto& row : _buildingsConfig->GetMatchingBuildings(placement->BuildingType, placement->Element)) {
        if (row->AcquisitionOrder > owned) {
            break;
        }
        offer = row;
    }
    return offer;
}

bool BuildingsCoreManager::CanBeBought(int nodeId) const {
    if (_buildingsModel->GetBuildingByNodeId(nodeId)) {
        return false;
    }
    const auto row = GetCandidateBuildingForNode(nodeId);
    return row && _playerResources->CanSubstract(ResourcePool{{row->BuyResourceType, row->BuyResourceAmount}});
}

int BuildingsCoreManager::GetUnlockCostForNode(int nodeId) const {
    const auto row = GetCandidateBuildingForNode(nodeId);
    return row ? row->BuyResourceAmount : 0;
}

Ref<BaseBuilding> BuildingsCoreManager::AssignDragon(int dragonId, int nodeId) {
    const auto current = _buildingsModel->GetBuildingByDragonAssignment(dragonId);
    if (current && current->NodeId == nodeId) {
        return nullptr;
    }
    // A refused move must leave the dragon where it lives, so the target is checked before the old home is emptied.
    const auto target = _buildingsModel->GetBuildingByNodeId(nodeId);
    if (!target || target->HasDragon()) {
        return nullptr;
    }
    if (current) {
        current->AssignedDragon = BuildingCoreModel::kNoDragonId;
    }
    target->AssignedDragon = dragonId;
    target->Collect();
    return GetBuilding(nodeId);
}

template <class Test>
std::vector<int> BuildingsCoreManager::FindNodes(Test test) const {
    std::vector<int> nodes;
    for (const auto& [nodeId, placement] : *_buildingPlacementsConfig) {
        if (_islandsManager->IsIslandUnlocked(placement->IslandId) && test(*placement)) {
            nodes.push_back(nodeId);
        }
    }
    return nodes;
}

namespace {

bool HasElementOf(const BuildingPlacementCoreTypeModel& placement, const std::vector<Element>& elements) {
    return elements.empty() || (placement.Element && std::ranges::find(elements, *placement.Element) != elements.end());
}

} // namespace

std::vector<int> BuildingsCoreManager::FindEmptyHabitats(const std::vector<Element>& elements) const {
    return FindNodes([&](const BuildingPlacementCoreTypeModel& placement) {
        const auto record = _buildingsModel->GetBuildingByNodeId(placement.NodeId);
        return record && !record->HasDragon() && HasElementOf(placement, elements);
    });
}

std::vector<int> BuildingsCoreManager::FindUnlockableHabitats(const std::vector<Element>& elements) const {
    return FindNodes([&](const BuildingPlacementCoreTypeModel& placement) {
        return !_buildingsModel->GetBuildingByNodeId(placement.NodeId) && HasElementOf(placement, elements);
    });
}

std::vector<int> BuildingsCoreManager::FindUnlockableBuildings(int buildingId) const {
    const auto row = _buildingsConfig->GetBuildingType(buildingId);
    if (!row) {
        return {};
    }
    return FindNodes([&](const BuildingPlacementCoreTypeModel& placement) {
        // A habitat row asks for a node of its own element; a node without one takes none.
        const bool elementFits = row->BuildingType != BuildingType::Habitat || placement.Element.has_value();
        return !_buildingsModel->GetBuildingByNodeId(placement.NodeId) && elementFits &&
               row->Matches(placement.BuildingType, placement.Element);
    });
}

void BuildingsCoreManager::OnBuildingClicked(const Ref<BaseBuilding>& building) {
    if (!building->IsLocked() && building->GetCurrentResourcePercentage() > building->CollectPercentage) {
        building->Collect();
        if (!BuildingSelectionAfterCollect()) {
            return;
        }
    }
    // Looking at a neighbour of the building that the camera came close for is not leaving the close view.
    const bool flownTo = std::exchange(_selectionFlownTo, false);
    DeselectBuilding();
    SelectBuilding(building);
    _selectionFlownTo = flownTo;
}

bool BuildingsCoreManager::BuildingSelectionAfterCollect() const {
    // The feeding tutorial goes on to the menu of the building it has just had collected.
    constexpr int kLastStepWithoutMenu = 15;
    if (!_playerManager || !_playerManager->TutorialManager) {
        return false;
    }
    const TutorialManager& tutorials = *_playerManager->TutorialManager;
    return tutorials.IsTutorialStarted() && tutorials.TutorialStepType() == kFeedTutorial &&
           tutorials.TutorialStepId() > kLastStepWithoutMenu;
}

void BuildingsCoreManager::Build(int nodeId) {
    const auto placement = _buildingPlacementsConfig->GetBuildingPlacementByNodeId(nodeId);
    const auto row = GetCandidateBuildingForNode(nodeId);
    const Ref<BaseBuilding> building = GetBuilding(nodeId);
    // An owned node, or one whose purchase is under way, would be paid for a second time.
    if (!row || !building || _buildingsModel->GetBuildingByNodeId(nodeId) || _purchasesUnderWay.contains(nodeId)) {
        return;
    }
    if (!_playerResources->CanSubstract(ResourcePool{{row->BuyResourceType, row->BuyResourceAmount}})) {
        ShowInsufficientResourcesFeedback();
        return;
    }
    // The purchase takes the camera back itself, once the new building has shown itself.
    _selectionFlownTo = false;
    building->DestroyTooltip(0);
    const Ref<VelderEntity> blockScreen = PopupCreationUtils::CreateBlockScreen();
    _purchasesUnderWay.emplace(nodeId, PurchaseUnderWay{placement, row, blockScreen});
    SetPaidOnLeaving(true);

    const Ref<MapCoreManager> map = _playerManager->MapCoreManager;
    // The stars fly after the camera's flight, or at once when the camera cannot fly or is sent elsewhere: the purchase
    // must end either way, or the blocking screen would stay up. They land where the building stands on the screen as
    // they fly, which the flight has moved: taken before it, the point would be where the building stood before the
    // camera flew to it.
    const Velder::Callback<> spendStars{
        this, [this, nodeId, row, map] {
            const Velder::Callback<> complete{this, [this, nodeId] { FinishPurchase(nodeId); }};
            if (!_hudRef) {
                complete();
                return;
            }
            Vector3 viewportPoint;
            if (map && map->CameraManager && map->CameraManager->CurrentCamera()) {
                const Vector3 viewport = map->CameraManager->CurrentCamera()->Camera()->WorldToViewportPoint(
                    GetBuildingWorldPosition(nodeId));
                viewportPoint = Vector3(viewport.x, viewport.y, 0);
            }
            _hudRef->SpendStar(complete, HUDPointOverViewportPoint(_hudRef, viewportPoint), row->BuyResourceAmount);
        }};
    if (map) {
        map->StartBuildingFocus(nodeId, spendStars, spendStars);
    } else {
        spendStars();
    }
    if (_dispatcher) {
        _dispatcher->Raise(BuildingBought{row->Id});
    }
}

bool BuildingsCoreManager::IsShowingAPurchase() const {
    if (_boughtInALesson) {
        const Ref<PlayerManager> hub = _playerManager;
        _boughtInALesson = hub && hub->TutorialManager && hub->TutorialManager->IsTutorialStarted();
    }
    return !_purchasesUnderWay.empty() || _boughtInALesson || Time::Now() < _newBuildingShownUntil;
}

void BuildingsCoreManager::ReturnFromPurchaseFocus(Vector3 shown) {
    // The flight to the building leaves the camera zoomed in, with the islands' names cut at the screen's edges and
    // the padlocks of the buildings around over the HUD. Once the new building has shown itself the player goes on
    // from the whole map, with the building's island in it: on a phone held upright the whole map shows the first two
    // islands, and a habitat built on Storm Heights had gone out of sight with its menu still speaking of it.
    ReturnToOpeningView(kNewBuildingShownFor, shown);
}

void BuildingsCoreManager::ReturnToOpeningView(float delay, Vector3 shown) const {
    // A lesson brings the camera back itself when it ends, and may still show something nearby.
    const Ref<PlayerManager> hub = _playerManager;
    const Ref<MapCoreManager> map = hub ? hub->MapCoreManager : nullptr;
    const Ref<TutorialManager> tutorials = hub ? hub->TutorialManager : nullptr;
    if (map && !(tutorials && tutorials->IsTutorialStarted())) {
        map->ReturnToOpeningViewShowing(shown, delay);
    }
}

void BuildingsCoreManager::ShowInsufficientResourcesFeedback() {
    DeselectBuilding();
    PopupCreationUtils::CreateNotEnoughStarsPopup()->Init();
}

void BuildingsCoreManager::Load(const Ref<HUDBuildingActionsController>& buildingActionsController,
                                const Ref<HUDTileMap>& hudRef) {
    _buildingInstances.Clear();
    _selectedBorder = nullptr;
    _selectedBuilding = nullptr;
    _hudRef = hudRef;
    _buildingsHUD = buildingActionsController;
    if (const auto touchLayer = VelderEntity::Find(kMapTouchLayer)) {
        if (const auto element = touchLayer->GetComponent<MapTouchLayerElement>()) {
            element->Connect({this, &BuildingsCoreManager::OnMapClicked});
        }
    }
    _selectedBorder = VelderEntityUtils::SpawnPrefabResource<VelderEntity>(kBuildingBorderPlaceholder);
    _selectedVFX = VelderEntityUtils::SpawnPrefabResource<VelderEntity>(kBuildingSelectVFX);
    _unlockVFX = VelderEntityUtils::SpawnPrefabResource<VelderEntity>(kBuildingUnlockVFX);
    for (const auto& effect : {_selectedBorder, _selectedVFX, _unlockVFX}) {
        effect->SetActive(false);
    }
    LoadBuildingSet(_buildingPlacementsConfig->Values());
    // The hatchery and the breeding building woke with the scene, before the HUD that carries their tooltips.
    if (_hatchingBuilding) {
        _hatchingBuilding->RefreshState();
    }
    if (_breedingBuilding) {
        _breedingBuilding->RefreshState();
    }
    if (_scheduler) {
        _scheduler->Add(Ref<Tessaro::Utils::IUpdateable>(this), Tessaro::Utils::UpdateableTimeMode::GameTimeUnscaled,
                        1.0f);
    }
}

void BuildingsCoreManager::LoadBuildingsAtIsland(int islandId) {
    LoadBuildingSet(_buildingPlacementsConfig->GetPlacementsForIsland(islandId));
}

void BuildingsCoreManager::LoadBuildingSet(const std::vector<Ref<BuildingPlacementCoreTypeModel>>& placements) {
    for (const auto& placement : placements) {
        // An island's buildings are loaded once, whichever of its opening or a second load comes first.
        if (!_islandsManager->IsIslandUnlocked(placement->IslandId) || _buildingInstances.Contains(placement->NodeId)) {
            continue;
        }
        const auto record = _buildingsModel->GetBuildingByNodeId(placement->NodeId);
        const auto row = record
                             ? _buildingsConfig->GetBuildingType(record->BuildingId)
                             : _buildingsConfig->GetFirstMatchingBuilding(placement->BuildingType, placement->Element);
        if (!row) {
            continue;
        }
        if (const auto building = CreateBuilding(placement, row)) {
            _buildingInstances.Add(placement->NodeId, building);
        }
    }
}

Ref<BaseBuilding> BuildingsCoreManager::CreateBuilding(const Ref<BuildingPlacementCoreTypeModel>& placement,
                                                       const Ref<BuildingCoreTypeModel>& row) {
    const Ref<Transform> islandRoot = _islandsManager->TryGetIslandRoot(placement->IslandId);
    if (!islandRoot) {
        return nullptr;
    }
    const auto entity = VelderEntityUtils::SpawnPrefabResource<VelderEntity>(row->IslandViewAsset);
    const auto building = entity->GetComponent<BaseBuilding>();
    building->Setup(placement, islandRoot, placement->Position, row,
                    _buildingsModel->GetBuildingByNodeId(placement->NodeId));
    building->Connect({this, &BuildingsCoreManager::OnBuildingClicked});
    return building;
}

void BuildingsCoreManager::FinishPurchase(int nodeId) {
    // The camera's flight and the stars end a purchase once; going to the background may have paid for it before.
    const auto found = _purchasesUnderWay.find(nodeId);
    if (found == _purchasesUnderWay.end()) {
        return;
    }
    const PurchaseUnderWay purchase = found->second;
    OnUnlockAnimationFinished(purchase.placement, purchase.building, purchase.blockScreen);
}

void BuildingsCoreManager::OnUnlockAnimationFinished(const Ref<BuildingPlacementCoreTypeModel>& placement,
                                                     const Ref<BuildingCoreTypeModel>& building,
                                                     const Ref<VelderEntity>& blockScreen) {
    bool paid = false;
    if (const auto found = _purchasesUnderWay.find(placement->NodeId); found != _purchasesUnderWay.end()) {
        paid = found->second.paid;
        _purchasesUnderWay.erase(found);
        SetPaidOnLeaving(!_purchasesUnderWay.empty());
    }
    if (paid) {
        HoldTheCounterFor(*building, false);
    } else {
        PayForPurchase(*placement, *building);
    }
    PutUpBuilding(placement, building, blockScreen);
}

void BuildingsCoreManager::PayForPurchase(const BuildingPlacementCoreTypeModel& placement,
                                          const BuildingCoreTypeModel& building) {
    _playerResources->Substract(ResourcePool{{building.BuyResourceType, building.BuyResourceAmount}});
    _buildingsModel->AddNewBuilding(placement.NodeId, building.Id);
    // Kept at once, as a breeding is: a game killed before the next automatic save would lose what the player saw
    // built.
    if (const Ref<PlayerManager> hub = _playerManager) {
        hub->SyncProgress();
    }
}

void BuildingsCoreManager::PayPurchasesUnderWay() {
    for (auto& [nodeId, purchase] : _purchasesUnderWay) {
        if (!std::exchange(purchase.paid, true)) {
            HoldTheCounterFor(*purchase.building, true);
            PayForPurchase(*purchase.placement, *purchase.building);
        }
    }
}

void BuildingsCoreManager::HoldTheCounterFor(const BuildingCoreTypeModel& building, bool held) const {
    const Ref<HUDPlayerResources> bar = _hudRef ? _hudRef->ResourceBar() : nullptr;
    const Ref<IParticlesReceiver> counter =
        bar ? bar->GetParticlesReceiverByResource(building.BuyResourceType) : nullptr;
    if (!counter) {
        return;
    }
    // A debt below nought shows more than is held, and lapses only when it is given back.
    if (held) {
        counter->AddVisualDebt(-building.BuyResourceAmount);
    } else {
        counter->SubstractVisualDebt(-building.BuyResourceAmount);
    }
}

void BuildingsCoreManager::SetPaidOnLeaving(bool paid) {
    const auto appEvents = Tessaro::Dependency::Services::Resolve<Tessaro::AppEvents::IAppEvents>({}, nullptr);
    if (!appEvents) {
        return;
    }
    const Tessaro::AppEvents::IAppEvents::Callback payment{this, &BuildingsCoreManager::PayPurchasesUnderWay};
    appEvents->UnregisterWillGoBackground(payment);
    if (paid) {
        appEvents->RegisterWillGoBackground(kPaidBeforeTheSave, payment);
    }
}

void BuildingsCoreManager::PutUpBuilding(const Ref<BuildingPlacementCoreTypeModel>& placement,
                                         const Ref<BuildingCoreTypeModel>& building,
                                         const Ref<VelderEntity>& blockScreen) {
    if (blockScreen) {
        Destroy(blockScreen);
    }
    const Ref<BaseBuilding> old = GetBuilding(placement->NodeId);
    // A purchase that ends as the game closes, or as its map goes, has nothing left to show: the next map shows the
    // building from the player's state.
    if (!old || !old->Entity() || !old->Entity()->IsActiveInHierarchy()) {
        _buildingInstances.Remove(placement->NodeId);
        return;
    }
    _newBuildingShownUntil = Time::Now() + kNewBuildingShownFor;
    if (const Ref<PlayerManager> hub = _playerManager; hub && hub->TutorialManager) {
        _boughtInALesson = hub->TutorialManager->IsTutorialStarted();
    }
    ReturnFromPurchaseFocus(old->GetTransform()->Position());

    old->Disconnect();
    const bool wasSelected = old == _selectedBuilding;
    if (wasSelected) {
        DeselectBuilding();
    }
    Destroy(Ref<VelderEntity>(old->Entity()));
    _buildingInstances.Remove(placement->NodeId);

    const Ref<BaseBuilding> created = CreateBuilding(placement, building);
    if (!created) {
        return;
    }
    created->StartRoutine(ShowUnlockVFX(created->GetTransform()));
    _buildingInstances.Add(placement->NodeId, created);
    if (wasSelected) {
        SelectBuilding(created);
    }
}

Routine BuildingsCoreManager::ShowUnlockVFX(Ref<Transform> parent) {
    const Ref<VelderEntity> effect = _unlockVFX;
    if (!effect) {
        co_return;
    }
    effect->SetActive(true);
    effect->GetTransform()->SetParent(parent, false);
    co_yield WaitSeconds(kUnlockVFXDuration);
    Detach(effect);
}

void BuildingsCoreManager::PrepareSelectionBuildings(const std::vector<int>& nodeIds,
                                                     Velder::Callback<int> selectedCallback) {
    _selectedCallback = std::move(selectedCallback);
    DeselectBuilding();
    std::vector<Ref<BaseBuilding>> candidates;
    for (const auto& [nodeId, building] : _buildingInstances) {
        const bool candidate = std::ranges::find(nodeIds, nodeId) != nodeIds.end();
        if (candidate) {
            building->Connect({this, &BuildingsCoreManager::OnNodeSelected});
            candidates.push_back(building);
        } else {
            building->Disconnect();
        }
        // A neighbour's bubble can stand in front of a home on offer, and would take its tap for nothing.
        building->SetTooltipsAside(!candidate);
    }
    SetTimerBuildingsConnected(false);
    if (_hudRef && _hudRef->Entity()) {
        _hudRef->Entity()->SetActive(false);
    }
    if (_buildingsHUD) {
        _buildingsHUD->ShowPlacementMode(candidates);
    }
}

void BuildingsCoreManager::OnNodeSelected(const Ref<BaseBuilding>& building) {
    ResetPlacementMode();
    if (_selectedCallback) {
        _selectedCallback(building->NodeId());
    }
}

void BuildingsCoreManager::ResetPlacementMode() {
    if (_buildingsHUD) {
        _buildingsHUD->Hide();
    }
    if (_hudRef && _hudRef->Entity()) {
        _hudRef->Entity()->SetActive(true);
    }
    for (const auto& [nodeId, building] : _buildingInstances) {
        building->Connect({this, &BuildingsCoreManager::OnBuildingClicked});
        building->SetTooltipsAside(false);
    }
    SetTimerBuildingsConnected(true);
}

void BuildingsCoreManager::SetTimerBuildingsConnected(bool connected) {
    if (_hatchingBuilding) {
        connected ? _hatchingBuilding->Connect() : _hatchingBuilding->Disconnect();
        _hatchingBuilding->SetTooltipsAside(!connected);
    }
    if (_breedingBuilding) {
        connected ? _breedingBuilding->Connect() : _breedingBuilding->Disconnect();
        _breedingBuilding->SetTooltipsAside(!connected);
    }
}

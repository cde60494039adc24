/*
 * Builds the mission, island, building and dragon managers from the player's config and saved
 * models, loads them once the map scene has started, and turns requests about dragons and
 * buildings into camera flights. Scene loading leads to OnStartGame, which gathers the camera and
 * the HUD before the managers that need them load. Placing a dragon takes two steps that share
 * _selectedDragonPlacementNodeId: a selection stores the node, and a later hatch or move reads it
 * and sets it back to 0. While a new dragon is flown to and named, _namingDragonId is set and
 * _afterNaming holds what has to wait.
 */
#include "game/meta/map/map_core_manager.h"

#include "framework/core/dependency/services.h"
#include "framework/core/scheduling/coroutine_runner.h"
#include "framework/device/locale/localization.h"
#include "framework/scriptevents/typed/i_event_dispatcher.h"
#include "framework/ui/control/views/ui_stack_controller.h"
#include "game/meta/audio/audio_manager.h"
#include "game/meta/dragons/config/dragon_type_model.h"
#include "game/meta/dragons/config/dragons_type_model.h"
#include "game/meta/dragons/hatchingscreen/screen_controller_hatching_view.h"
#include "game/meta/dragons/popups/dragon_name_popup.h"
#include "game/meta/economy/popups/news_popup.h"
#include "game/meta/hub/player_manager.h"
#include "game/meta/hud/buildings/hud_building_actions_controller.h"
#include "game/meta/hud/hud_tile_map.h"
#include "game/meta/map/buildings/base_building.h"
#include "game/meta/map/buildings/buildings_core_manager.h"
#include "game/meta/map/buildings/feed_tutorial.h"
#include "game/meta/map/camera/camera_manager.h"
#include "game/meta/map/camera/pan_zoom_rotate_camera_controller.h"
#include "game/meta/map/dragons_manager.h"
#include "game/meta/map/islands/islands_core_manager.h"
#include "game/meta/map/map_scene.h"
#include "game/meta/missions/managers/mission_core_manager.h"
#include "game/meta/model/config_model.h"
#include "game/meta/model/game_model.h"
#include "game/meta/model/player_model.h"
#include "game/meta/navigation/popup_creation_utils.h"
#include "game/meta/news/news_manager.h"
#include "game/meta/scenery/velder_entity_utils.h"
#include "game/meta/text/zarn_text_utils.h"
#include "game/meta/tutorials/tutorial_events.h"
#include "game/meta/tutorials/tutorial_manager.h"

using namespace Velder;
using Tessaro::Dependency::Services;
using Tessaro::GUIControl::UIStackController;
using Tessaro::Locale::Localization;
namespace TileMap = PanZoomRotationCameraControllerTileMapExtension;

namespace {

constexpr const char* kHUD = "GUI_HUDCore";
constexpr const char* kBuildingsMenu = "GUI_BuildingsMenu_Core";
// OnStartGame goes on only when the player's Core result equals this text; with another value the
// map's managers are not loaded.
constexpr const char* kCoreVariant = "dragons";
constexpr const char* kInitialTutorial = "Initial_tutorial";
constexpr float kFlightTime = 0.8f;
constexpr float kFlightDelay = 0.2f;
// The zoom factors divide the camera's default size, so a larger factor gives a smaller size: a
// default of 31 divided by 1.55 is 20.
constexpr float kDragonZoom = 1.55f;
constexpr float kBuildingZoom = 1.5f;
// On the screen that the map was framed for.
constexpr float kGroupCameraSize = 11;
// GetBuildingPosition answers with these two points for their nodes without asking the buildings
// manager, so they have to be kept in step with where the two buildings stand in the scene.
constexpr Vector3 kHatcheryPosition{-3.37f, -10.58f, 39.75f};
constexpr Vector3 kBreedingPosition{3.13f, -11.57f, 38.76f};
// Entity names for VelderEntity::Find, used when the buildings manager has no building for the
// node. Renaming the entity in the scene without changing the name here makes ShownBuilding return
// null for it.
constexpr const char* kHatchery = "i01_Hatchery";
constexpr const char* kBreeding = "i01_Breeding";

} // namespace

// The player manager must exist and hold its config and player models, since they are read here
// without a test. The dispatcher may be null as far as this class's own listener goes.
MapCoreManager::MapCoreManager(Weak<Localization> localization, Weak<UIStackController> stackController,
                               const Ref<PlayerManager>& playerManager,
                               const Ref<Tessaro::ScriptEvents::IEventDispatcher>& dispatcher,
                               Weak<NewsManager> newsManager, Weak<Tessaro::Utils::ICoroutineRunner> coroutineRunner,
                               const Ref<Tessaro::Utils::IUpdateScheduler>& scheduler)
    : _stackController(std::move(stackController)),
      _playerManager(playerManager),
      _localization(std::move(localization)),
      _newsManager(std::move(newsManager)),
      _coroutineRunner(std::move(coroutineRunner)),
      _dispatcher(dispatcher) {
    const Ref<ConfigModel> config = playerManager->ConfigModel;
    const Ref<PlayerModel> player = playerManager->PlayerModel;
    MissionManager =
        Make<MissionCoreManager>(config->Missions, _localization, _stackController, playerManager, dispatcher);
    IslandsManager = Make<IslandsCoreManager>(_stackController, config->Dragons, playerManager, config->CoreIslands,
                                              player->CoreIslands, _localization);
    // The order of creation matters: this manager is handed IslandsManager, and DragonsManager is
    // handed this one in turn.
    BuildingsManager = Make<BuildingsCoreManager>(playerManager, player->Resources, config->BuildingPlacements,
                                                  config->BuildingsTypeModel, player->Buildings, IslandsManager,
                                                  scheduler, dispatcher);
    DragonsManager = Make<::DragonsManager>(config->Dragons, player->Dragons, BuildingsManager);
    // Dispose takes this subscription back. It hears of each scene that loads, so the handler
    // sorts them by name.
    SceneManager::SceneLoaded().Add(this, &MapCoreManager::OnSceneLoaded);
    if (dispatcher) {
        dispatcher->AddListener<TutorialFinishedEvent>({this, &MapCoreManager::OnTutorialFinished});
    }
}

// Undoes the constructor's two subscriptions, naming the same object and methods. A subscription
// added there needs its removal here, or the event would go on holding a handler of this object.
void MapCoreManager::Dispose() {
    SceneManager::SceneLoaded().Remove(this, &MapCoreManager::OnSceneLoaded);
    if (const Ref<Tessaro::ScriptEvents::IEventDispatcher> dispatcher = _dispatcher) {
        dispatcher->RemoveListener<TutorialFinishedEvent>({this, &MapCoreManager::OnTutorialFinished});
    }
}

void MapCoreManager::OnTutorialFinished(const TutorialFinishedEvent&) {
    // A lesson flies the camera to what it shows and leaves it there; the player goes on from the whole map.
    ReturnToOpeningView(kFlightDelay);
}

// Does nothing until GatherSceneObjects has found a camera manager.
void MapCoreManager::ReturnToOpeningView(float delay) {
    if (CameraManager) {
        CameraManager->ReturnToUsualView(kFlightTime, delay);
    }
}

// Hands on the bounds of the open islands as they are drawn, besides the point to show; without an
// islands manager the list is empty.
void MapCoreManager::ReturnToOpeningViewShowing(Vector3 shown, float delay) {
    if (CameraManager) {
        CameraManager->ReturnToUsualViewShowing(
            shown, IslandsManager ? IslandsManager->DrawnOpenIslands() : std::vector<Bounds>{}, kFlightTime, delay);
    }
}

void MapCoreManager::OnSceneLoaded(const Scene& scene, LoadSceneMode) {
    if (scene.name != kSceneName) {
        return;
    }
    MapScene::StartAfterLoading({this, &MapCoreManager::OnStartGame});
}

void MapCoreManager::OnStartGame() {
    const Ref<PlayerManager> hub = _playerManager;
    // The results are tested for null before their Core value is read, and a failed test leaves
    // the scene's objects unspawned too.
    if (!hub || !hub->ABResults || hub->ABResults->Core != kCoreVariant) {
        return;
    }
    // Has to come first: BuildingsManager->Load below receives the building menu and the HUD that
    // are spawned here.
    GatherSceneObjects();
    IslandsManager->Load();
    BuildingsManager->Load(HUDBuildings, HUDTileMap);
    DragonsManager->Load();
    IslandsManager->UnlockDueIslandWhenTheMapIsFree();
    // News is looked for when there is no tutorial manager, or when it reports no tutorial to
    // start, so that the news popup does not open on top of a lesson that is just beginning.
    if (!hub->TutorialManager || !hub->TutorialManager->CheckTutorialsToThrow()) {
        Services::Instance()->StartRoutine(CheckNews());
    }
    if (hub->AudioManager) {
        hub->AudioManager->UpdateMusicVolume();
    }
    MissionManager->Load();
}

void MapCoreManager::GatherSceneObjects() {
    // Found before the HUD is spawned, because both the HUD and the building menu are given it.
    CameraManager = FindObjectOfType<::CameraManager>();
    HUDTileMap = VelderEntityUtils::SpawnPrefabResource<::HUDTileMap>(kHUD);
    if (HUDTileMap && CameraManager) {
        HUDTileMap->SetCameraManager(CameraManager);
    }
    HUDBuildings = VelderEntityUtils::SpawnPrefabResource<HUDBuildingActionsController>(kBuildingsMenu);
    if (HUDBuildings) {
        HUDBuildings->Setup(Ref<UIStackController>(_stackController), CameraManager);
        // The menu starts switched off, after Setup has given it the stack and the camera manager.
        HUDBuildings->Entity()->SetActive(false);
    }
}

Routine MapCoreManager::CheckNews() {
    co_yield WaitEndOfFrame{};
    // Both managers are fetched after the wait, not before it, so one that is missing by then ends
    // the routine quietly. An unread count of 0 opens nothing.
    const Ref<NewsManager> news = _newsManager;
    const Ref<PlayerManager> hub = _playerManager;
    if (!news || !hub || news->GetUnreadNewsCount() < 1) {
        co_return;
    }
    PopupCreationUtils::CreateNewsPopup()->Init(hub, Ref<UIStackController>(_stackController));
}

bool MapCoreManager::IsDragonObtained(int dragonId) const {
    return DragonsManager->IsDragonObtained(dragonId);
}

// Starts from the empty habitats that suit the dragon's elements. With allowAssignedHabitat, the
// present home of an obtained dragon is put at the end: empty nodes 4 and 7 with a home at 9 give
// 4, 7, 9. A dragon that is not yet obtained gets the empty ones alone.
std::vector<int> MapCoreManager::FindAllocationsForDragon(int dragonId, bool allowAssignedHabitat) const {
    std::vector<int> nodes = BuildingsManager->FindEmptyHabitats(DragonsManager->GetDragonElements(dragonId));
    if (allowAssignedHabitat && DragonsManager->IsDragonObtained(dragonId)) {
        if (const Ref<BaseBuilding> home = BuildingsManager->GetBuildingForDragon(dragonId)) {
            nodes.push_back(home->NodeId());
        }
    }
    return nodes;
}

std::vector<int> MapCoreManager::FindUnlockableBuildingsForDragon(int dragonId) const {
    return BuildingsManager->FindUnlockableHabitats(DragonsManager->GetDragonElements(dragonId));
}

std::vector<int> MapCoreManager::FindUnlockableBuildingsByType(int buildingId) const {
    return BuildingsManager->FindUnlockableBuildings(buildingId);
}

void MapCoreManager::ShowBuildingPlacementCandidates(const std::vector<int>& nodeIds, Callback<> callback) {
    // Stored before the selection is prepared, since OnSelectedPlacement calls it. There is one
    // slot, so a second request replaces the callback of the first.
    _onDragonNodeSelected = std::move(callback);
    BuildingsManager->PrepareSelectionBuildings(nodeIds, {this, &MapCoreManager::OnSelectedPlacement});
}

void MapCoreManager::OnSelectedPlacement(int nodeId) {
    // The node is stored before the callback runs, because what the callback sets going reads it
    // from the field rather than getting it as an argument.
    _selectedDragonPlacementNodeId = nodeId;
    _onDragonNodeSelected();
}

// The chosen node stays in _selectedDragonPlacementNodeId while the hatching screen plays;
// HouseHatchedDragon and HatchDragon pick it up from there. Without a coroutine runner the choice
// is stored but no screen opens.
void MapCoreManager::ShowPlacementsAndHatch(const std::vector<int>& nodes) {
    ShowBuildingPlacementCandidates(nodes, Callback<>(this, [this] {
                                        if (const Ref<Tessaro::Utils::ICoroutineRunner> runner = _coroutineRunner) {
                                            runner->StartCoroutine(OpenHatcheryAndCollect());
                                        }
                                    }));
}

Routine MapCoreManager::OpenHatcheryAndCollect() {
    const Ref<ScreenControllerHatchingView> screen = PopupCreationUtils::CreateHatchingScreen();
    screen->Init(Services::Resolve<PlayerManager>(), Services::Resolve<Localization>());
    co_yield NextFrame{};
    // The stack shows a pushed screen a frame after the push, and the cinematic runs on the shown screen; in the
    // frame that this routine wakes in, the stack may not have had its turn yet.
    while (screen && !screen->Entity()->IsActiveInHierarchy()) {
        co_yield NextFrame{};
    }
    // The loop above also ends when the screen has gone, so it is tested once more before the
    // animation starts.
    if (screen) {
        screen->StartCollectAnimation();
    }
}

// Gives the dragon its home without drawing it on the map, and leaves the selected node in place
// for HatchDragon. It has to be called before HatchDragon, which clears the node; after that it
// does nothing.
void MapCoreManager::HouseHatchedDragon(int dragonId) {
    if (_selectedDragonPlacementNodeId > 0 && DragonsManager->IsDragonObtained(dragonId)) {
        BuildingsManager->AssignDragon(dragonId, _selectedDragonPlacementNodeId);
    }
}

void MapCoreManager::HatchDragon(int dragonId) {
    const int node = _selectedDragonPlacementNodeId;
    // Cleared at once, so a second call without a new selection stops at the test below and cannot
    // add the dragon again.
    _selectedDragonPlacementNodeId = 0;
    if (node <= 0) {
        return;
    }
    const Ref<PlayerManager> hub = _playerManager;
    const Ref<DragonTypeModel> type = Ref<ConfigModel>(hub->ConfigModel)->Dragons->GetDragonTypeById(dragonId);
    // A dragon without a type in the config is added with an empty name.
    DragonsManager->AddNewDragon(dragonId, type ? ZarnTextUtils::GetDefaultDragonName(type) : std::string());
    const Ref<BaseBuilding> home = BuildingsManager->GetBuildingForDragon(dragonId);
    // With node 12 selected, a dragon already housed at 12 by HouseHatchedDragon only needs
    // drawing. One with no home, or with a home at 9, goes through RelocateDragon, which assigns
    // it to 12 first.
    if (home && home->NodeId() == node) {
        PlaceDragon(dragonId, node, true);
    } else {
        RelocateDragon(dragonId, node, true);
    }
    // Comes before the event is raised: when a name will be asked for, _namingDragonId is then
    // already set, and a listener that calls AfterDragonNaming has its action queued instead of
    // run over the flight.
    StartDragonFocus(dragonId, ShowRenamePopup());
    ObtainDragonSuccess.Raise(dragonId);
}

void MapCoreManager::RelocateDragon(int dragonId, int nodeId, bool spawnParticles) {
    // Read before the assignment, while the lookup still gives the old home; its tooltip is
    // removed only after the move has succeeded. When AssignDragon refuses, the dragon stays drawn
    // where it was.
    const Ref<BaseBuilding> previous = BuildingsManager->GetBuildingForDragon(dragonId);
    if (!BuildingsManager->AssignDragon(dragonId, nodeId)) {
        return;
    }
    PlaceDragon(dragonId, nodeId, spawnParticles);
    if (previous) {
        previous->DestroyTooltip(0);
    }
}

// Only draws the dragon at the node's dragon position; the assignment to the building has to be
// made separately, as RelocateDragon does.
void MapCoreManager::PlaceDragon(int dragonId, int nodeId, bool spawnParticles) {
    DragonsManager->PlaceInMap(dragonId, BuildingsManager->GetBuildingDragonPosition(nodeId), spawnParticles);
}

// Unlike MoveDragon, it selects the new home and starts no flight to the dragon.
void MapCoreManager::MoveDragonToSelectedNode(int dragonId) {
    const int node = _selectedDragonPlacementNodeId;
    if (node < 1) {
        return;
    }
    RelocateDragon(dragonId, node, false);
    BuildingsManager->SelectBuilding(BuildingsManager->GetBuilding(node));
    _selectedDragonPlacementNodeId = 0;
}

void MapCoreManager::MoveDragon(int dragonId) {
    const int node = _selectedDragonPlacementNodeId;
    _selectedDragonPlacementNodeId = 0;
    if (node < 1) {
        return;
    }
    RelocateDragon(dragonId, node, false);
    // The dragon has its name already, so the flight offers no popup and holds no actions back.
    StartDragonFocus(dragonId, false);
}

// Gives null when there is no camera manager, and also when the current camera is of another kind.
// Callers test the result before they fly.
Ref<PanZoomRotateCameraController> MapCoreManager::MapCamera() const {
    return CameraManager ? CameraManager->CurrentCamera().As<PanZoomRotateCameraController>() : nullptr;
}

// Expects MapCamera to be non-null, which its callers check first. The target sets where the
// camera goes, while subject and shown tell the transition what has to be in view. For the menu,
// Opens counts it as present though it is still closed, and AsItStands asks whether it shows at
// take-off.
void MapCoreManager::FlyTo(Vector3 target, float size, const Bounds& subject,
                           const std::vector<Ref<VelderEntity>>& shown, Callback<> callback, Callback<> onCutShort,
                           MenuOnLanding menu) {
    const Ref<PanZoomRotateCameraController> camera = MapCamera();
    const Vector3 position = TileMap::GetCameraPositionForPosition(camera, target);
    // The home island's islet stands over it: its hatchery's and breeding ground's bubbles say what waits there.
    std::vector<Ref<VelderEntity>> islet;
    // A node whose building has no entity is left out, so the islet list may hold two entries, one
    // or none.
    for (const int node : {kHatcheryNodeId, kBreedingNodeId}) {
        if (const Ref<VelderEntity> building = ShownBuilding(node)) {
            islet.push_back(building);
        }
    }
    // A building's menu stands over the bottom of the screen, and one that it would cover has the camera pan when it
    // opens: what the map flies to with a menu stays above it.
    const bool menuShows = HUDBuildings && (menu == MenuOnLanding::Opens ||
                                            (menu == MenuOnLanding::AsItStands && HUDBuildings->ShowsMenu()));
    // Measured again as the screen turns on the way, where the menu takes another share of its height.
    const Delegate<float()> lowest =
        menuShows ? Delegate<float()>(HUDBuildings, &HUDBuildingActionsController::LowestClearOfTheMenu) : nullptr;
    // With no menu to allow for, lowest is null and the transition gets no lower limit from it.
    CameraManager->CreateTransitionToSubject(position, kFlightTime, kFlightDelay, size, subject, std::move(callback),
                                             std::move(onCutShort), shown, islet, lowest);
}

Ref<VelderEntity> MapCoreManager::ShownBuilding(int nodeId) const {
    // The buildings manager's own building comes first; the search by name serves only the
    // hatchery and the breeding ground, and other nodes without a building give null.
    if (const Ref<BaseBuilding> building = BuildingsManager ? BuildingsManager->GetBuilding(nodeId) : nullptr) {
        return building->Entity();
    }
    if (nodeId == kHatcheryNodeId || nodeId == kBreedingNodeId) {
        return VelderEntity::Find(nodeId == kHatcheryNodeId ? kHatchery : kBreeding);
    }
    return nullptr;
}

// Nodes without an entity are skipped, so the result can be shorter than the input and its places
// do not match: three nodes of which one has nothing drawn give two entities.
std::vector<Ref<VelderEntity>> MapCoreManager::ShownBuildings(const std::vector<int>& nodeIds) const {
    std::vector<Ref<VelderEntity>> shown;
    for (const int node : nodeIds) {
        if (const Ref<VelderEntity> building = ShownBuilding(node)) {
            shown.push_back(building);
        }
    }
    return shown;
}

Bounds MapCoreManager::BuildingBounds(int nodeId) const {
    const Ref<BaseBuilding> building = BuildingsManager ? BuildingsManager->GetBuilding(nodeId) : nullptr;
    // Without a building, the box has no extent and lies at the node's position, so callers have a
    // usable centre either way.
    return building ? CameraManager::DrawnBounds(building->Entity())
                    : Bounds{GetBuildingPosition(BuildingsManager, nodeId), {}};
}

// Without a map camera or a drawn dragon nothing starts, and _namingDragonId stays as it was, so
// no action is made to wait for a flight that never begins.
void MapCoreManager::StartDragonFocus(int dragonId, bool showNamePopup) {
    const Ref<PanZoomRotateCameraController> camera = MapCamera();
    const Ref<VelderEntity> view = DragonsManager->GetDragonInstance(dragonId);
    if (!camera || !view) {
        return;
    }
    const Bounds dragon = CameraManager::DrawnBounds(view);
    const std::vector<Ref<VelderEntity>> shown{view};
    if (!showNamePopup) {
        FlyTo(view->GetTransform()->Position(), camera->DefaultCameraSize() / kDragonZoom, dragon, shown, {});
        return;
    }
    // Set before FlyTo so that actions handed in during the flight wait. Landing leads to
    // OfferDragonName; a flight cut short goes straight to RunAfterNaming, which lets the waiting
    // actions go without a popup.
    _namingDragonId = dragonId;
    FlyTo(view->GetTransform()->Position(), camera->DefaultCameraSize() / kDragonZoom, dragon, shown,
          Callback<>(this, [this, dragonId] { OfferDragonName(dragonId); }),
          Callback<>(this, &MapCoreManager::RunAfterNaming));
}

void MapCoreManager::AfterDragonNaming(Callback<> action) {
    // The id 0 means that no naming is under way, and the action then runs before this returns.
    // Otherwise it runs later, in the order in which the actions were added.
    if (_namingDragonId == 0) {
        action();
        return;
    }
    _afterNaming.push_back(std::move(action));
}

void MapCoreManager::OfferDragonName(int dragonId) {
    const Ref<PlayerManager> hub = _playerManager;
    if (!hub) {
        return;
    }
    const Ref<DragonNamePopup> popup = PopupCreationUtils::CreateDragonNamePopup();
    popup->Init(dragonId, Ref<UIStackController>(_stackController), hub, Ref<Localization>(_localization), false);
    // With nothing waiting, the naming counts as over as soon as the popup is up, so an action
    // added from now on runs at once. With something waiting, the id stays set until the popup
    // calls back, and later actions join the same queue.
    if (_afterNaming.empty()) {
        _namingDragonId = 0;
        return;
    }
    // What waited for the name, the flight to a newly opened island, takes the player on in place of the list of
    // dragons, which would hide it.
    popup->ShowMissionsPopup = Callback<>(this, &MapCoreManager::RunAfterNaming);
}

void MapCoreManager::RunAfterNaming() {
    // Reset before the actions run, so that one which calls AfterDragonNaming itself is carried
    // out and not queued with nothing left to release it.
    _namingDragonId = 0;
    // Taken out of the field before the loop, since an action may start another naming and add to
    // _afterNaming, which would upset a walk over that same vector.
    std::vector<Callback<>> actions = std::move(_afterNaming);
    _afterNaming.clear();
    for (const Callback<>& action : actions) {
        action();
    }
}

void MapCoreManager::StartBuildingFocus(int nodeId, Callback<> callback, Callback<> onCutShort) {
    FocusBuilding(nodeId, std::move(callback), std::move(onCutShort), MenuOnLanding::AsItStands);
}

void MapCoreManager::FocusBuilding(int nodeId, Callback<> callback, Callback<> onCutShort, MenuOnLanding menu) {
    const Ref<PanZoomRotateCameraController> camera = MapCamera();
    // A missing map camera counts as a flight cut short: the caller hears through onCutShort, and
    // callback is not run.
    if (!camera) {
        onCutShort();
        return;
    }
    // The feeding lesson points at the farm from the whole map: up close, the islands' names are cut at the screen's
    // edges and their padlocks stand under the HUD's buttons for every step that follows, and the farm's menu and
    // the dragons button that it asks for next are seen as well from there.
    if (IsFeedingLessonRunning()) {
        // Both callbacks go along, so the caller is told of the landing in the same way as after a
        // close flight.
        CameraManager->ReturnToUsualView(kFlightTime, kFlightDelay, std::move(callback), std::move(onCutShort));
        return;
    }
    FlyTo(GetBuildingPosition(BuildingsManager, nodeId), camera->DefaultCameraSize() / kBuildingZoom,
          BuildingBounds(nodeId), ShownBuildings({nodeId}), std::move(callback), std::move(onCutShort), menu);
}

// Flies to the building and selects it on landing. The building is looked up when the flight ends,
// not when it starts, and the menu is announced as opening so that the flight leaves room for it.
void MapCoreManager::OfferBuilding(int nodeId) {
    FocusBuilding(nodeId,
                  Callback<>(this,
                             [this, nodeId] {
                                 if (BuildingsManager) {
                                     BuildingsManager->SelectBuildingFlownTo(BuildingsManager->GetBuilding(nodeId));
                                 }
                             }),
                  {}, MenuOnLanding::Opens);
}

void MapCoreManager::StartCenterOnBuildingsFocus(const std::vector<int>& nodeIds, Callback<> callback) {
    if (!MapCamera()) {
        return;
    }
    Vector3 sum;
    int count = 0;
    // Optional, so that the first building's box starts the union. Starting from a default box
    // would stretch the view to the box's own place as well.
    std::optional<Bounds> homes;
    for (const int node : nodeIds) {
        sum += GetBuildingPosition(BuildingsManager, node);
        ++count;
        if (homes) {
            homes->Encapsulate(BuildingBounds(node));
        } else {
            homes = BuildingBounds(node);
        }
    }
    // The camera aims at the average position: buildings at x 2 and x 6 give x 4. An empty list
    // skips the division by 0 and gives the zero point, with a box of no extent around it.
    const Vector3 middle = count > 0 ? sum / static_cast<float>(count) : Vector3::Zero;
    // The homes are shown for a choice, and the menu of the one chosen opens where it stands.
    FlyTo(middle, CameraManager->FittedSize(kGroupCameraSize), homes.value_or(Bounds{middle, {}}),
          ShownBuildings(nodeIds), std::move(callback), {}, MenuOnLanding::Opens);
}

// The two fixed nodes are answered first and work without a buildings manager; other nodes then
// give the zero point when it is null.
Vector3 MapCoreManager::GetBuildingPosition(const Ref<BuildingsCoreManager>& buildings, int nodeId) {
    if (nodeId == kBreedingNodeId) {
        return kBreedingPosition;
    }
    if (nodeId == kHatcheryNodeId) {
        return kHatcheryPosition;
    }
    return buildings ? buildings->GetBuildingWorldPosition(nodeId) : Vector3::Zero;
}

// True unless the running tutorial's step type is the initial one. A missing player manager or
// tutorial manager counts as no tutorial, so the name is asked for.
bool MapCoreManager::ShowRenamePopup() const {
    const Ref<PlayerManager> hub = _playerManager;
    const Ref<TutorialManager> tutorials = hub ? hub->TutorialManager : nullptr;
    return !(tutorials && tutorials->IsTutorialStarted() && tutorials->TutorialStepType() == kInitialTutorial);
}

// Needs a started tutorial as well as the feeding step type; missing managers give false, and
// FocusBuilding then makes its usual close flight.
bool MapCoreManager::IsFeedingLessonRunning() const {
    const Ref<PlayerManager> hub = _playerManager;
    const Ref<TutorialManager> tutorials = hub ? hub->TutorialManager : nullptr;
    return tutorials && tutorials->IsTutorialStarted() && tutorials->TutorialStepType() == kFeedTutorial;
}

// Loads the buildings of the one island that has opened, leaving the camera and the HUD as they
// are.
void MapCoreManager::IslandUnlocked(int islandId) {
    BuildingsManager->LoadBuildingsAtIsland(islandId);
}

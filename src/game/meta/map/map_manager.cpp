/*
 * Starts the map each time its scene has loaded and keeps the figures on it in line with the
 * player's models. The scene event leads through `MapScene` to `OnStartGame`, which gathers the
 * scene's objects, builds missions, dragons, people and islands, and only then opens the camera
 * and looks for a lesson or news to show. Dragon views are kept by type id in one map, which
 * spawning, focusing and removing share. The managers handed in are held weakly and turned into
 * strong references where they are used.
 */
#include "game/meta/map/map_manager.h"

#include "engine/animation/animator.h"
#include "engine/assets/resources.h"
#include "engine/render/camera.h"
#include "engine/scene/instantiate.h"
#include "framework/core/dependency/services.h"
#include "framework/device/locale/localization.h"
#include "framework/ui/control/views/ui_stack_controller.h"
#include "game/meta/audio/audio_manager.h"
#include "game/meta/cutscenes/dialogue/ui_timeline_bubbles_controller.h"
#include "game/meta/cutscenes/dialogue/ui_timeline_controller.h"
#include "game/meta/cutscenes/player/timeline_controller.h"
#include "game/meta/cutscenes/registry/cached_timeline_objects_controller.h"
#include "game/meta/dragons/config/dragon_type_model.h"
#include "game/meta/dragons/config/dragons_type_model.h"
#include "game/meta/dragons/owned/dragon_model.h"
#include "game/meta/dragons/owned/dragons_model.h"
#include "game/meta/economy/popups/news_popup.h"
#include "game/meta/hub/player_manager.h"
#include "game/meta/hud/hud_tile_map.h"
#include "game/meta/map/camera/camera_manager.h"
#include "game/meta/map/camera/pan_zoom_rotate_camera_controller.h"
#include "game/meta/map/humans/human_characters_model.h"
#include "game/meta/map/islands/island_controller.h"
#include "game/meta/map/islands/island_outline.h"
#include "game/meta/map/map_scene.h"
#include "game/meta/missions/managers/mission_manager.h"
#include "game/meta/missions/model/mission_model.h"
#include "game/meta/missions/model/mission_type_model.h"
#include "game/meta/missions/model/missions_model.h"
#include "game/meta/model/config_model.h"
#include "game/meta/model/player_model.h"
#include "game/meta/navigation/popup_creation_utils.h"
#include "game/meta/news/news_manager.h"
#include "game/meta/scenery/velder_entity_utils.h"
#include "game/meta/text/zarn_text_utils.h"
#include "game/meta/tutorials/tutorial_manager.h"
#include "game/meta/unlocks/unlock_features_manager.h"

#include <algorithm>
#include <limits>
#include <optional>

using namespace Velder;
using Tessaro::Dependency::Services;
using Tessaro::GUIControl::UIStackController;
using Tessaro::Locale::Localization;

namespace {

constexpr const char* kHUD = "GUI_HUD";
constexpr const char* kTimelineUI = "GUI_Timeline";
constexpr const char* kTimelineBubbles = "GUI_TimelineBubbles";
constexpr const char* kHatchedState = "Idle2";
constexpr const char* kSkipCutsceneEnabled = "SKIP_CUTSCENE_ENABLED";
constexpr float kFocusZoom = 0.7f;
constexpr float kFocusZoomTime = 1.5f;
constexpr float kFocusKeepTime = 2;
constexpr float kFlightBackTime = 0.8f;
constexpr float kFlightBackDelay = 0.2f;

// Without a root the view keeps the parent it has and still gets its position and rotation.
void Place(const Ref<Transform>& transform, const Ref<Transform>& root, Vector3 position, Vector3 rotation) {
    if (root) {
        transform->SetParent(root, false);
    }
    // Set after the parenting, so that the view ends up at exactly these world values wherever the
    // root itself stands.
    transform->SetPosition(position);
    transform->SetRotation(Quaternion::Euler(rotation));
}

} // namespace

// The player and its model must exist at this point, because the dragons and human characters are
// read from them at once. Those two are held strongly, while the player and the config stay weak.
MapManager::MapManager(const Ref<PlayerManager>& player, Weak<UIStackController> stackController,
                       Weak<Localization> localization, Weak<UnlockFeaturesManager> unlockFeatures,
                       Weak<NewsManager> newsManager)
    : DragonsModel(Ref<PlayerModel>(player->PlayerModel)->Dragons),
      _config(player->ConfigModel),
      _player(player),
      _stackController(std::move(stackController)),
      _localization(std::move(localization)),
      _unlockFeatures(std::move(unlockFeatures)),
      _newsManager(std::move(newsManager)),
      _humanCharactersModel(Ref<PlayerModel>(player->PlayerModel)->HumanCharacters) {
    SceneManager::SceneLoaded().Add(this, &MapManager::OnSceneLoaded);
}

// Ends the subscription made in the constructor, so that a later scene load no longer starts this
// map. The mission manager exists only once the map has started.
void MapManager::Dispose() {
    SceneManager::SceneLoaded().Remove(this, &MapManager::OnSceneLoaded);
    if (MissionManager) {
        MissionManager->Dispose();
    }
}

// Hears of other scenes too and lets only the map's own through. The start is passed as an object
// and method, which compares equal on each load, so `StartAfterLoading` can take out an earlier
// copy.
void MapManager::OnSceneLoaded(const Scene& scene, LoadSceneMode) {
    if (scene.name != kSceneName) {
        return;
    }
    MapScene::StartAfterLoading({this, &MapManager::OnStartGame});
}

// The order matters: the root is needed to place views, the timeline must be found before the
// mission manager receives it, and the islands must exist before the camera is told which of them
// to show.
void MapManager::OnStartGame() {
    const Ref<PlayerManager> hub = _player;
    const Ref<ConfigModel> config = _config;
    _root3D = MapScene::FindTransform(MapScene::kRoot3D);
    GatherSceneObjects();
    MissionManager = Make<::MissionManager>(config->Missions, _localization, _stackController, hub, Timeline);
    CreateDragons();
    CreateHumanCharactersInMap();
    IslandController = Make<::IslandController>(config);
    MissionManager->LoadWorldProgress();
    // Once the islands stand, with what the player has built on them.
    if (CameraManager) {
        CameraManager->OpenShowing(IslandController->DrawnIslands());
    }
    if (hub->TutorialManager) {
        hub->TutorialManager->ReopenLessonsOfUnpaidMissions();
    }
    // News give way to lessons. A lesson is resumed only when no tutorial was thrown, and the news
    // are checked only when both calls answer false, or when there is no tutorial manager.
    if (!hub->TutorialManager ||
        (!hub->TutorialManager->CheckTutorialsToThrow() && !hub->TutorialManager->ResumeLessonAfterPlayedCutscene())) {
        Services::Instance()->StartRoutine(CheckNews());
    }
    if (hub->AudioManager) {
        hub->AudioManager->UpdateMusicVolume();
    }
    MissionManager->Load();
}

// The HUD and the two timeline screens are made from prefabs, while the camera, the timeline and
// the cached objects are looked up in the loaded scene. Any of these lookups can come back empty,
// so later code checks before use.
void MapManager::GatherSceneObjects() {
    HUDTileMap = VelderEntityUtils::SpawnPrefabResource<::HUDTileMap>(kHUD);
    UITimeline = VelderEntityUtils::SpawnPrefabResource<UITimelineController>(kTimelineUI);
    UIBubbles = VelderEntityUtils::SpawnPrefabResource<UITimelineBubblesController>(kTimelineBubbles);
    CachedTimelineObjects = FindObjectOfType<CachedTimelineObjectsController>();
    CameraManager = FindObjectOfType<::CameraManager>();
    Timeline = FindObjectOfType<TimelineController>();
    if (HUDTileMap && CameraManager) {
        HUDTileMap->SetCameraManager(CameraManager);
    }
    if (Timeline) {
        Timeline->InitCamera();
    }
}

void MapManager::CreateDragons() {
    // On a second start the map still lists the views of the first. Left in, they would make
    // `SpawnDragonFromModel` return them instead of making new ones.
    _dragons.Clear();
    if (!DragonsModel) {
        return;
    }
    for (const auto& [id, dragon] : DragonsModel->Dragons) {
        SpawnDragonFromModel(dragon->TypeModel, dragon);
    }
}

void MapManager::CreateHumanCharactersInMap() {
    _humans.Clear();
    if (!_humanCharactersModel) {
        return;
    }
    // A player without any characters gets the initial set first, so that the loop below has
    // figures to place.
    if (_humanCharactersModel->Count() == 0) {
        _humanCharactersModel->SetInitialHumanCharactersModel();
    }
    for (const auto& [id, human] : _humanCharactersModel->HumanCharacters) {
        const Ref<VelderEntity> prefab = Resources::Load<VelderEntity>(human->TypeModel->AssetName);
        // A figure without a template is left off the map rather than stopping it.
        if (!prefab) {
            continue;
        }
        const Ref<VelderEntity> view = Instantiate(prefab);
        Place(view->GetTransform(), _root3D, human->Position, human->Rotation);
        // The type's scale replaces the template's here, whereas a dragon's scale multiplies it.
        view->GetTransform()->SetLocalScale(human->TypeModel->MapScale);
        _humans.Set(id, view);
    }
}

Routine MapManager::CheckNews() {
    // Lets `OnStartGame` finish before a popup can open. The weak references are read only after
    // this wait, since their owners may go away during it.
    co_yield WaitEndOfFrame{};
    const Ref<UnlockFeaturesManager> unlocks = _unlockFeatures;
    const Ref<NewsManager> news = _newsManager;
    const Ref<PlayerManager> hub = _player;
    if (!unlocks || !news || !hub || !unlocks->IsFeatureUnlocked(UnlockFeatureTypeModel::FeatureUnlockType::NEWS) ||
        news->GetUnreadNewsCount() < 1) {
        co_return;
    }
    PopupCreationUtils::CreateNewsPopup()->Init(hub, Ref<UIStackController>(_stackController));
}

// Keeps one view per dragon type. A view that is already listed is returned as it stands, so
// passing `owned` later does not move it. A new view stands where the player's record puts it, or
// at the type's own place when there is no record.
Ref<VelderEntity> MapManager::SpawnDragonFromModel(const Ref<DragonTypeModel>& type, const Ref<DragonModel>& owned) {
    if (const Ref<VelderEntity> shown = _dragons.GetOr(type->Id)) {
        return shown;
    }
    const Ref<VelderEntity> view = MapScene::InstantiateDragon(*type);
    if (!view) {
        return nullptr;
    }
    const Vector3 templateScale = view->GetTransform()->LocalScale();
    if (owned) {
        Place(view->GetTransform(), _root3D, owned->Position, owned->Rotation);
    } else {
        Place(view->GetTransform(), _root3D, type->MapPosition, type->MapRotation);
    }
    // Multiplied, so that a size set in the template counts: a template scaled by 2 with a map
    // scale of 1.5 ends up at 3.
    view->GetTransform()->SetLocalScale(templateScale * type->MapScale);
    _dragons.Set(type->Id, view);
    return view;
}

// Passes no record, so a newly made view takes the type's place on the map. An unknown id or a
// type without a template ends here, before the animation and the shine.
void MapManager::CreateDragonInMap(int dragonId) {
    const Ref<ConfigModel> config = _config;
    const Ref<DragonTypeModel> type =
        config && config->Dragons ? config->Dragons->GetDragonTypeById(dragonId) : nullptr;
    const Ref<VelderEntity> view = type ? SpawnDragonFromModel(type, nullptr) : nullptr;
    if (!view) {
        return;
    }
    if (const Ref<Animator> animator = view->GetComponentInChildren<Animator>()) {
        animator->Play(kHatchedState);
    }
    MapScene::ShowShine(view->GetTransform());
}

// The view has to be created first, because the focus finds the dragon among the listed views and
// does nothing without one.
void MapManager::HatchDragon(int dragonId, bool showNamePopup) {
    CreateDragonInMap(dragonId);
    StartDragonFocus(dragonId, showNamePopup);
}

// When the current camera is of another kind or the dragon has no view, this returns early, and no
// naming popup opens either.
void MapManager::StartDragonFocus(int dragonId, bool showNamePopup) {
    const Ref<PanZoomRotateCameraController> camera =
        CameraManager ? CameraManager->CurrentCamera().As<PanZoomRotateCameraController>() : nullptr;
    const Ref<VelderEntity> view = _dragons.GetOr(dragonId);
    if (!camera || !view) {
        return;
    }
    // The focus leaves the camera close on the dragon, the islands' names cut at the screen's edges and the HUD's
    // counters over the island. Once the dragon has been named the player gets back the view he had before.
    const ::CameraManager::View before = CameraManager->CurrentView();
    // Holds a copy of the view taken before the camera moves. The camera manager is checked again
    // when the flight back is due, since a restart may have replaced or emptied it by then.
    const Callback<> flyBack(this, [this, before] {
        if (CameraManager) {
            CameraManager->FlyBackTo(before, kFlightBackTime, kFlightBackDelay);
        }
    });
    // Close on the dragon, its island stays whole, from the roofs at its back to its rock's foot: centred on the dragon
    // at its home in front, the zoom had cut the hatchery's roof and the lighthouse at the top edge.
    const Ref<VelderEntity> island = IslandUnder(view->GetTransform()->Position());
    const std::optional<Rect> whole =
        island ? std::optional<Rect>(IslandOutline::Of(island, *camera->Camera()).Bounds()) : std::nullopt;
    // With naming, the flight back is handed to the popup and waits for it to close; without, it
    // is the transition's own callback.
    camera->StartFocusCameraTransition(view->GetTransform(), kFocusZoom, kFocusZoomTime, kFocusKeepTime,
                                       showNamePopup ? MapScene::NamePopupOpener(_player, dragonId, flyBack) : flyBack,
                                       whole);
}

// Compares the islands by their distance across the ground, ignoring height. A point over an
// island's bounds has distance 0. The result is empty before the map has started or when no island
// is active.
Ref<VelderEntity> MapManager::IslandUnder(Vector3 point) const {
    Ref<VelderEntity> under;
    if (!IslandController) {
        return under;
    }
    float nearest = std::numeric_limits<float>::max();
    for (const auto& [name, root] : IslandController->IslandRoots()) {
        if (!root || !root->IsActiveInHierarchy()) {
            continue;
        }
        const Bounds drawn = ::CameraManager::DrawnBounds(root);
        // The point is first moved to the height of the bounds' centre, so that only x and z
        // decide. For bounds from 0 to 10 on both axes and a point at x 13, z 14, the offset is -3
        // and -4, and the squared distance 25.
        const Vector3 offset = drawn.ClosestPoint({point.x, drawn.center.y, point.z}) - point;
        // Squared distances order the islands as well as true ones do. On a tie the island met
        // first stays.
        if (const float across = Vector2{offset.x, offset.z}.SqrMagnitude(); across < nearest) {
            nearest = across;
            under = root;
        }
    }
    return under;
}

Ref<DragonModel> MapManager::ObtainDragonModel(const Ref<DragonTypeModel>& type, const std::string& name) {
    const Ref<DragonModel> dragon = DragonsModel->ObtainDragonModel(type, name);
    if (dragon) {
        // Raised before `ForceAddDragon` spawns the view, so a listener cannot count on finding
        // the dragon on the map yet.
        ObtainDragonSuccess.Raise(type->Id);
    }
    return dragon;
}

Ref<DragonModel> MapManager::ForceAddDragon(int dragonId) {
    const Ref<ConfigModel> config = _config;
    const Ref<DragonTypeModel> type =
        config && config->Dragons ? config->Dragons->GetDragonTypeById(dragonId) : nullptr;
    // Ownership is tested here because `ObtainDragonModel` would raise its event for an owned
    // dragon as well.
    if (!type || IsDragonObtained(dragonId)) {
        return nullptr;
    }
    const Ref<DragonModel> dragon = ObtainDragonModel(type, ZarnTextUtils::GetDefaultDragonName(type));
    SpawnDragonFromModel(type, dragon);
    return dragon;
}

bool MapManager::IsDragonObtained(int dragonId) const {
    return DragonsModel && DragonsModel->GetDragonById(dragonId);
}

// One uncompleted mission that lists the dragon is enough. Before the map has started there are no
// missions to ask, and the answer is false.
bool MapManager::IsCurrentMissionRequiredByDragon(int dragonId) const {
    if (!MissionManager || !MissionManager->Missions()) {
        return false;
    }
    for (const Ref<MissionModel>& mission : MissionManager->Missions()->Missions()) {
        if (mission && !mission->Completed() &&
            std::ranges::find(mission->TypeModel->DragonsRequired, dragonId) !=
                mission->TypeModel->DragonsRequired.end()) {
            return true;
        }
    }
    return false;
}

void MapManager::RemoveDragonsFromMap() {
    for (const auto& [id, view] : _dragons) {
        if (view) {
            Destroy(view);
        }
    }
    // Destroyed views must leave the list, or the next spawn of the same type would return one of
    // them.
    _dragons.Clear();
    if (DragonsModel) {
        DragonsModel->Reset();
    }
}

Ref<HumanCharacterModel> MapManager::GetHumanCharacterById(int id) const {
    return _humanCharactersModel->GetHumanCharacterById(id);
}

Ref<HumanCharacterModel> MapManager::GetHumanCharacterByAsset(const std::string& asset) const {
    return _humanCharactersModel->GetHumanCharacterByAsset(asset);
}

Ref<HumanCharacterModel> MapManager::ObtainHumanCharacter(const Ref<HumanCharacterTypeModel>& type) {
    return _humanCharactersModel->ObtainHumanCharacterModel(type);
}

void MapManager::SetInitialHumanCharactersModel() {
    _humanCharactersModel->SetInitialHumanCharactersModel();
}

void MapManager::CheckSkipEnable() {
    const Ref<ConfigModel> config = _config;
    if (!UITimeline) {
        return;
    }
    // A missing config or a missing setting counts as off, so the button shows only where the
    // setting turns it on.
    if (config && config->GetBoolGlobal(kSkipCutsceneEnabled, false)) {
        UITimeline->SetSkipButton({this, &MapManager::OnSkipRequested});
    } else {
        UITimeline->DisableSkipButton();
    }
}

void MapManager::OnSkipRequested() {
    const Ref<PlayerManager> hub = _player;
    // A request made while a tutorial is running is dropped, and the cutscene plays on.
    if (!hub || !Timeline || (hub->TutorialManager && hub->TutorialManager->IsTutorialStarted())) {
        return;
    }
    Timeline->SkipCutscene();
}

// Counts the call even when there is no timeline screen. The button that `CheckSkipEnable` takes
// away is not counted.
void MapManager::DisableSkip() {
    ++_skipDisabledCount;
    if (UITimeline) {
        UITimeline->DisableSkipButton();
    }
}

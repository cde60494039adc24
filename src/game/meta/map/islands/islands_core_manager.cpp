#include "game/meta/map/islands/islands_core_manager.h"

#include "engine/assets/resources.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/transform.h"
#include "engine/scene/velder_entity.h"
#include "framework/core/dependency/services.h"
#include "framework/device/locale/localization.h"
#include "framework/scriptevents/typed/i_event_dispatcher.h"
#include "framework/ui/control/views/ui_stack_controller.h"
#include "game/meta/dragons/config/dragon_type_model.h"
#include "game/meta/dragons/config/dragons_type_model.h"
#include "game/meta/dragons/hatching/hatching_events.h"
#include "game/meta/dragons/hatching/hatching_manager.h"
#include "game/meta/dragons/hatching/hatching_model.h"
#include "game/meta/dragons/hatchingscreen/screen_controller_hatching_view.h"
#include "game/meta/dragons/owned/dragons_model.h"
#include "game/meta/dragons/popups/dragon_egg_obtained_popup.h"
#include "game/meta/hub/player_manager.h"
#include "game/meta/map/buildings/buildings_core_manager.h"
#include "game/meta/map/camera/camera_manager.h"
#include "game/meta/map/camera/pan_zoom_rotate_camera_controller.h"
#include "game/meta/map/islands/islands_core_model.h"
#include "game/meta/map/islands/islands_core_type_model.h"
#include "game/meta/map/islands/ui_island_lock.h"
#include "game/meta/map/map_core_manager.h"
#include "game/meta/map/map_scene.h"
#include "game/meta/model/player_model.h"
#include "game/meta/navigation/popup_creation_utils.h"
#include "game/meta/tutorials/tutorial_manager.h"

#include <algorithm>
#include <utility>

using namespace Velder;
using Tessaro::Dependency::Services;
using Tessaro::GUIControl::UIStackController;
using Tessaro::Locale::Localization;
using Tessaro::ScriptEvents::IEventDispatcher;

namespace {

constexpr const char* kLockTemplate = "GUI_IslandLock_Core";
constexpr Vector3 kLockPosition{0, 0, -2};
constexpr float kLockScale = 0.01f;
constexpr float kUnlockFlightTime = 1;
constexpr float kUnlockFlightDelay = 2;
// On the screen that the map was framed for.
constexpr float kUnlockCameraSize = 7.5f;
constexpr float kRewardDelay = 1.2f;

} // namespace

IslandsCoreManager::IslandsCoreManager(Weak<UIStackController> stackController, Ref<DragonsTypeModel> dragonsConfig,
                                       Weak<PlayerManager> playerManager, Ref<IslandsCoreTypeModel> islandsConfig,
                                       Ref<IslandsCoreModel> islandsModel, Weak<Localization> localization)
    : _stackController(std::move(stackController)),
      _dragonsConfig(std::move(dragonsConfig)),
      _playerManager(std::move(playerManager)),
      _islandsConfig(std::move(islandsConfig)),
      _islandsModel(std::move(islandsModel)),
      _localization(std::move(localization)) {}

void IslandsCoreManager::Dispose() {
    LetTheMapGo();
    const Ref<PlayerManager> hub = _playerManager;
    if (hub && hub->MapCoreManager) {
        hub->MapCoreManager->ObtainDragonSuccess.Remove(this, &IslandsCoreManager::UnlockNewIslandIfNeeded);
    }
    if (const Ref<IEventDispatcher> dispatcher = _dispatcher) {
        dispatcher->RemoveListener<HatchingCollectedEvent>({this, &IslandsCoreManager::OnHatchingCollected});
    }
}

std::vector<Bounds> IslandsCoreManager::DrawnOpenIslands() const {
    std::vector<Bounds> islands;
    for (const auto& [id, island] : _islandViews) {
        if (island && IsIslandUnlocked(id)) {
            islands.push_back(CameraManager::DrawnBounds(island->Entity()));
        }
    }
    return islands;
}

bool IslandsCoreManager::IsIslandUnlocked(int id) const {
    return _islandsModel && _islandsModel->IsUnlocked(id);
}

std::vector<Element> IslandsCoreManager::GetElementsUnlocked() const {
    std::vector<Element> elements;
    if (!_islandsConfig) {
        return elements;
    }
    for (const auto& [id, island] : *_islandsConfig) {
        if (!IsIslandUnlocked(id)) {
            continue;
        }
        for (const Element element : island->Elements) {
            if (std::find(elements.begin(), elements.end(), element) == elements.end()) {
                elements.push_back(element);
            }
        }
    }
    return elements;
}

bool IslandsCoreManager::IsElementsUnlocked(const std::vector<Element>& elements) const {
    if (elements.empty()) {
        return true;
    }
    const std::vector<Element> unlocked = GetElementsUnlocked();
    return std::all_of(elements.begin(), elements.end(), [&](Element element) {
        return std::find(unlocked.begin(), unlocked.end(), element) != unlocked.end();
    });
}

void IslandsCoreManager::Load() {
    const Ref<Transform> matrix = MapScene::FindTransform(MapScene::kIslandsMatrix);
    _islandViews.Clear();
    _locks.clear();
    if (_islandsConfig) {
        for (const auto& [id, island] : *_islandsConfig) {
            // A missing or out-of-root template leaves the island without a view, as the failure rules expect.
            const Ref<VelderEntity> prefab = Resources::Load<VelderEntity>(island->AssetKey);
            if (!prefab) {
                continue;
            }
            const Ref<Transform> view = Instantiate(prefab)->GetTransform();
            if (matrix) {
                view->SetParent(matrix, false);
            }
            view->SetLocalRotation(Quaternion::Identity);
            view->SetLocalPosition(island->RootPos);
            if (!IsIslandUnlocked(id) && view->ChildCount() > 0) {
                if (const Ref<UIIslandLock> lock = ShowLockIsland(island, view->Child(0))) {
                    _locks.push_back(lock);
                }
            }
            _islandViews.Set(id, view);
        }
    }
    const Ref<PlayerManager> hub = _playerManager;
    if (hub && hub->MapCoreManager) {
        hub->MapCoreManager->ObtainDragonSuccess.Remove(this, &IslandsCoreManager::UnlockNewIslandIfNeeded);
        hub->MapCoreManager->ObtainDragonSuccess.Add(this, &IslandsCoreManager::UnlockNewIslandIfNeeded);
    }
    ListenForTheHatcheryToEmpty();
}

void IslandsCoreManager::ListenForTheHatcheryToEmpty() {
    const Ref<IEventDispatcher> dispatcher = Services::Resolve<IEventDispatcher>({}, nullptr);
    if (!dispatcher) {
        return;
    }
    _dispatcher = dispatcher;
    dispatcher->RemoveListener<HatchingCollectedEvent>({this, &IslandsCoreManager::OnHatchingCollected});
    dispatcher->AddListener<HatchingCollectedEvent>({this, &IslandsCoreManager::OnHatchingCollected});
}

void IslandsCoreManager::OnHatchingCollected(const HatchingCollectedEvent&) {
    // A new dragon's egg leaves the hatchery for its home, whose placement hands the waiting egg over; a duplicate's
    // leaves it for coins, and nothing else would. Either way the egg waits for what the opening of this one shows.
    if (_islandsModel && !_islandsModel->EggsWaiting.empty()) {
        Services::Instance()->StartRoutine(GiveWaitingEggWhenTheMapIsFree());
    }
}

Routine IslandsCoreManager::GiveWaitingEggWhenTheMapIsFree() {
    const Weak<IslandsCoreManager> self(this);
    co_yield WaitEndOfFrame{};
    while (self && IsMapBusy()) {
        co_yield WaitEndOfFrame{};
    }
    // Gone on to a level, the player finds the egg in the hatchery at the map's next start.
    const Ref<PlayerManager> hub = self ? Ref<PlayerManager>(_playerManager) : nullptr;
    if (hub && hub->MapCoreManager && hub->MapCoreManager->HUDTileMap) {
        if (const Ref<IslandCoreTypeModel> arrived = GiveWaitingEgg()) {
            AnnounceArrival(arrived);
        }
    }
}

Ref<IslandCoreTypeModel> IslandsCoreManager::GetIslandById(int id) const {
    return _islandsConfig ? _islandsConfig->GetIslandById(id) : nullptr;
}

Ref<IslandCoreTypeModel> IslandsCoreManager::GetIslandOfElement(Element element) const {
    if (_islandsConfig) {
        for (const auto& [id, island] : *_islandsConfig) {
            if (std::ranges::find(island->Elements, element) != island->Elements.end()) {
                return island;
            }
        }
    }
    return nullptr;
}

Ref<IslandCoreTypeModel> IslandsCoreManager::GetNextIslandToUnlock() const {
    if (_islandsConfig) {
        for (const auto& [id, island] : *_islandsConfig) {
            if (!IsIslandUnlocked(id)) {
                return island;
            }
        }
    }
    return nullptr;
}

Ref<IslandCoreTypeModel> IslandsCoreManager::GetLastIslandUnlocked() const {
    Ref<IslandCoreTypeModel> last;
    if (_islandsConfig) {
        for (const auto& [id, island] : *_islandsConfig) {
            if (IsIslandUnlocked(id)) {
                last = island;
            }
        }
    }
    return last;
}

Ref<UIIslandLock> IslandsCoreManager::ShowLockIsland(const Ref<IslandCoreTypeModel>& island,
                                                     const Ref<Transform>& target) {
    const Ref<VelderEntity> prefab = Resources::Load<VelderEntity>(kLockTemplate);
    if (!prefab || !island) {
        return nullptr;
    }
    const Ref<VelderEntity> overlay = Instantiate(prefab);
    const Ref<Transform> placement = overlay->GetTransform();
    if (target) {
        placement->SetParent(target, false);
    }
    placement->SetLocalRotation(Quaternion::Identity);
    placement->SetLocalPosition(kLockPosition);
    placement->SetLocalScale(Vector3::One * kLockScale);
    const Ref<UIIslandLock> lock = overlay->GetComponent<UIIslandLock>();
    if (lock) {
        lock->Setup(_dragonsConfig, Ref<PlayerManager>(_playerManager), island);
    }
    return lock;
}

bool IslandsCoreManager::IsHatcheryFree() const {
    const Ref<PlayerManager> hub = _playerManager;
    return hub && hub->HatchingManager &&
           hub->HatchingManager->HatchingState() == HatchingModel::HatchingStateEnum::EMPTY;
}

bool IslandsCoreManager::IsEggWaiting(int islandId) const {
    return _islandsModel && std::ranges::find(_islandsModel->EggsWaiting, islandId) != _islandsModel->EggsWaiting.end();
}

Ref<IslandCoreTypeModel> IslandsCoreManager::GiveWaitingEgg() {
    const Ref<PlayerManager> hub = _playerManager;
    if (!_islandsModel || _islandsModel->EggsWaiting.empty() || !IsHatcheryFree() || !_dragonsConfig) {
        return nullptr;
    }
    const Ref<IslandCoreTypeModel> island = GetIslandById(_islandsModel->EggsWaiting.front());
    _islandsModel->EggsWaiting.erase(_islandsModel->EggsWaiting.begin());
    if (!island || !_dragonsConfig->GetDragonTypeById(island->UnlockEggId)) {
        return nullptr;
    }
    hub->HatchingManager->StartHatch(island->UnlockEggId, false);
    return island;
}

void IslandsCoreManager::AnnounceArrival(const Ref<IslandCoreTypeModel>& island) {
    const Ref<PlayerManager> hub = _playerManager;
    // It is shown as at the opening, after the name of the dragon just placed.
    const Callback<> show(this,
                          [this, island] { Services::Instance()->StartRoutine(ShowReward(island, Reward::Arrival)); });
    if (hub && hub->MapCoreManager) {
        hub->MapCoreManager->AfterDragonNaming(show);
    } else {
        show();
    }
}

void IslandsCoreManager::AnnounceArrivalAfterOpening() {
    if (const Ref<IslandCoreTypeModel> island = std::exchange(_arrivalAfterOpening, nullptr)) {
        Services::Instance()->StartRoutine(ShowReward(island, Reward::Arrival));
    }
}

void IslandsCoreManager::UnlockNewIslandIfNeeded(int) {
    const Ref<PlayerManager> hub = _playerManager;
    // A placed dragon has just left the hatchery, or the map has just opened: an egg that waited goes in first.
    const Ref<IslandCoreTypeModel> arrived = GiveWaitingEgg();
    const Ref<PlayerModel> player = hub ? Ref<PlayerModel>(hub->PlayerModel) : nullptr;
    const Ref<DragonsModel> owned = player ? player->Dragons : nullptr;
    const Ref<IslandCoreTypeModel> next = GetNextIslandToUnlock();
    // The egg's popup would come up while the camera flies to the island that opens now, so it waits for the end of
    // what the flight shows.
    const bool opening = next && owned && owned->Count() >= next->RequiredDragons && Unlock(*next);
    if (arrived && opening) {
        _arrivalAfterOpening = arrived;
    } else if (arrived) {
        AnnounceArrival(arrived);
    }
    for (const Ref<UIIslandLock>& lock : _locks) {
        if (lock) {
            lock->UpdateProgress();
        }
    }
}

void IslandsCoreManager::UnlockDueIslandWhenTheMapIsFree() {
    Services::Instance()->StartRoutine(UnlockDueIsland());
}

bool IslandsCoreManager::IsMapBusy() const {
    const Ref<PlayerManager> hub = _playerManager;
    if (hub && hub->TutorialManager && hub->TutorialManager->IsTutorialStarted()) {
        return true;
    }
    const Ref<UIStackController> stack = _stackController;
    return stack && stack->Count() > 0;
}

Routine IslandsCoreManager::UnlockDueIsland() {
    const Weak<IslandsCoreManager> self(this);
    // The opening waits its turn behind what came up with the map: a lesson speaks to the player and leads the
    // camera, and a popup holds the screen until it is closed.
    co_yield WaitEndOfFrame{};
    while (self && IsMapBusy()) {
        co_yield WaitEndOfFrame{};
    }
    if (self) {
        UnlockNewIslandIfNeeded(0);
    }
}

bool IslandsCoreManager::Unlock(const IslandCoreTypeModel& island) {
    const int islandId = island.Id;
    _islandsModel->UnlockIsland(islandId);
    const Ref<PlayerManager> hub = _playerManager;
    // The egg is handed over with the unlock, so that no lost camera flight or quit can take it away. The hatchery
    // holds one egg: one already there, a mission's or a bred dragon's, is kept, and this one waits for its turn.
    if (_dragonsConfig && _dragonsConfig->GetDragonTypeById(island.UnlockEggId) && hub && hub->HatchingManager) {
        if (IsHatcheryFree()) {
            hub->HatchingManager->StartHatch(island.UnlockEggId, false);
        } else {
            _islandsModel->EggsWaiting.push_back(islandId);
        }
    }
    const Ref<Transform> view = _islandViews.GetOr(islandId);
    const Ref<CameraManager> camera = hub && hub->MapCoreManager ? hub->MapCoreManager->CameraManager : nullptr;
    if (!view || !camera) {
        return false;
    }
    hub->MapCoreManager->AfterDragonNaming(Callback<>(this, [this, islandId] { FlyToUnlockedIsland(islandId); }));
    return true;
}

void IslandsCoreManager::FlyToUnlockedIsland(int islandId) {
    const Ref<PlayerManager> hub = _playerManager;
    const Ref<Transform> view = _islandViews.GetOr(islandId);
    const Ref<CameraManager> camera = hub && hub->MapCoreManager ? hub->MapCoreManager->CameraManager : nullptr;
    if (!view || !camera) {
        AnnounceArrivalAfterOpening();
        return;
    }
    const Ref<Transform> focus = view->ChildCount() > 0 ? view->Child(0) : view;
    const Vector3 target = PanZoomRotationCameraControllerTileMapExtension::GetCameraPositionForPosition(
        camera->CurrentCamera(), focus->Position());
    HoldTheMap();
    const Callback<> finish(this, [this, islandId] { OnEndCameraTransition(islandId); });
    camera->CreateTransitionToSubject(target, kUnlockFlightTime, kUnlockFlightDelay,
                                      camera->FittedSize(kUnlockCameraSize), CameraManager::DrawnBounds(view->Entity()),
                                      finish, finish);
}

void IslandsCoreManager::OnEndCameraTransition(int islandId) {
    bool rewarding = false;
    for (const Ref<UIIslandLock>& lock : _locks) {
        if (!lock || lock->IslandId() != islandId) {
            continue;
        }
        lock->DoFadeOutAnimation();
        const Ref<IslandCoreTypeModel> island = GetIslandById(islandId);
        if (island && _dragonsConfig && _dragonsConfig->GetDragonTypeById(island->UnlockEggId)) {
            Services::Instance()->StartRoutine(ShowReward(island, Reward::Opening));
            rewarding = true;
        }
        break;
    }
    if (!rewarding) {
        // An egg that came in with the opening is told of next, and its popup lets the map go.
        if (!_arrivalAfterOpening) {
            LetTheMapGo();
        }
        AnnounceArrivalAfterOpening();
    }
    const Ref<PlayerManager> hub = _playerManager;
    if (hub && hub->MapCoreManager && hub->MapCoreManager->BuildingsManager) {
        hub->MapCoreManager->BuildingsManager->LoadBuildingsAtIsland(islandId);
    }
}

void IslandsCoreManager::OnRewardEggTaken() {
    // The camera stood close over the new island for its opening; behind the hatchery it goes back to the whole
    // map, which the player comes back to, taken along the row where that leaves the new island out, as a phone held
    // upright leaves out Storm Heights: the player comes back to the island just opened.
    const Ref<PlayerManager> hub = _playerManager;
    const Ref<IslandCoreTypeModel> opened = GetLastIslandUnlocked();
    const Ref<Transform> view = opened ? _islandViews.GetOr(opened->Id) : nullptr;
    if (hub && hub->MapCoreManager && view) {
        const Ref<Transform> focus = view->ChildCount() > 0 ? view->Child(0) : view;
        hub->MapCoreManager->ReturnToOpeningViewShowing(focus->Position(), 0);
    } else if (hub && hub->MapCoreManager) {
        hub->MapCoreManager->ReturnToOpeningView(0);
    }
    CreateHatchingScreen();
}

void IslandsCoreManager::CreateHatchingScreen() {
    const Ref<ScreenControllerHatchingView> screen = PopupCreationUtils::CreateHatchingScreen();
    if (screen) {
        screen->Init(Ref<PlayerManager>(_playerManager), Ref<Localization>(_localization));
    }
}

void IslandsCoreManager::HoldTheMap() {
    if (!Ref<VelderEntity>(_hold)) {
        _hold = PopupCreationUtils::CreateBlockScreen();
    }
}

void IslandsCoreManager::LetTheMapGo() {
    if (const Ref<VelderEntity> hold = std::exchange(_hold, nullptr)) {
        Destroy(hold);
    }
}

Routine IslandsCoreManager::ShowReward(Ref<IslandCoreTypeModel> island, Reward reward) {
    const Weak<IslandsCoreManager> self(this);
    co_yield WaitSeconds{kRewardDelay};
    if (!self) {
        co_return;
    }
    const Ref<PlayerManager> hub = _playerManager;
    if (!hub || !_dragonsConfig) {
        LetTheMapGo();
        co_return;
    }
    // Its egg waits for the hatchery, and is shown when it goes in; the egg that went in before it is told of now,
    // and its popup lets the map go.
    if (reward == Reward::Opening && IsEggWaiting(island->Id)) {
        if (hub->MapCoreManager) {
            hub->MapCoreManager->ReturnToOpeningView(0);
        }
        if (!_arrivalAfterOpening) {
            LetTheMapGo();
        }
        AnnounceArrivalAfterOpening();
        co_return;
    }
    // No popup over a flight of the camera: it shows what the flight comes to.
    const Ref<CameraManager> camera = hub->MapCoreManager ? hub->MapCoreManager->CameraManager : nullptr;
    while (self && camera && camera->InTransition()) {
        co_yield WaitEndOfFrame{};
    }
    if (!self) {
        co_return;
    }
    // The egg is already in the hatchery since the unlock; only its announcement waited for the camera.
    if (hub->HatchingManager) {
        hub->HatchingManager->RefreshHatching();
    }
    hub->SyncProgress();
    co_yield WaitEndOfFrame{};
    if (!self) {
        co_return;
    }
    const Ref<DragonTypeModel> egg = _dragonsConfig->GetDragonTypeById(island->UnlockEggId);
    LetTheMapGo();
    const Ref<DragonEggObtainedPopup> popup = PopupCreationUtils::CreateDragonEggObtainedPopupCore();
    if (!popup || !egg) {
        co_return;
    }
    popup->Init(Ref<UIStackController>(_stackController), hub, egg, {this, &IslandsCoreManager::OnRewardEggTaken});
    if (reward == Reward::Opening) {
        popup->SetIslandElements(island);
    } else {
        popup->SetIslandEggArrived(island);
    }
}

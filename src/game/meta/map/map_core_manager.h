#pragma once

#include "engine/assets/scene_manager.h"
#include "engine/core/delegate.h"
#include "engine/core/event.h"
#include "engine/core/maths/geometry.h"
#include "engine/core/maths/vector.h"
#include "engine/core/object.h"
#include "engine/scene/routine.h"

#include <vector>

class BuildingsCoreManager;
class CameraManager;
class DragonsManager;
class HUDBuildingActionsController;
class HUDTileMap;
class IslandsCoreManager;
class MissionCoreManager;
class NewsManager;
class PanZoomRotateCameraController;
class PlayerManager;
struct TutorialFinishedEvent;

namespace Tessaro::GUIControl {
class UIStackController;
}

namespace Tessaro::Locale {
class Localization;
}

namespace Tessaro::ScriptEvents {
class IEventDispatcher;
}

namespace Tessaro::Utils {
class ICoroutineRunner;
class IUpdateScheduler;
}

/// Builds and runs the core map, where the player builds on islands and houses every dragon in a habitat.
class MapCoreManager final : public Velder::Object {
public:
    static constexpr const char* kSceneName = "DragonCoreScene";
    /// The places of the two buildings that have no node of their own.
    static constexpr int kHatcheryNodeId = -1;
    static constexpr int kBreedingNodeId = -2;

    MapCoreManager(Velder::Weak<Tessaro::Locale::Localization> localization,
                   Velder::Weak<Tessaro::GUIControl::UIStackController> stackController,
                   const Velder::Ref<PlayerManager>& playerManager,
                   const Velder::Ref<Tessaro::ScriptEvents::IEventDispatcher>& dispatcher,
                   Velder::Weak<NewsManager> newsManager,
                   Velder::Weak<Tessaro::Utils::ICoroutineRunner> coroutineRunner,
                   const Velder::Ref<Tessaro::Utils::IUpdateScheduler>& scheduler);

    /// Zero for a node without a building.
    static Velder::Vector3 GetBuildingPosition(const Velder::Ref<BuildingsCoreManager>& buildings, int nodeId);

    void Dispose();
    void OnStartGame();

    bool IsDragonObtained(int dragonId) const;
    /// The empty habitats that suit the dragon, and on request its own after them.
    std::vector<int> FindAllocationsForDragon(int dragonId, bool allowAssignedHabitat) const;
    std::vector<int> FindUnlockableBuildingsForDragon(int dragonId) const;
    std::vector<int> FindUnlockableBuildingsByType(int buildingId) const;

    void ShowBuildingPlacementCandidates(const std::vector<int>& nodeIds, Velder::Callback<> callback);
    void OnSelectedPlacement(int nodeId);
    /// Picking one of the nodes opens the hatchery, which then collects its egg.
    void ShowPlacementsAndHatch(const std::vector<int>& nodes);
    /// Enters a hatched dragon in the picked habitat's record as soon as it is owned, so that quitting before
    /// `HatchDragon` does not leave it homeless. It does nothing when no habitat is picked.
    void HouseHatchedDragon(int dragonId);
    /// Shows the dragon at the picked habitat.
    void HatchDragon(int dragonId);
    void RelocateDragon(int dragonId, int nodeId, bool spawnParticles);
    void MoveDragonToSelectedNode(int dragonId);
    void MoveDragon(int dragonId);

    void StartDragonFocus(int dragonId, bool showNamePopup);
    /// Runs the action once the player has named the dragon that the camera is flying to, and at once when no naming
    /// waits. The flight to an island that a placed dragon opens waits so, or it would cut the dragon's focus short
    /// and the dragon would never be offered its name.
    void AfterDragonNaming(Velder::Callback<> action);
    /// `onCutShort` runs in place of `callback` when the camera cannot fly, or another flight replaces this one.
    void StartBuildingFocus(int nodeId, Velder::Callback<> callback = {}, Velder::Callback<> onCutShort = {});
    /// Flies the camera close to a node and selects its building, which offers it to be bought; left unbought, the
    /// camera goes back to the whole map.
    void OfferBuilding(int nodeId);
    void StartCenterOnBuildingsFocus(const std::vector<int>& nodeIds, Velder::Callback<> callback = {});
    /// Flies the camera back to the view that the map opened with, the whole map, after `delay` seconds.
    void ReturnToOpeningView(float delay);
    /// So too, taken along the row to show the open island about `shown` whole, which the camera comes back to from
    /// then on: an island just opened, or one that a building shown up close stands on.
    void ReturnToOpeningViewShowing(Velder::Vector3 shown, float delay);
    bool ShowRenamePopup() const;
    bool IsFeedingLessonRunning() const;
    void IslandUnlocked(int islandId);

    Velder::Ref<MissionCoreManager> MissionManager;
    Velder::Ref<IslandsCoreManager> IslandsManager;
    Velder::Ref<BuildingsCoreManager> BuildingsManager;
    Velder::Ref<::DragonsManager> DragonsManager;
    /// Once a hatched dragon has been placed.
    Velder::Event<int> ObtainDragonSuccess;

    // Empty until the map has started, and replaced by each start.
    Velder::Ref<::CameraManager> CameraManager;
    Velder::Ref<::HUDTileMap> HUDTileMap;
    Velder::Ref<HUDBuildingActionsController> HUDBuildings;

private:
    void OnSceneLoaded(const Velder::Scene& scene, Velder::LoadSceneMode mode);
    void OnTutorialFinished(const TutorialFinishedEvent& event);
    void GatherSceneObjects();
    Velder::Routine CheckNews();
    Velder::Routine OpenHatcheryAndCollect();
    void PlaceDragon(int dragonId, int nodeId, bool spawnParticles);
    Velder::Ref<PanZoomRotateCameraController> MapCamera() const;
    /// Whether a building's menu shows when a flight lands: the one open as it sets off, or one that opens once it
    /// has landed.
    enum class MenuOnLanding { AsItStands, Opens };
    /// Flies to show `subject` close up around `target`, with `shown`, and the bubbles over them, clear of the HUD's
    /// top bar; with a building's menu open as the camera lands, `target` clear of the menu.
    void FlyTo(Velder::Vector3 target, float size, const Velder::Bounds& subject,
               const std::vector<Velder::Ref<Velder::VelderEntity>>& shown, Velder::Callback<> callback,
               Velder::Callback<> onCutShort = {}, MenuOnLanding menu = MenuOnLanding::AsItStands);
    void FocusBuilding(int nodeId, Velder::Callback<> callback, Velder::Callback<> onCutShort, MenuOnLanding menu);
    /// What the building at a node draws, or its place where the node shows no building of its own.
    Velder::Bounds BuildingBounds(int nodeId) const;
    /// The building at a node, the hatchery and the breeding ground too; none where the node shows no building.
    Velder::Ref<Velder::VelderEntity> ShownBuilding(int nodeId) const;
    std::vector<Velder::Ref<Velder::VelderEntity>> ShownBuildings(const std::vector<int>& nodeIds) const;
    void OfferDragonName(int dragonId);
    void RunAfterNaming();

    Velder::Weak<Tessaro::GUIControl::UIStackController> _stackController;
    Velder::Weak<PlayerManager> _playerManager;
    Velder::Weak<Tessaro::Locale::Localization> _localization;
    Velder::Weak<NewsManager> _newsManager;
    Velder::Weak<Tessaro::Utils::ICoroutineRunner> _coroutineRunner;
    Velder::Weak<Tessaro::ScriptEvents::IEventDispatcher> _dispatcher;
    Velder::Callback<> _onDragonNodeSelected;
    int _selectedDragonPlacementNodeId = 0;
    /// The dragon whose naming popup is on its way or open, 0 when none.
    int _namingDragonId = 0;
    std::vector<Velder::Callback<>> _afterNaming;
};

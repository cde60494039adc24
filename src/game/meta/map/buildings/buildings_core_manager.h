#pragma once

#include "engine/core/delegate.h"
#include "engine/core/maths/vector.h"
#include "engine/core/object.h"
#include "engine/core/ordered_map.h"
#include "engine/scene/routine.h"
#include "framework/core/scheduling/updateable.h"
#include "game/meta/model/element.h"

#include <map>
#include <vector>

class BaseBuilding;
class BreedingBuilding;
class BuildingCoreTypeModel;
class BuildingPlacementCoreTypeModel;
class BuildingPlacementsCoreTypeModel;
class BuildingsCoreModel;
class BuildingsCoreTypeModel;
class HUDBuildingActionsController;
class HUDTileMap;
class HatchingBuilding;
class IslandsCoreManager;
class PlayerManager;
class ResourcePool;

namespace Tessaro::ScriptEvents {
class IEventDispatcher;
}

namespace Tessaro::Utils {
class IUpdateScheduler;
}

namespace Velder {
class Transform;
class VelderEntity;
}

/// Raised when a purchase begins: before it is paid, and before the player owns the building.
struct BuildingBought {
    int BuildingId = 0;
};

/// Runs the habitats and farms of the core map: their views, their purchase, the selection, and the mode in which the
/// player picks a node for a dragon.
class BuildingsCoreManager final : public Velder::Object, public Tessaro::Utils::IUpdateable {
public:
    static constexpr const char* kBuildingBorderPlaceholder = "BLD_Placeholder";
    static constexpr const char* kBuildingSelectVFX = "BLD_vfx/VFX_hab_idle";
    static constexpr const char* kBuildingUnlockVFX = "BLD_vfx/VFX_hab_unlock";
    static constexpr const char* kMapTouchLayer = "islandsTouchElement";
    static constexpr float kUnlockVFXDuration = 5;

    BuildingsCoreManager(Velder::Weak<PlayerManager> playerManager, Velder::Ref<ResourcePool> playerResources,
                         Velder::Ref<BuildingPlacementsCoreTypeModel> buildingPlacementsConfig,
                         Velder::Ref<BuildingsCoreTypeModel> buildingsConfig,
                         Velder::Ref<BuildingsCoreModel> buildingsModel,
                         Velder::Weak<IslandsCoreManager> islandsManager,
                         Velder::Weak<Tessaro::Utils::IUpdateScheduler> scheduler,
                         Velder::Weak<Tessaro::ScriptEvents::IEventDispatcher> dispatcher);

    void Load(const Velder::Ref<HUDBuildingActionsController>& buildingActionsController,
              const Velder::Ref<HUDTileMap>& hudRef);
    void LoadBuildingsAtIsland(int islandId);
    void AddHatchery(const Velder::Ref<HatchingBuilding>& building) { _hatchingBuilding = building; }
    void AddBreedingCave(const Velder::Ref<BreedingBuilding>& building) { _breedingBuilding = building; }
    void Update() override;
    void Dispose();

    /// Empty for a node without a view.
    Velder::Ref<BaseBuilding> GetBuilding(int nodeId) const { return _buildingInstances.GetOr(nodeId); }
    Velder::Ref<BaseBuilding> GetBaseBuilding(int nodeId) const { return GetBuilding(nodeId); }
    std::vector<Velder::Ref<BaseBuilding>> GetBuildingsSubset(const std::vector<int>& nodeIds) const;
    /// These three are zero when there is no such building or node.
    Velder::Vector3 GetBuildingWorldPosition(int nodeId) const;
    Velder::Vector3 GetBuildingDragonPosition(int nodeId) const;
    Velder::Vector3 ResolveBuildingPositionForDragon(int dragonId) const;
    /// Whether another node of the same island stands right behind this one, nearly in line with it and less than a
    /// row and a half back: a bubble over this node's building would stand over that one's.
    bool HasNodeBehind(int nodeId) const;

    /// Collects what is ready, or else selects.
    void OnBuildingClicked(const Velder::Ref<BaseBuilding>& building);
    /// The caller deselects the previous one.
    void SelectBuilding(const Velder::Ref<BaseBuilding>& building);
    /// Selects a building that the camera has flown close to, to offer it; left without a purchase, it sends the
    /// camera back to the whole map.
    void SelectBuildingFlownTo(const Velder::Ref<BaseBuilding>& building);
    void DeselectBuilding();
    void OnMapClicked() { DeselectBuilding(); }
    bool BuildingSelectionAfterCollect() const;

    /// What the node offers, which depends on how many of its kind the player owns; empty for nothing.
    Velder::Ref<BuildingCoreTypeModel> GetCandidateBuildingForNode(int nodeId) const;
    bool CanBeBought(int nodeId) const;
    int GetUnlockCostForNode(int nodeId) const;
    /// Blocks input while the camera and then the stars fly to the node.
    void Build(int nodeId);
    /// From the tap on a building's purchase until the new building has shown itself: the camera's flight, the stars
    /// thrown to it and its first moments, or, for a purchase that a lesson asked for, the rest of that lesson.
    bool IsShowingAPurchase() const;
    /// Takes the payment and puts the building up.
    void OnUnlockAnimationFinished(const Velder::Ref<BuildingPlacementCoreTypeModel>& placement,
                                   const Velder::Ref<BuildingCoreTypeModel>& building,
                                   const Velder::Ref<Velder::VelderEntity>& blockScreen);
    void OnFinishAnimationStart(const Velder::Ref<BuildingPlacementCoreTypeModel>& placement,
                                const Velder::Ref<BuildingCoreTypeModel>& building,
                                const Velder::Ref<Velder::VelderEntity>& blockScreen) {
        OnUnlockAnimationFinished(placement, building, blockScreen);
    }

    /// The dragon's new building; empty when nothing changed.
    Velder::Ref<BaseBuilding> AssignDragon(int dragonId, int nodeId);
    Velder::Ref<BaseBuilding> GetBuildingForDragon(int dragonId) const;
    /// These list nodes of unlocked islands. Without elements any node will do, also a farm's.
    std::vector<int> FindEmptyHabitats(const std::vector<Element>& elements) const;
    std::vector<int> FindUnlockableHabitats(const std::vector<Element>& elements) const;
    std::vector<int> FindUnlockableBuildings(int buildingId) const;

    /// Until one of the nodes is tapped, the HUD is hidden, the other buildings ignore taps and their bubbles step
    /// aside.
    void PrepareSelectionBuildings(const std::vector<int>& nodeIds, Velder::Callback<int> selectedCallback);
    void OnNodeSelected(const Velder::Ref<BaseBuilding>& building);
    void ResetPlacementMode();

private:
    void LoadBuildingSet(const std::vector<Velder::Ref<BuildingPlacementCoreTypeModel>>& placements);
    Velder::Ref<BaseBuilding> CreateBuilding(const Velder::Ref<BuildingPlacementCoreTypeModel>& placement,
                                             const Velder::Ref<BuildingCoreTypeModel>& row);
    void ShowInsufficientResourcesFeedback();
    void FinishPurchase(int nodeId);
    /// Going to the background saves the player, and the game may never come back: what the player bought is theirs
    /// by then, whatever its stars still show. The counter keeps showing what was paid until the stars land, as it
    /// would have without the payment.
    void PayPurchasesUnderWay();
    /// The counter of what the building costs, holding back or giving back what was paid before its stars landed.
    void HoldTheCounterFor(const BuildingCoreTypeModel& building, bool held) const;
    void SetPaidOnLeaving(bool paid);
    void PayForPurchase(const BuildingPlacementCoreTypeModel& placement, const BuildingCoreTypeModel& building);
    void PutUpBuilding(const Velder::Ref<BuildingPlacementCoreTypeModel>& placement,
                       const Velder::Ref<BuildingCoreTypeModel>& building,
                       const Velder::Ref<Velder::VelderEntity>& blockScreen);
    void ReturnFromPurchaseFocus(Velder::Vector3 shown);
    /// To the whole map, taken along the row to show the island that `shown` stands on.
    void ReturnToOpeningView(float delay, Velder::Vector3 shown) const;
    Velder::Routine ShowUnlockVFX(Velder::Ref<Velder::Transform> parent);
    void SetTimerBuildingsConnected(bool connected);
    template <class Test>
    std::vector<int> FindNodes(Test test) const;

    Velder::Weak<PlayerManager> _playerManager;
    Velder::Ref<ResourcePool> _playerResources;
    Velder::Ref<BuildingPlacementsCoreTypeModel> _buildingPlacementsConfig;
    Velder::Ref<BuildingsCoreTypeModel> _buildingsConfig;
    Velder::Ref<BuildingsCoreModel> _buildingsModel;
    Velder::Weak<IslandsCoreManager> _islandsManager;
    Velder::Weak<Tessaro::Utils::IUpdateScheduler> _scheduler;
    Velder::Weak<Tessaro::ScriptEvents::IEventDispatcher> _dispatcher;

    Velder::Ref<HUDTileMap> _hudRef;
    Velder::Ref<HUDBuildingActionsController> _buildingsHUD;
    Velder::Ref<Velder::VelderEntity> _selectedBorder;
    Velder::Ref<Velder::VelderEntity> _selectedVFX;
    Velder::Ref<Velder::VelderEntity> _unlockVFX;
    Velder::OrderedMap<int, Velder::Ref<BaseBuilding>> _buildingInstances;
    Velder::Ref<BaseBuilding> _selectedBuilding;
    /// The camera came close for the selection, and goes back once the player leaves it.
    bool _selectionFlownTo = false;
    struct PurchaseUnderWay {
        Velder::Ref<BuildingPlacementCoreTypeModel> placement;
        Velder::Ref<BuildingCoreTypeModel> building;
        Velder::Ref<Velder::VelderEntity> blockScreen;
        bool paid = false;
    };
    /// By node.
    std::map<int, PurchaseUnderWay> _purchasesUnderWay;
    /// The game's time until which the building last bought shows itself.
    float _newBuildingShownUntil = 0;
    /// The building last bought was bought in a lesson, which goes on with it; forgotten once that lesson is over.
    mutable bool _boughtInALesson = false;
    Velder::Callback<int> _selectedCallback;
    Velder::Ref<HatchingBuilding> _hatchingBuilding;
    Velder::Ref<BreedingBuilding> _breedingBuilding;
};

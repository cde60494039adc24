#include "game/meta/map/buildings/buildings_core_manager.h"

#include "engine/scene/transform.h"
#include "engine/scene/velder_entity.h"
#include "framework/core/scheduling/i_update_scheduler.h"
#include "game/meta/hud/buildings/hud_building_actions_controller.h"
#include "game/meta/map/buildings/base_building.h"

using namespace Velder;

namespace {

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
}

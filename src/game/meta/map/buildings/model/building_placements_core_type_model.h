#pragma once

#include "engine/core/maths/vector.h"
#include "engine/core/object.h"
#include "engine/core/ordered_map.h"
#include "framework/core/disposable.h"
#include "game/meta/map/buildings/model/buildings_core_type_model.h"
#include "game/meta/model/element.h"

#include <optional>
#include <vector>

/// A node of an island, on which one building can stand.
class BuildingPlacementCoreTypeModel final : public Velder::Object {
public:
    int NodeId = 0;
    int IslandId = 0;
    ::BuildingType BuildingType = ::BuildingType::Farm;
    /// The element that a habitat's node is reserved for.
    std::optional<::Element> Element;
    /// Under the island's root.
    Velder::Vector3 Position;
    Velder::Vector3 DragonPosition;
};

/// The nodes of all islands, by id.
class BuildingPlacementsCoreTypeModel final : public Velder::Object, public Tessaro::IDisposable {
public:
    using List = std::vector<Velder::Ref<BuildingPlacementCoreTypeModel>>;

    /// A repeated id throws.
    explicit BuildingPlacementsCoreTypeModel(const List& placements);

    Velder::Ref<BuildingPlacementCoreTypeModel> GetBuildingPlacementByNodeId(int nodeId) const {
        return _buildingPlacements.GetOr(nodeId);
    }
    List Values() const { return _buildingPlacements.Values(); }
    List GetPlacementsForIsland(int islandId) const;
    auto begin() const { return _buildingPlacements.begin(); }
    auto end() const { return _buildingPlacements.end(); }
    void Dispose() override { _buildingPlacements.Clear(); }

private:
    Velder::OrderedMap<int, Velder::Ref<BuildingPlacementCoreTypeModel>> _buildingPlacements;
};

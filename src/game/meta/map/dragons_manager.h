#pragma once

#include "engine/core/maths/vector.h"
#include "engine/core/object.h"
#include "engine/core/ordered_map.h"
#include "game/meta/model/element.h"

#include <string>
#include <vector>

class BuildingsCoreManager;
class DragonTypeModel;
class DragonsModel;
class DragonsTypeModel;

namespace Velder {
class Transform;
class Tween;
class VelderEntity;
}

/// Shows the dragons of the core map, each flying a loop around its habitat.
class DragonsManager final : public Velder::Object {
public:
    static constexpr Velder::Vector3 kDefaultDragonRotation{0, 180, 0};

    DragonsManager(Velder::Ref<DragonsTypeModel> dragonsConfig, Velder::Ref<DragonsModel> dragonsModel,
                   Velder::Weak<BuildingsCoreManager> buildingsManager);

    /// After the buildings have loaded.
    void Load();
    /// The dragon's view, made when needed; empty for a type without a template.
    Velder::Ref<Velder::VelderEntity> SpawnDragonFromModel(const Velder::Ref<DragonTypeModel>& type);
    void PlaceInMap(int dragonId, Velder::Vector3 position, bool spawnParticles);
    /// An owned dragon keeps its name.
    Velder::Ref<Velder::VelderEntity> AddNewDragon(int dragonId, const std::string& name);
    Velder::Ref<Velder::VelderEntity> AddNewDragon(int dragonId);

    /// None for an unknown type.
    std::vector<Element> GetDragonElements(int dragonId) const;
    bool IsDragonObtained(int id) const;
    Velder::Ref<Velder::VelderEntity> GetDragonInstance(int id) const { return _dragonInstances.GetOr(id); }

private:
    void StartFlight(int dragonId, const Velder::Ref<Velder::Transform>& view, Velder::Vector3 position);

    Velder::Ref<DragonsModel> _dragonsModel;
    Velder::Ref<DragonsTypeModel> _dragonsConfig;
    Velder::Weak<BuildingsCoreManager> _buildingsManager;
    Velder::OrderedMap<int, Velder::Ref<Velder::VelderEntity>> _dragonInstances;
    Velder::Ref<Velder::Transform> _dragonsRoot;
    Velder::Vector3 _dragonPathStart;
    std::vector<Velder::Vector3> _dragonPathWaypoints;
    Velder::OrderedMap<int, Velder::Ref<Velder::Tween>> _dragonPathTweens;
};

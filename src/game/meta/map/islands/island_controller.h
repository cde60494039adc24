#pragma once

#include "engine/core/maths/geometry.h"
#include "engine/core/object.h"
#include "engine/core/ordered_map.h"

#include <string>
#include <vector>

class ConfigModel;
class IslandObjectTypeModel;
class IslandTypeModel;
class IslandsTypeModel;

namespace Velder {
class AnimationClip;
class AnimationPlayer;
class Transform;
class VelderEntity;
}

/// Assembles the narrative islands from the configuration, and adds and removes their objects as the story goes on.
class IslandController final : public Velder::Object {
public:
    explicit IslandController(const Velder::Ref<ConfigModel>& config);

    /// Without a root it takes that of the row's island. Empty when the id is spawned already.
    Velder::Ref<Velder::VelderEntity> SpawnObject(const Velder::Ref<IslandObjectTypeModel>& row,
                                                  Velder::Ref<Velder::Transform> root, bool playSpawnAnimation);
    void ProcessConfigIslandObjects(const Velder::Ref<Velder::VelderEntity>& root,
                                    const Velder::Ref<IslandTypeModel>& island);
    void AddObjectById(const std::string& id, bool playSpawnAnimation);
    /// False when the id is not spawned.
    bool RemoveObject(const std::string& id, bool playSpawnAnimation);
    /// The path of the configured object's template; empty for an unknown id.
    std::string FindObjectById(const std::string& id) const;
    void ResetToDefaults();
    /// The islands' roots, by island, each holding what stands on that island.
    const Velder::OrderedMap<std::string, Velder::Ref<Velder::VelderEntity>>& IslandRoots() const {
        return _islandRoots;
    }
    /// What each island draws, with all that stands on it.
    std::vector<Velder::Bounds> DrawnIslands() const;

private:
    Velder::Ref<Velder::AnimationPlayer> AddAnimations(const Velder::Ref<Velder::VelderEntity>& object) const;

    Velder::Ref<IslandsTypeModel> _islands;
    Velder::OrderedMap<std::string, Velder::Ref<Velder::VelderEntity>> _spawnedObjects;
    Velder::OrderedMap<std::string, Velder::Ref<Velder::VelderEntity>> _islandRoots;
    Velder::Ref<Velder::AnimationClip> _animationIn;
    Velder::Ref<Velder::AnimationClip> _animationOut;
};

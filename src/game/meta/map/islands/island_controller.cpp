/*
 * Creates a root entity for each configured island and spawns the island's objects below it.
 * `_spawnedObjects` holds the standing objects by id, and spawning, adding, removing and resetting
 * all go through it, so that an id stands once at most. Roots are made in the constructor and
 * survive a reset, which replaces just the objects. A parent is looked up among what is already
 * spawned, so its row has to come before those of its children.
 */
#include "game/meta/map/islands/island_controller.h"

#include "engine/animation/animation_player.h"
#include "engine/animation/clip/animation_clip.h"
#include "engine/assets/resources.h"
#include "engine/scene/instantiate.h"
#include "game/meta/map/camera/camera_manager.h"
#include "game/meta/map/islands/islands_type_model.h"
#include "game/meta/map/map_scene.h"
#include "game/meta/model/config_model.h"

#include <array>

using namespace Velder;

namespace {

// The names under which the two clips are registered with an object's player; `Rewind` and `Play`
// must use the same ones.
constexpr const char* kAppear = "in";
constexpr const char* kDisappear = "out";
// A removed object lingers this long after its clip, so that the clip is seen to its end.
constexpr float kRemoveGrace = 0.15f;
// Where the first two islands float; any further island sits at the origin.
constexpr std::array kIslandOffsets{Vector3{-0.27f, -6.09f, 0}, Vector3{18.69f, -10.45f, 0}};

} // namespace

IslandController::IslandController(const Ref<ConfigModel>& config) : _islands(config ? config->Islands : nullptr) {
    const Ref<Transform> matrix = MapScene::FindTransform(MapScene::kIslandsMatrix);
    // The clips are loaded before any object is spawned, because `AddAnimations` registers them at
    // spawning and skips one that is empty.
    _animationIn = Resources::Load<AnimationClip>("AnimationIn");
    _animationOut = Resources::Load<AnimationClip>("AnimationOut");
    if (!_islands) {
        return;
    }
    std::size_t index = 0;
    for (const auto& [key, island] : *_islands) {
        const Ref<VelderEntity> root = VelderEntity::Create(key, matrix);
        // The offset goes by the island's place in the table, not by its key, so reordering the
        // configuration moves the islands.
        root->GetTransform()->SetLocalPosition(index < kIslandOffsets.size() ? kIslandOffsets[index] : Vector3::Zero);
        root->GetTransform()->SetLocalRotation(Quaternion::Identity);
        _islandRoots.Set(key, root);
        ProcessConfigIslandObjects(root, island);
        ++index;
    }
}

// Spawns the rows that are to stand from the beginning, without animation. A row that is not a
// node is left out when it is invisible itself or when its direct parent is; a parent id that the
// island does not know hides nothing. Node rows are spawned in either case.
void IslandController::ProcessConfigIslandObjects(const Ref<VelderEntity>& root, const Ref<IslandTypeModel>& island) {
    for (const Ref<IslandObjectTypeModel>& row : island->Elements) {
        if (!row->IsNode()) {
            if (!row->IsVisible) {
                continue;
            }
            const Ref<IslandObjectTypeModel> parent =
                row->ParentName.empty() ? nullptr : island->GetObjectById(row->ParentName);
            if (parent && !parent->IsVisible) {
                continue;
            }
        }
        // Null when the id is standing already, hence the check below.
        const Ref<VelderEntity> object = SpawnObject(row, root ? root->GetTransform() : nullptr, false);
        // An invisible anchor still stands, hidden, so that what is added under it later has a place.
        if (object && row->IsNode() && !row->IsVisible) {
            object->SetActive(false);
        }
    }
}

// Makes the entity, places it under its parent and records it by id. A spawned parent takes
// precedence over `root`, which serves rows that name no parent or one that is not standing.
Ref<VelderEntity> IslandController::SpawnObject(const Ref<IslandObjectTypeModel>& row, Ref<Transform> root,
                                                bool playSpawnAnimation) {
    if (_spawnedObjects.Contains(row->Id)) {
        return nullptr;
    }
    if (!root) {
        if (const Ref<VelderEntity> islandRoot = _islandRoots.GetOr(row->IslandName)) {
            root = islandRoot->GetTransform();
        }
    }
    Ref<VelderEntity> object;
    if (!row->IsNode()) {
        // The name comes from the server: the resources refuse one that would reach outside them.
        if (const Ref<VelderEntity> prefab = Resources::Load<VelderEntity>(row->Name)) {
            object = Instantiate(prefab);
            // Cutscenes and missions know the object by its id.
            object->SetName(row->Id);
        }
    }
    // Reached for nodes and for rows whose template did not load. The empty entity still holds the
    // place, so that children find a parent and the id can be removed later.
    if (!object) {
        object = VelderEntity::Create(row->Id);
    }
    const Ref<VelderEntity> parent = row->ParentName.empty() ? nullptr : _spawnedObjects.GetOr(row->ParentName);
    object->GetTransform()->SetParent(parent ? parent->GetTransform() : root, false);
    // Set after the parent, as the configured position is relative to it.
    object->GetTransform()->SetLocalPosition(row->Position);
    object->GetTransform()->SetLocalRotation(Quaternion::Identity);
    const Ref<AnimationPlayer> animations = AddAnimations(object);
    if (playSpawnAnimation && _animationIn) {
        animations->SetDefaultClip(_animationIn);
        animations->Rewind(kAppear);
        animations->Play(kAppear);
    }
    _spawnedObjects.Set(row->Id, object);
    return object;
}

// Called at spawning and again at removal; `GetOrAddComponent` keeps it to a single player per
// object.
Ref<AnimationPlayer> IslandController::AddAnimations(const Ref<VelderEntity>& object) const {
    const Ref<AnimationPlayer> animations = object->GetOrAddComponent<AnimationPlayer>();
    if (_animationIn) {
        animations->AddClip(_animationIn, kAppear);
    }
    if (_animationOut) {
        animations->AddClip(_animationOut, kDisappear);
    }
    return animations;
}

// Ignores an unknown id and one that is standing, which includes an anchor that was spawned
// hidden. The row's visibility is not asked here, so an object that was left out at the start as
// invisible can be brought in this way.
void IslandController::AddObjectById(const std::string& id, bool playSpawnAnimation) {
    if (_spawnedObjects.Contains(id) || !_islands) {
        return;
    }
    if (const Ref<IslandObjectTypeModel> row = _islands->GetIslandObjectById(id)) {
        SpawnObject(row, nullptr, playSpawnAnimation);
    }
}

bool IslandController::RemoveObject(const std::string& id, bool playSpawnAnimation) {
    const Ref<VelderEntity> object = _spawnedObjects.GetOr(id);
    // The entry goes at once, even if the object still plays its clip, so the same id can be added
    // again meanwhile. The reference was fetched above because it is gone from the map after this.
    if (!_spawnedObjects.Remove(id)) {
        return false;
    }
    if (!object) {
        // The id was recorded, which is what the result tells, though there is no entity left to
        // destroy.
        return true;
    }
    if (playSpawnAnimation && _animationOut) {
        const Ref<AnimationPlayer> animations = AddAnimations(object);
        animations->SetDefaultClip(_animationOut);
        animations->Rewind(kDisappear);
        animations->Play(kDisappear);
        // With a clip of 0.5 seconds the object is destroyed after 0.65.
        Destroy(object, _animationOut->Length() + kRemoveGrace);
    } else {
        Destroy(object);
    }
    return true;
}

// Asks the configuration, so it also answers for objects that are not standing.
std::string IslandController::FindObjectById(const std::string& id) const {
    const Ref<IslandObjectTypeModel> row = _islands ? _islands->GetIslandObjectById(id) : nullptr;
    return row ? row->Name : std::string();
}

// Destroys without the closing clip and then spawns the starting set again. The map must be
// cleared in between, since `SpawnObject` refuses ids that it still holds.
void IslandController::ResetToDefaults() {
    for (const auto& [id, object] : _spawnedObjects) {
        if (object) {
            Destroy(object);
        }
    }
    _spawnedObjects.Clear();
    if (!_islands) {
        return;
    }
    for (const auto& [key, island] : *_islands) {
        if (const Ref<VelderEntity> root = _islandRoots.GetOr(key)) {
            ProcessConfigIslandObjects(root, island);
        }
    }
}

std::vector<Bounds> IslandController::DrawnIslands() const {
    std::vector<Bounds> islands;
    for (const auto& [name, root] : _islandRoots) {
        if (root) {
            islands.push_back(CameraManager::DrawnBounds(root));
        }
    }
    return islands;
}

#pragma once

#include "engine/scene/transform.h"
#include "engine/timeline/exposed_reference.h"
#include "framework/ui/timeline/base_playable.h"

namespace ZarnExtension {

/// Adds an island object for good, removes one, or shows a copy of one until the clip ends.
class SpawnObjectPlayableData final : public Tessaro::TimelinePlayables::BasePlayableData {
public:
    static void Describe(Velder::TypeBuilder<SpawnObjectPlayableData>& type);

    /// A new instance of the template at that path, under the parent at its origin; empty when there is none.
    static Velder::Ref<Velder::VelderEntity> CreateObjectByName(const std::string& prefab,
                                                                const Velder::Ref<Velder::Transform>& parent);

    bool IsTemporary() const { return ActionSelected == "Add" && DestroyAfterFinish; }
    /// The part of the clip's work that outlasts it.
    void ChangeIsland(bool animate) const;
    void InstantiateOrSpawn(const Velder::PlayableDirector& director);
    void DestroyOrRecycle();

    bool PlaySpawnAnimation = true;
    /// The object's id in the islands' configuration.
    std::string PrefabString;
    /// "Add" or "Remove".
    std::string ActionSelected;
    bool DestroyAfterFinish = false;

    // Where the copy goes: on a bone, else at the parent's origin, else at the placement given.
    bool SpawnInCharacterBone = false;
    std::string Character;
    std::string CharacterBone;
    Velder::ExposedReference<Velder::Transform> Parent;
    Velder::Vector3 LocalPosition;
    Velder::Quaternion LocalRotation;
    Velder::Vector3 LocalScale = Velder::Vector3::One;
    /// The copy takes its parent's layer and scale.
    bool IsParticleSystem = false;

    /// The clip's action is done and not yet undone.
    bool IsInstantiated = false;
    /// The clip's end has been handled.
    bool HasAlreadyFinished = false;

private:
    void AttachToBone() const;

    Velder::Ref<Velder::VelderEntity> _instantiatedPrefab;
};

class SpawnObjectPlayableAsset final : public Tessaro::TimelinePlayables::BasePlayableAsset<SpawnObjectPlayableData> {};

} // namespace ZarnExtension

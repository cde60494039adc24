#pragma once

#include "engine/scene/transform.h"
#include "engine/timeline/exposed_reference.h"
#include "framework/ui/timeline/base_playable.h"

namespace ZarnExtension {

/// Adds an island object for good, removes one, or shows a copy of one until the clip ends.
class SpawnObjectPlayableData final : public Tessaro::TimelinePlayables::BasePlayableData {
public:
    static void Describe(Velder::TypeBuilder<SpawnObjectPlayableData>& type);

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

    bool IsInstantiated = false;

private:
    void AttachToBone() const;

    Velder::Ref<Velder::VelderEntity> _instantiatedPrefab;
};

class SpawnObjectPlayableAsset final : public Tessaro::TimelinePlayables::BasePlayableAsset<SpawnObjectPlayableData> {};

} // namespace ZarnExtension

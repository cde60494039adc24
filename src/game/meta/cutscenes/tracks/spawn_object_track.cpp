/*
 * Carries out timeline clips that add an object to the island, remove one, or show a copy for a
 * while. In each frame the mixer compares the root time with the start and end of its clips, and
 * two flags on the clip keep the action and the clean-up from being repeated. Lasting changes go
 * to the island controller, while a temporary copy is held by its clip, which gives it to the pool
 * after its end or when the graph stops.
 */
#include "game/meta/cutscenes/tracks/spawn_object_track.h"

#include "engine/assets/resources.h"
#include "engine/core/reflection/type_builder.h"
#include "engine/particles/particle_system.h"
#include "engine/scene/instantiate.h"
#include "framework/collections/pooling/velder_object_pool.h"
#include "framework/core/dependency/services.h"
#include "game/meta/cutscenes/player/cutscene_stage.h"
#include "game/meta/cutscenes/registry/cached_timeline_objects_controller.h"
#include "game/meta/map/islands/island_controller.h"
#include "game/meta/model/config_model.h"

using namespace Velder;
using namespace Tessaro::TimelinePlayables;

namespace ZarnExtension {

/// Goes by the timeline's time rather than by weights, so a clip acts even when the playhead has jumped over it.
class SpawnObjectPlayableMixer final : public BasePlayableMixer {
    static constexpr const char* kSpawnAnimationsGlobalKey = "BOUNCE_ANIMATIONS_ENABLED";

    // Without a ConfigModel the flag keeps its default of true, so spawn animations then depend on
    // the clip alone.
    void OnBehaviourPlay(Playable& playable) override {
        BasePlayableMixer::OnBehaviourPlay(playable);
        if (const auto config = Tessaro::Dependency::Services::Resolve<ConfigModel>({}, nullptr)) {
            _enabledSpawnAnimationsGlobal = config->GetBoolGlobal(kSpawnAnimationsGlobalKey);
        }
        _islandController = CutsceneStage::Islands();
    }

    void ProcessFrame(Playable& playable, const FrameData&, const Ref<Object>&) override {
        // The clips' methods fetch the islands from CutsceneStage themselves and use them
        // unchecked, so this test stands in for theirs.
        if (!_islandController) {
            return;
        }
        const double now = playable.Root().Time();
        for (int i = 0; i < playable.InputCount(); ++i) {
            SpawnObjectPlayableData& clip = *playable.InputBehaviour<SpawnObjectPlayableData>(i);
            // A finished clip has IsInstantiated false again and its start in the past, so without
            // this test its copy would come back in the next frame.
            if (clip.HasAlreadyFinished) {
                continue;
            }
            // The start counts as part of the clip, and so does the exact end. As the end is
            // handled in the other branch, a clip from 2 to 4 that the playhead passes by jumping
            // from 1 to 5 begins in this frame and ends in the next.
            if (now - clip.CustomClipStart() >= 0 && !clip.IsInstantiated) {
                // Set whether or not the action succeeds, so a missing template isn't tried again
                // in later frames.
                clip.IsInstantiated = true;
                Begin(clip, *playable.Director());
            } else if (clip.DestroyAfterFinish && clip.CustomClipEnd() - now < 0 && clip.IsInstantiated) {
                clip.IsInstantiated = false;
                clip.HasAlreadyFinished = true;
                clip.DestroyOrRecycle();
            }
        }
    }

    void OnGraphStop(Playable& playable) override {
        // A skip must not leave a temporary copy behind on the island.
        for (int i = 0; i < playable.InputCount(); ++i) {
            // For a clip that holds no copy this does nothing.
            playable.InputBehaviour<SpawnObjectPlayableData>(i)->DestroyOrRecycle();
        }
    }

    void Begin(SpawnObjectPlayableData& clip, const PlayableDirector& director) const {
        if (clip.IsTemporary()) {
            clip.InstantiateOrSpawn(director);
        } else {
            clip.ChangeIsland(_enabledSpawnAnimationsGlobal && clip.PlaySpawnAnimation);
        }
    }

    Ref<IslandController> _islandController;
    bool _enabledSpawnAnimationsGlobal = true;
};

class SpawnObjectPlayableTrack final : public BasePlayableTrack<SpawnObjectPlayableAsset, SpawnObjectPlayableMixer> {};

void SpawnObjectPlayableData::Describe(TypeBuilder<SpawnObjectPlayableData>& type) {
    type.Field("PlaySpawnAnimation", &SpawnObjectPlayableData::PlaySpawnAnimation);
    type.Field("PrefabString", &SpawnObjectPlayableData::PrefabString);
    type.Field("ActionSelected", &SpawnObjectPlayableData::ActionSelected);
    type.Field("DestroyAfterFinish", &SpawnObjectPlayableData::DestroyAfterFinish);
    type.Field("SpawnInCharacterBone", &SpawnObjectPlayableData::SpawnInCharacterBone);
    type.Field("Character", &SpawnObjectPlayableData::Character);
    type.Field("CharacterBone", &SpawnObjectPlayableData::CharacterBone);
    type.Field("Parent", &SpawnObjectPlayableData::Parent);
    type.Field("LocalPosition", &SpawnObjectPlayableData::LocalPosition);
    type.Field("LocalRotation", &SpawnObjectPlayableData::LocalRotation);
    type.Field("LocalScale", &SpawnObjectPlayableData::LocalScale);
    type.Field("IsParticleSystem", &SpawnObjectPlayableData::IsParticleSystem);
}
VELDER_REGISTER(SpawnObjectPlayableData);
VELDER_REGISTER(SpawnObjectPlayableAsset);
VELDER_REGISTER(SpawnObjectPlayableTrack);

// Any other action string does nothing. A removal ignores DestroyAfterFinish, so the object stays
// gone after the clip.
void SpawnObjectPlayableData::ChangeIsland(bool animate) const {
    if (ActionSelected == "Add" && !DestroyAfterFinish) {
        CutsceneStage::Islands()->AddObjectById(PrefabString, animate);
    } else if (ActionSelected == "Remove") {
        CutsceneStage::Islands()->RemoveObject(PrefabString, animate);
    }
}

Ref<VelderEntity> SpawnObjectPlayableData::CreateObjectByName(const std::string& prefab, const Ref<Transform>& parent) {
    const auto original = Resources::Load<VelderEntity>(prefab);
    if (!original) {
        return nullptr;
    }
    const Ref<VelderEntity> copy = Instantiate(original, parent);
    copy->SetName(original->Name());
    // With a parent, the template's own placement is overwritten; without one, it is left for the
    // caller to replace.
    if (parent) {
        copy->GetTransform()->SetLocalPosition(Vector3::Zero);
        copy->GetTransform()->SetLocalRotation(Quaternion::Identity);
        copy->GetTransform()->SetLocalScale(Vector3::One);
    }
    return copy;
}

// Places the copy in steps, the later overriding the earlier: parent or given placement first,
// then the bone. It overwrites the handle to the copy, so DestroyOrRecycle has to come before a
// second run; the mixer's flags see to that.
void SpawnObjectPlayableData::InstantiateOrSpawn(const PlayableDirector& director) {
    const Ref<Transform> parent = Parent.Resolve(director);
    _instantiatedPrefab = CreateObjectByName(CutsceneStage::Islands()->FindObjectById(PrefabString), parent);
    if (!_instantiatedPrefab) {
        return;
    }
    Transform& copy = *_instantiatedPrefab->GetTransform();
    if (!parent) {
        copy.SetLocalPosition(LocalPosition);
        copy.SetLocalRotation(LocalRotation);
        copy.SetLocalScale(LocalScale);
    }

    if (IsParticleSystem) {
        if (parent) {
            _instantiatedPrefab->SetLayerRecursively(parent->Entity()->Layer());
        }
        for (const Ref<ParticleSystem>& particles : copy.GetComponentsInChildren<ParticleSystem>(true)) {
            particles->scaling = ParticleScaling::Hierarchy;
        }
    }
    if (SpawnInCharacterBone && !Character.empty()) {
        AttachToBone();
    }
}

void SpawnObjectPlayableData::AttachToBone() const {
    const Ref<TimelineCharacter> character = CutsceneStage::Registry()->FindCharacterByName(Character);
    // If the character or the bone isn't found, the copy stays where it was placed before.
    if (const Ref<TimelineCharacterBone> bone = character ? character->FindBone(CharacterBone) : nullptr) {
        Transform& copy = *_instantiatedPrefab->GetTransform();
        copy.SetParent(bone->GetTransform());
        copy.SetLocalPosition(bone->Offset);
        copy.SetLocalRotation(Quaternion::Identity);
    }
}

// Empties the handle before using it, so a second call, as when the graph stops after the clip's
// end, does nothing. A copy that is already dying is let go without entering the pool.
void SpawnObjectPlayableData::DestroyOrRecycle() {
    if (const Ref<VelderEntity> copy = std::exchange(_instantiatedPrefab, nullptr); copy && !copy->IsDying()) {
        Tessaro::Pooling::VelderObjectPool::Recycle(copy);
    }
}

} // namespace ZarnExtension

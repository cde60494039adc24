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

    void ProcessFrame(Playable& playable, const FrameData&, const Ref<Object>&) override {
        const double now = playable.Root().Time();
        for (int i = 0; i < playable.InputCount(); ++i) {
            SpawnObjectPlayableData& clip = *playable.InputBehaviour<SpawnObjectPlayableData>(i);
            if (now >= clip.CustomClipStart() && !std::exchange(clip.IsInstantiated, true)) {
                Begin(clip, *playable.Director());
            } else if (now > clip.CustomClipEnd()) {
                clip.DestroyOrRecycle();
            }
        }
    }

    void OnGraphStop(Playable& playable) override {
        for (int i = 0; i < playable.InputCount(); ++i) {
            playable.InputBehaviour<SpawnObjectPlayableData>(i)->DestroyOrRecycle();
        }
    }

    static void Begin(SpawnObjectPlayableData& clip, const PlayableDirector& director) {
        if (!CutsceneStage::Islands()) {
            return;
        }
        if (clip.IsTemporary()) {
            clip.InstantiateOrSpawn(director);
        } else {
            const Ref<ConfigModel> config = Tessaro::Dependency::Services::Resolve<ConfigModel>();
            clip.ChangeIsland(clip.PlaySpawnAnimation && config->GetBoolGlobal(kSpawnAnimationsGlobalKey));
        }
    }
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

void SpawnObjectPlayableData::ChangeIsland(bool animate) const {
    if (ActionSelected == "Add" && !DestroyAfterFinish) {
        CutsceneStage::Islands()->AddObjectById(PrefabString, animate);
    } else if (ActionSelected == "Remove") {
        CutsceneStage::Islands()->RemoveObject(PrefabString, animate);
    }
}

void SpawnObjectPlayableData::InstantiateOrSpawn(const PlayableDirector& director) {
    const auto prefab = Resources::Load<VelderEntity>(CutsceneStage::Islands()->FindObjectById(PrefabString));
    if (!prefab) {
        return;
    }
    const Ref<Transform> parent = Parent.Resolve(director);
    _instantiatedPrefab = Instantiate(prefab, parent);
    _instantiatedPrefab->SetName(prefab->Name());

    Transform& copy = *_instantiatedPrefab->GetTransform();
    copy.SetLocalPosition(parent ? Vector3::Zero : LocalPosition);
    copy.SetLocalRotation(parent ? Quaternion::Identity : LocalRotation);
    copy.SetLocalScale(parent ? Vector3::One : LocalScale);

    if (IsParticleSystem) {
        if (parent) {
            _instantiatedPrefab->SetLayerRecursively(parent->Entity()->Layer());
        }
        for (const Ref<ParticleSystem>& particles : copy.GetComponentsInChildren<ParticleSystem>(true)) {
            particles->scaling = ParticleScaling::Hierarchy;
        }
    }
    if (SpawnInCharacterBone) {
        AttachToBone();
    }
}

void SpawnObjectPlayableData::AttachToBone() const {
    const Ref<TimelineCharacter> character = CutsceneStage::Registry()->FindCharacterByName(Character);
    if (const Ref<TimelineCharacterBone> bone = character ? character->FindBone(CharacterBone) : nullptr) {
        Transform& copy = *_instantiatedPrefab->GetTransform();
        copy.SetParent(bone->GetTransform());
        copy.SetLocalPosition(bone->Offset);
        copy.SetLocalRotation(Quaternion::Identity);
    }
}

void SpawnObjectPlayableData::DestroyOrRecycle() {
    if (const Ref<VelderEntity> copy = std::exchange(_instantiatedPrefab, nullptr); copy && !copy->IsDying()) {
        Tessaro::Pooling::VelderObjectPool::Recycle(copy);
    }
}

} // namespace ZarnExtension

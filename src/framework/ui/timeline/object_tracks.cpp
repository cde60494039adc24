/*
 * Creates or removes scene objects as a timeline's playhead passes the start of a clip. When the
 * run is built, the assets' `Resolve` turns their exposed references into the objects that the
 * clip data holds. From then on the mixers' `ProcessFrame` compares the root time with each clip's
 * start and calls the data's methods when the side has changed, which a flag in the data
 * remembers. `IsPlayMode` decides whether the effect is real or a preview that can be undone, and
 * `OnGraphStop` undoes only a preview.
 */
#include "framework/ui/timeline/object_tracks.h"

#include "engine/core/reflection/type_builder.h"
#include "engine/particles/particle_system.h"
#include "engine/scene/instantiate.h"
#include "framework/collections/extensions/velder_entity_extension.h"
#include "framework/collections/pooling/object_pool_extensions.h"
#include "framework/ui/control/views/ui_view_controller.h"

namespace Tessaro::TimelinePlayables {

using namespace Velder;

namespace {

/// A preview is a director that is being sampled rather than played.
bool IsPlayMode(const Playable& playable) {
    // Without a director the run counts as played, so its effects are real and are not undone on
    // stop.
    const Ref<PlayableDirector> director = playable.Director();
    return !director || !director->IsSampling();
}

} // namespace

// `Prefab` and `Parent` are not described here because `Resolve` fills them from the asset, and
// the copy and its flag are state of the run.
void InstantiatePlayableData::Describe(TypeBuilder<InstantiatePlayableData>& type) {
    type.Field("UsePooling", &InstantiatePlayableData::UsePooling);
    type.Field("IsParticleSystem", &InstantiatePlayableData::IsParticleSystem);
    type.Field("LocalPosition", &InstantiatePlayableData::LocalPosition);
    type.Field("LocalRotation", &InstantiatePlayableData::LocalRotation);
    type.Field("LocalScale", &InstantiatePlayableData::LocalScale);
}
void InstantiatePlayableAsset::Describe(TypeBuilder<InstantiatePlayableAsset>& type) {
    type.Field("Prefab", &InstantiatePlayableAsset::Prefab);
    type.Field("Parent", &InstantiatePlayableAsset::Parent);
}
void DestroyPlayableData::Describe(TypeBuilder<DestroyPlayableData>& type) {
    type.Field("UsePooling", &DestroyPlayableData::UsePooling);
}
void DestroyPlayableAsset::Describe(TypeBuilder<DestroyPlayableAsset>& type) {
    type.Field("VelderEntity", &DestroyPlayableAsset::VelderEntity);
}
VELDER_REGISTER(InstantiatePlayableData);
VELDER_REGISTER(InstantiatePlayableAsset);
VELDER_REGISTER(InstantiatePlayableTrack);
VELDER_REGISTER(DestroyPlayableData);
VELDER_REGISTER(DestroyPlayableAsset);
VELDER_REGISTER(DestroyPlayableTrack);

// Instantiate

void InstantiatePlayableAsset::Resolve(InstantiatePlayableData& data, PlayableDirector& director) {
    data.Prefab = Prefab.Resolve(director);
    data.Parent = Parent.Resolve(director);
}

// The search up the hierarchy runs once, and a search that finds nothing is remembered too.
// Without a parent the flag stays false, so a later call can still search.
Ref<GUIControl::UIViewController> InstantiatePlayableData::ViewController() {
    if (!_lookedForViewController && Parent) {
        _uiViewController = Parent->GetComponentInParent<GUIControl::UIViewController>();
        _lookedForViewController = true;
    }
    return _uiViewController;
}

// Pooling applies only to a played run; a preview makes a plain copy even when `UsePooling` is
// set. `DestroyOrRecycle` tests the same condition, so it must get the same `playMode` for the
// copy to go back the way it came.
void InstantiatePlayableData::InstantiateOrSpawn(bool playMode) {
    if (!Prefab) {
        return;
    }
    if (playMode && UsePooling) {
        InstantiatedPrefab = Pooling::ObjectPoolExtensions::Spawn(Prefab, Parent);
    } else {
        InstantiatedPrefab = Instantiate(Prefab, Parent);
    }
    if (!InstantiatedPrefab) {
        return;
    }
    if (IsParticleSystem) {
        if (Parent) {
            Base::VelderEntityExtension::SetLayerRecursively(InstantiatedPrefab, Parent->Entity()->Layer());
        }
        for (const Ref<ParticleSystem>& particles : InstantiatedPrefab->GetComponentsInChildren<ParticleSystem>(true)) {
            particles->scaling = ParticleScaling::Hierarchy;
        }
    }
    // Set after the copy has its parent, so the values are relative to that parent and replace
    // whatever the prefab or a pooled copy carried.
    Transform& copy = *InstantiatedPrefab->GetTransform();
    copy.SetLocalPosition(LocalPosition);
    copy.SetLocalRotation(LocalRotation);
    copy.SetLocalScale(LocalScale);
    if (playMode) {
        if (const Ref<GUIControl::UIViewController> view = ViewController()) {
            view->Add3DContainer(InstantiatedPrefab);
        }
    }
}

void InstantiatePlayableData::DestroyOrRecycle(bool playMode) {
    // The field is emptied first, so a second call, or one for a clip that never made a copy, ends
    // at the test below.
    const Ref<Velder::VelderEntity> copy = std::exchange(InstantiatedPrefab, nullptr);
    if (!copy) {
        return;
    }
    // The screen is told while the copy still exists, before it is recycled or destroyed.
    if (playMode) {
        if (const Ref<GUIControl::UIViewController> view = ViewController()) {
            view->On3dContainerDestroyed(copy);
        }
    }
    if (playMode && UsePooling) {
        Pooling::ObjectPoolExtensions::Recycle(copy);
    } else {
        Base::VelderEntityExtension::DestroyAnyway(copy);
    }
}

void InstantiatePlayableMixer::ProcessFrame(Playable& playable, const FrameData&, const Ref<Object>&) {
    _playMode = IsPlayMode(playable);
    const double time = playable.Root().Time();
    for (int i = 0; i < playable.InputCount(); ++i) {
        InstantiatePlayableData& data = *playable.InputBehaviour<InstantiatePlayableData>(i);
        // Only the start counts, so the copy outlives the clip's end. With a start at 2, times of
        // 1.9, 2.0, 2.5 and 1.5 do nothing, create, do nothing and remove.
        const bool reached = time - data.CustomClipStart() >= 0;
        if (reached && !data.IsInstantiated) {
            // Set even if no copy results, so a clip without a prefab is not tried again on every
            // frame.
            data.IsInstantiated = true;
            data.InstantiateOrSpawn(_playMode);
        } else if (!reached && data.IsInstantiated) {
            data.IsInstantiated = false;
            data.DestroyOrRecycle(_playMode);
        }
    }
}

void InstantiatePlayableMixer::OnGraphStop(Playable& playable) {
    // This is the mode of the last processed frame. It starts as true, so a graph stopped before
    // its first frame changes nothing.
    if (_playMode) {
        return;
    }
    for (int i = 0; i < playable.InputCount(); ++i) {
        InstantiatePlayableData& data = *playable.InputBehaviour<InstantiatePlayableData>(i);
        data.IsInstantiated = false;
        data.DestroyOrRecycle(false);
    }
}

// Destroy

void DestroyPlayableAsset::Resolve(DestroyPlayableData& data, PlayableDirector& director) {
    data.VelderEntity = VelderEntity.Resolve(director);
    // Recorded before a preview switches the object off, since this is the value that is put back
    // later.
    data.InitialActiveState = data.VelderEntity ? data.VelderEntity->IsActiveSelf() : true;
}

void DestroyPlayableData::DestroyVelderEntity() {
    if (!VelderEntity) {
        return;
    }
    if (UsePooling) {
        Pooling::ObjectPoolExtensions::Recycle(VelderEntity);
    } else {
        Destroy(VelderEntity);
    }
}

void DestroyPlayableData::SetActiveState(bool active) {
    if (VelderEntity) {
        VelderEntity->SetActive(active);
    }
}

void DestroyPlayableMixer::ProcessFrame(Playable& playable, const FrameData&, const Ref<Object>&) {
    _playMode = IsPlayMode(playable);
    const double time = playable.Root().Time();
    for (int i = 0; i < playable.InputCount(); ++i) {
        DestroyPlayableData& data = *playable.InputBehaviour<DestroyPlayableData>(i);
        const bool reached = time - data.CustomClipStart() >= 0;
        if (reached && !data.IsDestroyed) {
            // In a played run this flag is never cleared, so going back and crossing the start
            // again does not destroy the object twice.
            data.IsDestroyed = true;
            if (_playMode) {
                data.DestroyVelderEntity();
            } else {
                data.SetActiveState(false);
            }
        } else if (!_playMode && !reached && data.IsDestroyed) {
            data.IsDestroyed = false;
            data.SetActiveState(data.InitialActiveState);
        }
    }
}

void DestroyPlayableMixer::OnGraphStop(Playable& playable) {
    if (_playMode) {
        return;
    }
    for (int i = 0; i < playable.InputCount(); ++i) {
        DestroyPlayableData& data = *playable.InputBehaviour<DestroyPlayableData>(i);
        // Clips that were not reached are restored as well, which sets their object to the flag it
        // had when the run was built.
        data.IsDestroyed = false;
        data.SetActiveState(data.InitialActiveState);
    }
}

} // namespace Tessaro::TimelinePlayables

#pragma once

#include "engine/core/maths/quaternion.h"
#include "engine/timeline/exposed_reference.h"
#include "framework/ui/timeline/base_playable.h"

namespace Tessaro::GUIControl {
class UIViewController;
}

namespace Tessaro::TimelinePlayables {

/// Puts a copy of an object under a parent as the playhead crosses the clip's start, and takes it away when the
/// playhead goes back before it. Under a screen the copy is drawn as one of its 3D objects.
class InstantiatePlayableData final : public BasePlayableData {
public:
    static void Describe(Velder::TypeBuilder<InstantiatePlayableData>& type);

    void InstantiateOrSpawn(bool playMode);
    void DestroyOrRecycle(bool playMode);

    Velder::Ref<Velder::VelderEntity> Prefab;
    Velder::Ref<Velder::VelderEntity> InstantiatedPrefab;
    Velder::Ref<Velder::Transform> Parent;
    bool UsePooling = false;
    bool IsInstantiated = false;
    /// The copy takes its parent's layer, and its particles follow the scale of the hierarchy.
    bool IsParticleSystem = false;
    Velder::Vector3 LocalPosition;
    Velder::Quaternion LocalRotation;
    Velder::Vector3 LocalScale = Velder::Vector3::One;

private:
    Velder::Ref<GUIControl::UIViewController> ViewController();

    Velder::Weak<GUIControl::UIViewController> _uiViewController;
    bool _lookedForViewController = false;
};

class InstantiatePlayableAsset final : public BasePlayableAsset<InstantiatePlayableData> {
public:
    static void Describe(Velder::TypeBuilder<InstantiatePlayableAsset>& type);

    Velder::ExposedReference<Velder::VelderEntity> Prefab;
    Velder::ExposedReference<Velder::Transform> Parent;

protected:
    void Resolve(InstantiatePlayableData& data, Velder::PlayableDirector& director) override;
};

class InstantiatePlayableMixer final : public BasePlayableMixer {
public:
    void ProcessFrame(Velder::Playable& playable, const Velder::FrameData& frame,
                      const Velder::Ref<Velder::Object>& binding) override;
    /// A preview takes its copies away; a played run leaves them.
    void OnGraphStop(Velder::Playable& playable) override;

private:
    bool _playMode = true;
};

class InstantiatePlayableTrack final : public BasePlayableTrack<InstantiatePlayableAsset, InstantiatePlayableMixer> {};

/// Destroys an object as the playhead crosses the clip's start; a preview only switches it off, and back on when
/// the playhead returns before the clip.
class DestroyPlayableData final : public BasePlayableData {
public:
    static void Describe(Velder::TypeBuilder<DestroyPlayableData>& type);

    void DestroyVelderEntity();
    void SetActiveState(bool active);

    Velder::Ref<Velder::VelderEntity> VelderEntity;
    /// Its own active flag when the run was built.
    bool InitialActiveState = true;
    bool UsePooling = false;
    bool IsDestroyed = false;
};

class DestroyPlayableAsset final : public BasePlayableAsset<DestroyPlayableData> {
public:
    static void Describe(Velder::TypeBuilder<DestroyPlayableAsset>& type);

    Velder::ExposedReference<Velder::VelderEntity> VelderEntity;

protected:
    void Resolve(DestroyPlayableData& data, Velder::PlayableDirector& director) override;
};

class DestroyPlayableMixer final : public BasePlayableMixer {
public:
    void ProcessFrame(Velder::Playable& playable, const Velder::FrameData& frame,
                      const Velder::Ref<Velder::Object>& binding) override;
    void OnGraphStop(Velder::Playable& playable) override;

private:
    bool _playMode = true;
};

class DestroyPlayableTrack final : public BasePlayableTrack<DestroyPlayableAsset, DestroyPlayableMixer> {};

} // namespace Tessaro::TimelinePlayables

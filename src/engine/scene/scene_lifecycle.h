#pragma once

#include "engine/scene/transform.h"

#include <span>

namespace Velder {

/// Keeps the hierarchy and calls the hooks, from an object's waking to its being freed. For the engine's use only.
class SceneLifecycle {
public:
    /// Entities of this scene never wake: templates, and copies that are still being put together.
    static constexpr int DormantScene = -2;
    static constexpr int PersistentScene = -1;

    enum class Hook { PreRender, PostRender, DrawGizmos, Pause, Resume, Focus, Blur, Quit };

    static Ref<VelderEntity> CreateDormant(std::string name, Transform* parent = nullptr,
                                           const Type& transformType = TypeOf<Transform>());
    /// Moves entities without a parent into a scene, and wakes them once all are there.
    static void MoveToScene(std::span<const Ref<VelderEntity>> entities, int scene);
    static int SceneOf(const VelderEntity& entity);
    static int& ActiveScene();
    /// The entities at the top of all loaded scenes.
    static const std::vector<VelderEntity*>& Roots();

    static void Adopt(VelderEntity& entity, Component& component);
    static void Reparent(Transform& transform, Transform* parent, bool keepWorldPlacement);
    static void Reorder(Transform& transform, int index);
    /// Brings the hooks in line after an entity's own active flag or a component's enabled flag has changed.
    static void Refresh(VelderEntity& entity);
    static void Refresh(Component& component);

    static void RunStarts();
    static void RunUpdates();
    static void RunLateUpdates();
    static void StopUpdating(Component& component);
    static void StopLateUpdating(Component& component);
    static void Raise(Hook hook, VelderEntity& entity);
    static void RaiseEverywhere(Hook hook);

    static void DestroyLater(const Ref<SceneObject>& object, float delaySeconds);
    static void DestroyNow(std::span<const Ref<SceneObject>> batch);
    /// Whatever has been destroyed until now is freed at the end of the frame, whoever still holds it.
    static void BeginSceneChange();
    static void FinishFrame();

private:
    using ComponentList = std::vector<Ref<Component>>;

    static void Attach(VelderEntity& entity, Component& component);
    static void Substitute(VelderEntity& entity, Transform& replacement);
    static void Link(Transform& transform, Transform* parent, int scene);
    static void Unlink(Transform& transform);
    static void SpreadActivity(VelderEntity& entity, ComponentList& affected);
    static void NotifyChildrenChanged(Transform* parent);
    static void Condemn(SceneObject& object, std::vector<Ref<SceneObject>>& condemned);
    static void Bury(SceneObject& object);
};

} // namespace Velder

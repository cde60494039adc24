/*
 * Changes the tree of entities and calls the hooks that follow from it. Links and activity flags
 * are settled first, then Refresh compares a component's flags with the state it last recorded and
 * calls what is due. Components that start running queue for RunStarts, which enters them in the
 * lists that RunUpdates and RunLateUpdates go through. Destruction marks a branch as dying, runs
 * its hooks, then unlinks the objects and hands them to the graveyard, which FinishFrame sweeps
 * last. All of this shares one World.
 */
#include "engine/scene/scene_lifecycle.h"

#include "engine/core/debug.h"
#include "engine/core/time.h"
#include "engine/scene/graveyard.h"

#include <algorithm>

namespace Velder {

namespace {

/// Components in calling order. One that leaves during a pass leaves a gap, which the next pass closes.
class CallList {
public:
    void Add(Component& component, int& slot) {
        slot = static_cast<int>(_entries.size());
        _entries.push_back({&component, &slot});
    }

    // The entry is emptied rather than erased, so the indices in the other slots stay right during
    // a pass. A slot of -1 means not listed, so a second removal does nothing.
    void Remove(int& slot) {
        if (slot >= 0) {
            _entries[std::exchange(slot, -1)] = {};
            _hasGaps = true;
        }
    }

    template <class Call>
    void ForEach(Call call) {
        // With A, a gap and C, the list shrinks to A and C, and C's slot goes from 2 to 1.
        // Otherwise a later Remove would empty the wrong entry.
        if (std::exchange(_hasGaps, false)) {
            std::erase_if(_entries, [](const Entry& entry) { return !entry.component; });
            for (std::size_t i = 0; i < _entries.size(); ++i) {
                *_entries[i].slot = static_cast<int>(i);
            }
        }
        // The count is taken beforehand, so a component added during the pass is first called in
        // the next. Indexing survives an addition that moves the vector's storage.
        for (std::size_t i = 0, count = _entries.size(); i < count; ++i) {
            if (Component* component = _entries[i].component) {
                call(*component);
            }
        }
    }

private:
    struct Entry {
        Component* component = nullptr;
        int* slot = nullptr;
    };

    std::vector<Entry> _entries;
    bool _hasGaps = false;
};

struct DelayedDestruction {
    Weak<SceneObject> object;
    float dueAt = 0;
};

struct World {
    std::vector<VelderEntity*> roots;
    int activeScene = 0;
    std::vector<Weak<Component>> awaitingStart;
    CallList updates;
    CallList lateUpdates;
    std::vector<DelayedDestruction> toDestroy;
    Graveyard graveyard;
};

World& TheWorld() {
    // Never freed, so that objects torn down while the program exits can still reach it.
    static World& world = *new World;
    return world;
}

// Keeps a std::exception thrown by one hook from ending the pass for the others; anything else
// thrown goes on to the caller.
template <class Work>
void Call(Component& component, const char* hook, Work work) {
    try {
        work();
    } catch (const std::exception& exception) {
        const std::string where = component.Entity().Get() ? " on " + component.Entity()->Path() : "";
        Debug::LogException(exception, component.GetType().Name() + "." + hook + where);
    }
}

std::vector<Ref<Component>> Snapshot(const VelderEntity& entity) {
    return {entity.Components().begin(), entity.Components().end()};
}

/// The components on and below the transform that have woken, parents before children. A chip that falls from one
/// slot to the next changes its parent each time, so this walks the hierarchy directly rather than search it by type.
void CollectWoken(const Transform& transform, std::vector<Ref<Component>>& found) {
    for (Component* component : transform.Entity()->Components()) {
        if (component->HasWoken()) {
            found.emplace_back(component);
        }
    }
    for (const Transform* child : transform.ChildList()) {
        CollectWoken(*child, found);
    }
}

} // namespace

Ref<VelderEntity> SceneLifecycle::CreateDormant(std::string name, Transform* parent, const Type& transformType) {
    // The share that an object is born with is the scene's; `Bury` hands it to the graveyard.
    auto* entity = new VelderEntity(std::move(name));
    entity->_transform = transformType.Create().As<Transform>();
    Attach(*entity, *entity->_transform);
    Link(*entity->_transform, parent, DormantScene);
    if (parent) {
        entity->_layer = parent->Entity()->Layer();
    }
    if (transformType != TypeOf<Transform>()) {
        entity->_transform->OnSubstituted();
    }
    return entity;
}

// The whole batch is linked and flagged before the first component is refreshed, so an Awake finds
// the others in place. Unlink goes first because it reads the old scene to tell whether the entity
// is among the roots.
void SceneLifecycle::MoveToScene(std::span<const Ref<VelderEntity>> entities, int scene) {
    ComponentList affected;
    for (const Ref<VelderEntity>& entity : entities) {
        Unlink(*entity->_transform);
        Link(*entity->_transform, nullptr, scene);
        SpreadActivity(*entity, affected);
    }
    for (const Ref<Component>& component : affected) {
        Refresh(*component);
    }
}

// Only the top entity's number counts; those below keep whatever they were linked with. A child
// created dormant below a root of scene 3 thus belongs to scene 3.
int SceneLifecycle::SceneOf(const VelderEntity& entity) {
    const Transform* top = entity._transform.Get();
    while (top && top->_parent) {
        top = top->_parent;
    }
    return top ? top->Entity()->_scene : entity._scene;
}

int& SceneLifecycle::ActiveScene() {
    return TheWorld().activeScene;
}

const std::vector<VelderEntity*>& SceneLifecycle::Roots() {
    return TheWorld().roots;
}

void SceneLifecycle::Attach(VelderEntity& entity, Component& component) {
    ++component.GetLifeline().owners;
    component._entity = &entity;
    entity._components.push_back(&component);
}

// A dying entity is refused before anything has changed. OnAdded runs ahead of Refresh, which may
// call Awake and OnEnable at once.
void SceneLifecycle::Adopt(VelderEntity& entity, Component& component) {
    if (entity._dying) {
        throw InvalidOperationException("Cannot add " + component.GetType().Name() + " to the destroyed " +
                                        entity._name);
    }
    Attach(entity, component);
    if (auto* transform = dynamic_cast<Transform*>(&component)) {
        Substitute(entity, *transform);
    } else {
        component._entityShare = &entity;
    }
    entity._transform->NoteChange();
    Transform::NoteStructureChange();
    component.OnAdded();
    Refresh(component);
}

// The replacement takes over local placement, parent, children and the place among the siblings.
// The old transform goes straight to the graveyard, with neither OnDisable nor OnDestroy.
void SceneLifecycle::Substitute(VelderEntity& entity, Transform& replacement) {
    Transform& old = *entity._transform;
    replacement._localPosition = old._localPosition;
    replacement._localRotation = old._localRotation;
    replacement._localScale = old._localScale;
    replacement._parent = std::exchange(old._parent, nullptr);
    replacement._children = std::exchange(old._children, {});
    if (replacement._parent) {
        *std::ranges::find(replacement._parent->_children, &old) = &replacement;
    }
    for (Transform* child : replacement._children) {
        child->_parent = &replacement;
        child->Invalidate();
    }
    entity._transform = &replacement;
    // Attach put the replacement at the back; it moves to the front, where the transform is kept.
    entity._components.pop_back();
    entity._components.front() = &replacement;
    replacement.NoteChange();
    Transform::NoteStructureChange();

    StopUpdating(old);
    StopLateUpdating(old);
    old._dying = true;
    TheWorld().graveyard.Take(old);
    replacement.OnSubstituted();
}

void SceneLifecycle::Link(Transform& transform, Transform* parent, int scene) {
    VelderEntity& entity = *transform.Entity();
    transform._parent = parent;
    entity._scene = scene;
    if (parent) {
        parent->_children.push_back(&transform);
    } else if (scene != DormantScene) {
        TheWorld().roots.push_back(&entity);
    }
    // Stamped after the parent is set, so that the new ancestors are marked as changed too. Unlink
    // stamps before it cuts the link, for the old ones.
    transform.NoteChange();
    Transform::NoteStructureChange();
    transform.Invalidate();
}

void SceneLifecycle::Unlink(Transform& transform) {
    transform.NoteChange();
    Transform::NoteStructureChange();
    if (Transform* parent = std::exchange(transform._parent, nullptr)) {
        std::erase(parent->_children, &transform);
    } else if (transform.Entity()->_scene != DormantScene) {
        std::erase(TheWorld().roots, transform.Entity().Get());
    }
}

void SceneLifecycle::Reparent(Transform& transform, Transform* parent, bool keepWorldPlacement) {
    if (transform._dying || transform._parent == parent) {
        return;
    }
    // World placement and scene are worked out through the old parent, so they are read before the
    // link is cut. A child in scene 2 that is moved to no parent becomes a root of scene 2.
    const Vector3 position = transform.Position();
    const Quaternion rotation = transform.Rotation();
    const Vector3 scale = transform.LossyScale();
    const Ref<Transform> oldParent = transform._parent;
    const int scene = SceneOf(*transform.Entity());

    Unlink(transform);
    Link(transform, parent, scene);
    if (keepWorldPlacement) {
        transform.Place(position, rotation, scale);
    }
    transform.OnReparented(keepWorldPlacement);

    // Components that wake now find their new parent by themselves.
    std::vector<Ref<Component>> moved;
    CollectWoken(transform, moved);
    Refresh(*transform.Entity());
    for (const Ref<Component>& component : moved) {
        if (component) {
            Call(*component, "OnTransformParentChanged", [&] { component->OnTransformParentChanged(); });
        }
    }
    NotifyChildrenChanged(oldParent.Get());
    NotifyChildrenChanged(parent);
}

void SceneLifecycle::Reorder(Transform& transform, int index) {
    // The index counts places after the item has been taken out: in A, B, C, moving A to 1 gives
    // B, A, C. Clamping makes INT32_MAX mean last and a negative index first. An item not in the
    // list, such as a dormant root, is not put in.
    const auto move = [index](auto& siblings, auto* item) {
        if (std::erase(siblings, item) > 0) {
            siblings.insert(siblings.begin() + std::clamp<std::ptrdiff_t>(index, 0, std::ssize(siblings)), item);
        }
    };
    transform.NoteChange();
    Transform::NoteStructureChange();
    if (transform._parent) {
        move(transform._parent->_children, &transform);
        NotifyChildrenChanged(transform._parent);
    } else {
        move(TheWorld().roots, transform.Entity().Get());
    }
}

void SceneLifecycle::NotifyChildrenChanged(Transform* parent) {
    if (!parent || parent->_dying) {
        return;
    }
    for (const Ref<Component>& component : Snapshot(*parent->Entity())) {
        if (component && component->_woken) {
            Call(*component, "OnTransformChildrenChanged", [&] { component->OnTransformChildrenChanged(); });
        }
    }
}

// Collects the components of entities whose activity has changed, parents before children, and
// calls no hooks itself. Without a parent, the scene decides in its place: a dormant one allows no
// activity.
void SceneLifecycle::SpreadActivity(VelderEntity& entity, ComponentList& affected) {
    const Transform& transform = *entity._transform;
    const bool allowed =
        transform._parent ? transform._parent->Entity()->_activeInHierarchy : entity._scene != DormantScene;
    const bool active = allowed && entity._activeSelf && !entity._dying;
    // Where the result stays the same, the branch below is skipped: when a parent is switched off,
    // a child that was already off is not searched further.
    if (std::exchange(entity._activeInHierarchy, active) != active) {
        entity._transform->NoteChange();
        affected.insert(affected.end(), entity._components.begin(), entity._components.end());
        for (Transform* child : transform._children) {
            SpreadActivity(*child->Entity(), affected);
        }
    }
}

void SceneLifecycle::Refresh(VelderEntity& entity) {
    if (entity.IsDestroyed()) {
        return;
    }
    ComponentList affected;
    SpreadActivity(entity, affected);
    for (const Ref<Component>& component : affected) {
        Refresh(*component);
    }
}

// OnEnable and OnDisable are called only when the running state differs from the recorded one. The
// new state is stored before the hook, so a hook that comes back here does not set off the same
// one again.
void SceneLifecycle::Refresh(Component& component) {
    // Any hook may change the state again, so it is read anew after each.
    const auto isActive = [&] {
        return !component._dying && component._entity && component._entity->_activeInHierarchy;
    };
    if (isActive() && !std::exchange(component._woken, true)) {
        Call(component, "Awake", [&] { component.Awake(); });
    }
    // Goes by activity and not by the enabled flag, and comes again at each refresh that finds a
    // woken component inactive.
    if (!isActive() && component._woken) {
        component.OnDeactivated();
    }

    const bool running = isActive() && component._enabled;
    if (std::exchange(component._running, running) == running) {
        return;
    }
    if (component._entity) {
        component._entity->_transform->NoteChange();
    }
    if (running) {
        TheWorld().awaitingStart.push_back(&component);
        Call(component, "OnEnable", [&] { component.OnEnable(); });
    } else {
        StopUpdating(component);
        StopLateUpdating(component);
        Call(component, "OnDisable", [&] { component.OnDisable(); });
    }
}

void SceneLifecycle::RunStarts() {
    World& world = TheWorld();
    // The size is read anew each time, so a component that begins to run during another's Start is
    // started in this call.
    for (std::size_t i = 0; i < world.awaitingStart.size(); ++i) {
        Component* component = world.awaitingStart[i].Get();
        if (!component || !component->_running) {
            continue;
        }
        // Entered before Start, so that a Start that switches its component off takes it out
        // again. The slot test keeps a component that was queued twice from being listed twice.
        if (component->_updates && component->_updateSlot < 0) {
            world.updates.Add(*component, component->_updateSlot);
        }
        if (component->_lateUpdates && component->_lateUpdateSlot < 0) {
            world.lateUpdates.Add(*component, component->_lateUpdateSlot);
        }
        if (!std::exchange(component->_started, true)) {
            Call(*component, "Start", [&] { component->Start(); });
        }
    }
    world.awaitingStart.clear();
}

void SceneLifecycle::RunUpdates() {
    TheWorld().updates.ForEach([](Component& component) { Call(component, "Update", [&] { component.Update(); }); });
}

void SceneLifecycle::RunLateUpdates() {
    TheWorld().lateUpdates.ForEach(
        [](Component& component) { Call(component, "LateUpdate", [&] { component.LateUpdate(); }); });
}

void SceneLifecycle::StopUpdating(Component& component) {
    TheWorld().updates.Remove(component._updateSlot);
}

void SceneLifecycle::StopLateUpdating(Component& component) {
    TheWorld().lateUpdates.Remove(component._lateUpdateSlot);
}

void SceneLifecycle::Raise(Hook hook, VelderEntity& entity) {
    for (std::size_t i = 0; i < entity._components.size(); ++i) {
        Component& component = *entity._components[i];
        // Rests on the order of the enum, in which the drawing hooks come first. These reach
        // running components only, while application hooks also reach woken ones that are disabled
        // or inactive.
        const bool whileDrawing = hook <= Hook::DrawGizmos;
        if (whileDrawing ? !component._running : !component._woken) {
            continue;
        }
        Call(component, whileDrawing ? "(drawing hook)" : "(application hook)", [&] {
            switch (hook) {
            case Hook::PreRender:
                return component.OnPreRender();
            case Hook::PostRender:
                return component.OnPostRender();
            case Hook::DrawGizmos:
                return component.OnDrawGizmos();
            case Hook::Pause:
            case Hook::Resume:
                return component.OnApplicationPause(hook == Hook::Pause);
            case Hook::Focus:
            case Hook::Blur:
                return component.OnApplicationFocus(hook == Hook::Focus);
            case Hook::Quit:
                return component.OnApplicationQuit();
            }
        });
    }
}

void SceneLifecycle::RaiseEverywhere(Hook hook) {
    for (const Ref<Transform>& transform : FindObjectsOfType<Transform>()) {
        if (transform) {
            Raise(hook, *transform->Entity());
        }
    }
}

void SceneLifecycle::DestroyLater(const Ref<SceneObject>& object, float delaySeconds) {
    // At time 10 with a delay of 2 the object is due at 12, and goes in the first FinishFrame from
    // then on.
    TheWorld().toDestroy.push_back({object, Time::Now() + delaySeconds});
}

// Lists an entity, then its components, then its children, so that DestroyNow, burying backwards,
// meets the lowest first.
void SceneLifecycle::Condemn(SceneObject& object, std::vector<Ref<SceneObject>>& condemned) {
    // An object named twice in a batch, or destroyed again by one of the hooks, is listed only the
    // first time.
    if (std::exchange(object._dying, true)) {
        return;
    }
    condemned.push_back(&object);
    if (auto* entity = dynamic_cast<VelderEntity*>(&object)) {
        entity->_activeInHierarchy = false;
        entity->_transform->NoteChange();
        Transform::NoteStructureChange();
        for (Component* component : entity->_components) {
            Condemn(*component, condemned);
        }
        for (Transform* child : entity->_transform->_children) {
            Condemn(*child->Entity(), condemned);
        }
    }
}

void SceneLifecycle::DestroyNow(std::span<const Ref<SceneObject>> batch) {
    std::vector<Ref<SceneObject>> condemned;
    std::vector<Ref<Transform>> bereaved;
    for (const Ref<SceneObject>& object : batch) {
        if (object && object.Is<Transform>()) {
            Debug::LogError("A transform cannot be destroyed without its entity");
        } else if (object) {
            if (const Ref<VelderEntity> entity = object.As<VelderEntity>()) {
                bereaved.push_back(entity->_transform->Parent());
            }
            Condemn(*object, condemned);
        }
    }

    // The plain pointers stay good because `condemned` holds a handle to each. Components that
    // never woke get no OnDestroy.
    std::vector<Component*> woken;
    for (const Ref<SceneObject>& object : condemned) {
        if (auto* component = dynamic_cast<Component*>(object.Get()); component && component->_woken) {
            woken.push_back(component);
        }
    }
    // With the dying mark set, Refresh finds each one inactive and calls OnDisable if it was
    // running. All have been through this before the first OnDestroy.
    for (Component* component : woken) {
        Refresh(*component);
    }
    for (Component* component : woken) {
        Call(*component, "OnDestroy", [&] { component->OnDestroy(); });
    }

    for (auto object = condemned.rbegin(); object != condemned.rend(); ++object) {
        Bury(**object);
    }
    // Told after the burial, when the lost children are out of the parents' lists. A parent that
    // lost two entities of the batch is told twice.
    for (const Ref<Transform>& parent : bereaved) {
        NotifyChildrenChanged(parent.Get());
    }
}

void SceneLifecycle::Bury(SceneObject& object) {
    if (auto* entity = dynamic_cast<VelderEntity*>(&object)) {
        Transform& transform = *entity->_transform;
        // Children remain only when a hook has added them, or when an outer batch is destroying them.
        for (const Ref<Transform>& child : transform.Children()) {
            DestroyImmediate(child->Entity());
            child->_parent = nullptr;
        }
        transform._children.clear();

        // Read while the parent is still linked, then stored as the local position, so the buried
        // transform still reports where it last stood. Rotation and scale are not carried over.
        const Vector3 position = transform.Position();
        Unlink(transform);
        transform._localPosition = position;
        transform.Invalidate();
    } else {
        auto& component = static_cast<Component&>(object);
        component._entity->_transform->NoteChange();
        Transform::NoteStructureChange();
        std::erase(component._entity->_components, &component);
    }
    TheWorld().graveyard.Take(object);
}

void SceneLifecycle::BeginSceneChange() {
    TheWorld().graveyard.FreeRegardless();
}

void SceneLifecycle::FinishFrame() {
    World& world = TheWorld();
    // Hooks may ask for more destruction that is due at once, so rounds go on until one finds
    // nothing. Requests leave the list before DestroyNow runs, so hooks can add to it.
    while (true) {
        std::vector<Ref<SceneObject>> batch;
        std::erase_if(world.toDestroy, [&](const DelayedDestruction& request) {
            if (request.object && request.dueAt <= Time::Now()) {
                batch.push_back(request.object);
                return true;
            }
            return !request.object;
        });
        if (batch.empty()) {
            break;
        }
        DestroyNow(batch);
    }
    world.graveyard.Sweep();
}

} // namespace Velder

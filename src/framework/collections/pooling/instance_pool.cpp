/*
 * Hands out copies of a template and takes them back instead of destroying them. The member map
 * knows the copies by instance id and says whether each is spawned, while a stack holds those that
 * wait. New copies enter through `Recycle`, just like returned ones, and `Spawn` takes the top of
 * the stack, marks it, places it, activates it and then tells its components. The map and the
 * stack have to change together.
 */
#include "framework/collections/pooling/instance_pool.h"

#include "engine/core/text/format.h"
#include "engine/particles/particle_system.h"
#include "engine/render/camera.h"
#include "engine/render/renderers/trail_renderer.h"
#include "engine/scene/instantiate.h"
#include "framework/collections/pooling/recyclable.h"

#include <algorithm>

using namespace Velder;

namespace Tessaro::Pooling {

namespace {

Ref<Camera> AnyCamera() {
    if (Ref<Camera> main = Camera::Main()) {
        return main;
    }
    const std::vector<Ref<Camera>> all = Camera::All();
    return all.empty() ? nullptr : all.front();
}

/// Holds the template in front of a camera for a frame, so that its textures are loaded before the first spawn.
Routine TrickToLoadPrefabTexture(Ref<VelderEntity> prefab, bool active, Vector3 position) {
    if (const Ref<Camera> camera = AnyCamera()) {
        const Ref<Transform> eye = camera->GetTransform();
        // Half the clip range, to land between the planes: with near 1 and far 1001 the template
        // stands 500 in front of the camera.
        const float distance = (camera->farClipPlane - camera->nearClipPlane) * 0.5f;
        prefab->GetTransform()->SetPosition(eye->Position() + eye->Forward() * distance);
        prefab->SetActive(true);
        co_yield NextFrame();
    }
    if (prefab) {
        prefab->GetTransform()->SetPosition(position);
        prefab->SetActive(active);
    }
}

void SetupTransform(const Ref<Transform>& parent, Vector3 position, Quaternion rotation, const Ref<VelderEntity>& obj,
                    bool keepWorldScale) {
    const Ref<Transform> transform = obj->GetTransform();
    // Without a parent the present one is kept. Position and rotation are set after the parenting
    // because they are relative to the parent.
    if (parent) {
        transform->SetParent(parent, keepWorldScale);
    }
    transform->SetLocalPosition(position);
    transform->SetLocalRotation(rotation);
}

/// Wipes what the instance's effects left behind in its previous life.
void SetupParticleSystems(const Ref<VelderEntity>& obj) {
    auto systems = obj->GetComponentsInChildren<ParticleSystem>(true);
    std::erase_if(systems, [](const auto& system) { return !system->Entity()->IsActiveSelf(); });
    // Two passes, so that all systems are stopped and emptied before the first one plays again.
    for (const Ref<ParticleSystem>& system : systems) {
        system->Stop();
        system->Clear();
        system->emitting = false;
    }
    for (const Ref<ParticleSystem>& system : systems) {
        system->Play();
        system->emitting = true;
    }
    for (const Ref<TrailRenderer>& trail : obj->GetComponentsInChildren<TrailRenderer>()) {
        trail->Clear();
    }
    obj->SetActive(false);
    obj->SetActive(true);
}

} // namespace

InstancePool::InstancePool(VelderBehaviour& host, EntityRef prefab, int initialQty) : _prefab(std::move(prefab)) {
    if (initialQty < 0) {
        throw OutOfRangeException("A pool cannot have a negative size.");
    }
    _parent = VelderEntity::Create()->GetTransform();
    _parent->SetParent(host.GetTransform(), true);
    // Position and active state are read here, before the next line switches the template off, so
    // the routine can restore the original values.
    host.StartRoutine(TrickToLoadPrefabTexture(_prefab, _prefab->IsActiveSelf(), _prefab->GetTransform()->Position()));
    _prefab->SetActive(false);
    Push(initialQty);
}

// Goes by the flag, so a spawned instance that was destroyed elsewhere still counts until
// `RecycleAll` resets it.
int InstancePool::CountSpawned() const {
    return static_cast<int>(std::ranges::count_if(_members, [](const auto& member) { return member.second.Spawned; }));
}

void InstancePool::Push(int numNewObjects) {
    for (; numNewObjects > 0; --numNewObjects) {
        const EntityRef copy = Instantiate(_prefab);
        copy->SetName(Format("{0} ({1})", _prefab->Name(), _nextId++));
        Recycle(copy, true);
    }
    _parent->Entity()->SetName(Format("Pool_{0} ({1})", _prefab->Name(), Count()));
}

Ref<VelderEntity> InstancePool::Spawn(Vector3 pos, Quaternion rot, const Ref<Transform>& parent) {
    const EntityRef obj = PopLiving();
    // Marked before the callbacks run, so that a component may recycle its entity from `OnSpawn`.
    // Otherwise `Recycle` would take it for a waiting one and ignore it.
    _members[obj->InstanceId()].Spawned = true;
    SetupTransform(parent, pos, rot, obj, true);
    obj->SetActive(true);
    SetupParticleSystems(obj);
    for (const Ref<IRecyclable>& recyclable : obj->GetComponents<IRecyclable>()) {
        recyclable->OnSpawn();
    }
    return obj;
}

void InstancePool::Recycle(const EntityRef& obj, bool keepWorldScale) {
    // A second entry on the stack would hand one instance to two callers.
    if (IsInactive(obj)) {
        return;
    }
    // Also enters a stranger into the map. With the flag already down, a nested `Recycle` from
    // `OnRecycle` returns early.
    _members[obj->InstanceId()] = {obj, false};
    for (const Ref<IRecyclable>& recyclable : obj->GetComponents<IRecyclable>()) {
        recyclable->OnRecycle();
    }
    obj->SetActive(false);
    SetupTransform(_parent, Vector3::Zero, {}, obj, keepWorldScale);
    // Stacked last, so that a spawn from within `OnRecycle` cannot get this instance while it is
    // still being reset.
    _inactive.push_back(obj);
}

void InstancePool::RecycleAll() {
    // Walks a copy, since the callbacks may spawn and thereby add members.
    for (const auto& [id, member] : std::map(_members)) {
        if (member.Obj) {
            Recycle(member.Obj, true);
        } else {
            _members[id].Spawned = false;
        }
    }
}

void InstancePool::Destroy() {
    if (_parent) {
        Velder::Destroy(_parent->Entity());
    }
    // Waiting copies sit under the holder, but spawned ones may have other parents and need a call
    // of their own.
    for (const auto& [id, member] : _members) {
        Velder::Destroy(member.Obj);
    }
    _members.clear();
    _inactive.clear();
}

void InstancePool::AppendMembers(bool spawned, std::vector<EntityRef>& list) const {
    for (const auto& [id, member] : _members) {
        if (member.Spawned == spawned) {
            list.push_back(member.Obj);
        }
    }
}

// Entries whose entity was destroyed while waiting come off as null and are dropped. With one live
// entry below two dead ones, the third round returns the live one; with only dead ones, the stack
// runs empty and a new copy is made.
Ref<VelderEntity> InstancePool::PopLiving() {
    EntityRef obj;
    while (!obj) {
        if (_inactive.empty()) {
            Push(1);
        }
        obj = _inactive.back();
        _inactive.pop_back();
    }
    return obj;
}

} // namespace Tessaro::Pooling

/*
 * Keeps copies of templates ready, so that spawning need not create one each time. Spawn takes the
 * front copy of the template's pool, places and restarts it and records its template; Recycle
 * reads that record to return the copy to the back of the same pool. The operations share the one
 * component behind Instance(), with _pooledObjects keyed by template and _spawnedObjects by live
 * instance. CreatePool has to run before a template's first Spawn, or that copy goes unrecorded
 * and Recycle destroys it.
 */
#include "game/meta/cutscenes/pool/scene_object_pool.h"

#include "engine/core/debug.h"
#include "engine/core/reflection/type_builder.h"
#include "engine/particles/particle_system.h"
#include "engine/scene/instantiate.h"

using namespace Velder;

namespace ObjectPool {

namespace {

// The parent is set first because the position and rotation are local to it.
void SetupTransform(const Ref<Transform>& parent, Vector3 position, Quaternion rotation, VelderEntity& obj) {
    obj.GetTransform()->SetParent(parent);
    obj.GetTransform()->SetLocalPosition(position);
    obj.GetTransform()->SetLocalRotation(rotation);
}

/// Starts every effect of an instance from its beginning.
void Restart(VelderEntity& obj) {
    // Switching off first makes the activation a real change even for a fresh copy that is already
    // active.
    obj.SetActive(false);
    obj.SetActive(true);
    for (const Ref<ParticleSystem>& particles : obj.GetComponentsInChildren<ParticleSystem>(true)) {
        particles->Stop();
        particles->Play();
    }
}

} // namespace

void ObjectPool::StartupPool::Describe(TypeBuilder<StartupPool>& type) {
    type.Field("size", &StartupPool::size);
    type.Field("prefab", &StartupPool::prefab);
}

void ObjectPool::Describe(TypeBuilder<ObjectPool>& type) {
    type.Field("StartupPoolMode", &ObjectPool::StartupPoolMode);
    type.Field("StartupPools", &ObjectPool::StartupPools);
}
VELDER_REGISTER(ObjectPool);

ObjectPool& ObjectPool::Instance() {
    if (!_instance) {
        _instance = FindObjectOfType<ObjectPool>();
    }
    // The new component is not assigned here: Awake sets _instance, so it must have run by the
    // time AddComponent returns.
    if (!_instance) {
        VelderEntity::Create("ObjectPool")->AddComponent<ObjectPool>();
    }
    return *_instance;
}

void ObjectPool::Awake() {
    // Set before any pool is made, because CreateStartupPools looks the component up through
    // Instance().
    _instance = this;
    if (StartupPoolMode == StartupPoolModeEnum::Awake) {
        CreateStartupPools();
    }
}

void ObjectPool::Start() {
    if (StartupPoolMode == StartupPoolModeEnum::Start) {
        CreateStartupPools();
    }
}

void ObjectPool::CreateStartupPools() {
    // The flag goes up before the loop, so the pools are made once per component, whether Awake,
    // Start or a manual call comes first.
    if (!std::exchange(Instance()._startupPoolsCreated, true)) {
        for (const StartupPool& pool : Instance().StartupPools) {
            CreatePool(pool.prefab, pool.size);
        }
    }
}

void ObjectPool::CreatePool(const EntityRef& prefab, int initialPoolSize) {
    if (!prefab || initialPoolSize == 0 || Instance()._pooledObjects.Contains(prefab)) {
        return;
    }
    Pool pool{VelderEntity::Create("Pool_" + prefab->Name(), Instance().GetTransform())->GetTransform()};
    // The copies must not wake before they are spawned.
    const bool wasActive = prefab->IsActiveSelf();
    prefab->SetActive(false);
    while (std::ssize(pool.idle) < initialPoolSize) {
        SetupTransform(pool.holder, {}, {}, *pool.idle.emplace_back(Instantiate(prefab)));
    }
    // Restored because Spawn also copies the template directly once its pool runs dry.
    prefab->SetActive(wasActive);
    Instance()._pooledObjects.Add(prefab, std::move(pool));
}

Ref<VelderEntity> ObjectPool::Spawn(const EntityRef& prefab, const Ref<Transform>& parent, Vector3 position,
                                    Quaternion rotation) {
    if (!prefab) {
        return nullptr;
    }
    ObjectPool& self = Instance();
    EntityRef obj;
    Pool* pool = self._pooledObjects.Find(prefab);
    const bool pooled = pool != nullptr;
    // Empty entries are dropped on the way: from [empty, A, B] this takes A and leaves [B]. If
    // nothing is left, a new copy is made below, so the initial size is no upper limit.
    while (pooled && !obj && !pool->idle.empty()) {
        obj = pool->idle.front();
        pool->idle.erase(pool->idle.begin());
    }
    if (!pooled && !std::exchange(self._nonPulledPrefabs[prefab], true)) {
        Debug::LogWarning("ObjectPool: " + prefab->Name());
    }

    obj = obj ? obj : Instantiate(prefab);
    SetupTransform(parent, position, rotation, *obj);
    Restart(*obj);
    if (pooled) {
        // Recorded before OnSpawn, so IsSpawned already holds inside it. Plain copies are neither
        // recorded nor told.
        self._spawnedObjects.Add(obj, prefab);
        for (const Ref<IRecyclable>& component : obj->GetComponents<IRecyclable>()) {
            component->OnSpawn();
        }
    }
    return obj;
}

Ref<VelderEntity> ObjectPool::Spawn(const EntityRef& prefab, Vector3 position, Quaternion rotation) {
    return Spawn(prefab, nullptr, position, rotation);
}

void ObjectPool::Recycle(const EntityRef& obj) {
    ObjectPool& self = Instance();
    const EntityRef prefab = self._spawnedObjects.GetOr(obj);
    // A second Recycle of the same instance ends here and destroys it, because the first removed
    // its record.
    if (!self._spawnedObjects.Contains(obj) || !obj) {
        self._spawnedObjects.Remove(obj);
        Destroy(obj);
        return;
    }
    for (const Ref<IRecyclable>& component : obj->GetComponents<IRecyclable>()) {
        component->OnRecycle();
    }
    Recycle(obj, prefab);
}

void ObjectPool::Recycle(const EntityRef& obj, const EntityRef& prefab) {
    ObjectPool& self = Instance();
    Pool& pool = self._pooledObjects.At(prefab);
    pool.idle.push_back(obj);
    self._spawnedObjects.Remove(obj);
    if (obj) {
        SetupTransform(pool.holder ? pool.holder : self.GetTransform(), {}, {}, *obj);
        obj->SetActive(false);
    }
}

void ObjectPool::RecycleAll(const EntityRef& prefab) {
    // GetSpawned builds a list of its own, so Recycle can remove records from the map while this
    // loop runs.
    for (const EntityRef& obj : prefab ? GetSpawned(prefab) : Instance()._spawnedObjects.Keys()) {
        Recycle(obj);
    }
}

bool ObjectPool::IsSpawned(const EntityRef& obj) {
    return Instance()._spawnedObjects.Contains(obj);
}

std::vector<Ref<VelderEntity>> ObjectPool::GetPooled(const EntityRef& prefab) {
    return Instance()._pooledObjects.GetOr(prefab).idle;
}

std::vector<Ref<VelderEntity>> ObjectPool::GetSpawned(const EntityRef& prefab) {
    std::vector<EntityRef> spawned;
    for (const auto& [obj, source] : Instance()._spawnedObjects) {
        if (source == prefab) {
            spawned.push_back(obj);
        }
    }
    return spawned;
}

int ObjectPool::CountAllPooled() {
    int count = 0;
    for (const auto& [prefab, pool] : Instance()._pooledObjects) {
        count += static_cast<int>(pool.idle.size());
    }
    return count;
}

void ObjectPool::DestroyPooled(const EntityRef& prefab) {
    if (Pool* pool = Instance()._pooledObjects.Find(prefab)) {
        // The list is emptied before the first Destroy, so code that runs during destruction finds
        // no idle copies here.
        for (const EntityRef& obj : std::exchange(pool->idle, {})) {
            Destroy(obj);
        }
    }
}

void ObjectPool::DestroyAll(const EntityRef& prefab) {
    // Recycling first moves the live instances into the idle list that DestroyPooled clears; the
    // other order would leave them alive.
    RecycleAll(prefab);
    DestroyPooled(prefab);
}

} // namespace ObjectPool

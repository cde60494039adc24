/*
 * Maps each template to its `InstancePool` and offers the pool operations as static calls.
 * Operations on a template look its pool up by id, while those on an instance search the pools for
 * the one that has it as a member. Pools are added in `CreatePool` alone, which `Spawn` and the
 * startup pools go through as well. The singleton is the host under which the holders are placed,
 * and its awake and start hooks trigger the startup pools.
 */
#include "framework/collections/pooling/velder_object_pool.h"

#include "engine/core/reflection/type_builder.h"

using namespace Velder;

namespace Tessaro::Pooling {

namespace {

/// By the instance id of the template.
std::map<int, Ref<InstancePool>> pools;

Ref<InstancePool> PoolOf(const Ref<VelderEntity>& prefab) {
    const auto found = pools.find(prefab->InstanceId());
    return found == pools.end() ? nullptr : found->second;
}

// Asks one pool after another, so the cost grows with the number of pools. The template itself is
// not a member of its pool.
Ref<InstancePool> OwnerOf(const Ref<VelderEntity>& obj) {
    for (const auto& [id, pool] : pools) {
        if (pool->IsMember(obj)) {
            return pool;
        }
    }
    return nullptr;
}

} // namespace

void VelderObjectPool::StartupPool::Describe(TypeBuilder<StartupPool>& type) {
    type.Field("size", &StartupPool::size);
    type.Field("prefab", &StartupPool::prefab);
}

void VelderObjectPool::Describe(TypeBuilder<VelderObjectPool>& type) {
    type.Field("StartupPoolMode", &VelderObjectPool::StartupPoolMode);
    type.Field("StartupPools", &VelderObjectPool::StartupPools);
}
VELDER_REGISTER(VelderObjectPool);

Ref<InstancePool> VelderObjectPool::CreatePool(const EntityRef& prefab, int initialPoolSize) {
    if (!prefab) {
        return nullptr;
    }
    // Waking the singleton may create the startup pools, this one among them.
    const Ref<VelderObjectPool> host = Instance();
    Ref<InstancePool> pool = PoolOf(prefab);
    if (!pool) {
        // A negative size throws in the constructor, before anything is registered.
        pool = Make<InstancePool>(*host, prefab, initialPoolSize);
        pools[prefab->InstanceId()] = pool;
    } else if (pool->Count() < initialPoolSize) {
        // Spawned instances count towards the size: with 3 members, 2 of them spawned, a request
        // for 5 adds 2. A smaller request never shrinks the pool.
        pool->Push(initialPoolSize - pool->Count());
    }
    return pool;
}

bool VelderObjectPool::IsPoolCreated(const EntityRef& prefab) {
    return static_cast<bool>(PoolOf(prefab));
}

Ref<VelderEntity> VelderObjectPool::Spawn(const EntityRef& prefab, const Ref<Transform>& parent, Vector3 position,
                                          Quaternion rotation) {
    // A new pool starts with the one copy needed now. An existing pool with members is not
    // enlarged here; it makes a copy itself if none is waiting.
    return prefab ? CreatePool(prefab, 1)->Spawn(position, rotation, parent) : nullptr;
}

void VelderObjectPool::Recycle(const EntityRef& obj, bool keepWorldScale) {
    if (!obj) {
        return;
    }
    if (const Ref<InstancePool> pool = OwnerOf(obj)) {
        pool->Recycle(obj, keepWorldScale);
    } else {
        Destroy(obj);
    }
}

void VelderObjectPool::RecycleAll(const EntityRef& prefab) {
    if (const Ref<InstancePool> pool = PoolOf(prefab)) {
        pool->RecycleAll();
    }
}

void VelderObjectPool::RecycleAll() {
    // Works on a copy, because callbacks of recycled instances may create or destroy pools. The
    // copied references also keep the pools alive meanwhile.
    for (const auto& [id, pool] : std::map(pools)) {
        pool->RecycleAll();
    }
}

bool VelderObjectPool::IsSpawned(const EntityRef& obj) {
    const Ref<InstancePool> pool = OwnerOf(obj);
    return pool && pool->IsSpawned(obj);
}

// Not the opposite of `IsSpawned`: for an entity outside the pools both are false.
bool VelderObjectPool::IsInPoolAndInactive(const EntityRef& obj) {
    const Ref<InstancePool> pool = OwnerOf(obj);
    return pool && pool->IsInactive(obj);
}

int VelderObjectPool::CountInactive(const EntityRef& prefab) {
    const Ref<InstancePool> pool = PoolOf(prefab);
    return pool ? pool->CountInactive() : 0;
}

int VelderObjectPool::CountSpawned(const EntityRef& prefab) {
    const Ref<InstancePool> pool = PoolOf(prefab);
    return pool ? pool->CountSpawned() : 0;
}

int VelderObjectPool::CountAllInactive() {
    int count = 0;
    for (const auto& [id, pool] : pools) {
        count += pool->CountInactive();
    }
    return count;
}

// Returns the caller's own list. Without a pool it is still emptied, unless appending.
VelderObjectPool::EntityList& VelderObjectPool::GetSpawned(const EntityRef& prefab, EntityList& list, bool appendList) {
    if (!appendList) {
        list.clear();
    }
    if (const Ref<InstancePool> pool = PoolOf(prefab)) {
        pool->GetSpawned(list);
    }
    return list;
}

VelderObjectPool::EntityList& VelderObjectPool::GetInactive(const EntityRef& prefab, EntityList& list,
                                                            bool appendList) {
    if (!appendList) {
        list.clear();
    }
    if (const Ref<InstancePool> pool = PoolOf(prefab)) {
        pool->GetInactive(list);
    }
    return list;
}

void VelderObjectPool::DestroyPool(const EntityRef& prefab) {
    if (const Ref<InstancePool> pool = PoolOf(prefab)) {
        // Unregistered first, so that lookups no longer find the pool during its destruction. The
        // local reference keeps it alive until then.
        pools.erase(prefab->InstanceId());
        pool->Destroy();
    }
}

void VelderObjectPool::DestroyAll() {
    // The map is empty before the first pool goes, so a pool created meanwhile lands in the fresh
    // map and survives.
    for (const auto& [id, pool] : std::exchange(pools, {})) {
        pool->Destroy();
    }
}

void VelderObjectPool::CreateStartupPools() {
    // The flag is set before the loop, so a nested call returns at once. An explicit call also
    // turns the later hook into a no-op.
    if (std::exchange(_startupPoolsCreated, true)) {
        return;
    }
    for (const StartupPool& startup : StartupPools) {
        // Entries without a template are skipped by `CreatePool`. Two entries for one template do
        // not add up: sizes 3 and 5 give 5 copies, not 8.
        CreatePool(startup.prefab, startup.size);
    }
}

void VelderObjectPool::SingletonAwakened() {
    if (StartupPoolMode == StartupPoolModeEnum::AWAKE) {
        CreateStartupPools();
    }
}

void VelderObjectPool::SingletonStarted() {
    if (StartupPoolMode == StartupPoolModeEnum::START) {
        CreateStartupPools();
    }
}

} // namespace Tessaro::Pooling

/*
 * Lets callers use the pools with whatever handle they hold, be it an entity or a component. The
 * templates reduce the handle to its entity and forward to the static methods of
 * `VelderObjectPool`, so no state is kept here. The list functions take entities only.
 */
#pragma once

#include "framework/collections/pooling/velder_object_pool.h"

/// The operations of `VelderObjectPool` on a handle to an entity or to one of its components.
namespace Tessaro::Pooling::ObjectPoolExtensions {

using EntityList = VelderObjectPool::EntityList;

namespace Detail {

// The choice is made at compile time, since an entity is passed on as it is. A component is
// dereferenced, so its handle must not be null, whereas a null entity reaches the pool's own
// check.
template <class T, bool Owning>
Velder::Ref<Velder::VelderEntity> EntityOf(const Velder::Handle<T, Owning>& obj) {
    if constexpr (std::is_same_v<T, Velder::VelderEntity>) {
        return obj;
    } else {
        return obj->Entity();
    }
}

} // namespace Detail

// Pools belong to entities, so two components of one template share a pool.
template <class T, bool Owning>
Velder::Ref<InstancePool> CreatePool(const Velder::Handle<T, Owning>& prefab, int initialPoolSize = 0) {
    return VelderObjectPool::CreatePool(Detail::EntityOf(prefab), initialPoolSize);
}

/// Given a component, it returns the instance's component of that class.
template <class T, bool Owning>
Velder::Ref<T> Spawn(const Velder::Handle<T, Owning>& prefab, const Velder::Ref<Velder::Transform>& parent = nullptr,
                     Velder::Vector3 position = {}, Velder::Quaternion rotation = {}) {
    const auto instance = VelderObjectPool::Spawn(Detail::EntityOf(prefab), parent, position, rotation);
    if constexpr (std::is_same_v<T, Velder::VelderEntity>) {
        return instance;
    } else {
        // No instance gives no component.
        return instance ? instance->template GetComponent<T>() : nullptr;
    }
}

template <class T, bool Owning>
Velder::Ref<T> Spawn(const Velder::Handle<T, Owning>& prefab, Velder::Vector3 position,
                     Velder::Quaternion rotation = {}) {
    // Four arguments select the overload above. With no parent, the position is relative to the
    // pool's holder.
    return Spawn(prefab, nullptr, position, rotation);
}

// Takes an instance, not the template. Given a component, the whole entity goes back, or is
// destroyed if no pool has it as a member.
template <class T, bool Owning>
void Recycle(const Velder::Handle<T, Owning>& obj, bool keepWorldScale = true) {
    VelderObjectPool::Recycle(Detail::EntityOf(obj), keepWorldScale);
}

// Takes the template, unlike `Recycle`.
template <class T, bool Owning>
void RecycleAll(const Velder::Handle<T, Owning>& prefab) {
    VelderObjectPool::RecycleAll(Detail::EntityOf(prefab));
}

// Asking does not create a pool; without one the count is 0.
template <class T, bool Owning>
int CountInactive(const Velder::Handle<T, Owning>& prefab) {
    return VelderObjectPool::CountInactive(Detail::EntityOf(prefab));
}

template <class T, bool Owning>
int CountSpawned(const Velder::Handle<T, Owning>& prefab) {
    return VelderObjectPool::CountSpawned(Detail::EntityOf(prefab));
}

template <class T, bool Owning>
void DestroyPool(const Velder::Handle<T, Owning>& prefab) {
    VelderObjectPool::DestroyPool(Detail::EntityOf(prefab));
}

/// Into the caller's list, which is emptied first unless `appendList` is set.
inline EntityList& GetSpawned(const Velder::Ref<Velder::VelderEntity>& prefab, EntityList& list,
                              bool appendList = false) {
    return VelderObjectPool::GetSpawned(prefab, list, appendList);
}

inline EntityList& GetInactive(const Velder::Ref<Velder::VelderEntity>& prefab, EntityList& list,
                               bool appendList = false) {
    return VelderObjectPool::GetInactive(prefab, list, appendList);
}

inline EntityList GetSpawned(const Velder::Ref<Velder::VelderEntity>& prefab) {
    EntityList list;
    // The call returns a reference to the local list, and the return by value copies it before the
    // local ends.
    return VelderObjectPool::GetSpawned(prefab, list);
}

inline EntityList GetInactive(const Velder::Ref<Velder::VelderEntity>& prefab) {
    EntityList list;
    return VelderObjectPool::GetInactive(prefab, list);
}

} // namespace Tessaro::Pooling::ObjectPoolExtensions

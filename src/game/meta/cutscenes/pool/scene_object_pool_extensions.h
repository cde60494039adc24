/*
 * Lets callers use the pool through a handle to an entity or to one of its components.
 * Detail::EntityOf turns the handle into the entity that keys the pool's maps, the static
 * operation of ObjectPool runs on it, and Detail::AsOf or Detail::Fill turns resulting entities
 * back into the caller's type. Nothing is stored here; the state stays in the pool's own
 * component.
 */
#pragma once

#include "game/meta/cutscenes/pool/scene_object_pool.h"

#include <type_traits>

/// The pool's operations on the template or the instance itself, given as its entity or as one of its components.
/// Given a component, they answer with the instances' components of that class.
namespace ObjectPool::ObjectPoolExtensions {

namespace Detail {

// The match is exact: a class derived from VelderEntity would take the component path.
template <class T>
inline constexpr bool IsEntity = std::is_same_v<T, Velder::VelderEntity>;

/// A destroyed component still names its object, which the pool then forgets as it forgets any destroyed instance.
template <class T, bool Owning>
Velder::Ref<Velder::VelderEntity> EntityOf(const Velder::Handle<T, Owning>& obj) {
    if constexpr (IsEntity<T>) {
        return obj;
    } else {
        return obj.Get() ? Velder::Ref<Velder::VelderEntity>(obj->Entity()) : nullptr;
    }
}

template <class T>
Velder::Ref<T> AsOf(const Velder::Ref<Velder::VelderEntity>& instance) {
    // The branch not taken is discarded at compile time, so GetComponent is not instantiated for
    // the entity type itself.
    if constexpr (IsEntity<T>) {
        return instance;
    } else {
        return instance ? instance->template GetComponent<T>() : nullptr;
    }
}

// Adds one element per instance in the same order, an empty one where the component is missing.
// Three instances appended to a list of two give five elements; without `appendList` they give
// three.
template <class T>
std::vector<Velder::Ref<T>>& Fill(const std::vector<Velder::Ref<Velder::VelderEntity>>& instances,
                                  std::vector<Velder::Ref<T>>& list, bool appendList) {
    if (!appendList) {
        list.clear();
    }
    for (const Velder::Ref<Velder::VelderEntity>& instance : instances) {
        list.push_back(AsOf<T>(instance));
    }
    return list;
}

} // namespace Detail

/// Without a size, no pool is made.
template <class T, bool Owning>
void CreatePool(const Velder::Handle<T, Owning>& prefab, int initialPoolSize = 0) {
    ObjectPool::CreatePool(Detail::EntityOf(prefab), initialPoolSize);
}

// Since the entity is the key, handles to different components of one template draw from the same
// pool.
template <class T, bool Owning>
Velder::Ref<T> Spawn(const Velder::Handle<T, Owning>& prefab, const Velder::Ref<Velder::Transform>& parent = nullptr,
                     Velder::Vector3 position = {}, Velder::Quaternion rotation = {}) {
    return Detail::AsOf<T>(ObjectPool::Spawn(Detail::EntityOf(prefab), parent, position, rotation));
}

template <class T, bool Owning>
Velder::Ref<T> Spawn(const Velder::Handle<T, Owning>& prefab, Velder::Vector3 position,
                     Velder::Quaternion rotation = {}) {
    // Four arguments fit only the overload with a parent, so this does not call itself.
    return Spawn(prefab, nullptr, position, rotation);
}

// Acts on the whole entity, whichever of its components the handle names.
template <class T, bool Owning>
void Recycle(const Velder::Handle<T, Owning>& obj) {
    ObjectPool::Recycle(Detail::EntityOf(obj));
}

template <class T, bool Owning>
void RecycleAll(const Velder::Handle<T, Owning>& prefab) {
    // An empty handle arrives as no template, which ObjectPool::RecycleAll takes to mean the
    // instances of all templates.
    ObjectPool::RecycleAll(Detail::EntityOf(prefab));
}

template <class T, bool Owning>
int CountPooled(const Velder::Handle<T, Owning>& prefab) {
    return ObjectPool::CountPooled(Detail::EntityOf(prefab));
}

template <class T, bool Owning>
int CountSpawned(const Velder::Handle<T, Owning>& prefab) {
    return ObjectPool::CountSpawned(Detail::EntityOf(prefab));
}

/// Into the caller's list, which is emptied first unless `appendList` is set.
template <class T, bool Owning>
std::vector<Velder::Ref<T>>& GetPooled(const Velder::Handle<T, Owning>& prefab, std::vector<Velder::Ref<T>>& list,
                                       bool appendList = false) {
    return Detail::Fill(ObjectPool::GetPooled(Detail::EntityOf(prefab)), list, appendList);
}

template <class T, bool Owning>
std::vector<Velder::Ref<T>> GetPooled(const Velder::Handle<T, Owning>& prefab) {
    std::vector<Velder::Ref<T>> list;
    return GetPooled(prefab, list);
}

// The list is a snapshot: later spawns and recycles do not change it.
template <class T, bool Owning>
std::vector<Velder::Ref<T>>& GetSpawned(const Velder::Handle<T, Owning>& prefab, std::vector<Velder::Ref<T>>& list,
                                        bool appendList = false) {
    return Detail::Fill(ObjectPool::GetSpawned(Detail::EntityOf(prefab)), list, appendList);
}

template <class T, bool Owning>
std::vector<Velder::Ref<T>> GetSpawned(const Velder::Handle<T, Owning>& prefab) {
    std::vector<Velder::Ref<T>> list;
    return GetSpawned(prefab, list);
}

template <class T, bool Owning>
void DestroyPooled(const Velder::Handle<T, Owning>& prefab) {
    ObjectPool::DestroyPooled(Detail::EntityOf(prefab));
}

// The template itself is left alone; its recorded live instances and its idle ones are destroyed.
template <class T, bool Owning>
void DestroyAll(const Velder::Handle<T, Owning>& prefab) {
    ObjectPool::DestroyAll(Detail::EntityOf(prefab));
}

} // namespace ObjectPool::ObjectPoolExtensions

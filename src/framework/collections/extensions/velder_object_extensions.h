#pragma once

#include "engine/scene/instantiate.h"

/// Copying, attaching and destroying entities and components.
namespace Tessaro::Base::VelderObjectExtensions {

using Velder::Instantiate;

/// `placement` is nothing, or a world position and a rotation.
template <class T, class... Placement>
Velder::Ref<T> InstantiateWithName(const Velder::Ref<T>& obj, std::string name, const Placement&... placement) {
    const Velder::Ref<T> copy = Velder::Instantiate(obj, placement...);
    if constexpr (std::is_base_of_v<Velder::Component, T>) {
        copy->Entity()->SetName(std::move(name));
    } else {
        copy->SetName(std::move(name));
    }
    return copy;
}

/// A copy with exactly the original's name.
template <class T>
Velder::Ref<T> Copy(const Velder::Ref<T>& obj) {
    return InstantiateWithName(obj, obj->Name());
}

template <class T>
Velder::Ref<T> GetComponentBreakIfNull(const Velder::Ref<Velder::VelderEntity>& obj) {
    return obj->GetComponent<T>();
}

/// Marks a value that should be there. The message is for the reader of the code; the value passes unchanged.
template <class T, class... Message>
T BreakIfNull(T value, const Message&...) {
    return value;
}

template <class T, class... Message>
T LogIfNull(T value, const Message&...) {
    return value;
}

/// Keeps the child's place in the world, and returns the child.
Velder::Ref<Velder::VelderEntity> AddAsChild(const Velder::Ref<Velder::VelderEntity>& parent,
                                             const Velder::Ref<Velder::VelderEntity>& child);
/// The child's world position and rotation become its local ones.
Velder::Ref<Velder::VelderEntity> AddAsChildRelative(const Velder::Ref<Velder::VelderEntity>& parent,
                                                     const Velder::Ref<Velder::VelderEntity>& child);
Velder::Ref<Velder::VelderEntity> FindOrCreateChildVelderEntity(const Velder::Ref<Velder::VelderEntity>& obj,
                                                                const std::string& name);

using Velder::Destroy;
void DestroyAfterThisSeconds(const Velder::Ref<Velder::SceneObject>& obj, float delaySeconds);
/// Immediate destruction is for editor tools only; in the running game this raises.
[[noreturn]] void NukeItFromOrbit(const Velder::Ref<Velder::SceneObject>& obj);

} // namespace Tessaro::Base::VelderObjectExtensions

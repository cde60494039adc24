#pragma once

#include "engine/scene/transform.h"

namespace Velder {

namespace Detail {

struct Placement {
    Ref<Transform> parent;
    bool keepWorldPlacement = false;
    const Vector3* position = nullptr;
    const Quaternion* rotation = nullptr;
};

Ref<Object> Instantiate(const Ref<Object>& original, const Placement& placement);

} // namespace Detail

/// Copies the described fields of a template or a live entity with all below it. References inside it are remapped,
/// those outside are kept, "(Clone)" is appended to the name, and the copy wakes before this returns. Given a
/// component it copies that one's entity and returns the component's copy; any other object is copied by itself.
template <class T, bool Owning>
Ref<T> Instantiate(const Handle<T, Owning>& original, const Ref<Transform>& parent = nullptr,
                   bool keepWorldPlacement = false) {
    return Detail::Instantiate(original.AsObject(), {parent, keepWorldPlacement}).template As<T>();
}

/// The position and the rotation are in world space.
template <class T, bool Owning>
Ref<T> Instantiate(const Handle<T, Owning>& original, Vector3 position, Quaternion rotation,
                   const Ref<Transform>& parent = nullptr) {
    return Detail::Instantiate(original.AsObject(), {parent, false, &position, &rotation}).template As<T>();
}

} // namespace Velder

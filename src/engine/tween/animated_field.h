#pragma once

#include "engine/core/maths/vector.h"
#include "engine/core/object.h"

#include <string_view>

namespace Velder {

class Component;
class Field;
class Type;
class VelderEntity;

/// A described field of one object, or one number of it.
struct AnimatedField {
    /// A subclass's field hides its base's. "alpha" is the fourth number of `color` where no field has that name.
    static AnimatedField Find(const Object& object, std::string_view name);

    /// The entity's first component of a class that has the field. For "alpha" one without a colour comes first,
    /// so that a canvas group is preferred to the image beside it.
    static Component* FindOwner(const VelderEntity& entity, std::string_view name, const Type& type);

    explicit operator bool() const { return field != nullptr; }

    const Field* field = nullptr;
    void* instance = nullptr;
    /// -1 for the whole value.
    int axis = -1;
};

inline float& NumberAt(Vector4& numbers, int axis) {
    return axis == 0 ? numbers.x : axis == 1 ? numbers.y : axis == 2 ? numbers.z : numbers.w;
}

} // namespace Velder

/*
 * Helpers for walking and editing a transform hierarchy, and for plane geometry on vectors. The
 * hierarchy functions act on the children of the transform they are given, with AppendChildren
 * doing the collecting for both list functions. The vector functions are pure: they take copies
 * and return new values, with angles in degrees.
 */
#include "game/match3/kit/utils/transform_utils.h"

#include "engine/core/maths/maths.h"
#include "engine/scene/velder_entity.h"
#include "framework/collections/extensions/transform_extension.h"

#include <cmath>

namespace Ondrel::GameCore::Utils {

using Velder::Ref;
using Velder::Transform;

namespace {

// Each level of the recursion appends to the same list. The starting transform is not added;
// AndAllChild puts it in first.
void AppendChildren(const Ref<Transform>& transform, bool all, std::vector<Ref<Transform>>& list) {
    for (const Ref<Transform>& child : transform->Children()) {
        list.push_back(child);
        if (all) {
            AppendChildren(child, all, list);
        }
    }
}

} // namespace

std::vector<Ref<Transform>> AllChild(const Ref<Transform>& transform, bool all) {
    std::vector<Ref<Transform>> children;
    AppendChildren(transform, all, children);
    return children;
}

std::vector<Ref<Transform>> AndAllChild(const Ref<Transform>& transform, bool all) {
    std::vector<Ref<Transform>> list{transform};
    AppendChildren(transform, all, list);
    return list;
}

Ref<Transform> GetChildByPath(const Ref<Transform>& transform, std::string_view path) {
    Ref<Transform> current = transform;
    std::size_t start = 0;
    // The bound includes path.size(), and the last piece moves start one past it, which ends the
    // loop. An empty path returns the starting transform.
    while (current && start <= path.size()) {
        const std::size_t end = std::min(path.find_first_of("\\/", start), path.size());
        // Empty names are skipped, so leading, trailing and doubled slashes have no effect:
        // "a//b/" finds the same as "a/b".
        if (const std::string_view name = path.substr(start, end - start); !name.empty()) {
            Ref<Transform> next;
            for (const Ref<Transform>& child : current->Children()) {
                // The first child of that name is followed, and a later sibling of the same name
                // is not tried.
                if (child->Entity()->Name() == name) {
                    next = child;
                    break;
                }
            }
            // Null when no child matched, which ends the loop and becomes the result.
            current = next;
        }
        start = end + 1;
    }
    return current;
}

void DestroyChilds(const Ref<Transform>& transform, bool immediate) {
    for (const Ref<Transform>& child : transform->Children()) {
        if (immediate) {
            Velder::DestroyImmediate(child->Entity());
        } else {
            Velder::Destroy(child->Entity());
        }
    }
}

void Reset(const Ref<Transform>& transform) {
    Tessaro::Base::TransformExtension::ResetLocalTransform(transform);
}

void SetLocalDepth(const Ref<Transform>& transform, float z) {
    Velder::Vector3 position = transform->LocalPosition();
    position.z = z;
    transform->SetLocalPosition(position);
}

Velder::Vector3 Scale(Velder::Vector3 v, float x, float y, float z) {
    return {v.x * x, v.y * y, v.z * z};
}

// Turning (1, 0) by 90 gives (0, 1), apart from rounding.
Velder::Vector2 Rotate(Velder::Vector2 v, float angle) {
    const float radians = angle * 0.017453292f;
    const float sin = std::sin(radians);
    const float cos = std::cos(radians);
    return {v.x * cos - v.y * sin, v.x * sin + v.y * cos};
}

float Angle(Velder::Vector2 v) {
    const float length = std::sqrt(v.x * v.x + v.y * v.y);
    // A zero vector has no direction; returning here avoids the division by zero below.
    if (length == 0) {
        return 0;
    }
    // Rounding can push the quotient just past 1 or -1, where acos returns NaN, so it is clamped.
    const float unsigned_ = std::acos(Velder::Maths::Clamp(v.x / length, -1.f, 1.f)) * Velder::Maths::RadToDeg;
    // acos covers only 0 to 180, so the sign of y picks the half: (0, -1) gives 90 and then 270.
    return v.y < 0 ? 360 - unsigned_ : unsigned_;
}

bool DistanceIsLessThen(Velder::Vector2 v, float maxDistance) {
    // The axis tests turn away far points before any squaring, and also any negative limit, whose
    // sign the square would lose. The limit itself counts as inside: (3, 4) passes with 5.
    return std::abs(v.x) <= maxDistance && std::abs(v.y) <= maxDistance &&
           v.x * v.x + v.y * v.y <= maxDistance * maxDistance;
}

bool DistanceIsMoreThen(Velder::Vector2 v, float maxDistance) {
    return !DistanceIsLessThen(v, maxDistance);
}

Velder::Vector2 To2D(Velder::Vector3 v, Asix2 plane, bool inverse) {
    Velder::Vector2 result;
    switch (plane) {
    case Asix2::XY:
        result = {v.x, v.y};
        break;
    case Asix2::XZ:
        result = {v.x, v.z};
        break;
    case Asix2::YZ:
        result = {v.y, v.z};
        break;
    default:
        return {};
    }
    // The swap comes after the plane is chosen: (1, 2, 3) on XZ gives (1, 3), and (3, 1) when
    // inverse.
    return inverse ? Velder::Vector2{result.y, result.x} : result;
}

// Undoes To2D for the same plane and inverse when z is the coordinate that was dropped, whichever
// axis that is. On XZ with inverse, (3, 1) and a z of 2 give (1, 2, 3).
Velder::Vector3 To3D(Velder::Vector2 v, float z, Asix2 plane, bool inverse) {
    const Velder::Vector2 p = inverse ? Velder::Vector2{v.y, v.x} : v;
    switch (plane) {
    case Asix2::XY:
        return {p.x, p.y, z};
    case Asix2::XZ:
        return {p.x, z, p.y};
    case Asix2::YZ:
        return {z, p.x, p.y};
    }
    return {};
}

} // namespace Ondrel::GameCore::Utils

#pragma once

#include "engine/core/maths/vector.h"

#include <optional>

namespace Velder {

/// An axis-aligned rectangle, given by its bottom-left corner and its size.
struct Rect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;

    static constexpr Rect MinMax(Vector2 min, Vector2 max) { return {min.x, min.y, max.x - min.x, max.y - min.y}; }

    constexpr float XMax() const { return x + width; }
    constexpr float YMax() const { return y + height; }
    constexpr Vector2 Min() const { return {x, y}; }
    constexpr Vector2 Max() const { return {XMax(), YMax()}; }
    constexpr Vector2 Size() const { return {width, height}; }
    constexpr Vector2 Center() const { return {x + width / 2, y + height / 2}; }

    /// The top and right edges lie outside.
    bool Contains(Vector2 point) const;
    /// Whether the other lies whole within it, its edges on these or inside them. Unlike a comparison of their
    /// intersection with the other, no rounding of the other's size counts against it.
    bool Holds(const Rect& other) const;
    bool Overlaps(const Rect& other) const;
    /// Has no area when the two do not overlap.
    Rect Intersection(const Rect& other) const;
    /// The smallest rectangle holding both, each taken from its corner to the far one as they stand: one with no
    /// area still stretches it to where it lies, so a union that starts from nothing starts from its first part.
    Rect Union(const Rect& other) const;
    bool operator==(const Rect&) const = default;
};

struct Ray {
    Vector3 origin;
    /// Of unit length.
    Vector3 direction = Vector3::Forward;

    constexpr Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

/// An axis-aligned box.
struct Bounds {
    Vector3 center;
    Vector3 size;

    static constexpr Bounds MinMax(Vector3 min, Vector3 max) { return {(min + max) / 2, max - min}; }

    constexpr Vector3 Extents() const { return size / 2; }
    constexpr Vector3 Min() const { return center - Extents(); }
    constexpr Vector3 Max() const { return center + Extents(); }

    bool Contains(Vector3 point) const;
    bool Intersects(const Bounds& other) const;
    Vector3 ClosestPoint(Vector3 point) const;
    /// The distance to where the ray enters; 0 from inside.
    std::optional<float> Raycast(const Ray& ray) const;
    void Encapsulate(Vector3 point);
    void Encapsulate(const Bounds& other);
    bool operator==(const Bounds&) const = default;
};

struct Plane {
    Vector3 normal = Vector3::Up;
    /// From the plane to the origin, along the normal.
    float distance = 0;

    static Plane Through(Vector3 normal, Vector3 point);

    float DistanceTo(Vector3 point) const;
    /// None when the ray is parallel or points away.
    std::optional<float> Raycast(const Ray& ray) const;
};

} // namespace Velder

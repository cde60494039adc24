/*
 * Tests and combines flat rectangles and boxes, and finds how far along a ray a box or a plane is
 * met. Rectangles that only touch do not overlap, while boxes that touch do intersect. A box is
 * stored as centre and size, so its methods work from the corners and rebuild it from them when it
 * grows.
 */
#include "engine/core/maths/geometry.h"

#include "engine/core/maths/maths.h"

#include <algorithm>
#include <cmath>

namespace Velder {

bool Rect::Contains(Vector2 point) const {
    return point.x >= x && point.x < XMax() && point.y >= y && point.y < YMax();
}

bool Rect::Holds(const Rect& other) const {
    return other.x >= x && other.y >= y && other.XMax() <= XMax() && other.YMax() <= YMax();
}

bool Rect::Overlaps(const Rect& other) const {
    return other.XMax() > x && other.x < XMax() && other.YMax() > y && other.y < YMax();
}

Rect Rect::Intersection(const Rect& other) const {
    const Vector2 min = Vector2::Max(Min(), other.Min());
    // The far corner is kept from falling below the near one: 0 to 2 against 5 to 6 gives 5 to 5,
    // a width of 0 and not -3.
    return MinMax(min, Vector2::Max(min, Vector2::Min(Max(), other.Max())));
}

Rect Rect::Union(const Rect& other) const {
    return MinMax(Vector2::Min(Min(), other.Min()), Vector2::Max(Max(), other.Max()));
}

bool Bounds::Contains(Vector3 point) const {
    return Intersects({point, Vector3::Zero});
}

bool Bounds::Intersects(const Bounds& other) const {
    for (int axis = 0; axis < 3; ++axis) {
        if (other.Max()[axis] < Min()[axis] || other.Min()[axis] > Max()[axis]) {
            return false;
        }
    }
    return true;
}

Vector3 Bounds::ClosestPoint(Vector3 point) const {
    return Vector3::Min(Vector3::Max(point, Min()), Max());
}

std::optional<float> Bounds::Raycast(const Ray& ray) const {
    // Each axis narrows the stretch of the ray that lies between its two faces, and the box is hit
    // if some stretch is left. Starting at 0 rules out a box behind the origin.
    float enter = 0;
    float leave = Maths::Infinity;
    for (int axis = 0; axis < 3; ++axis) {
        const float low = Min()[axis] - ray.origin[axis];
        const float high = Max()[axis] - ray.origin[axis];
        const float speed = ray.direction[axis];
        if (speed != 0) {
            // A negative speed meets the high face first: faces at -4 and -2 with speed -1 give 4
            // and 2, so the smaller is the entry.
            enter = std::max(enter, std::min(low / speed, high / speed));
            leave = std::min(leave, std::max(low / speed, high / speed));
        } else if (low > 0 || high < 0) {
            // The ray runs parallel to these faces and starts outside them.
            return std::nullopt;
        }
    }
    return enter <= leave ? std::optional(enter) : std::nullopt;
}

void Bounds::Encapsulate(Vector3 point) {
    *this = MinMax(Vector3::Min(Min(), point), Vector3::Max(Max(), point));
}

void Bounds::Encapsulate(const Bounds& other) {
    Encapsulate(other.Min());
    Encapsulate(other.Max());
}

Plane Plane::Through(Vector3 normal, Vector3 point) {
    normal = normal.Normalized();
    // Chosen so that the point itself has distance 0: normal (0, 2, 0) through (0, 3, 0) stores
    // -3.
    return {normal, -Vector3::Dot(normal, point)};
}

float Plane::DistanceTo(Vector3 point) const {
    return Vector3::Dot(normal, point) + distance;
}

std::optional<float> Plane::Raycast(const Ray& ray) const {
    const float approach = -Vector3::Dot(normal, ray.direction);
    if (std::abs(approach) < 1e-7f) {
        return std::nullopt;
    }
    // Works from either side, since behind the plane both distance and approach are negative for a
    // ray that meets it.
    const float along = DistanceTo(ray.origin) / approach;
    return along >= 0 ? std::optional(along) : std::nullopt;
}

} // namespace Velder

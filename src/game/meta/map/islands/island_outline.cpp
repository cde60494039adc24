/*
 * Projects what an island draws onto the screen and answers whether a screen rectangle touches or
 * holds it. `Of` gathers all mesh vertices into one convex hull and gives everything else a box of
 * its own. `Under` and `Within` then test both kinds, the hull by separating axes and the boxes
 * directly. The hull has to stay convex, as the overlap test relies on it.
 */
#include "game/meta/map/islands/island_outline.h"

#include "engine/render/camera.h"
#include "engine/render/geometry/box_corners.h"
#include "engine/render/renderers/mesh_renderer.h"
#include "engine/render/renderers/renderer.h"
#include "engine/scene/transform.h"
#include "engine/scene/velder_entity.h"

#include <algorithm>
#include <limits>
#include <optional>

using namespace Velder;

namespace {

/// A rectangle and a convex outline overlap unless some edge of either sets them apart.
bool Overlap(const Rect& area, const std::vector<Vector2>& outline) {
    const std::vector<Vector2> corners{area.Min(), {area.XMax(), area.y}, area.Max(), {area.x, area.YMax()}};
    // Projects both shapes onto the axis and compares the ranges. With the area spanning 0 to 10
    // and the outline 12 to 20, 10 < 12 sets them apart; ranges that merely touch do not. The axis
    // needs no unit length, as it scales both ranges alike.
    const auto apart = [&](Vector2 axis) {
        constexpr float kFar = std::numeric_limits<float>::max();
        float lowA = kFar, highA = -kFar, lowB = kFar, highB = -kFar;
        for (const Vector2 point : corners) {
            lowA = std::min(lowA, Vector2::Dot(point, axis));
            highA = std::max(highA, Vector2::Dot(point, axis));
        }
        for (const Vector2 point : outline) {
            lowB = std::min(lowB, Vector2::Dot(point, axis));
            highB = std::max(highB, Vector2::Dot(point, axis));
        }
        return highA < lowB || highB < lowA;
    };
    // The rectangle's four edges have just these two directions.
    if (apart({1, 0}) || apart({0, 1})) {
        return false;
    }
    for (std::size_t i = 0; i < outline.size(); ++i) {
        const Vector2 edge = outline[(i + 1) % outline.size()] - outline[i];
        // The edge turned by a quarter, which is its normal.
        if (apart({-edge.y, edge.x})) {
            return false;
        }
    }
    return true;
}

} // namespace

// By the monotone chain.
std::vector<Vector2> IslandOutline::Hull(std::vector<Vector2> points) {
    if (points.size() < 3) {
        return points;
    }
    // Both passes below need this order: by x, then by y.
    std::ranges::sort(points, [](Vector2 a, Vector2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    // Positive when o, a, b turn counter-clockwise, zero when they lie on a line.
    const auto cross = [](Vector2 o, Vector2 a, Vector2 b) {
        return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
    };
    std::vector<Vector2> hull(2 * points.size());
    std::size_t k = 0;
    for (const Vector2 point : points) {
        // The lower chain, left to right. `<= 0` also drops points on a straight edge and repeated
        // ones. For (0,0), (0,2), (1,1), (2,0), (2,2) it keeps (0,0), (2,0), (2,2).
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], point) <= 0) {
            --k;
        }
        hull[k++] = point;
    }
    // The upper chain, right to left, from the last point but one, as the last is in already.
    // `lower` keeps it from removing the lower chain. In the example it adds (0,2) and then (0,0)
    // again.
    for (std::size_t i = points.size() - 1, lower = k + 1; i-- > 0;) {
        while (k >= lower && cross(hull[k - 2], hull[k - 1], points[i]) <= 0) {
            --k;
        }
        hull[k++] = points[i];
    }
    // The closing point repeats the first and is cut off, which leaves the four corners in the
    // example.
    hull.resize(k > 1 ? k - 1 : k);
    return hull;
}

IslandOutline IslandOutline::Of(const Ref<VelderEntity>& island, const Camera& camera) {
    IslandOutline outline;
    if (!island) {
        return outline;
    }
    const auto onScreen = [&](Vector3 world) { return camera.WorldToScreenPoint(world).XY(); };
    std::vector<Vector2> rock;
    // Meshes share one hull across the whole island, so gaps between separate rocks count as rock.
    for (const Ref<Renderer>& part : island->GetComponentsInChildren<Renderer>()) {
        const Ref<MeshFilter> filter = part.Is<MeshRenderer>() ? part->GetComponent<MeshFilter>() : nullptr;
        if (filter && filter->mesh && !filter->mesh->Vertices().empty()) {
            const Ref<Transform> place = part->GetTransform();
            for (const Vector3& corner : filter->mesh->Vertices()) {
                rock.push_back(onScreen(place->TransformPoint(corner)));
            }
            continue;
        }
        // Starts empty rather than as a zero rectangle, which would stretch the box to the
        // screen's origin.
        std::optional<Rect> box;
        for (const Vector3& corner : BoxCorners(part->WorldBounds())) {
            const Vector2 point = onScreen(corner);
            box = box ? box->Union(Rect::MinMax(point, point)) : Rect::MinMax(point, point);
        }
        outline.parts.push_back(*box);
    }
    outline.rock = Hull(std::move(rock));
    return outline;
}

bool IslandOutline::Under(const Rect& area, float slack) const {
    const Rect inner = Rect::MinMax(area.Min() + Vector2{slack, slack}, area.Max() - Vector2{slack, slack});
    // With a slack of 1, an area 2 pixels wide or less has nothing left and covers nothing.
    if (inner.width <= 0 || inner.height <= 0) {
        return false;
    }
    return std::ranges::any_of(parts, [&](const Rect& part) { return part.Overlaps(inner); }) ||
           (!rock.empty() && Overlap(inner, rock));
}

// Testing the hull's points is enough, since a rectangle that holds them holds all between them.
// An empty outline counts as within.
bool IslandOutline::Within(const Rect& area, float slack) const {
    const Rect roomy = Rect::MinMax(area.Min() - Vector2{slack, slack}, area.Max() + Vector2{slack, slack});
    const auto inside = [&](Vector2 point) {
        return point.x >= roomy.x && point.x <= roomy.XMax() && point.y >= roomy.y && point.y <= roomy.YMax();
    };
    return std::ranges::all_of(rock, inside) &&
           std::ranges::all_of(parts, [&](const Rect& part) { return inside(part.Min()) && inside(part.Max()); });
}

// A default rectangle when the island shows nothing.
Rect IslandOutline::Bounds() const {
    std::optional<Rect> bounds;
    for (const Vector2 point : rock) {
        bounds = bounds ? bounds->Union(Rect::MinMax(point, point)) : Rect::MinMax(point, point);
    }
    for (const Rect& part : parts) {
        bounds = bounds ? bounds->Union(part) : part;
    }
    return bounds.value_or(Rect{});
}

/*
 * Clips each triangle of a mesh against a run of half planes, one after another, and fans what is
 * left into triangles again. A run keeps only what lies inside all of its planes, so it can
 * describe convex shapes alone.
 */
#include "engine/ui/graphics/mesh_cutting.h"

#include "engine/core/maths/maths.h"

#include <cmath>

namespace Velder::MeshCutting {

namespace {

struct HalfPlane {
    Vector2 point;
    Vector2 inward;

    // Positive inside, zero on the edge and negative outside.
    float Depth(const Vertex& vertex) const { return Vector2::Dot(vertex.position.XY() - point, inward); }
};

Vertex Blend(const Vertex& a, const Vertex& b, float t) {
    return {Vector3::Lerp(a.position, b.position, t), Color::Lerp(a.color, b.color, t), Vector2::Lerp(a.uv, b.uv, t),
            Vector2::Lerp(a.uv2, b.uv2, t)};
}

std::vector<Vertex> Cut(const std::vector<Vertex>& polygon, const HalfPlane& plane) {
    std::vector<Vertex> kept;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const Vertex& from = polygon[i];
        const Vertex& to = polygon[(i + 1) % polygon.size()];
        const float fromDepth = plane.Depth(from);
        const float toDepth = plane.Depth(to);
        if (fromDepth > 0) {
            kept.push_back(from);
        }
        // An edge that crosses the line gains a corner there: depths of 3 and -1 meet it at 3 / 4
        // of the way. The depths differ whenever this is reached, so the division is sound. A
        // corner right on the line counts as outside, and is put back by the crossing of an edge
        // that comes from inside.
        if ((fromDepth > 0) != (toDepth > 0)) {
            kept.push_back(Blend(from, to, fromDepth / (fromDepth - toDepth)));
        }
    }
    return kept;
}

void AddCut(Geometry& result, const Geometry& mesh, std::initializer_list<HalfPlane> planes) {
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        std::vector<Vertex> polygon{mesh.vertices[mesh.indices[i]], mesh.vertices[mesh.indices[i + 1]],
                                    mesh.vertices[mesh.indices[i + 2]]};
        for (const HalfPlane& plane : planes) {
            polygon = Cut(polygon, plane);
        }
        // A fan from the first corner works because cutting a triangle leaves it convex; fewer
        // than three corners add nothing.
        for (std::size_t corner = 2; corner < polygon.size(); ++corner) {
            result.AddTriangle(polygon[0], polygon[corner - 1], polygon[corner]);
        }
    }
}

} // namespace

Geometry KeepInside(const Geometry& mesh, const Rect& area) {
    Geometry result;
    AddCut(result, mesh,
           {{area.Min(), Vector2::Right},
            {area.Min(), Vector2::Up},
            {area.Max(), Vector2::Left},
            {area.Max(), Vector2::Down}});
    return result;
}

Geometry KeepWedge(const Geometry& mesh, Vector2 center, float share, bool clockwise) {
    const float side = clockwise ? 1 : -1;
    const float angle = share * 2 * Maths::Pi;
    const HalfPlane firstHalf{center, {side, 0}};
    const HalfPlane secondHalf{center, {-side, 0}};
    const HalfPlane beforeEnd{center, {-side * std::cos(angle), std::sin(angle)}};

    Geometry result;
    // Up to half a turn the wedge is convex and one run cuts it. Beyond that the first half is
    // kept whole and the rest cut from the second: a clockwise share of 0.75 is the right half and
    // the lower left quarter.
    if (share <= 0.5f) {
        AddCut(result, mesh, {firstHalf, beforeEnd});
    } else {
        AddCut(result, mesh, {firstHalf});
        AddCut(result, mesh, {secondHalf, beforeEnd});
    }
    return result;
}

} // namespace Velder::MeshCutting

/*
 * Turns a list of points into a flat band mesh and hands it to the entity's mesh filter. The
 * setters and point methods only raise _changed, and Update turns any number of such edits into
 * one Refresh. Refresh picks a builder by type: the thread builder shares a mitred pair of
 * vertices between neighbouring segments, while the brick builder gives each drawn segment a quad
 * of its own. Both end in Show, which fills one reused mesh. Writing straight to the public fields
 * does not raise _changed, so such a change needs a call to Refresh.
 */
#include "game/match3/view/meshes/line.h"

#include "engine/core/maths/maths.h"
#include "engine/core/reflection/type_builder.h"
#include "engine/render/geometry/mesh.h"
#include "engine/render/renderers/mesh_renderer.h"
#include "game/match3/view/meshes/triangle.h"

#include <cmath>

using namespace Velder;

VELDER_REGISTER(Line);

void Line::Describe(TypeBuilder<Line>& type) {
    type.Field("type", &Line::type);
    type.Field("smooth", &Line::smooth);
    type.Field("smoothPower", &Line::smoothPower);
    type.Field("points", &Line::points);
    type.Property("Thickness", &Line::Thickness, &Line::SetThickness);
    type.Property("loop", &Line::Loop, &Line::SetLoop);
}

namespace {

Vector2 CounterClockwise(Vector2 v) {
    return {-v.y, v.x};
}

// Interpolates in three rounds, from four points to three, two and one; t = 0 gives p0 and t = 1
// gives p3.
Vector2 Bezier(Vector2 p0, Vector2 p1, Vector2 p2, Vector2 p3, float t) {
    const Vector2 a = Vector2::LerpUnclamped(p0, p1, t);
    const Vector2 b = Vector2::LerpUnclamped(p1, p2, t);
    const Vector2 c = Vector2::LerpUnclamped(p2, p3, t);
    return Vector2::LerpUnclamped(Vector2::LerpUnclamped(a, b, t), Vector2::LerpUnclamped(b, c, t), t);
}

// The vertices from v on must be two pairs, one across each end of the quad. The second triangle
// lists its corners backwards so that both wind the same way.
void AddQuadTriangles(std::vector<Triangle>& triangles, int v) {
    triangles.emplace_back(v, v + 1, v + 2);
    triangles.emplace_back(v + 3, v + 2, v + 1);
}

} // namespace

void Line::SetThickness(float thickness) {
    if (thickness != _thickness) {
        _thickness = thickness;
        _changed = true;
    }
}

void Line::SetLoop(bool loop) {
    if (loop != _loop) {
        _loop = loop;
        _changed = true;
    }
}

void Line::AddPoint(Vector2 point) {
    points.push_back(point);
    _changed = true;
}

// An index out of range is ignored, and an equal point does not cost a rebuild.
void Line::ChangePoint(int index, Vector2 point) {
    if (index < 0 || index >= static_cast<int>(points.size()) || points[index] == point) {
        return;
    }
    points[index] = point;
    _changed = true;
}

void Line::Clear() {
    points.clear();
    _changed = true;
}

void Line::Update() {
    if (_changed) {
        Refresh();
        _changed = false;
    }
}

void Line::Refresh() {
    switch (type) {
    case ConnectionType::Thread:
        RefreshThread();
        break;
    case ConnectionType::Chain:
    case ConnectionType::Brick:
        RefreshBrick();
        break;
    }
}

Vector2 Line::GetPoint(const std::vector<Vector2>& path, int index) const {
    const int count = static_cast<int>(path.size());
    if (count == 0) {
        return {};
    }
    if (count == 1) {
        return path[0];
    }
    if (index < 0) {
        // An open path is extended by mirroring its second point in the first: (0,0), (2,0) gives
        // (-2,0) for any negative index.
        return _loop ? path.back() : path[0] * 2 - path[1];
    }
    if (index >= count) {
        return _loop ? path.front() : path.back() * 2 - path[count - 2];
    }
    return path[index];
}

// Expects at least one point. Both end points keep a zero tangent, and n points give (n - 1) *
// smooth + 1 results, so 3 points with smooth 4 give 9.
std::vector<Vector2> Line::SmoothedPoints() const {
    const int count = static_cast<int>(points.size());
    std::vector<Vector2> tangents(count);
    for (int i = 1; i + 1 < count; ++i) {
        const Vector2 a = (points[i - 1] - points[i]).Normalized();
        const Vector2 b = (points[i + 1] - points[i]).Normalized();
        const Vector2 c = (a + b).Normalized();
        // The tangent is square to the bisector of the bend, then flipped if it points away from
        // the next point. For (0,0), (1,0), (1,1) it is about (0.71, 0.71) at the middle point.
        Vector2 tangent{c.y, -c.x};
        if (Vector2::Angle(tangent, points[i + 1] - points[i]) > 90) {
            tangent = -tangent;
        }
        tangents[i] = tangent;
    }
    std::vector<Vector2> smoothed;
    for (int i = 0; i + 1 < count; ++i) {
        const Vector2 p0 = points[i];
        const Vector2 p3 = points[i + 1];
        const float d = (p3 - p0).Magnitude() * smoothPower;
        const Vector2 p1 = p0 + tangents[i] * d;
        const Vector2 p2 = p3 - tangents[i + 1] * d;
        smoothed.push_back(p0);
        for (int j = 1; j < smooth; ++j) {
            smoothed.push_back(Bezier(p0, p1, p2, p3, static_cast<float>(j) / static_cast<float>(smooth)));
        }
    }
    smoothed.push_back(points.back());
    return smoothed;
}

// Half the way across the band at a joint. On a straight run the angle is 180, k is 1 and the
// length is half the thickness; at a right angle k is about 0.71 and the length about 0.71 of the
// thickness.
Vector2 Line::MitreOffset(const std::vector<Vector2>& path, int index) const {
    const Vector2 current = path[index];
    const Vector2 a = (GetPoint(path, index - 1) - current).Normalized();
    const Vector2 b = (GetPoint(path, index + 1) - current).Normalized();
    Vector2 middle = (a + b) / 2;
    if (middle == Vector2{}) {
        middle = CounterClockwise(a);
    }
    middle = middle.Normalized();
    // A bend needs a longer mitre than a straight run to keep the band's thickness.
    const float k = std::cos((90 - Vector2::Angle(a, b) / 2) * Maths::DegToRad);
    // The sign of the dot product keeps the offset on the same side of the path whichever way it
    // bends; otherwise the band would cross over itself between a left and a right turn.
    const Vector2 across = middle * Vector2::Dot(CounterClockwise(a), middle);
    return across.Normalized() * (_thickness / k / 2);
}

void Line::RefreshThread() {
    const std::vector<Vector2> path = smooth > 1 && points.size() > 2 ? SmoothedPoints() : points;
    std::vector<Vector3> vertices;
    std::vector<Vector2> uvs;
    std::vector<Triangle> triangles;
    float length = 0;
    const int count = static_cast<int>(path.size());
    for (int i = 0; i < count; ++i) {
        const Vector2 offset = MitreOffset(path, i);
        const Vector2 current = path[i];
        vertices.push_back({current.x - offset.x, current.y - offset.y, 0});
        vertices.push_back({current.x + offset.x, current.y + offset.y, 0});
        if (i > 0) {
            length += (path[i - 1] - path[i]).Magnitude();
            AddQuadTriangles(triangles, (i - 1) * 2);
        }
        uvs.push_back({1, length});
        uvs.push_back({0, length});
    }
    if (_loop && count > 0) {
        // The first pair is repeated rather than reused, because the closing end needs the full
        // length as its texture coordinate while the first pair has 0.
        vertices.push_back(vertices[0]);
        vertices.push_back(vertices[1]);
        AddQuadTriangles(triangles, (count - 1) * 2);
        length += (path.back() - path.front()).Magnitude();
        uvs.push_back({1, length});
        uvs.push_back({0, length});
    }
    // This has to wait for the closing segment, which adds to the length. In a looped unit square
    // the second point gets 1 / 4.
    for (Vector2& uv : uvs) {
        uv.y /= length;
    }
    Show(std::move(vertices), std::move(uvs), triangles);
}

void Line::RefreshBrick() {
    std::vector<Vector3> vertices;
    std::vector<Vector2> uvs;
    std::vector<Triangle> triangles;
    for (int i = 0; i < static_cast<int>(points.size()); ++i) {
        // Segment i ends at point i. An open chain has no segment 0, while a looped one draws it
        // from the last point. Bricks take odd i, so 5 points give 0-1 and 2-3.
        const bool skipped = type == ConnectionType::Chain ? i == 0 && !_loop : i % 2 == 0;
        if (skipped) {
            continue;
        }
        const Vector2 previous = GetPoint(points, i - 1);
        const Vector2 current = points[i];
        const Vector2 n = CounterClockwise((current - previous).Normalized()) * (_thickness / 2);
        // Read before the corners are added, so the size is the index of the first of them.
        AddQuadTriangles(triangles, static_cast<int>(vertices.size()));
        for (const Vector2 corner : {previous + n, previous - n, current + n, current - n}) {
            vertices.push_back({corner.x, corner.y, 0});
        }
        uvs.insert(uvs.end(), {{0, 0}, {1, 0}, {0, 1}, {1, 1}});
    }
    Show(std::move(vertices), std::move(uvs), triangles);
}

void Line::Show(std::vector<Vector3> vertices, std::vector<Vector2> uvs, const std::vector<Triangle>& triangles) {
    if (!_mesh) {
        _mesh = Make<Mesh>();
        _mesh->SetName("Line_" + std::to_string(InstanceId()));
    }
    std::vector<int> indices;
    indices.reserve(triangles.size() * 3);
    for (const Triangle& triangle : triangles) {
        indices.insert(indices.end(), {triangle.a, triangle.b, triangle.c});
    }
    // The old contents go first, so that no old index can point past a shorter vertex list.
    _mesh->Clear();
    _mesh->SetVertices(std::move(vertices));
    _mesh->SetTriangles(std::move(indices));
    _mesh->SetUvs(0, std::move(uvs));
    Entity()->GetOrAddComponent<MeshFilter>()->mesh = _mesh;
}

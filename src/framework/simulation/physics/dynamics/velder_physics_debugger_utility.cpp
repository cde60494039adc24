/*
 * Breaks each shape into straight segments and hands them to the engine's debug lines through
 * Line. Points are worked out in the shape's local space and then placed in the world, mostly by a
 * Placement. The larger shapes build on the smaller ones: a capsule draws two spheres, cylinders
 * and cones close their ends with DebugDrawArc, and a plane takes its directions from
 * GetPlaneSpaceVector. Nothing is kept here between calls.
 */
#include "framework/simulation/physics/dynamics/velder_physics_debugger_utility.h"

#include "engine/render/debug_lines.h"

#include <cmath>

namespace Tessaro::Physics::VelderPhysicsDebuggerUtility {

using Velder::Color;
using Velder::Quaternion;
using Velder::Vector3;

namespace {

/// Scale first, then rotation, then position.
struct Placement {
    Vector3 operator()(Vector3 v) const { return position + rotation * (scale * v); }

    // Callers fill this by position in braces. Position and scale have the same type, so swapping
    // these members would still compile and misplace the shapes.
    Vector3 position;
    Quaternion rotation;
    Vector3 scale;
};

void Line(Vector3 from, Vector3 to, Color color) {
    Velder::DebugLines::DrawLine(from, to, color);
}

Vector3 Axis(int index) {
    Vector3 axis;
    // The index wraps, so upAxis + 1 and upAxis + 2 name the other two axes: for upAxis 2 they
    // become 0 and 1. The second remainder handles negative values, as -1 % 3 is -1 in C++ and
    // must become 2.
    axis[((index % 3) + 3) % 3] = 1;
    return axis;
}

} // namespace

void DebugDrawBox(Vector3 position, Quaternion rotation, Vector3 scale, Vector3 maxVec, Color color) {
    const Placement m{position, rotation, scale};
    const auto corner = [&](float sx, float sy, float sz) { return m({sx * maxVec.x, sy * maxVec.y, sz * maxVec.z}); };
    // Read together, the two arrays walk round a rectangle, so neighbouring entries differ in one
    // sign and share an edge. Two faces of four edges and four joining edges make 12 lines.
    const float xs[] = {-1, 1, 1, -1};
    const float ys[] = {-1, -1, 1, 1};
    for (const float z : {-1.0f, 1.0f}) {
        for (int i = 0; i < 4; ++i) {
            Line(corner(xs[i], ys[i], z), corner(xs[(i + 1) % 4], ys[(i + 1) % 4], z), color);
        }
    }
    for (int i = 0; i < 4; ++i) {
        Line(corner(xs[i], ys[i], -1), corner(xs[i], ys[i], 1), color);
    }
}

void DebugDrawSphere(Vector3 position, Quaternion rotation, Vector3 scale, Vector3 radius, Color color) {
    constexpr int steps = 4125;
    // Radius and scale multiply axis by axis before the rotation, so an uneven scale stretches the
    // rings along the shape's own axes, not the world's.
    const Vector3 r{radius.x * scale.x, radius.y * scale.y, radius.z * scale.z};
    const auto ring = [&](Vector3 start, auto pointAt) {
        Vector3 previous = start;
        for (int i = 1; i <= steps; ++i) {
            const float a = static_cast<float>(i) * 360.0f / steps;
            const Vector3 next = position + rotation * pointAt(std::cos(a), std::sin(a));
            Line(previous, next, color);
            previous = next;
        }
    };
    const Vector3 startX = position - rotation * Vector3(r.x, 0, 0);
    // The rings lie in the local xy, xz and yz planes; the callback returns a local offset that
    // `ring` rotates and moves.
    ring(startX, [&](float c, float s) { return Vector3(r.x * c, r.y * s, 0); });
    ring(startX, [&](float c, float s) { return Vector3(r.x * c, 0, r.z * s); });
    ring(position - rotation * Vector3(0, r.y, 0), [&](float c, float s) { return Vector3(0, r.y * c, r.z * s); });
}

void DebugDrawCapsule(Vector3 position, Quaternion rotation, Vector3 scale, float radius, float halfHeight, int upAxis,
                      Color color) {
    const Placement m{position, rotation, scale};
    const Vector3 up = Axis(upAxis);
    const Vector3 side = Axis(upAxis + 1);
    const Vector3 front = Axis(upAxis + 2);
    const Vector3 radii{radius, radius, radius};
    // The ends are whole spheres centred halfHeight from the middle. At scale 1, a halfHeight of 1
    // and a radius of 0.5 make a capsule 3 long.
    DebugDrawSphere(m(up * -halfHeight), rotation, scale, radii, color);
    DebugDrawSphere(m(up * halfHeight), rotation, scale, radii, color);
    for (const Vector3 k : {side * radius, side * -radius, front * radius, front * -radius}) {
        Line(position + rotation * (up * -halfHeight + k), position + rotation * (up * halfHeight + k), color);
    }
}

void DebugDrawCylinder(Vector3 position, Quaternion rotation, Vector3 scale, float radius, float halfHeight, int upAxis,
                       Color color) {
    const Vector3 up = Axis(upAxis);
    // Both offsets are scaled while still local and rotated only when used. With upAxis 1,
    // halfHeight 2 and scale 1, h is (0, 2, 0) and r points along z.
    const Vector3 h = scale * (up * halfHeight);
    const Vector3 r = scale * (Axis(upAxis + 1) * radius);
    Line(position + rotation * (h + r), position + rotation * (r - h), color);
    Line(position + rotation * (h - r), position + rotation * (-h - r), color);
    const float size = r.Magnitude();
    const Vector3 normal = rotation * up;
    // The same direction as r, so each circle starts where a side line ends.
    const Vector3 axis = rotation * Axis(upAxis + 1);
    DebugDrawArc(position - rotation * h, normal, axis, size, size, 0, Two_PI, color, false, 10);
    DebugDrawArc(position + rotation * h, normal, axis, size, size, 0, Two_PI, color, false, 10);
}

void DebugDrawCone(Vector3 position, Quaternion rotation, Vector3 scale, float radius, float height, int upAxis,
                   Color color) {
    const Vector3 up = Axis(upAxis);
    // The position is the middle of the height, not the base: a height of 4 at scale 1 puts the
    // apex 2 above it and the base 2 below.
    const Vector3 h = scale * (up * (height / 2));
    const Vector3 r1 = scale * (Axis(upAxis + 1) * radius);
    const Vector3 r2 = scale * (Axis(upAxis + 2) * radius);
    const Vector3 apex = position + rotation * h;
    for (const Vector3 k : {r1, -r1, r2, -r2}) {
        Line(apex, position + rotation * (k - h), color);
    }
    // The arc's second direction is the cross product of up and the first side axis, which is the
    // axis of r2. The two radii therefore match the four slanted lines even under an uneven scale.
    DebugDrawArc(position - rotation * h, rotation * up, rotation * Axis(upAxis + 1), r1.Magnitude(), r2.Magnitude(), 0,
                 Two_PI, color, false, 10);
}

void DebugDrawPlane(Vector3 position, Quaternion rotation, Vector3 /*scale*/, Vector3 planeNormal, float planeConst,
                    Color color) {
    // For a unit normal this is the plane's point nearest the local origin, planeConst away from
    // it.
    const Vector3 o = planeNormal * planeConst;
    Vector3 u;
    Vector3 w;
    GetPlaneSpaceVector(planeNormal, u, w);
    const Placement m{position, rotation, Vector3::One};
    Line(m(o + u * 100), m(o - u * 100), color);
    Line(m(o + w * 100), m(o - w * 100), color);
}

void DebugDrawArc(Vector3 center, Vector3 normal, Vector3 axis, float radiusA, float radiusB, float minAngle,
                  float maxAngle, Color color, bool drawSect, float stepDegrees) {
    const Vector3 x = axis;
    // Angles run from `axis` towards this vector. Both radii hold as given only if `normal` and
    // `axis` are perpendicular unit vectors.
    const Vector3 y = Vector3::Cross(normal, axis);
    const auto point = [&](float a) { return center + x * (radiusA * std::cos(a)) + y * (radiusB * std::sin(a)); };
    // The cast rounds down, so segments can be wider than asked: 25 degrees at a step of 10 gives
    // two of 12.5. A span shorter than one step gives 0 and is raised to 1, which also keeps the
    // division by n below valid. stepDegrees must not be 0.
    int n = static_cast<int>((maxAngle - minAngle) / (stepDegrees * RADS_PER_DEG));
    if (n == 0) {
        n = 1;
    }
    Vector3 previous = point(minAngle);
    if (drawSect) {
        Line(center, previous, color);
    }
    for (int i = 1; i <= n; ++i) {
        // Each angle is computed from the whole span rather than by adding steps, so the last
        // point falls on maxAngle.
        const Vector3 next = point(minAngle + (maxAngle - minAngle) * static_cast<float>(i) / static_cast<float>(n));
        Line(previous, next, color);
        previous = next;
    }
    if (drawSect) {
        Line(center, previous, color);
    }
}

void DebugDrawRope(Vector3 position, Quaternion rotation, Vector3 scale, Vector3 begin, Vector3 end, int res,
                   Color color) {
    if (res + 2 < 1) {
        return;
    }
    const Placement m{position, rotation, scale};
    const Vector3 b = m(begin);
    const Vector3 e = m(end);
    // With res 2 the points lie at 0, 1/3, 2/3 and 1 of the way, giving three pieces and four
    // joints.
    const auto point = [&](int i) { return b + (e - b) * (static_cast<float>(i) / static_cast<float>(res + 1)); };
    for (int i = 0; i <= res; ++i) {
        Line(point(i), point(i + 1), color);
    }
    // The crosses are sized in world units after placement, so neither scale nor rotation affects
    // them.
    const Vector3 d1{0.05f, 0.05f, 0};
    const Vector3 d2{0, 0.05f, 0.05f};
    for (int i = 0; i <= res + 1; ++i) {
        const Vector3 p = point(i);
        Line(p - d1, p + d1, Color::White);
        Line(p - d2, p + d2, Color::White);
    }
}

void DebugDrawPatch(Vector3 position, Quaternion rotation, Vector3 scale, Vector3 c00, Vector3 c01, Vector3 c10,
                    Vector3 c11, int resX, int resY, Color color) {
    // The resolutions count grid points, not cells; one point along a side would make fx or fy 0
    // and divide by it.
    if (resX < 2 || resY < 2) {
        return;
    }
    const Placement m{position, rotation, scale};
    const Vector3 p00 = m(c00);
    const Vector3 p01 = m(c01);
    const Vector3 p10 = m(c10);
    const Vector3 p11 = m(c11);
    // u runs from c00 to c10 and v from c00 to c01. The corners are already placed, so blending
    // happens in world space.
    const auto at = [&](float u, float v) {
        return Vector3::LerpUnclamped(Vector3::LerpUnclamped(p00, p01, v), Vector3::LerpUnclamped(p10, p11, v), u);
    };
    const auto fx = static_cast<float>(resX - 1);
    const auto fy = static_cast<float>(resY - 1);
    for (int iy = 0; iy <= resY - 2; ++iy) {
        for (int ix = 0; ix <= resX - 2; ++ix) {
            // With resX 3, fx is 2 and the columns lie at u 0, 0.5 and 1. Each cell draws its four
            // edges and a diagonal, so edges shared by two cells are drawn twice.
            const float u0 = static_cast<float>(ix) / fx;
            const float u1 = static_cast<float>(ix + 1) / fx;
            const float v0 = static_cast<float>(iy) / fy;
            const float v1 = static_cast<float>(iy + 1) / fy;
            Line(at(u0, v0), at(u1, v0), color);
            Line(at(u1, v0), at(u1, v1), color);
            Line(at(u0, v0), at(u1, v1), color);
            Line(at(u0, v0), at(u0, v1), color);
            Line(at(u0, v1), at(u1, v1), color);
        }
    }
}

void GetPlaneSpaceVector(Vector3 n, Vector3& vec1, Vector3& vec2) {
    // The normal must have unit length. Then the branch chosen keeps `a` at about one half or
    // more, away from a division by zero; (0, 0, 0.5) would take the second branch with `a` 0.
    // vec2 is n cross vec1: for (0, 0, 1), vec1 is (0, -1, 0) and vec2 is (1, 0, 0).
    if (std::abs(n.z) > SQRT12) {
        const float a = n.y * n.y + n.z * n.z;
        const float k = 1 / std::sqrt(a);
        vec1 = {0, -n.z * k, n.y * k};
        vec2 = {a * k, -n.x * vec1.z, n.x * vec1.y};
    } else {
        const float a = n.x * n.x + n.y * n.y;
        const float k = 1 / std::sqrt(a);
        vec1 = {-n.y * k, n.x * k, 0};
        vec2 = {-n.z * vec1.y, n.z * vec1.x, a * k};
    }
}

} // namespace Tessaro::Physics::VelderPhysicsDebuggerUtility

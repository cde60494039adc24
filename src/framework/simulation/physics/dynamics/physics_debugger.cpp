/*
 * Forwards physics debug drawing to the engine, converting vectors, rotations and colours on the
 * way. Lines and triangles end in `DebugLines`, while boxes, spheres, capsules, cylinders, cones
 * and planes go to the drawing utility. The forms without a colour call their coloured
 * counterparts with green. No state is kept between calls.
 */
#include "framework/simulation/physics/dynamics/physics_debugger.h"

#include "engine/render/debug_lines.h"
#include "framework/simulation/physics/dynamics/velder_physics_debugger_utility.h"
#include "framework/simulation/physics/physics_value_extensions.h"

namespace Tessaro::Physics {

using Host::JQuaternion;
using Host::JVector;
using PhysicsModelExtensions::ToVelder;
namespace Utility = VelderPhysicsDebuggerUtility;

namespace {
// A colour vector holds red in X, green in Y and blue in Z; `ColorFromVector` makes this one (0,
// 1, 0, 1).
const JVector green{0, 1, 0};
}

void VelderPhysicsDebugger::DrawLine(const JVector& start, const JVector& end) {
    DrawLine(start, end, green);
}

void VelderPhysicsDebugger::DrawPoint(const JVector& pos) {
    DrawSphere(pos, 1, green);
}

void VelderPhysicsDebugger::DrawTriangle(const JVector& pos1, const JVector& pos2, const JVector& pos3) {
    DrawTriangle(pos1, pos2, pos3, green);
}

void VelderPhysicsDebugger::DrawLine(const JVector& from, const JVector& to, const JVector& color) {
    Velder::DebugLines::DrawLine(ToVelder(from), ToVelder(to), ColorFromVector(color));
}

// The size is passed on without halving, so a box 2 units wide on each side needs (1, 1, 1).
void VelderPhysicsDebugger::DrawBox(const JVector& position, const JQuaternion& rotation, const JVector& size,
                                    const JVector& color) {
    Utility::DebugDrawBox(ToVelder(position), ToVelder(rotation), Velder::Vector3::One, ToVelder(size),
                          ColorFromVector(color));
}

// A sphere looks the same however it is turned, so the identity rotation will do. The utility
// takes one radius for each axis, hence the same value three times.
void VelderPhysicsDebugger::DrawSphere(const JVector& p, float radius, const JVector& color) {
    Utility::DebugDrawSphere(ToVelder(p), Velder::Quaternion::Identity, Velder::Vector3::One, {radius, radius, radius},
                             ColorFromVector(color));
}

// Drops the normals and the alpha and draws the same outline as the four-vector form; the lines
// stay opaque, since `ColorFromVector` sets alpha to 1.
void VelderPhysicsDebugger::DrawTriangle(const JVector& v0, const JVector& v1, const JVector& v2, const JVector&,
                                         const JVector&, const JVector&, const JVector& color, float) {
    DrawTriangle(v0, v1, v2, color);
}

// Three edges, the last one closing the outline from `v2` back to `v0`. The face is not filled, so
// the winding of the vertices makes no difference to the picture.
void VelderPhysicsDebugger::DrawTriangle(const JVector& v0, const JVector& v1, const JVector& v2,
                                         const JVector& color) {
    DrawLine(v0, v1, color);
    DrawLine(v1, v2, color);
    DrawLine(v2, v0, color);
}

// `upAxis` is handed on unchecked here, as for cylinders and cones, so the caller must keep it in
// range.
void VelderPhysicsDebugger::DrawCapsule(float radius, float halfHeight, int upAxis, const JVector& position,
                                        const JQuaternion& rotation, const JVector& color) {
    Utility::DebugDrawCapsule(ToVelder(position), ToVelder(rotation), Velder::Vector3::One, radius, halfHeight, upAxis,
                              ColorFromVector(color));
}

void VelderPhysicsDebugger::DrawCylinder(float radius, float halfHeight, int upAxis, const JVector& position,
                                         const JQuaternion& rotation, const JVector& color) {
    Utility::DebugDrawCylinder(ToVelder(position), ToVelder(rotation), Velder::Vector3::One, radius, halfHeight, upAxis,
                               ColorFromVector(color));
}

// Takes the full height, where capsules and cylinders take half of it.
void VelderPhysicsDebugger::DrawCone(float radius, float height, int upAxis, const JVector& position,
                                     const JQuaternion& rotation, const JVector& color) {
    Utility::DebugDrawCone(ToVelder(position), ToVelder(rotation), Velder::Vector3::One, radius, height, upAxis,
                           ColorFromVector(color));
}

void VelderPhysicsDebugger::DrawPlane(const JVector& planeNormal, float planeConst, const JVector& position,
                                      const JQuaternion& rotation, const JVector& color) {
    Utility::DebugDrawPlane(ToVelder(position), ToVelder(rotation), Velder::Vector3::One, ToVelder(planeNormal),
                            planeConst, ColorFromVector(color));
}

// Alpha is lost, so a round trip through `ColorFromVector` makes a colour opaque: (1, 0, 0, 0.5)
// becomes (1, 0, 0) and comes back as (1, 0, 0, 1).
JVector VelderPhysicsDebugger::VectorFromColor(const Velder::Color& c) {
    return {c.r, c.g, c.b};
}

Velder::Color VelderPhysicsDebugger::ColorFromVector(const JVector& v) {
    return {v.X, v.Y, v.Z, 1};
}

} // namespace Tessaro::Physics

#pragma once

#include "engine/core/maths/color.h"
#include "engine/core/maths/quaternion.h"

/// Wireframes of solid shapes in the game engine's debug lines. Each shape is placed by a position, a rotation and a
/// scale that applies first; `upAxis` is 0, 1 or 2 for the local x, y or z axis.
namespace Tessaro::Physics::VelderPhysicsDebuggerUtility {

inline constexpr float Two_PI = 6.2831855f;
inline constexpr float RADS_PER_DEG = 0.017453292f;
inline constexpr float SQRT12 = 0.70710677f;

/// The box from −maxVec to +maxVec.
void DebugDrawBox(Velder::Vector3 position, Velder::Quaternion rotation, Velder::Vector3 scale, Velder::Vector3 maxVec,
                  Velder::Color color);
void DebugDrawSphere(Velder::Vector3 position, Velder::Quaternion rotation, Velder::Vector3 scale,
                     Velder::Vector3 radius, Velder::Color color);
void DebugDrawCapsule(Velder::Vector3 position, Velder::Quaternion rotation, Velder::Vector3 scale, float radius,
                      float halfHeight, int upAxis, Velder::Color color);
void DebugDrawCylinder(Velder::Vector3 position, Velder::Quaternion rotation, Velder::Vector3 scale, float radius,
                       float halfHeight, int upAxis, Velder::Color color);
void DebugDrawCone(Velder::Vector3 position, Velder::Quaternion rotation, Velder::Vector3 scale, float radius,
                   float height, int upAxis, Velder::Color color);
/// Two crossed lines 200 long in the plane; the scale is not applied.
void DebugDrawPlane(Velder::Vector3 position, Velder::Quaternion rotation, Velder::Vector3 scale,
                    Velder::Vector3 planeNormal, float planeConst, Velder::Color color);
void DebugDrawArc(Velder::Vector3 center, Velder::Vector3 normal, Velder::Vector3 axis, float radiusA, float radiusB,
                  float minAngle, float maxAngle, Velder::Color color, bool drawSect, float stepDegrees = 10.0f);
/// A line in `res + 1` pieces with a white cross at every joint.
void DebugDrawRope(Velder::Vector3 position, Velder::Quaternion rotation, Velder::Vector3 scale, Velder::Vector3 begin,
                   Velder::Vector3 end, int res, Velder::Color color);
void DebugDrawPatch(Velder::Vector3 position, Velder::Quaternion rotation, Velder::Vector3 scale, Velder::Vector3 c00,
                    Velder::Vector3 c01, Velder::Vector3 c10, Velder::Vector3 c11, int resX, int resY,
                    Velder::Color color);
/// Two unit vectors that span the plane with the given normal.
void GetPlaneSpaceVector(Velder::Vector3 planeNormal, Velder::Vector3& vec1, Velder::Vector3& vec2);

} // namespace Tessaro::Physics::VelderPhysicsDebuggerUtility

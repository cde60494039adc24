#pragma once

#include "engine/core/maths/quaternion.h"
#include "engine/core/maths/vector.h"
#include "host/physics/j_vector.h"

/// Small float tools beside the physics engine's own maths, and the conversions between its values and the game
/// engine's.

namespace JVectorExtensions {

/// The zero vector when the squared length is below 1e-5.
Host::JVector Normalized(const Host::JVector& v);
Host::JVector ZeroYValue(const Host::JVector& v);
float DistanceSQ(const Host::JVector& v, const Host::JVector& other);
float LengthXZ(const Host::JVector& v);
/// Strictly closer than the precision, which is a squared distance.
bool NearlyEquals(const Host::JVector& v, const Host::JVector& other, float sqMagnitudePrecision);
Host::JVector ToPhysics(const Velder::Vector3& v);
Velder::Vector3 ToVelder(const Host::JVector& v);
/// (x, y, 0).
Host::JVector ToPhysics(const Velder::Vector2& v);
Velder::Vector2 ToVelderVector2(const Host::JVector& v);

} // namespace JVectorExtensions

namespace JQuaternionExtensions {

Velder::Quaternion ToVelder(const Host::JQuaternion& q);

} // namespace JQuaternionExtensions

namespace JQuaternionUtils {

/// A turn about y only, facing the horizontal part of `forward`, which must not be zero.
Host::JQuaternion LookRotation(const Host::JVector& forward);
/// Takes no shorter arc and has no guard: the two must be neither equal nor opposite. Fills and returns `r`.
Host::JQuaternion& SlerpQuaternion(const Host::JQuaternion& a, const Host::JQuaternion& b, float t,
                                   Host::JQuaternion& r);
/// Normalised linear interpolation along the shorter arc.
void LerpQuaternion(const Host::JQuaternion& quaternion1, const Host::JQuaternion& quaternion2, float amount,
                    Host::JQuaternion& result);
/// Spherical interpolation along the shorter arc, linear where the two nearly agree; not normalised.
void Slerp(const Host::JQuaternion& quaternion1, const Host::JQuaternion& quaternion2, float amount,
           Host::JQuaternion& result);
float acos(float v);
float sin(float v);

} // namespace JQuaternionUtils

namespace JBBoxExtensions {

/// The squared distance in the xz plane from the point to the box, taken as unturned.
float GetDistanceSquaredToPointIgnoreY(const Host::JBBox& box, const Host::JVector& point);

} // namespace JBBoxExtensions

namespace PhysicsModelExtensions {

Velder::Vector3 ToVelder(const Host::JVector& v);
Velder::Quaternion ToVelder(const Host::JQuaternion& q);
Host::JVector ToPhysics(const Velder::Vector3& v);
Host::JQuaternion ToPhysics(const Velder::Quaternion& q);

} // namespace PhysicsModelExtensions

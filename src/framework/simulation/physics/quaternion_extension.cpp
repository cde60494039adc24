/*
 * Rotates a vector by a quaternion; the three direction functions feed the z, y or x axis through
 * the same RotateVector.
 */
#include "framework/simulation/physics/quaternion_extension.h"

namespace QuaternionExtension {

using Host::JQuaternion;
using Host::JVector;

JVector RotateVector(const JQuaternion& q, const JVector& v) {
    const JVector u{q.X, q.Y, q.Z};
    // Doubling here lets two cross products replace the full quaternion product.
    const JVector t = JVector::Cross(u, v) * 2.0f;
    return (v + t * q.W) + JVector::Cross(u, t);
}

JVector Forward(const JQuaternion& q) {
    return RotateVector(q, {0, 0, 1});
}

JVector Up(const JQuaternion& q) {
    return RotateVector(q, {0, 1, 0});
}

JVector Right(const JQuaternion& q) {
    return RotateVector(q, {1, 0, 0});
}

} // namespace QuaternionExtension

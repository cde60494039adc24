#pragma once

#include "host/physics/j_vector.h"

/// Applies a physics rotation to vectors in single precision. The quaternion is used as it is: one that is not a unit
/// scales and distorts the result.
namespace QuaternionExtension {

Host::JVector RotateVector(const Host::JQuaternion& q, const Host::JVector& v);
Host::JVector Forward(const Host::JQuaternion& q);
Host::JVector Up(const Host::JQuaternion& q);
Host::JVector Right(const Host::JQuaternion& q);

} // namespace QuaternionExtension

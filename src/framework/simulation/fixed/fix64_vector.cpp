/*
 * Implements arithmetic, lengths, interpolation and matrix transforms for three-component
 * fixed-point vectors. The operators forward to the static functions, and the length functions and
 * zero tests rest on one squared-length helper. Forms that write to `result` store each component
 * directly when it depends on that component alone; where a component needs the others, or a step
 * can throw, the values are worked out before the first write.
 */
#include "framework/simulation/fixed/fix64_vector.h"

#include "framework/simulation/fixed/fix64_matrix.h"

#include <fmt/core.h>
#include <utility>

namespace Tessaro::FixedMath {
namespace {

// The threshold of the near-zero test: 0.001 itself, not its square.
constexpr Fix64 ZeroEpsilonSq = Fix64Math::Epsilon;

// Shared so that SqrMagnitude, Magnitude, Normalize and Distance add the squares in the same order
// and agree to the last raw digit.
Fix64 SquaredLength(Fix64 x, Fix64 y, Fix64 z) {
    return (x * x + y * y) + z * z;
}

} // namespace

void Fix64Vector::Set(Fix64 newX, Fix64 newY, Fix64 newZ) {
    x = newX;
    y = newY;
    z = newZ;
}

Fix64Vector Fix64Vector::Add(const Fix64Vector& a, const Fix64Vector& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}

void Fix64Vector::Add(const Fix64Vector& a, const Fix64Vector& b, Fix64Vector& result) {
    result.x = a.x + b.x;
    result.y = a.y + b.y;
    result.z = a.z + b.z;
}

Fix64Vector Fix64Vector::Subtract(const Fix64Vector& a, const Fix64Vector& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

void Fix64Vector::Subtract(const Fix64Vector& a, const Fix64Vector& b, Fix64Vector& result) {
    result.x = a.x - b.x;
    result.y = a.y - b.y;
    result.z = a.z - b.z;
}

Fix64Vector Fix64Vector::Multiply(const Fix64Vector& value, Fix64 scale) {
    return {value.x * scale, value.y * scale, value.z * scale};
}

void Fix64Vector::Multiply(const Fix64Vector& value, Fix64 scale, Fix64Vector& result) {
    result.x = value.x * scale;
    result.y = value.y * scale;
    result.z = value.z * scale;
}

// Divides each component rather than multiplying by a reciprocal, so 3 / 3 doesn't pick up the
// rounding of 1 / 3.
Fix64Vector Fix64Vector::Divide(const Fix64Vector& value, Fix64 scale) {
    return {value.x / scale, value.y / scale, value.z / scale};
}

void Fix64Vector::Divide(const Fix64Vector& value, Fix64 scale, Fix64Vector& result) {
    // Going through a complete temporary keeps `result` intact if the division throws.
    result = Divide(value, scale);
}

Fix64 Fix64Vector::Dot(const Fix64Vector& a, const Fix64Vector& b) {
    return (a.x * b.x + a.y * b.y) + a.z * b.z;
}

// Swapping the arguments flips the sign; Right with Up, in that order, gives Forward.
Fix64Vector Fix64Vector::Cross(const Fix64Vector& a, const Fix64Vector& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

void Fix64Vector::Cross(const Fix64Vector& a, const Fix64Vector& b, Fix64Vector& result) {
    // Each output component reads the other two of both inputs, so writing straight into `result`
    // would spoil the later ones when it is also an input.
    result = Cross(a, b);
}

Fix64Vector Fix64Vector::Scale(const Fix64Vector& vecA, const Fix64Vector& vecB) {
    return {vecA.x * vecB.x, vecA.y * vecB.y, vecA.z * vecB.z};
}

void Fix64Vector::Scale(const Fix64Vector& other) {
    x = x * other.x;
    y = y * other.y;
    z = z * other.z;
}

Fix64Vector Fix64Vector::Negate(const Fix64Vector& value) {
    return {-value.x, -value.y, -value.z};
}

void Fix64Vector::Negate(const Fix64Vector& value, Fix64Vector& result) {
    result.x = -value.x;
    result.y = -value.y;
    result.z = -value.z;
}

void Fix64Vector::Negate() {
    Negate(*this, *this);
}

Fix64Vector Fix64Vector::Min(const Fix64Vector& a, const Fix64Vector& b) {
    Fix64Vector result;
    Min(a, b, result);
    return result;
}

// Chosen per component, so the outcome may be neither input: (1, 5, 0) and (3, 2, 0) give (1, 2,
// 0).
void Fix64Vector::Min(const Fix64Vector& a, const Fix64Vector& b, Fix64Vector& result) {
    result.x = a.x < b.x ? a.x : b.x;
    result.y = a.y < b.y ? a.y : b.y;
    result.z = a.z < b.z ? a.z : b.z;
}

Fix64Vector Fix64Vector::Max(const Fix64Vector& a, const Fix64Vector& b) {
    Fix64Vector result;
    Max(a, b, result);
    return result;
}

void Fix64Vector::Max(const Fix64Vector& a, const Fix64Vector& b, Fix64Vector& result) {
    result.x = a.x > b.x ? a.x : b.x;
    result.y = a.y > b.y ? a.y : b.y;
    result.z = a.z > b.z ? a.z : b.z;
}

Fix64 Fix64Vector::SqrMagnitude() const {
    return SquaredLength(x, y, z);
}

Fix64 Fix64Vector::Magnitude() const {
    return Fix64::Sqrt(SquaredLength(x, y, z));
}

void Fix64Vector::Normalize() {
    Normalize(*this, *this);
}

Fix64Vector Fix64Vector::Normalize(const Fix64Vector& value) {
    Fix64Vector result;
    Normalize(value, result);
    return result;
}

void Fix64Vector::Normalize(const Fix64Vector& value, Fix64Vector& result) {
    // The factor must be ready before any write, both for a `result` that is also `value` and for
    // the throw on zero. For (3, 0, 4) the squared length is 25 and the factor about 0.2, giving
    // about (0.6, 0, 0.8).
    const Fix64 factor = Fix64::One / Fix64::Sqrt(SquaredLength(value.x, value.y, value.z));
    result.x = value.x * factor;
    result.y = value.y * factor;
    result.z = value.z * factor;
}

Fix64Vector Fix64Vector::Normalized() const {
    return Normalize(*this);
}

Fix64 Fix64Vector::Distance(const Fix64Vector& v1, const Fix64Vector& v2) {
    return Fix64::Sqrt(SquaredLength(v1.x - v2.x, v1.y - v2.y, v1.z - v2.z));
}

// `percent` is a fraction, not a number out of 100: 0.25 between 0 and 8 gives 2. Values outside 0
// to 1 go past the ends.
Fix64Vector Fix64Vector::Lerp(const Fix64Vector& from, const Fix64Vector& to, Fix64 percent) {
    return from + (to - from) * percent;
}

// Tests the squared length, not the components, so it is true for exactly the squared length that
// makes Normalize throw. Components too small for their squares to register also count as zero.
bool Fix64Vector::IsZero() const {
    return SqrMagnitude() == Fix64::Zero;
}

// The limit on the length itself is about 0.0316: (0.03, 0, 0) squares to 0.0009 and passes, while
// (0.04, 0, 0) squares to 0.0016 and doesn't.
bool Fix64Vector::IsNearlyZero() const {
    return SqrMagnitude() < ZeroEpsilonSq;
}

void Fix64Vector::MakeZero() {
    x = y = z = Fix64::Zero;
}

void Fix64Vector::Swap(Fix64Vector& vector1, Fix64Vector& vector2) {
    std::swap(vector1, vector2);
}

Fix64Vector Fix64Vector::Transform(const Fix64Vector& position, const Fix64Matrix& matrix) {
    Fix64Vector result;
    Transform(position, matrix, result);
    return result;
}

// Sums the matrix rows weighted by x, y and z, so (1, 0, 0) gives the first row. The locals hold
// all three sums until the end because each one reads the whole of `position`, which may be
// `result`.
void Fix64Vector::Transform(const Fix64Vector& position, const Fix64Matrix& matrix, Fix64Vector& result) {
    const Fix64 newX = (position.x * matrix.M11 + position.y * matrix.M21) + position.z * matrix.M31;
    const Fix64 newY = (position.x * matrix.M12 + position.y * matrix.M22) + position.z * matrix.M32;
    const Fix64 newZ = (position.x * matrix.M13 + position.y * matrix.M23) + position.z * matrix.M33;
    result.Set(newX, newY, newZ);
}

// For a rotation matrix this undoes Transform, since the transpose is then the inverse. With a
// quarter turn about z (M12 = 1, M21 = −1), Transform takes (1, 0, 0) to (0, 1, 0) and this takes
// it back.
void Fix64Vector::TransposedTransform(const Fix64Vector& position, const Fix64Matrix& matrix, Fix64Vector& result) {
    const Fix64 newX = (position.x * matrix.M11 + position.y * matrix.M12) + position.z * matrix.M13;
    const Fix64 newY = (position.x * matrix.M21 + position.y * matrix.M22) + position.z * matrix.M23;
    const Fix64 newZ = (position.x * matrix.M31 + position.y * matrix.M32) + position.z * matrix.M33;
    result.Set(newX, newY, newZ);
}

// Equal vectors hash alike, but XOR ignores order and cancels pairs: (1, 2, 3) matches (3, 2, 1),
// and two equal components leave just the hash of the third.
std::int32_t Fix64Vector::GetHashCode() const {
    return Fix64Math::Hash(x) ^ Fix64Math::Hash(y) ^ Fix64Math::Hash(z);
}

std::string Fix64Vector::ToString() const {
    return fmt::format("({}, {}, {})", x.ToString(), y.ToString(), z.ToString());
}

Fix64Vector operator+(const Fix64Vector& a, const Fix64Vector& b) {
    return Fix64Vector::Add(a, b);
}

Fix64Vector operator-(const Fix64Vector& a, const Fix64Vector& b) {
    return Fix64Vector::Subtract(a, b);
}

Fix64Vector operator*(const Fix64Vector& value, Fix64 scale) {
    return Fix64Vector::Multiply(value, scale);
}

// Passes the operands in the same order as the form above, so both spellings give the same raw
// values.
Fix64Vector operator*(Fix64 scale, const Fix64Vector& value) {
    return Fix64Vector::Multiply(value, scale);
}

Fix64Vector operator/(const Fix64Vector& value, Fix64 scale) {
    return Fix64Vector::Divide(value, scale);
}

Fix64 operator*(const Fix64Vector& a, const Fix64Vector& b) {
    return Fix64Vector::Dot(a, b);
}

// The operator shares the precedence of * and groups from the left, so a cross product mixed with
// * needs brackets.
Fix64Vector operator%(const Fix64Vector& a, const Fix64Vector& b) {
    return Fix64Vector::Cross(a, b);
}

} // namespace Tessaro::FixedMath

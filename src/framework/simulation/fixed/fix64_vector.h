#pragma once

#include "framework/simulation/fixed/fix64_math.h"

#include <string>

namespace Tessaro::FixedMath {

/// A three-component vector of fixed-point numbers: y is up and z forward. Every formula keeps one order of
/// operations, so that every device gets the same raw values.
///
/// The forms that write to `result` accept a result that is also an input.
struct Fix64Vector {
    static const Fix64Vector One;
    static const Fix64Vector Zero;
    static const Fix64Vector Left;
    static const Fix64Vector Right;
    static const Fix64Vector Up;
    static const Fix64Vector Down;
    static const Fix64Vector Back;
    static const Fix64Vector Forward;
    static const Fix64Vector MinValue;
    static const Fix64Vector MaxValue;
    static const Fix64Vector Arbitrary;
    static const Fix64Vector InternalZero;

    constexpr Fix64Vector() = default;
    constexpr Fix64Vector(int x, int y, int z) : x(x), y(y), z(z) {}
    constexpr Fix64Vector(Fix64 x, Fix64 y, Fix64 z) : x(x), y(y), z(z) {}
    explicit constexpr Fix64Vector(Fix64 xyz) : x(xyz), y(xyz), z(xyz) {}

    void Set(Fix64 newX, Fix64 newY, Fix64 newZ);

    static Fix64Vector Add(const Fix64Vector& a, const Fix64Vector& b);
    static void Add(const Fix64Vector& a, const Fix64Vector& b, Fix64Vector& result);
    static Fix64Vector Subtract(const Fix64Vector& a, const Fix64Vector& b);
    static void Subtract(const Fix64Vector& a, const Fix64Vector& b, Fix64Vector& result);
    static Fix64Vector Multiply(const Fix64Vector& value, Fix64 scale);
    static void Multiply(const Fix64Vector& value, Fix64 scale, Fix64Vector& result);
    /// Throws, leaving `result` as it was, when `scale` is zero.
    static Fix64Vector Divide(const Fix64Vector& value, Fix64 scale);
    static void Divide(const Fix64Vector& value, Fix64 scale, Fix64Vector& result);
    static Fix64 Dot(const Fix64Vector& a, const Fix64Vector& b);
    static Fix64Vector Cross(const Fix64Vector& a, const Fix64Vector& b);
    static void Cross(const Fix64Vector& a, const Fix64Vector& b, Fix64Vector& result);
    static Fix64Vector Scale(const Fix64Vector& vecA, const Fix64Vector& vecB);
    void Scale(const Fix64Vector& other);
    static Fix64Vector Negate(const Fix64Vector& value);
    static void Negate(const Fix64Vector& value, Fix64Vector& result);
    void Negate();
    static Fix64Vector Min(const Fix64Vector& a, const Fix64Vector& b);
    static void Min(const Fix64Vector& a, const Fix64Vector& b, Fix64Vector& result);
    static Fix64Vector Max(const Fix64Vector& a, const Fix64Vector& b);
    static void Max(const Fix64Vector& a, const Fix64Vector& b, Fix64Vector& result);

    Fix64 SqrMagnitude() const;
    Fix64 Magnitude() const;
    /// Throws, leaving the vector as it was, when it is zero.
    void Normalize();
    static Fix64Vector Normalize(const Fix64Vector& value);
    static void Normalize(const Fix64Vector& value, Fix64Vector& result);
    Fix64Vector Normalized() const;
    static Fix64 Distance(const Fix64Vector& v1, const Fix64Vector& v2);
    /// Not limited to `percent` from 0 to 1.
    static Fix64Vector Lerp(const Fix64Vector& from, const Fix64Vector& to, Fix64 percent);

    bool IsZero() const;
    /// Compares the squared length with 0.001 itself.
    bool IsNearlyZero() const;
    void MakeZero();
    static void Swap(Fix64Vector& vector1, Fix64Vector& vector2);

    /// The vector as a row, multiplied on the left of the matrix.
    static Fix64Vector Transform(const Fix64Vector& position, const Fix64Matrix& matrix);
    static void Transform(const Fix64Vector& position, const Fix64Matrix& matrix, Fix64Vector& result);
    /// The dot products of the vector with the matrix's rows.
    static void TransposedTransform(const Fix64Vector& position, const Fix64Matrix& matrix, Fix64Vector& result);

    friend bool operator==(const Fix64Vector& a, const Fix64Vector& b) {
        return a.x == b.x && a.y == b.y && a.z == b.z;
    }
    std::int32_t GetHashCode() const;
    std::string ToString() const;

    Fix64 x;
    Fix64 y;
    Fix64 z;
};

Fix64Vector operator+(const Fix64Vector& a, const Fix64Vector& b);
Fix64Vector operator-(const Fix64Vector& a, const Fix64Vector& b);
Fix64Vector operator*(const Fix64Vector& value, Fix64 scale);
Fix64Vector operator*(Fix64 scale, const Fix64Vector& value);
Fix64Vector operator/(const Fix64Vector& value, Fix64 scale);
/// The dot product.
Fix64 operator*(const Fix64Vector& a, const Fix64Vector& b);
/// The cross product.
Fix64Vector operator%(const Fix64Vector& a, const Fix64Vector& b);

inline constexpr Fix64Vector Fix64Vector::One{1, 1, 1};
inline constexpr Fix64Vector Fix64Vector::Zero{0, 0, 0};
inline constexpr Fix64Vector Fix64Vector::Left{-1, 0, 0};
inline constexpr Fix64Vector Fix64Vector::Right{1, 0, 0};
inline constexpr Fix64Vector Fix64Vector::Up{0, 1, 0};
inline constexpr Fix64Vector Fix64Vector::Down{0, -1, 0};
inline constexpr Fix64Vector Fix64Vector::Back{0, 0, -1};
inline constexpr Fix64Vector Fix64Vector::Forward{0, 0, 1};
inline constexpr Fix64Vector Fix64Vector::MinValue{Fix64::MinValue};
inline constexpr Fix64Vector Fix64Vector::MaxValue{Fix64::MaxValue};
inline constexpr Fix64Vector Fix64Vector::Arbitrary{1, 1, 1};
inline constexpr Fix64Vector Fix64Vector::InternalZero{0, 0, 0};

} // namespace Tessaro::FixedMath

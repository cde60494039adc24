/*
 * Defines the plain vector values on which the quaternions and matrices are built. Simple
 * arithmetic is `constexpr` and inline, while operations that need square roots or trigonometry
 * are only declared. `Vector2` converts implicitly to `Vector3`, but the way back takes an
 * explicit `XY`. Equality of `Vector2` and `Vector3` is approximate, whereas `Vector4` compares
 * exactly.
 */
#pragma once

namespace Velder {

/// Vectors closer than the root of this count as equal.
inline constexpr float VectorTolerance = 1e-10f;

// An aggregate of two floats that starts at zero. It takes part in `Vector3` operations through
// that type's converting constructor.
struct Vector2 {
    float x = 0;
    float y = 0;

    // Only declared here, because a class is incomplete inside its own body and cannot hold
    // `constexpr` members of its own type. The values follow after the structs.
    static const Vector2 Zero, One, Up, Down, Left, Right;

    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator-() const { return {-x, -y}; }
    // Multiplies component by component, as for a scale; `Dot` is the scalar product.
    constexpr Vector2 operator*(Vector2 o) const { return {x * o.x, y * o.y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    // The divisor is not tested, so callers that divide by a length check it first.
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    friend constexpr Vector2 operator*(float s, Vector2 v) { return v * s; }
    constexpr Vector2& operator+=(Vector2 o) { return *this = *this + o; }
    constexpr Vector2& operator-=(Vector2 o) { return *this = *this - o; }
    constexpr Vector2& operator*=(float s) { return *this = *this * s; }
    // The divisor is passed by value, so `v /= v.x` divides both components by the original x.
    constexpr Vector2& operator/=(float s) { return *this = *this / s; }
    // A gap of 0.000009 squares to 8.1e-11 and counts as equal; 0.00002 squares to 4e-10 and does
    // not. Such equality is not transitive, so it does not suit hashed keys. A vector holding NaN
    // or infinity is not equal even to itself.
    constexpr bool operator==(const Vector2& o) const { return (*this - o).SqrMagnitude() < VectorTolerance; }
    // Indices are not range-checked: anything but 0 means y.
    constexpr float& operator[](int axis) { return axis == 0 ? x : y; }
    constexpr float operator[](int axis) const { return axis == 0 ? x : y; }

    // Needs no square root, so it suits comparing lengths, as long as the limit is squared too.
    constexpr float SqrMagnitude() const { return x * x + y * y; }
    float Magnitude() const;
    /// Zero stays zero.
    Vector2 Normalized() const;

    static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vector2 a, Vector2 b);
    static float Angle(Vector2 from, Vector2 to);
    static Vector2 Min(Vector2 a, Vector2 b);
    static Vector2 Max(Vector2 a, Vector2 b);
    static Vector2 Lerp(Vector2 from, Vector2 to, float t);
    static Vector2 LerpUnclamped(Vector2 from, Vector2 to, float t);
    static Vector2 MoveTowards(Vector2 current, Vector2 target, float maxDistance);
};

struct Vector3 {
    float x = 0;
    float y = 0;
    float z = 0;

    static const Vector3 Zero, One, Up, Down, Left, Right, Forward, Back;

    constexpr Vector3() = default;
    // Declaring constructors means `Vector3` is no aggregate. Here z may be left out, so {1, 2}
    // gives (1, 2, 0).
    constexpr Vector3(float x, float y, float z = 0) : x(x), y(y), z(z) {}
    // Deliberately not `explicit`: `Vector2` methods pass their values straight to `Vector3` ones
    // through it.
    constexpr Vector3(Vector2 xy, float z = 0) : x(xy.x), y(xy.y), z(z) {}
    constexpr Vector2 XY() const { return {x, y}; }

    constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(Vector3 o) const { return {x * o.x, y * o.y, z * o.z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    friend constexpr Vector3 operator*(float s, Vector3 v) { return v * s; }
    constexpr Vector3& operator+=(Vector3 o) { return *this = *this + o; }
    constexpr Vector3& operator-=(Vector3 o) { return *this = *this - o; }
    constexpr Vector3& operator*=(float s) { return *this = *this * s; }
    constexpr Vector3& operator/=(float s) { return *this = *this / s; }
    // The tolerance is absolute, about 1e-5 in length, so tiny vectors compare equal to `Zero`
    // whatever their direction.
    constexpr bool operator==(const Vector3& o) const { return (*this - o).SqrMagnitude() < VectorTolerance; }
    // Anything but 0 or 1 means z.
    constexpr float& operator[](int axis) { return axis == 0 ? x : axis == 1 ? y : z; }
    constexpr float operator[](int axis) const { return axis == 0 ? x : axis == 1 ? y : z; }

    constexpr float SqrMagnitude() const { return x * x + y * y + z * z; }
    float Magnitude() const;
    /// Zero stays zero.
    Vector3 Normalized() const;

    static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // The order matters: swapping the arguments negates the result. Up with Forward gives (1, 0,
    // 0), which is Right; `Quaternion::LookRotation` depends on that. Parallel vectors give zero.
    static constexpr Vector3 Cross(Vector3 a, Vector3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float Distance(Vector3 a, Vector3 b);
    static float Angle(Vector3 from, Vector3 to);
    static Vector3 Min(Vector3 a, Vector3 b);
    static Vector3 Max(Vector3 a, Vector3 b);
    static Vector3 Lerp(Vector3 from, Vector3 to, float t);
    static Vector3 LerpUnclamped(Vector3 from, Vector3 to, float t);
    /// Lands exactly on the target.
    static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDistance);
    static Vector3 Project(Vector3 vector, Vector3 onto);
    static Vector3 ProjectOnPlane(Vector3 vector, Vector3 normal);
};

// Serves as a matrix column and as a point or direction with its w.
struct Vector4 {
    float x = 0;
    float y = 0;
    float z = 0;
    float w = 0;

    constexpr Vector4 operator+(Vector4 o) const { return {x + o.x, y + o.y, z + o.z, w + o.w}; }
    constexpr Vector4 operator-(Vector4 o) const { return {x - o.x, y - o.y, z - o.z, w - o.w}; }
    constexpr Vector4 operator*(float s) const { return {x * s, y * s, z * s, w * s}; }
    // Compares each component exactly, without a tolerance, and the equality of `Matrix4` inherits
    // that.
    bool operator==(const Vector4&) const = default;
};

// Being `inline constexpr`, these are constant-initialized and can be used safely while other
// globals are still being initialized.
inline constexpr Vector2 Vector2::Zero{0, 0}, Vector2::One{1, 1}, Vector2::Up{0, 1}, Vector2::Down{0, -1},
    Vector2::Left{-1, 0}, Vector2::Right{1, 0};
inline constexpr Vector3 Vector3::Zero{0, 0, 0}, Vector3::One{1, 1, 1}, Vector3::Up{0, 1, 0}, Vector3::Down{0, -1, 0},
    Vector3::Left{-1, 0, 0}, Vector3::Right{1, 0, 0}, Vector3::Forward{0, 0, 1}, Vector3::Back{0, 0, -1};

} // namespace Velder

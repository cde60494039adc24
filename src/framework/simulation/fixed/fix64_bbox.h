#pragma once

#include "framework/simulation/fixed/fix64_matrix.h"

#include <cstdint>
#include <span>

namespace Tessaro::FixedMath {

/// An axis-aligned box of fixed-point numbers. The operations expect `Min` ≤ `Max` on every axis; the inverted
/// `SmallBox` is where a box grown point by point starts.
struct Fix64BBox {
    enum class ContainmentType : std::int32_t { Disjoint = 0, Contains = 1, Intersects = 2 };

    static const Fix64BBox LargeBox;
    static const Fix64BBox SmallBox;

    constexpr Fix64BBox() = default;
    constexpr Fix64BBox(const Fix64Vector& min, const Fix64Vector& max) : Min(min), Max(max) {}

    Fix64Vector Center() const;
    /// The surface area.
    Fix64 Perimeter() const;

    /// The border belongs to the box.
    ContainmentType Contains(const Fix64Vector& point) const;
    /// Boxes that only touch intersect; a box contains an identical box.
    ContainmentType Contains(const Fix64BBox& box) const;
    void AddPoint(const Fix64Vector& point);
    /// The box around the points; none give `SmallBox`.
    static Fix64BBox CreateFromPoints(std::span<const Fix64Vector> points);
    static Fix64BBox CreateMerged(const Fix64BBox& original, const Fix64BBox& additional);
    static void CreateMerged(const Fix64BBox& original, const Fix64BBox& additional, Fix64BBox& result);
    /// Writes the eight corners, top face first; throws at the first corner that does not fit.
    void GetCorners(std::span<Fix64Vector> corners) const;

    /// Whether the segment from `origin` to `origin` + `direction` meets the box.
    bool SegmentIntersect(const Fix64Vector& origin, const Fix64Vector& direction) const;
    /// Whether the ray from `origin` along `direction` meets the box.
    bool RayIntersect(const Fix64Vector& origin, const Fix64Vector& direction) const;

    /// Becomes the axis-aligned box around its image under the rotation, about the origin.
    void Transform(const Fix64Matrix& orientation);
    /// Becomes the axis-aligned box around it in the frame of a body at `position` with `orientation`.
    void InverseTransform(const Fix64Vector& position, const Fix64Matrix& orientation);

    Fix64Vector Min;
    Fix64Vector Max;

private:
    bool SlabsIntersect(const Fix64Vector& origin, const Fix64Vector& direction, Fix64 exit) const;
};

inline constexpr Fix64BBox Fix64BBox::LargeBox{Fix64Vector::MinValue, Fix64Vector::MaxValue};
inline constexpr Fix64BBox Fix64BBox::SmallBox{Fix64Vector::MaxValue, Fix64Vector::MinValue};

} // namespace Tessaro::FixedMath

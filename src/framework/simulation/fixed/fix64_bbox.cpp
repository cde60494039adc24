/*
 * Answers containment, merging and line queries for axis-aligned boxes and refits a box after a
 * rotation. Segment and ray queries share one slab test and differ only in how far along the
 * direction they may reach. The two transforms work on centre and half extents, then write both
 * bounds back.
 */
#include "framework/simulation/fixed/fix64_bbox.h"

#include "engine/core/exception.h"

namespace Tessaro::FixedMath {
namespace {

/// Narrows [enter, exit] to where the line lies between the slab's planes; false when it misses them.
bool Intersect1D(Fix64 start, Fix64 dir, Fix64 min, Fix64 max, Fix64& enter, Fix64& exit) {
    const Fix64 e = Fix64Math::Epsilon;
    // A component smaller than about one thousandth counts as parallel to the planes, which also
    // keeps zero out of the divisions below. The line then passes if it starts between the planes,
    // and the interval stays as it was.
    if (dir * dir < e * e) {
        return start >= min && start <= max;
    }
    // Distances are in multiples of dir: start 0, dir 2 and planes at 1 and 4 give 0.5 and 2,
    // which narrows [0, 1] to [0.5, 1].
    Fix64 t0 = (min - start) / dir;
    Fix64 t1 = (max - start) / dir;
    // With a negative dir the line meets the max plane first.
    if (t0 > t1) {
        std::swap(t0, t1);
    }
    if (t0 > exit || t1 < enter) {
        return false;
    }
    if (t0 > enter) {
        enter = t0;
    }
    if (t1 < exit) {
        exit = t1;
    }
    return true;
}

} // namespace

Fix64Vector Fix64BBox::Center() const {
    return (Min + Max) * Fix64Math::Half;
}

Fix64 Fix64BBox::Perimeter() const {
    const Fix64 dx = Max.x - Min.x;
    const Fix64 dy = Max.y - Min.y;
    const Fix64 dz = Max.z - Min.z;
    // A box of 1 by 2 by 3 gives 2 * (2 + 3 + 6) = 22.
    return Fix64{2} * ((dx * dy + dx * dz) + dz * dy);
}

Fix64BBox::ContainmentType Fix64BBox::Contains(const Fix64Vector& point) const {
    const bool inside = Min.x <= point.x && point.x <= Max.x && Min.y <= point.y && point.y <= Max.y &&
                        Min.z <= point.z && point.z <= Max.z;
    return inside ? ContainmentType::Contains : ContainmentType::Disjoint;
}

Fix64BBox::ContainmentType Fix64BBox::Contains(const Fix64BBox& box) const {
    const bool overlaps = Max.x >= box.Min.x && Min.x <= box.Max.x && Max.y >= box.Min.y && Min.y <= box.Max.y &&
                          Max.z >= box.Min.z && Min.z <= box.Max.z;
    // Along one axis, with the others inside, 0..10 against 11..12 is disjoint, against 10..12 or
    // 5..15 intersects, and against 2..10 contains.
    if (!overlaps) {
        return ContainmentType::Disjoint;
    }
    const bool inside = Min.x <= box.Min.x && box.Max.x <= Max.x && Min.y <= box.Min.y && box.Max.y <= Max.y &&
                        Min.z <= box.Min.z && box.Max.z <= Max.z;
    return inside ? ContainmentType::Contains : ContainmentType::Intersects;
}

void Fix64BBox::AddPoint(const Fix64Vector& point) {
    Fix64Vector::Max(Max, point, Max);
    Fix64Vector::Min(Min, point, Min);
}

Fix64BBox Fix64BBox::CreateFromPoints(std::span<const Fix64Vector> points) {
    // Starting from the inverted extremes lets the first point set both bounds.
    Fix64Vector lo = Fix64Vector::MaxValue;
    Fix64Vector hi = Fix64Vector::MinValue;
    for (const Fix64Vector& point : points) {
        Fix64Vector::Min(lo, point, lo);
        Fix64Vector::Max(hi, point, hi);
    }
    return {lo, hi};
}

Fix64BBox Fix64BBox::CreateMerged(const Fix64BBox& original, const Fix64BBox& additional) {
    return {Fix64Vector::Min(original.Min, additional.Min), Fix64Vector::Max(original.Max, additional.Max)};
}

void Fix64BBox::CreateMerged(const Fix64BBox& original, const Fix64BBox& additional, Fix64BBox& result) {
    // The merged box is complete before it is assigned, so the result may be one of the inputs.
    result = CreateMerged(original, additional);
}

void Fix64BBox::GetCorners(std::span<Fix64Vector> corners) const {
    // The first four lie at Max.z and the last four at Min.z, in the same x and y order. A span of
    // five receives five corners before the exception.
    const Fix64Vector all[8] = {{Min.x, Max.y, Max.z}, {Max.x, Max.y, Max.z}, {Max.x, Min.y, Max.z},
                                {Min.x, Min.y, Max.z}, {Min.x, Max.y, Min.z}, {Max.x, Max.y, Min.z},
                                {Max.x, Min.y, Min.z}, {Min.x, Min.y, Min.z}};
    for (std::size_t index = 0; index < 8; ++index) {
        if (index >= corners.size()) {
            throw Velder::OutOfRangeException("Index was outside the bounds of the array.");
        }
        corners[index] = all[index];
    }
}

bool Fix64BBox::SlabsIntersect(const Fix64Vector& origin, const Fix64Vector& direction, Fix64 exit) const {
    // Starting at zero leaves out what lies behind the origin; an origin inside the box is a hit.
    // The axes narrow one shared interval, so the line must be between all three pairs of planes
    // at once.
    Fix64 enter = Fix64::Zero;
    return Intersect1D(origin.x, direction.x, Min.x, Max.x, enter, exit) &&
           Intersect1D(origin.y, direction.y, Min.y, Max.y, enter, exit) &&
           Intersect1D(origin.z, direction.z, Min.z, Max.z, enter, exit);
}

bool Fix64BBox::SegmentIntersect(const Fix64Vector& origin, const Fix64Vector& direction) const {
    // One is the end of the segment. Origin 0 and direction 3 reach a box starting at 6 only at 2,
    // so the segment misses where a ray may hit.
    return SlabsIntersect(origin, direction, Fix64::One);
}

bool Fix64BBox::RayIntersect(const Fix64Vector& origin, const Fix64Vector& direction) const {
    return SlabsIntersect(origin, direction, Fix64::MaxValue);
}

void Fix64BBox::Transform(const Fix64Matrix& orientation) {
    Fix64Vector half = (Max - Min) * Fix64Math::Half;
    Fix64Vector centre = (Max + Min) * Fix64Math::Half;
    Fix64Vector::Transform(centre, orientation, centre);
    Fix64Matrix absolute;
    // With absolute elements every term adds up, giving the farthest reach of any corner. Half
    // extents of (1, 1, 1) turned 45 degrees about Z become about (1.414, 1.414, 1).
    Fix64Math::Absolute(orientation, absolute);
    Fix64Vector::Transform(half, absolute, half);
    Max = centre + half;
    Min = centre - half;
}

void Fix64BBox::InverseTransform(const Fix64Vector& position, const Fix64Matrix& orientation) {
    // The position goes first, as the rotation has to be undone about the body's own origin.
    Max = Max - position;
    Min = Min - position;
    Fix64Vector centre = (Max + Min) * Fix64Math::Half;
    Fix64Vector half = (Max - Min) * Fix64Math::Half;
    // The transpose of a rotation is its inverse, so orientation must be a pure rotation.
    Fix64Vector::TransposedTransform(centre, orientation, centre);
    Fix64Matrix absolute;
    Fix64Math::Absolute(orientation, absolute);
    Fix64Vector::TransposedTransform(half, absolute, half);
    Max = centre + half;
    Min = centre - half;
}

} // namespace Tessaro::FixedMath

/*
 * Pins down the behaviour of the fixed-point axis-aligned box: containment, ray and segment hits,
 * growing, merging, corners and refitting after a rotation. Expected values are small
 * hand-computed boxes. Results of pure comparison or whole-number arithmetic are checked exactly,
 * while those that go through a rotation get a tolerance of 1e-6.
 */
#include "fix64_test_support.h"

#include "engine/core/exception.h"
#include "framework/simulation/fixed/fix64_bbox.h"

#include <array>
#include <cmath>

using namespace Tessaro::FixedMath;
using namespace Testing;
using Containment = Fix64BBox::ContainmentType;

namespace {

const Fix64BBox Unit{{0, 0, 0}, {1, 1, 1}};

} // namespace

TEST(Fix64BBoxTest, TheLargeBoxHoldsEveryPointAndTheSmallBoxNone) {
    for (const Fix64Vector& point : {Fix64Vector::Zero, Fix64Vector::MaxValue, Fix64Vector::MinValue}) {
        EXPECT_EQ(Fix64BBox::LargeBox.Contains(point), Containment::Contains);
        EXPECT_EQ(Fix64BBox::SmallBox.Contains(point), Containment::Disjoint);
    }
    // SmallBox is the starting value for growing: the first point becomes both Min and Max, so
    // callers need no special first step. Later points move only the sides they lie beyond.
    Fix64BBox grown = Fix64BBox::SmallBox;
    grown.AddPoint({1, 2, 3});
    EXPECT_EQ(grown.Min, (Fix64Vector{1, 2, 3}));
    EXPECT_EQ(grown.Max, (Fix64Vector{1, 2, 3}));
    grown.AddPoint({-1, 5, 0});
    EXPECT_EQ(grown.Min, (Fix64Vector{-1, 2, 0}));
    EXPECT_EQ(grown.Max, (Fix64Vector{1, 5, 3}));
}

TEST(Fix64BBoxTest, BordersBelongToTheBoxAndTouchingBoxesIntersect) {
    EXPECT_EQ(Unit.Contains(Fix64Vector{1, Fix64Math::Half, 0}), Containment::Contains);
    // One raw unit, 2^-32, beyond x = 1 is already outside, so borders have no tolerance.
    EXPECT_EQ(Unit.Contains(Fix64Vector{Raw(Fix64::RawOne + 1), 0, 0}), Containment::Disjoint);
    // The answer is seen from Unit. A box sharing only the face x = 1 intersects, and a box that
    // encloses Unit also gives Intersects, because Contains means that the other box lies within
    // Unit.
    const struct {
        Fix64BBox other;
        Containment expected;
    } cases[] = {
        {Unit, Containment::Contains},
        {{{1, 0, 0}, {2, 1, 1}}, Containment::Intersects},
        {{{0, 0, 0}, {Fix64Math::Half, 1, 1}}, Containment::Contains},
        {{{Fix64Math::Half, 0, 0}, {2, 1, 1}}, Containment::Intersects},
        {{{0, 0, 2}, {1, 1, 3}}, Containment::Disjoint},
        {{{-1, -1, -1}, {2, 2, 2}}, Containment::Intersects},
    };
    for (const auto& [other, expected] : cases) {
        EXPECT_EQ(Unit.Contains(other), expected) << other.Min.ToString() << " " << other.Max.ToString();
    }
}

TEST(Fix64BBoxTest, ASegmentEndsWhereARayGoesOn) {
    const Fix64BBox box{{2, -1, -1}, {3, 1, 1}};
    const Fix64Vector origin = Fix64Vector::Zero;
    // The segment stops at x = 1.9, short of the face at x = 2. The ray uses the same vector only
    // as a direction and goes on to hit it.
    EXPECT_FALSE(box.SegmentIntersect(origin, Fix64Vector{Number(1.9), 0, 0}));
    EXPECT_TRUE(box.RayIntersect(origin, Fix64Vector{Number(1.9), 0, 0}));
    EXPECT_TRUE(box.SegmentIntersect(origin, Fix64Vector{Number(2.5), 0, 0}));
    EXPECT_FALSE(box.RayIntersect(origin, Fix64Vector{-1, 0, 0}));
    // The second argument is the offset to the end, not the end point. (0, 3, 0) plus (3, -3, 0)
    // ends at (3, 0, 0) and enters the box at (2, 1, 0); plus (3, 0, 0) it stays at y = 3 and
    // misses.
    EXPECT_TRUE(box.SegmentIntersect(Fix64Vector{0, 3, 0}, Fix64Vector{3, -3, 0}));
    EXPECT_FALSE(box.SegmentIntersect(Fix64Vector{0, 3, 0}, Fix64Vector{3, 0, 0}));
}

TEST(Fix64BBoxTest, AnAxisTheDirectionDoesNotMoveAlongOnlyTestsTheOrigin) {
    const Fix64BBox box{{2, -1, -1}, {3, 1, 1}};
    // Only z moves, so x = 2.5 and y = 0 just have to lie within their slabs. With x = 4 in the
    // next check, no distance along z can help.
    EXPECT_TRUE(box.RayIntersect(Fix64Vector{Number(2.5), 0, -5}, Fix64Vector::Forward));
    EXPECT_FALSE(box.RayIntersect(Fix64Vector{4, 0, -5}, Fix64Vector::Forward));
    EXPECT_FALSE(box.RayIntersect(Fix64Vector{4, 0, -5}, Fix64Vector{Raw(1000), 0, 1}));
    // Heading back towards the slab: a square under the epsilon's square still counts as parallel, one above it moves.
    EXPECT_FALSE(box.RayIntersect(Fix64Vector{4, 0, 0}, Fix64Vector{Number(-0.0009), 0, 0}));
    // The origin x = 4 is outside the slab from 2 to 3, so being parallel means a miss. The
    // threshold falls between the squares 8.1e-7 and 1.21e-6; at -0.0011 the ray moves and reaches
    // x = 3 after about 909 lengths of its direction.
    EXPECT_TRUE(box.RayIntersect(Fix64Vector{4, 0, 0}, Fix64Vector{Number(-0.0011), 0, 0}));
}

TEST(Fix64BBoxTest, CentreAndSurfaceArea) {
    const Fix64BBox box{{0, 0, 0}, {2, 4, 6}};
    EXPECT_EQ(box.Center(), (Fix64Vector{1, 2, 3}));
    // Perimeter returns the surface area: 2 × (2×4 + 2×6 + 4×6) = 88.
    EXPECT_EQ(box.Perimeter(), Fix64{88});
}

TEST(Fix64BBoxTest, PointsAndMergesGiveTheBoxAroundThem) {
    const std::array points{Fix64Vector{1, -2, 3}, Fix64Vector{-4, 5, 0}, Fix64Vector{2, 2, 2}};
    const Fix64BBox box = Fix64BBox::CreateFromPoints(points);
    EXPECT_EQ(box.Min, (Fix64Vector{-4, -2, 0}));
    EXPECT_EQ(box.Max, (Fix64Vector{2, 5, 3}));
    // With no points the result is the untouched SmallBox, not a box at the origin.
    const Fix64BBox empty = Fix64BBox::CreateFromPoints({});
    EXPECT_EQ(empty.Min, Fix64BBox::SmallBox.Min);
    EXPECT_EQ(empty.Max, Fix64BBox::SmallBox.Max);
    Fix64BBox merged = Unit;
    // The output is also the first input, so the merge has to work in place.
    Fix64BBox::CreateMerged(merged, box, merged);
    EXPECT_EQ(merged.Min, (Fix64Vector{-4, -2, 0}));
    EXPECT_EQ(merged.Max, (Fix64Vector{2, 5, 3}));
}

TEST(Fix64BBoxTest, CornersComeTopFaceFirstAndATooShortArrayFailsAfterWhatFits) {
    const Fix64BBox box{{0, 0, 0}, {1, 2, 3}};
    std::array<Fix64Vector, 8> corners;
    box.GetCorners(corners);
    EXPECT_EQ(corners[0], (Fix64Vector{0, 2, 3}));
    EXPECT_EQ(corners[2], (Fix64Vector{1, 0, 3}));
    EXPECT_EQ(corners[5], (Fix64Vector{1, 2, 0}));
    EXPECT_EQ(corners[7], (Fix64Vector{0, 0, 0}));
    std::array<Fix64Vector, 5> few;
    // The exception does not mean that nothing was written: the five corners that fit are already
    // stored when it is thrown.
    EXPECT_THROW(box.GetCorners(few), Velder::OutOfRangeException);
    EXPECT_EQ(few[4], corners[4]);
}

TEST(Fix64BBoxTest, RotatingRefitsTheBoxAroundItsTurnedImage) {
    Fix64BBox same{{0, 0, 0}, {2, 4, 6}};
    same.Transform(Fix64Matrix::Identity);
    EXPECT_EQ(same.Min, Fix64Vector::Zero);
    EXPECT_EQ(same.Max, (Fix64Vector{2, 4, 6}));
    Fix64BBox turned{{1, 0, 0}, {3, 1, 1}};
    // A quarter turn about y sends (x, y, z) to (z, y, -x). The x range 1 to 3 becomes z from -3
    // to -1, so the former Max supplies the new Min.z and both corners must be sorted out again.
    turned.Transform(Fix64Matrix::CreateRotationY(Fix64Math::PiOver2));
    ExpectNear(turned.Min, 0, 0, -3, 1e-6);
    ExpectNear(turned.Max, 1, 1, -1, 1e-6);
    Fix64BBox diagonal = Unit;
    diagonal.Transform(Fix64Matrix::CreateRotationZ(Fix64Math::Deg2Rad(45)));
    // The refitted box is larger than the turned shape: a unit square turned by 45 degrees needs
    // its diagonal, √2, as width.
    EXPECT_NEAR(static_cast<double>(diagonal.Max.x - diagonal.Min.x), std::sqrt(2.0), 1e-6);
}

TEST(Fix64BBoxTest, InversePlacementGivesTheBoxInTheBodysFrame) {
    Fix64BBox box{{4, 0, 0}, {6, 1, 1}};
    // The position is subtracted first, giving x from -1 to 1, and then the rotation is undone,
    // sending (x, y, z) to (-z, y, x). Applying the rotation forwards would put x between 0 and 1
    // instead of -1 and 0.
    box.InverseTransform(Fix64Vector{5, 0, 0}, Fix64Matrix::CreateRotationY(Fix64Math::PiOver2));
    ExpectNear(box.Min, -1, 0, -1, 1e-6);
    ExpectNear(box.Max, 0, 1, 1, 1e-6);
}

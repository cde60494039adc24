/*
 * Checks the fixed-point 3×3 matrix: vector transforms, arithmetic, two kinds of inverse,
 * rotations and look-at. Vectors are treated as rows, so the rows of a rotation are the images of
 * the axes. Arithmetic results are compared by raw value, including where they saturate, whereas
 * most results that pass through angles or normalising are compared with a tolerance.
 */
#include "fix64_test_support.h"

#include "engine/core/exception.h"

using namespace Tessaro::FixedMath;
using namespace Testing;

namespace {

// Not symmetric, so that mixing up rows and columns changes the results.
const Fix64Matrix Skewed{2, 1, 0, 0, 3, 1, 1, 0, 4};

// ToString prints raw values, so equal text means equal elements down to the last bit, with no
// rounding to hide a difference.
bool SameElements(const Fix64Matrix& a, const Fix64Matrix& b) {
    return a.ToString() == b.ToString();
}

} // namespace

TEST(Fix64MatrixTest, IdentityLeavesVectorsAndHasUnitDeterminant) {
    const Fix64Vector vector{3, -4, 5};
    EXPECT_EQ(Fix64Matrix::Identity.Determinant(), Fix64{1});
    EXPECT_EQ(Fix64Matrix::Identity.Trace(), Fix64{3});
    EXPECT_EQ(Fix64Vector::Transform(vector, Fix64Matrix::Identity), vector);
    EXPECT_EQ(vector * Fix64Matrix::Identity, vector);
    EXPECT_TRUE(SameElements(Skewed * Fix64Matrix::Identity, Skewed));
    // Expanding along the first row: 2 × (3×4 - 1×0) - 1 × (0×4 - 1×1) = 24 + 1 = 25.
    EXPECT_EQ(Skewed.Determinant(), Fix64{25});
}

TEST(Fix64MatrixTest, TextIsTheNineRawValuesJoinedByBars) {
    EXPECT_EQ(Fix64Matrix::Identity.ToString(), "4294967296|0|0|0|4294967296|0|0|0|4294967296");
}

TEST(Fix64MatrixTest, VectorTimesMatrixIsTheTransposedTransform) {
    const Fix64Vector vector{1, 2, 3};
    Fix64Vector transposed;
    Fix64Vector::TransposedTransform(vector, Skewed, transposed);
    // The operator takes the dot product with each row: (2+2, 6+3, 1+12) = (4, 9, 13). Transform
    // uses the columns instead: (2+3, 1+6, 2+12) = (5, 7, 14). Swapping one for the other applies
    // the inverse of a rotation.
    EXPECT_EQ(vector * Skewed, transposed);
    EXPECT_EQ(transposed, (Fix64Vector{4, 9, 13}));
    EXPECT_EQ(Fix64Vector::Transform(vector, Skewed), (Fix64Vector{5, 7, 14}));
    Fix64Vector inPlace = vector;
    // Input and output are the same vector, so no component may be overwritten while it is still
    // needed.
    Fix64Vector::Transform(inPlace, Skewed, inPlace);
    EXPECT_EQ(inPlace, (Fix64Vector{5, 7, 14}));
}

TEST(Fix64MatrixTest, ProductsSumsAndDifferencesWorkElementWise) {
    const Fix64Matrix product = Skewed * Fix64Matrix::Transpose(Skewed);
    // Each element is the dot product of two rows of Skewed, for example 2×2 + 1×1 = 5 in the
    // first place.
    EXPECT_TRUE(SameElements(product, Fix64Matrix{5, 3, 2, 3, 10, 4, 2, 4, 17}));
    Fix64Matrix alias = Skewed;
    Fix64Matrix::Multiply(alias, Fix64Matrix::Transpose(Skewed), alias);
    EXPECT_TRUE(SameElements(alias, product));
    EXPECT_TRUE(SameElements(Skewed + Skewed, Fix64Matrix::Multiply(Skewed, 2)));
    EXPECT_TRUE(SameElements(Skewed - Skewed, Fix64Matrix::Zero));
}

TEST(Fix64MatrixTest, DifferenceNegatesTheSmallestNumberToTheLargest) {
    Fix64Matrix lowest = Fix64Matrix::Zero;
    lowest.M21 = Fix64::MinValue;
    const Fix64Matrix difference = Fix64Matrix::Zero - lowest;
    // 0 - MinValue is 2^63 in raw units, one more than the largest value. The subtraction must
    // saturate there; wrapping round would return MinValue again.
    EXPECT_EQ(difference.M21, Fix64::MaxValue);
    EXPECT_EQ((Fix64Matrix::Identity - lowest).M21, Fix64::MaxValue);
}

TEST(Fix64MatrixTest, BothInversesUndoAMatrix) {
    Fix64Matrix inverted;
    Fix64Matrix::Invert(Skewed, inverted);
    ExpectNear(Skewed * inverted, Fix64Matrix::Identity);
    ExpectNear(Skewed * Fix64Matrix::Inverse(Skewed), Fix64Matrix::Identity);
    Fix64Matrix alias = Skewed;
    Fix64Matrix::Invert(alias, alias);
    EXPECT_TRUE(SameElements(alias, inverted));
}

TEST(Fix64MatrixTest, SingularMatricesSaturateInOneInverseAndFailInTheOther) {
    const Fix64 max = Fix64::MaxValue;
    // Inverse never reports a singular matrix: even a zero cofactor over a zero determinant comes
    // out as MaxValue. Callers that need to notice must use Invert.
    EXPECT_TRUE(SameElements(Fix64Matrix::Inverse(Fix64Matrix::Zero),
                             Fix64Matrix{max, max, max, max, max, max, max, max, max}));
    Fix64Matrix result = Skewed;
    EXPECT_THROW(Fix64Matrix::Invert(Fix64Matrix::Zero, result), Velder::ArgumentException);
    // Invert throws before it writes, so the caller's matrix keeps its old contents.
    EXPECT_TRUE(SameElements(result, Skewed));
}

TEST(Fix64MatrixTest, TheScaledCofactorsSaturateSoonerThanTheMatrixItself) {
    // 1024 × 4096 × 4096 is past the largest number, so determinant and cofactors both saturate and cancel to 1;
    // without the scale the cofactors would stay exact and give about 1/128.
    const Fix64Matrix large{4096, 0, 0, 0, 4096, 0, 0, 0, 4096};
    EXPECT_TRUE(SameElements(Fix64Matrix::Inverse(large), Fix64Matrix::Identity));
    // Small elements keep their fraction bits: a determinant of 2^-33 would truncate to 0, but scaled it is 2^-23.
    const Fix64 tiny = Fix64::One / Fix64{2048};
    const Fix64Matrix small{tiny, 0, 0, 0, tiny, 0, 0, 0, tiny};
    // Each cofactor is 2^-22, or 2^-12 with the scale of 1024. Divided by the scaled determinant
    // 2^-23 that gives 2^11 = 2048 exactly.
    EXPECT_TRUE(SameElements(Fix64Matrix::Inverse(small), Fix64Matrix{2048, 0, 0, 0, 2048, 0, 0, 0, 2048}));
}

TEST(Fix64MatrixTest, RotationsTurnTheAxesAsTheirRowsSay) {
    // Positive quarter turns go in a cycle: about z, x becomes y; about x, y becomes z; about y, z
    // becomes x.
    ExpectNear(Fix64Vector::Transform(Fix64Vector::Right, Fix64Matrix::CreateRotationZ(Fix64Math::PiOver2)), 0, 1, 0);
    ExpectNear(Fix64Vector::Transform(Fix64Vector::Up, Fix64Matrix::CreateRotationX(Fix64Math::PiOver2)), 0, 0, 1);
    ExpectNear(Fix64Vector::Transform(Fix64Vector::Forward, Fix64Matrix::CreateRotationY(Fix64Math::PiOver2)), 1, 0, 0);
    const Fix64 angle = Number(0.7);
    ExpectNear(Fix64Matrix::CreateFromAxisAngle(Fix64Vector::Up, angle), Fix64Matrix::CreateRotationY(angle));
    ExpectNear(Fix64Matrix::CreateFromAxisAngle(Fix64Vector::Right, angle), Fix64Matrix::CreateRotationX(angle));
    ExpectNear(Fix64Matrix::CreateFromAxisAngle(Fix64Vector::Forward, angle), Fix64Matrix::CreateRotationZ(angle));
}

TEST(Fix64MatrixTest, LookAtHasRowsRightUpAndForward) {
    EXPECT_TRUE(
        SameElements(Fix64Matrix::CreateFromLookAt(Fix64Vector::Zero, Fix64Vector::Forward), Fix64Matrix::Identity));
    Fix64Matrix look;
    // The arguments are the eye and then the target. The offset (2, 0, 0) is normalised to the
    // forward row (1, 0, 0), and up × forward gives the right row (0, 0, -1).
    Fix64Matrix::LookAt(look, Fix64Vector{1, 0, 1}, Fix64Vector{3, 0, 1});
    ExpectNear(Fix64Vector{look.M31, look.M32, look.M33}, 1, 0, 0);
    ExpectNear(Fix64Vector{look.M11, look.M12, look.M13}, 0, 0, -1);
    ExpectNear(Fix64Vector{look.M21, look.M22, look.M23}, 0, 1, 0);
}

TEST(Fix64MatrixTest, LookAtFailsWithoutAHorizontalDirection) {
    Fix64Matrix result;
    // A target straight overhead is parallel to up, so their cross product is zero and gives no
    // right row. In the next check eye and target coincide, and there is no direction at all.
    EXPECT_THROW(Fix64Matrix::LookAt(result, Fix64Vector::Zero, Fix64Vector{0, 5, 0}), Velder::ArgumentException);
    EXPECT_THROW(Fix64Matrix::CreateFromLookAt(Fix64Vector::One, Fix64Vector::One), Velder::ArgumentException);
}

TEST(Fix64MatrixTest, AbsoluteTakesEveryElementsMagnitude) {
    Fix64Matrix absolute;
    // MinValue has no positive counterpart, so its magnitude becomes MaxValue.
    Fix64Math::Absolute(Fix64Matrix{-1, 2, -3, 4, -5, 6, -7, 8, Fix64::MinValue}, absolute);
    EXPECT_TRUE(SameElements(absolute, Fix64Matrix{1, 2, 3, 4, 5, 6, 7, 8, Fix64::MaxValue}));
}

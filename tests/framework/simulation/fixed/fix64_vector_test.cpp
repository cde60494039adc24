/*
 * Pins the exact results of the fixed-point constants, scalar helpers and vector operations. Most
 * checks compare raw values or use exact equality, because a change of one raw unit in rounding
 * already counts as a change in behaviour. A tolerance is used only where a normalised vector is
 * compared with decimal fractions. The tests share no state, so each can run alone.
 */
#include "fix64_test_support.h"

#include "engine/core/exception.h"

using namespace Tessaro::FixedMath;
using namespace Testing;

TEST(Fix64MathTest, ConstantsHoldTheRawValuesThatTheNumberTypesDivisionGives) {
    EXPECT_EQ(Fix64Math::Pi.RawValue(), 13493037704);
    EXPECT_EQ(Fix64Math::PiOver2.RawValue(), 6746518852);
    EXPECT_EQ(Fix64Math::Half.RawValue(), 2147483648);
    EXPECT_EQ(Fix64Math::Deg2RadFactor, Fix64Math::Pi / Fix64{180});
    // One is 2^32 raw units, and the factor is the raw quotient of Pi and 180 with its fraction
    // lost. Conversions that multiply by it inherit that error.
    EXPECT_EQ(Fix64Math::Deg2RadFactor.RawValue(), 74961321);
    EXPECT_EQ(Fix64Math::Epsilon, Fix64::One / Fix64{1000});
    EXPECT_EQ(Fix64Math::Epsilon.RawValue(), 4294967);
}

TEST(Fix64MathTest, DegreesConvertThroughTheRoundedFactor) {
    // 180 * 74961321 is 13493037780, which is 76 raw units above Pi. Half a turn made from degrees
    // therefore does not equal the constant Pi.
    EXPECT_EQ(Fix64Math::Deg2Rad(180).RawValue(), 13493037780);
    EXPECT_EQ(Fix64Math::Deg2Rad(90).RawValue(), 6746518890);
}

TEST(Fix64MathTest, ClampAppliesTheUpperLimitFirstSoCrossedLimitsGiveTheLowerOne) {
    // Limiting 5 to the upper limit 0 gives 0, and raising that to the lower limit 10 gives 10.
    // The other order would give 0.
    EXPECT_EQ(Fix64Math::Clamp(5, 10, 0), Fix64{10});
    EXPECT_EQ(Fix64Math::Clamp(5, 0, 3), Fix64{3});
    EXPECT_EQ(Fix64Math::Clamp(-5, 0, 3), Fix64{0});
    EXPECT_EQ(Fix64Math::Max(1, 7, 3), Fix64{7});
    EXPECT_EQ(Fix64Math::Max(1, 3, 7), Fix64{7});
    EXPECT_EQ(Fix64Math::Min(-1, 2), Fix64{-1});
}

TEST(Fix64VectorTest, IntegerComponentsAreConvertedToWholeNumbers) {
    const Fix64Vector vector{1, -2, 3};
    EXPECT_EQ(vector.x.RawValue(), 4294967296);
    EXPECT_EQ(vector.y.RawValue(), -8589934592);
    EXPECT_EQ(vector.z.RawValue(), 12884901888);
    EXPECT_EQ(Fix64Vector::MinValue.y.RawValue(), std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(Fix64Vector::Back, (Fix64Vector{0, 0, -1}));
}

TEST(Fix64VectorTest, NearlyZeroComparesTheSquaredLengthWithAThousandthNotItsSquare) {
    // 0.03 squared is 0.0009, below the limit of 0.001, while 0.032 squared is 0.001024, above it.
    // The limit on the length itself is thus about 0.0316.
    EXPECT_TRUE((Fix64Vector{Number(0.03), 0, 0}).IsNearlyZero());
    EXPECT_FALSE((Fix64Vector{Number(0.032), 0, 0}).IsNearlyZero());
    EXPECT_FALSE((Fix64Vector{Number(0.03), 0, 0}).IsZero());
}

TEST(Fix64VectorTest, ATinyComponentSquaresToZeroAndCountsAsZero) {
    // One raw unit squared is 2^-64, which is too small to store and becomes 0. A raw value of
    // 2^16 squares to 2^32, which scales back to exactly one raw unit.
    EXPECT_TRUE((Fix64Vector{Raw(1), 0, 0}).IsZero());
    EXPECT_FALSE((Fix64Vector{Raw(1 << 16), 0, 0}).IsZero());
}

TEST(Fix64VectorTest, SquaresAndSumsSaturateAtTheLargestNumber) {
    EXPECT_EQ(Fix64Vector::MaxValue.SqrMagnitude(), Fix64::MaxValue);
    EXPECT_EQ(Fix64Vector::MinValue.SqrMagnitude(), Fix64::MaxValue);
    EXPECT_EQ((Fix64Vector::MaxValue + Fix64Vector::One).x, Fix64::MaxValue);
    // The smallest 64-bit integer has no positive counterpart, so negating it gives the largest
    // number instead of wrapping back to itself.
    EXPECT_EQ((-Fix64Vector::MinValue.x), Fix64::MaxValue);
}

TEST(Fix64VectorTest, LerpIsNotLimitedToTheSegment) {
    const Fix64Vector from{1, 2, 3};
    const Fix64Vector to{3, 2, -1};
    // A factor of 2 goes one whole segment past the end: (3, 2, -1) plus (2, 0, -4) is (5, 2, -5).
    EXPECT_EQ(Fix64Vector::Lerp(from, to, 2), to + (to - from));
    EXPECT_EQ(Fix64Vector::Lerp(from, to, Fix64Math::Half), (Fix64Vector{2, 2, 1}));
}

TEST(Fix64VectorTest, ProductsFollowTheirDefinitions) {
    const Fix64Vector a{1, 2, 3};
    const Fix64Vector b{-4, 5, 6};
    EXPECT_EQ(a * b, Fix64{24});
    EXPECT_EQ(Fix64Vector::Dot(a, b), Fix64{24});
    // Worked out by hand: 2*6 - 3*5 = -3, 3*(-4) - 1*6 = -18 and 1*5 - 2*(-4) = 13.
    EXPECT_EQ(a % b, (Fix64Vector{-3, -18, 13}));
    EXPECT_EQ(Fix64Vector::Cross(Fix64Vector::Right, Fix64Vector::Up), Fix64Vector::Forward);
    EXPECT_EQ(Fix64Vector::Scale(a, b), (Fix64Vector{-4, 10, 18}));
    EXPECT_EQ(a * Fix64{2}, Fix64{2} * a);
    EXPECT_EQ(a / Fix64{2}, (Fix64Vector{Fix64Math::Half, 1, Number(1.5)}));
    EXPECT_EQ(Fix64Vector::Min(a, b), (Fix64Vector{-4, 2, 3}));
    EXPECT_EQ(Fix64Vector::Max(a, b), (Fix64Vector{1, 5, 6}));
}

TEST(Fix64VectorTest, ReferenceFormsMayWriteOverAnInput) {
    const Fix64Vector a{1, 2, 3};
    const Fix64Vector b{-4, 5, 6};
    Fix64Vector cross = a;
    // The output is also the first operand. If x were stored before y and z were computed, they
    // would use the new x and come out wrong.
    Fix64Vector::Cross(cross, b, cross);
    EXPECT_EQ(cross, a % b);
    Fix64Vector sum = a;
    Fix64Vector::Add(sum, b, sum);
    EXPECT_EQ(sum, a + b);
    Fix64Vector negated = a;
    negated.Negate();
    EXPECT_EQ(negated, (Fix64Vector{-1, -2, -3}));
    Fix64Vector scaled = a;
    scaled.Scale(b);
    EXPECT_EQ(scaled, Fix64Vector::Scale(a, b));
}

TEST(Fix64VectorTest, NormalisingGivesAUnitVectorAndLengthsAgree) {
    const Fix64Vector vector{3, 0, 4};
    EXPECT_EQ(vector.Magnitude(), Fix64{5});
    EXPECT_EQ(Fix64Vector::Distance(vector, Fix64Vector::Zero), Fix64{5});
    ExpectNear(vector.Normalized(), 0.6, 0, 0.8);
    Fix64Vector copy = vector;
    copy.Normalize();
    EXPECT_EQ(copy, vector.Normalized());
    EXPECT_EQ(Fix64Vector::Normalize(vector), copy);
}

TEST(Fix64VectorTest, ZeroLengthsAndZeroDivisorsFailAndWriteNothing) {
    Fix64Vector zero = Fix64Vector::Zero;
    EXPECT_THROW(zero.Normalize(), Velder::ArgumentException);
    EXPECT_EQ(zero, Fix64Vector::Zero);
    // The sevens are a marker: they survive only if both failing calls throw before writing to the
    // result.
    Fix64Vector result{7, 7, 7};
    EXPECT_THROW(Fix64Vector::Normalize(Fix64Vector::Zero, result), Velder::ArgumentException);
    EXPECT_THROW(Fix64Vector::Divide(Fix64Vector::One, 0, result), Velder::ArgumentException);
    EXPECT_EQ(result, (Fix64Vector{7, 7, 7}));
}

TEST(Fix64VectorTest, EqualityHashAndTextUseTheRawComponents) {
    EXPECT_NE((Fix64Vector{1, 2, 3}), (Fix64Vector{1, 2, 4}));
    EXPECT_EQ((Fix64Vector{1, 2, 3}), (Fix64Vector{1, 2, 3}));
    const Fix64Vector vector{Raw(0x100000002), Raw(0x7), Raw(-1)};
    // Each component folds its high and low 32 bits together: 1 ^ 2 is 3, 7 ^ 0 is 7, and the two
    // halves of -1 cancel to 0. The hash is therefore 4.
    EXPECT_EQ(vector.GetHashCode(), (1 ^ 2) ^ 7 ^ 0);
    EXPECT_EQ((Fix64Vector{1, -2, 3}).ToString(), "(1, -2, 3)");
    EXPECT_EQ((Fix64Vector{Number(0.5), 0, 0}).ToString(), "(0.5, 0, 0)");
}

TEST(Fix64VectorTest, SwapAndResetChangeTheVectorsThemselves) {
    Fix64Vector a{1, 2, 3};
    Fix64Vector b{4, 5, 6};
    Fix64Vector::Swap(a, b);
    EXPECT_EQ(a, (Fix64Vector{4, 5, 6}));
    EXPECT_EQ(b, (Fix64Vector{1, 2, 3}));
    a.MakeZero();
    EXPECT_TRUE(a.IsZero());
    b.Set(7, 8, 9);
    EXPECT_EQ(b, (Fix64Vector{7, 8, 9}));
}

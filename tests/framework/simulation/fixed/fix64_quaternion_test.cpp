/*
 * Checks fixed-point quaternions and their float counterpart: products, conversion to and from
 * matrices, axis vectors, normalising, text and hash. The conversion from a matrix gets most
 * attention, because it chooses between four branches by the trace and the largest diagonal
 * element, and ties decide which one runs. Exact comparisons cover values that need no rounding,
 * and a tolerance covers the rest.
 */
#include "fix64_test_support.h"

#include "engine/core/exception.h"
#include "framework/simulation/physics/quaternion_extension.h"

#include <cmath>

using namespace Tessaro::FixedMath;
using namespace Testing;

namespace {

// Compares exactly and component by component, so q and -q count as different although they turn
// vectors alike.
bool SameComponents(const Fix64Quaternion& a, const Fix64Quaternion& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}

/// A quarter turn about y.
const Fix64Quaternion QuarterTurnY{0, Number(std::sqrt(0.5)), 0, Number(std::sqrt(0.5))};

} // namespace

TEST(Fix64QuaternionTest, IdentityIsTheIdentityRotation) {
    EXPECT_EQ(Fix64Matrix::CreateFromQuaternion(Fix64Quaternion::Identity).ToString(),
              Fix64Matrix::Identity.ToString());
    EXPECT_TRUE(SameComponents(Fix64Quaternion::Conjugate(Fix64Quaternion::Identity), Fix64Quaternion::Identity));
    EXPECT_TRUE(SameComponents(Fix64Quaternion::CreateFromMatrix(Fix64Matrix::Identity), Fix64Quaternion::Identity));
    Fix64Quaternion still;
    Fix64Quaternion::CreateFromYawPitchRoll(0, 0, 0, still);
    // Zero angles must give the identity exactly, without a trace of sine or cosine error.
    EXPECT_TRUE(SameComponents(still, Fix64Quaternion::Identity));
    EXPECT_EQ(Fix64QuaternionExtension::Forward(Fix64Quaternion::Identity), Fix64Vector::Forward);
}

TEST(Fix64QuaternionTest, TheZeroMatrixTakesTheFirstDiagonalBranch) {
    // A trace of 0 is not positive, and three equal diagonals go to the x branch: half the root of
    // 1 + 0 - 0 - 0 is 0.5. The result is not a unit quaternion, and no error is raised.
    EXPECT_TRUE(SameComponents(Fix64Quaternion::CreateFromMatrix(Fix64Matrix::Zero),
                               (Fix64Quaternion{Fix64Math::Half, 0, 0, 0})));
}

TEST(Fix64QuaternionTest, ATraceOfZeroAndEqualDiagonalsFallToTheLaterBranches) {
    const Fix64 half = Fix64Math::Half;
    // Half the root of 1 plus the chosen diagonal minus the other two. For the first case that is
    // √(1 + 1 + 0.5 + 0.5) / 2 = √3 / 2, about 0.866; for the two ties it is √2 / 2, about 0.707.
    const Fix64 root = Fix64::Sqrt(Fix64{3}) * half;
    const Fix64 diagonal = Fix64::Sqrt(Fix64{2}) * half;
    // The matrices are not rotations; they only steer the choice of branch. The x branch accepts
    // ties, while y has to be strictly larger than z, so changing either comparison moves a result
    // to another component.
    const struct {
        const char* name;
        Fix64Matrix matrix;
        Fix64Quaternion expected;
    } cases[] = {
        // The trace is 0: the first diagonal branch, not the one of a positive trace.
        {"trace 0", Fix64Matrix{1, 0, 0, 0, -half, 0, 0, 0, -half}, Fix64Quaternion{root, 0, 0, 0}},
        // The second and third diagonals tie above the first: the third branch.
        {"tie of y and z", Fix64Matrix{-1, 0, 0, 0, half, 0, 0, 0, half}, Fix64Quaternion{0, 0, diagonal, 0}},
        // The first ties with the second: still the first branch.
        {"tie of x and y", Fix64Matrix{-half, 0, 0, 0, -half, 0, 0, 0, -1}, Fix64Quaternion{diagonal, 0, 0, 0}},
    };
    for (const auto& [name, matrix, expected] : cases) {
        const Fix64Quaternion q = Fix64Quaternion::CreateFromMatrix(matrix);
        EXPECT_NEAR(static_cast<double>(q.x), static_cast<double>(expected.x), 1e-6) << name;
        EXPECT_NEAR(static_cast<double>(q.y), static_cast<double>(expected.y), 1e-6) << name;
        EXPECT_NEAR(static_cast<double>(q.z), static_cast<double>(expected.z), 1e-6) << name;
        EXPECT_NEAR(static_cast<double>(q.w), static_cast<double>(expected.w), 1e-6) << name;
    }
}

TEST(Fix64QuaternionTest, ProductsComposeRotationsInOrder) {
    Fix64Quaternion roll;
    Fix64Quaternion::CreateFromYawPitchRoll(0, 0, Fix64Math::PiOver2, roll);
    EXPECT_TRUE(SameComponents(Fix64Quaternion::Identity * QuarterTurnY, QuarterTurnY));
    // Turns about different axes do not commute, so the order of the factors matters.
    EXPECT_FALSE(SameComponents(QuarterTurnY * roll, roll * QuarterTurnY));
    Fix64Quaternion alias = QuarterTurnY;
    // The output is also the left factor, which must be read completely before it is overwritten.
    Fix64Quaternion::Multiply(alias, roll, alias);
    EXPECT_TRUE(SameComponents(alias, QuarterTurnY * roll));
    const Fix64Quaternion sum = QuarterTurnY + roll;
    EXPECT_TRUE(SameComponents(sum - roll, QuarterTurnY));
    // Scaling by a number multiplies all four components. The result has length 2 and is not the
    // same turn done twice.
    EXPECT_TRUE(SameComponents(Fix64Quaternion::Multiply(QuarterTurnY, 2), QuarterTurnY + QuarterTurnY));
}

TEST(Fix64QuaternionTest, AQuarterTurnAboutYMovesTheAxes) {
    const double tolerance = 1e-6;
    // The same images as a matrix quarter turn about y: x goes to -z and z goes to x, while y,
    // being the axis, stays.
    ExpectNear(Fix64QuaternionExtension::Right(QuarterTurnY), 0, 0, -1, tolerance);
    ExpectNear(Fix64QuaternionExtension::Forward(QuarterTurnY), 1, 0, 0, tolerance);
    ExpectNear(Fix64QuaternionExtension::Up(QuarterTurnY), 0, 1, 0, tolerance);
    Fix64Quaternion yaw;
    Fix64Quaternion::CreateFromYawPitchRoll(Fix64Math::PiOver2, 0, 0, yaw);
    // Yaw is the first angle and turns about y. The quaternion stores the sine of half the angle,
    // so 90 degrees gives sin 45° = √0.5.
    ExpectNear(Fix64Vector{yaw.x, yaw.y, yaw.z}, 0, std::sqrt(0.5), 0, tolerance);
    ExpectNear(Fix64Matrix::CreateFromYawPitchRoll(Number(0.4), 0, 0), Fix64Matrix::CreateRotationY(Number(0.4)));
}

TEST(Fix64QuaternionTest, MatrixAndQuaternionConvertBothWaysOnEveryBranch) {
    // The small turn has a positive trace. A half turn has trace -1 and 1 on the diagonal of its
    // own axis, which selects the branch of that axis. The last case has a squared length of 1 and
    // a trace of 4 × 0.09 - 1 = -0.64, so it takes the z branch with all components non-zero.
    const struct {
        const char* name;
        Fix64Quaternion rotation;
    } cases[] = {
        {"small turn", Fix64Quaternion{Number(0.1), Number(0.2), Number(0.3), Number(0.927)}},
        {"half turn about x", Fix64Quaternion{1, 0, 0, 0}},
        {"half turn about y", Fix64Quaternion{0, 1, 0, 0}},
        {"half turn about z", Fix64Quaternion{0, 0, 1, 0}},
        {"near half turn", Fix64Quaternion{Number(0.1), Number(0.3), Number(0.9), Number(0.3)}},
    };
    for (const auto& [name, given] : cases) {
        Fix64Quaternion rotation = given;
        rotation.Normalize();
        const Fix64Quaternion back = Fix64Quaternion::CreateFromMatrix(Fix64Matrix::CreateFromQuaternion(rotation));
        // q and -q are the same rotation.
        const double sign = (static_cast<double>(back.w) * static_cast<double>(rotation.w) +
                             static_cast<double>(back.x) * static_cast<double>(rotation.x)) < 0
                                ? -1
                                : 1;
        // The sign comes from w and x alone. For the half turns about y and z both are 0 and the
        // sign stays 1, so these must come back with a positive component.
        EXPECT_NEAR(sign * static_cast<double>(back.x), static_cast<double>(rotation.x), 1e-6) << name;
        EXPECT_NEAR(sign * static_cast<double>(back.y), static_cast<double>(rotation.y), 1e-6) << name;
        EXPECT_NEAR(sign * static_cast<double>(back.z), static_cast<double>(rotation.z), 1e-6) << name;
        EXPECT_NEAR(sign * static_cast<double>(back.w), static_cast<double>(rotation.w), 1e-6) << name;
    }
}

TEST(Fix64QuaternionTest, NormalisingZeroFailsAndWritesNothing) {
    Fix64Quaternion zero{0, 0, 0, 0};
    // A zero quaternion has no direction to keep, so it is refused instead of being turned into
    // the identity. The components are still untouched afterwards.
    EXPECT_THROW(zero.Normalize(), Velder::ArgumentException);
    EXPECT_TRUE(SameComponents(zero, Fix64Quaternion{0, 0, 0, 0}));
    Fix64Quaternion doubled = Fix64Quaternion::Multiply(QuarterTurnY, 2);
    doubled.Normalize();
    EXPECT_NEAR(static_cast<double>(doubled.y), std::sqrt(0.5), 1e-6);
}

TEST(Fix64QuaternionTest, TextShowsOneDecimalAndHashFoldsTheComponents) {
    EXPECT_EQ(Fix64Quaternion::Identity.ToString(), "(0.0, 0.0, 0.0, 1.0)");
    // One decimal, with halves rounded away from zero: -0.25 becomes -0.3. A value that rounds to
    // zero loses its minus sign, and 12.96 carries over to 13.0.
    EXPECT_EQ((Fix64Quaternion{Number(-0.25), Number(0.04), Number(-0.04), Number(12.96)}).ToString(),
              "(-0.3, 0.0, 0.0, 13.0)");
    const Fix64Quaternion q{Raw(0x300000001), Raw(4), Raw(8), Raw(16)};
    // The two 32-bit halves of each raw value are combined by exclusive or, then the four results
    // likewise. Here x gives 3 ^ 1 = 2, and the whole gives 2 ^ 4 ^ 8 ^ 16 = 30.
    EXPECT_EQ(q.GetHashCode(), (3 ^ 1) ^ 4 ^ 8 ^ 16);
}

TEST(QuaternionExtensionTest, FloatRotationsMoveTheAxesLikeFixedOnes) {
    const float r = std::sqrt(0.5f);
    const Host::JQuaternion quarterTurnY{0, r, 0, r};
    const Host::JVector right = QuaternionExtension::Right(quarterTurnY);
    const Host::JVector forward = QuaternionExtension::Forward(quarterTurnY);
    EXPECT_NEAR(right.X, 0, 1e-6);
    EXPECT_NEAR(right.Z, -1, 1e-6);
    EXPECT_NEAR(forward.X, 1, 1e-6);
    EXPECT_NEAR(forward.Z, 0, 1e-6);
    EXPECT_EQ(QuaternionExtension::Up(Host::JQuaternion{}), (Host::JVector{0, 1, 0}));
    // A quaternion that is not a unit scales what it turns.
    const Host::JVector stretched = QuaternionExtension::RotateVector({0, 2 * r, 0, 2 * r}, {1, 0, 0});
    // With y = w = √2, x becomes 1 - 2y² = -3 and z becomes -2wy = -4. The unit quaternion gives 0
    // and -1, so callers must normalise first if lengths are to be kept.
    EXPECT_NEAR(stretched.X, -3, 1e-5);
    EXPECT_NEAR(stretched.Z, -4, 1e-5);
}

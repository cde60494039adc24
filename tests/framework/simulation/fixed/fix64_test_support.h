/*
 * Builds Fix64 values for tests from raw bits or from a double, and compares fixed-point vectors
 * and matrices with expected ones. The comparisons convert to double and allow an absolute error.
 */
#pragma once

#include "framework/simulation/fixed/fix64_quaternion.h"

#include <gtest/gtest.h>

namespace Testing {

// Takes the stored integer as it is, in units of 2^-32, so Raw(1) is the smallest step above zero.
inline Tessaro::FixedMath::Fix64 Raw(std::int64_t raw) {
    return Tessaro::FixedMath::Fix64::FromRaw(raw);
}

inline Tessaro::FixedMath::Fix64 Number(double value) {
    return Tessaro::FixedMath::Fix64(value);
}

// The default tolerance of 1e-6 is about 4295 raw units, so it accepts small rounding differences
// but not a wrong component.
inline void ExpectNear(const Tessaro::FixedMath::Fix64Vector& actual, double x, double y, double z,
                       double tolerance = 1e-6) {
    EXPECT_NEAR(static_cast<double>(actual.x), x, tolerance) << actual.ToString();
    EXPECT_NEAR(static_cast<double>(actual.y), y, tolerance) << actual.ToString();
    EXPECT_NEAR(static_cast<double>(actual.z), z, tolerance) << actual.ToString();
}

inline void ExpectNear(const Tessaro::FixedMath::Fix64Matrix& actual, const Tessaro::FixedMath::Fix64Matrix& expected,
                       double tolerance = 1e-6) {
    // Pointers to members let one loop check the nine elements, which have names and no index.
    const Tessaro::FixedMath::Fix64 Tessaro::FixedMath::Fix64Matrix::* elements[] = {
        &Tessaro::FixedMath::Fix64Matrix::M11, &Tessaro::FixedMath::Fix64Matrix::M12,
        &Tessaro::FixedMath::Fix64Matrix::M13, &Tessaro::FixedMath::Fix64Matrix::M21,
        &Tessaro::FixedMath::Fix64Matrix::M22, &Tessaro::FixedMath::Fix64Matrix::M23,
        &Tessaro::FixedMath::Fix64Matrix::M31, &Tessaro::FixedMath::Fix64Matrix::M32,
        &Tessaro::FixedMath::Fix64Matrix::M33};
    for (const auto element : elements) {
        EXPECT_NEAR(static_cast<double>(actual.*element), static_cast<double>(expected.*element), tolerance)
            << actual.ToString() << " against " << expected.ToString();
    }
}

} // namespace Testing

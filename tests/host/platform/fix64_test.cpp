/*
 * Checks the fixed-point type at its limits, in its rounding and against the standard maths
 * functions, then checks that a seed repeats the random integers. The raw values expected here
 * follow from 32 fraction bits, where 1 is raw 4294967296.
 */
#include "engine/core/exception.h"
#include "host/entropy/entropy.h"
#include "host/fixed_point/fix64.h"

#include <cmath>
#include <gtest/gtest.h>

using Host::Fix64;

namespace {

TEST(Fix64Test, SaturatesCutsProductsAndRoundsQuotients) {
    EXPECT_EQ(Fix64::MaxValue + 1, Fix64::MaxValue);
    EXPECT_EQ(Fix64::MaxValue * -2, Fix64::MinValue);
    EXPECT_EQ(-Fix64::MinValue, Fix64::MaxValue);
    EXPECT_EQ(Fix64::MinValue / -1, Fix64::MaxValue);
    // Three raw units halved are 1.5, cut to 1. The quotient below, about 74961320.58 raw, is
    // rounded up instead.
    EXPECT_EQ(Fix64::FromRaw(3) * Fix64(0.5), Fix64::FromRaw(1));
    EXPECT_EQ((Fix64::Pi / 180).RawValue(), 74961321);
    EXPECT_EQ((Fix64::One / -1000).RawValue(), -4294967);
    EXPECT_THROW(Fix64::One / 0, Velder::ArgumentException);
    EXPECT_THROW(Fix64::Sqrt(-1), Velder::ArgumentException);
    EXPECT_EQ(Fix64(-2.5).ToString(), "-2.5");
    EXPECT_EQ(Fix64(100).ToString(), "100");
}

TEST(Fix64Test, RootsAndAnglesAreExactAtTheLandmarksAndCloseElsewhere) {
    EXPECT_EQ(Fix64::Sqrt(144), 12);
    EXPECT_EQ(Fix64::Sin(Fix64::PiOver2), 1);
    EXPECT_EQ(Fix64::Sin(Fix64::Pi), 0);
    EXPECT_EQ(Fix64::Cos(Fix64::Pi), -1);
    EXPECT_EQ(Fix64::Atan2(0, -1), Fix64::Pi);
    EXPECT_NEAR(static_cast<double>(Fix64::Sqrt(Fix64::MaxValue)), std::sqrt(2147483648.0), 1e-9);
    // Steps of 0.375 are exact in binary, so both sides get the same input. The tolerance is about
    // four raw steps.
    for (double x = -9; x < 9; x += 0.375) {
        EXPECT_NEAR(static_cast<double>(Fix64::Sin(Fix64(x))), std::sin(x), 1e-9);
        EXPECT_NEAR(static_cast<double>(Fix64::Cos(Fix64(x))), std::cos(x), 1e-9);
        EXPECT_NEAR(static_cast<double>(Fix64::Atan2(Fix64(x), Fix64(x + 4))), std::atan2(x, x + 4), 1e-9);
    }
}

TEST(EntropyTest, ASeedRepeatsTheRandomIntegers) {
    Host::SetEntropySeed(7);
    const auto first = Host::TQVelderUtilsGetRandomInt();
    EXPECT_NE(Host::TQVelderUtilsGetRandomInt(), first);
    // Seeding again restarts the sequence, so the first number returns.
    Host::SetEntropySeed(7);
    EXPECT_EQ(Host::TQVelderUtilsGetRandomInt(), first);
}

} // namespace

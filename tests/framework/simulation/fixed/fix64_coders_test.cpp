/*
 * Fixes the byte layout of fixed-point numbers, vectors and quaternions, and checks that the
 * parsers read back what the serializers wrote. Each number takes eight bytes holding its raw
 * value, and components follow one another without a header or padding, so a reader must parse
 * values in the order they were written.
 */
#include "fix64_test_support.h"

#include "engine/core/exception.h"
#include "framework/simulation/fixed/fix64_coders.h"
#include "support/written.h"

#include <gmock/gmock.h>

using namespace Tessaro::FixedMath;
using namespace Tessaro::IO;
using namespace Testing;
using testing::ElementsAre;
using testing::ElementsAreArray;

TEST(Fix64CodersTest, AVectorGoesOnTheWireAsThreeRawLittleEndianValues) {
    // With 32 fraction bits, -2 is raw 0xFFFFFFFE00000000. Its lowest byte goes first, which gives
    // four zeros and then FE FF FF FF.
    const auto bytes = Written([](IWriter& writer) { Fix64VectorSerializer::Instance.Serialize({1, -2, 3}, writer); });
    EXPECT_THAT(bytes, ElementsAreArray<std::uint8_t>(
                           {0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0xFE, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 3, 0, 0, 0}));
}

TEST(Fix64CodersTest, TheIdentityQuaternionIsThreeZerosAndAOne) {
    const auto bytes = Written(
        [](IWriter& writer) { Fix64QuaternionSerializer::Instance.Serialize(Fix64Quaternion::Identity, writer); });
    // Three zero components fill 24 bytes; w comes last.
    std::vector<std::uint8_t> expected(24, 0);
    expected.insert(expected.end(), {0, 0, 0, 0, 1, 0, 0, 0});
    EXPECT_EQ(bytes, expected);
}

TEST(Fix64CodersTest, EveryRawValueSurvivesAWriteAndRead) {
    const auto limits = Written([](IWriter& writer) {
        Fix64Serializer::Instance.Serialize(Fix64::MinValue, writer);
        Fix64Serializer::Instance.Serialize(Fix64::MaxValue, writer);
    });
    EXPECT_THAT(limits, ElementsAre(0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F));

    // The limits and tiny negative raw values would show a lost sign or a detour through floating
    // point.
    const Fix64Vector vector{Fix64::MinValue, Raw(-1), Fix64::MaxValue};
    const Fix64Quaternion quaternion{Raw(1), Raw(-0x123456789ABC), Fix64Math::Pi, Fix64::MinValue};
    const auto bytes = Written([&](IWriter& writer) {
        Fix64VectorSerializer::Instance.Serialize(vector, writer);
        Fix64QuaternionSerializer::Instance.Serialize(quaternion, writer);
        Fix64Serializer::Instance.Serialize(Fix64Math::Epsilon, writer);
    });
    ASSERT_EQ(bytes.size(), 24u + 32u + 8u);
    auto reader = ReaderOf(bytes);
    EXPECT_EQ(Fix64VectorParser::Instance.Parse(reader), vector);
    const Fix64Quaternion read = Fix64QuaternionParser::Instance.Parse(reader);
    EXPECT_EQ(read.GetHashCode(), quaternion.GetHashCode());
    EXPECT_EQ(read.y, quaternion.y);
    EXPECT_EQ(read.w, quaternion.w);
    EXPECT_EQ(Fix64Parser::Instance.Parse(reader), Fix64Math::Epsilon);
    EXPECT_TRUE(reader.Finished());
}

TEST(Fix64CodersTest, AStreamThatEndsInsideAValueFailsAsTheReaderDoes) {
    auto bytes = Written([](IWriter& writer) { Fix64VectorSerializer::Instance.Serialize({1, 2, 3}, writer); });
    // 20 of 24 bytes leave x and y whole but cut z in half, so the failure comes in the third
    // read.
    bytes.resize(20);
    auto reader = ReaderOf(bytes);
    EXPECT_ANY_THROW(Fix64VectorParser::Instance.Parse(reader));
}

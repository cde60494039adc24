/*
 * Pins down the bytes of vectors, quaternions, matrices, rays and triangle indices, both in full
 * and as a difference from an older value. A difference starts with a byte of flags, lowest bit
 * for the first part, followed by the flagged parts alone. The reader takes the rest from the old
 * value, so both ends must hold the same one. Serializer output is checked against hand-built
 * bytes or by size, and the parsers are fed such bytes to see the value return.
 */
#include "framework/simulation/physics/physics_value_coders.h"
#include "support/written.h"

#include <bit>
#include <gmock/gmock.h>

using namespace Tessaro::IO;
using namespace Tessaro::Physics;
using Host::JMatrix;
using Host::JQuaternion;
using Host::JVector;
using Host::TriangleVertexIndices;
using testing::ElementsAre;
using Testing::ReaderOf;
using Testing::Written;

namespace {

std::vector<std::uint8_t> Bytes(std::initializer_list<float> floats) {
    std::vector<std::uint8_t> bytes;
    for (const float value : floats) {
        const auto bits = std::bit_cast<std::uint32_t>(value);
        for (int shift = 0; shift < 32; shift += 8) {
            bytes.push_back(static_cast<std::uint8_t>(bits >> shift));
        }
    }
    return bytes;
}

std::vector<std::uint8_t> Concat(std::vector<std::uint8_t> first, const std::vector<std::uint8_t>& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

template <class Value, class Serializer>
std::vector<std::uint8_t> Difference(Serializer& serializer, const Value& newObj, const Value& oldObj) {
    // The new value goes before the old one. Swapped, the call still compiles, but the bytes would
    // carry the old parts.
    return Written(
        [&](IWriter& writer) { DiffWriteSerializerExtensions::Serialize(serializer, newObj, oldObj, writer); });
}

template <class Value, class Parser>
Value ReadDifference(Parser& parser, const Value& oldObj, const std::vector<std::uint8_t>& bytes) {
    auto reader = ReaderOf(bytes);
    Value value = DiffReadParserExtensions::Parse(parser, oldObj, reader);
    // Leftover bytes would shift whatever is read next from a longer stream, so the reader must
    // end exactly here.
    EXPECT_TRUE(reader.Finished());
    return value;
}

const JVector Old{1, 2, 3};

} // namespace

TEST(PhysicsValueCodersTest, AVectorsFullFormIsThreeLittleEndianFloats) {
    const auto bytes = Written([](IWriter& writer) { JVectorSerializer::Instance.Serialize(Old, writer); });
    // 1, 2 and 3 are 0x3F800000, 0x40000000 and 0x40400000, low byte first.
    EXPECT_THAT(bytes, ElementsAre(0, 0, 0x80, 0x3F, 0, 0, 0, 0x40, 0, 0, 0x40, 0x40));
    auto reader = ReaderOf(bytes);
    EXPECT_EQ(JVectorParser::Instance.Parse(reader), Old);
}

TEST(PhysicsValueCodersTest, AVectorDifferenceSendsOnlyComponentsThatMovedMoreThanTheThreshold) {
    const JVector moved{1, 2.5f, 3};
    const auto bytes = Difference(JVectorSerializer::Instance, moved, Old);
    // Only Y changed, so the flags are 0x02 and a single float follows: five bytes instead of
    // twelve.
    EXPECT_EQ(bytes, Concat({0x02}, Bytes({2.5f})));
    EXPECT_EQ(ReadDifference(JVectorParser::Instance, Old, bytes), moved);

    // Y is off by about 0.000001, under the threshold, so no flag is set and the reader keeps the
    // old 2.
    const auto barely = Difference(JVectorSerializer::Instance, JVector{1, 2.000001f, 3}, Old);
    EXPECT_THAT(barely, ElementsAre(0x00));
    EXPECT_EQ(ReadDifference(JVectorParser::Instance, Old, barely), Old);
}

TEST(PhysicsValueCodersTest, ShortFormsSendTwoBytesAComponentAndStillFlagSmallChanges) {
    const auto full = Written([](IWriter& writer) { JVectorShortSerializer::Instance.Serialize(Old, writer); });
    EXPECT_EQ(full.size(), 6u);
    auto reader = ReaderOf(full);
    EXPECT_EQ(JVectorShortParser::Instance.Parse(reader), Old);

    // A change of 0.001 is enough to be flagged: one flag byte and two bytes for X make three.
    const auto small = Difference(JVectorShortSerializer::Instance, JVector{1.001f, 2, 3}, Old);
    EXPECT_EQ(small.size(), 3u);
    EXPECT_EQ(small[0], 0x01);

    // These components come back exactly from two bytes each, which lets the test compare with
    // plain equality.
    const JQuaternion quaternion{0.5f, -0.5f, 0.25f, 1};
    const auto quaternionBytes =
        Written([&](IWriter& writer) { JQuaternionShortSerializer::Instance.Serialize(quaternion, writer); });
    EXPECT_EQ(quaternionBytes.size(), 8u);
    auto quaternionReader = ReaderOf(quaternionBytes);
    EXPECT_EQ(JQuaternionShortParser::Instance.Parse(quaternionReader), quaternion);
}

TEST(PhysicsValueCodersTest, AQuaternionWithEveryComponentChangedSendsAllFour) {
    const JQuaternion before{0, 0, 0, 1};
    const JQuaternion after{0.1f, 0.2f, 0.3f, 0.9f};
    const auto bytes = Difference(JQuaternionSerializer::Instance, after, before);
    EXPECT_EQ(bytes, Concat({0x0F}, Bytes({0.1f, 0.2f, 0.3f, 0.9f})));
    EXPECT_EQ(ReadDifference(JQuaternionParser::Instance, before, bytes), after);
    const auto full = Written([&](IWriter& writer) { JQuaternionSerializer::Instance.Serialize(after, writer); });
    EXPECT_EQ(full, Bytes({0.1f, 0.2f, 0.3f, 0.9f}));
}

TEST(PhysicsValueCodersTest, AMatrixDifferenceNestsTheChangedRowsOwnDifference) {
    const JMatrix before{1, 2, 3, 4, 5, 6, 7, 8, 9};
    JMatrix after = before;
    after.M22 += 0.25f;
    const auto bytes = Difference(JMatrixSerializer::Instance, after, before);
    // There are two levels of flags: the first 0x02 names the second row, the second 0x02 names
    // the middle component of that row, and 5 + 0.25 follows as 5.25.
    EXPECT_EQ(bytes, Concat({0x02, 0x02}, Bytes({5.25f})));
    EXPECT_EQ(ReadDifference(JMatrixParser::Instance, before, bytes), after);

    // A row is flagged when it differs at all, while its components go by the threshold, so a
    // nudge of 1e-6 marks the row and then sends nothing in it.
    JMatrix nudged = before;
    nudged.M11 += 1e-6f;
    // Guards the case itself: had the addition rounded back to 1, the bytes below would be those
    // of an unchanged matrix.
    ASSERT_NE(nudged.M11, before.M11);
    const auto tiny = Difference(JMatrixSerializer::Instance, nudged, before);
    EXPECT_THAT(tiny, ElementsAre(0x01, 0x00));
    EXPECT_EQ(ReadDifference(JMatrixParser::Instance, before, tiny), before);

    const auto full = Written([&](IWriter& writer) { JMatrixSerializer::Instance.Serialize(after, writer); });
    EXPECT_EQ(full, Bytes({1, 2, 3, 4, 5.25f, 6, 7, 8, 9}));
    auto reader = ReaderOf(full);
    EXPECT_EQ(JMatrixParser::Instance.Parse(reader), after);
}

TEST(PhysicsValueCodersTest, ARaysDirectionIsAUnitAfterEveryRead) {
    const Ray ray({1, 2, 3}, {0, 0, 2}, 0x5);
    EXPECT_EQ(ray.Direction(), (JVector{0, 0, 1}));
    // The direction is written by hand with length 2, since a Ray would already have made it a
    // unit; that leaves the normalising to the parser.
    auto bytes = Written([](IWriter& writer) {
        JVectorSerializer::Instance.Serialize({1, 2, 3}, writer);
        JVectorSerializer::Instance.Serialize({0, 0, 2}, writer);
        writer.Write(std::int32_t{0x5});
    });
    auto reader = ReaderOf(bytes);
    const Ray read = RayParser::Instance.Parse(reader);
    EXPECT_EQ(read.Direction(), (JVector{0, 0, 1}));
    EXPECT_TRUE(read == ray);
    EXPECT_EQ(read.GetHashCode(), ray.GetHashCode());

    const auto written = Written([&](IWriter& writer) { RaySerializer::Instance.Serialize(ray, writer); });
    // Twelve bytes each for the origin and the direction, plus four for the layer mask.
    EXPECT_EQ(written.size(), 28u);
}

TEST(PhysicsValueCodersTest, ARayDifferenceSendsOnlyWhatChanged) {
    const Ray before({1, 2, 3}, {0, 1, 0}, 0x5);
    Ray masked = before;
    masked.LayerMask = 0x9;
    const auto bytes = Difference(RaySerializer::Instance, masked, before);
    EXPECT_THAT(bytes, ElementsAre(0x04, 0x09, 0, 0, 0));
    const Ray read = ReadDifference(RayParser::Instance, before, bytes);
    EXPECT_TRUE(read == masked);

    Ray turned = before;
    turned.SetDirection({1, 0, 0});
    const auto turnBytes = Difference(RaySerializer::Instance, turned, before);
    // Flag 0x02 is the direction. Inside it 0x03 marks X and Y, which went from 0 and 1 to 1 and
    // 0; Z stays and is not sent.
    EXPECT_EQ(turnBytes, Concat({0x02, 0x03}, Bytes({1, 0})));
    EXPECT_TRUE(ReadDifference(RayParser::Instance, before, turnBytes) == turned);
}

TEST(PhysicsValueCodersTest, ATriangleDifferenceSendsTheChangedIndices) {
    const TriangleVertexIndices before{0, 1, 2};
    const TriangleVertexIndices after{0, 1, 5};
    const auto bytes = Difference(TriangleVertexIndicesSerializer::Instance, after, before);
    EXPECT_THAT(bytes, ElementsAre(0x04, 5, 0, 0, 0));
    EXPECT_EQ(ReadDifference(TriangleVertexIndicesParser::Instance, before, bytes), after);
    const auto full =
        Written([&](IWriter& writer) { TriangleVertexIndicesSerializer::Instance.Serialize(after, writer); });
    EXPECT_THAT(full, ElementsAre(0, 0, 0, 0, 1, 0, 0, 0, 5, 0, 0, 0));
}

TEST(PhysicsValueCodersTest, CutValuesAndShortFlagSetsFail) {
    auto bytes = Written([](IWriter& writer) { JQuaternionSerializer::Instance.Serialize({1, 2, 3, 4}, writer); });
    // Sixteen bytes cut to thirteen leave the last component one byte of its four.
    bytes.resize(13);
    auto cut = ReaderOf(bytes);
    EXPECT_ANY_THROW(JQuaternionParser::Instance.Parse(cut));
    auto empty = ReaderOf({});
    EXPECT_ANY_THROW(DiffReadParserExtensions::Parse(JVectorParser::Instance, Old, empty));

    // Each reader takes every flag of its value: a set of two leaves the third component of a vector unread.
    const std::vector<std::uint8_t> twoFloats = Bytes({7, 8, 9});
    // All three floats are present, so the failure can come only from the flag set.
    auto parts = ReaderOf(twoFloats);
    Bitset two;
    two.Set(true);
    two.Set(true);
    try {
        JVectorParser::Instance.Parse(Old, parts, &two);
        FAIL() << "a vector read with two flags";
    } catch (const std::exception& e) {
        // The text is compared to tell this error from one about running out of bytes.
        EXPECT_STREQ(e.what(), "Cannot read over the size.");
    }
}

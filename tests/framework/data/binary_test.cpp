/*
 * Checks that values, flag sets and typed records come back as they were written, and fixes the
 * bytes they take. WriteSample and ExpectSample form a pair that is run over a byte stream, an
 * attribute list and an object stream. Note serializes itself, while Point relies on PointFormat,
 * which can also write just the parts that changed. RecordTest registers both under codes that
 * have to match between writer and reader, and the tests after it trace those codes through files
 * and byte arrays.
 */
#include "framework/data/binary/attr_reader.h"
#include "framework/data/binary/attr_writer.h"
#include "framework/data/binary/orvex_stream_reader.h"
#include "framework/data/binary/orvex_stream_writer.h"
#include "framework/data/binary/reader_wrapper.h"
#include "framework/data/binary/short_encoding.h"
#include "framework/data/binary/system_binary_reader.h"
#include "framework/data/binary/system_binary_writer.h"
#include "framework/data/binary/writer_group.h"
#include "framework/data/files/file_manager.h"
#include "framework/data/files/file_utils.h"
#include "framework/data/records/typed_read_parser.h"
#include "framework/data/records/typed_write_serializer.h"
#include "framework/data/streams/memory_stream.h"
#include "support/engine_test.h"
#include "support/written.h"

#include <gmock/gmock.h>

using namespace Velder;
using namespace Tessaro::IO;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::ThrowsMessage;

namespace {

using Testing::Bytes;
using Testing::Written;

// ExpectSample has to read in exactly this order and with the same counts, because neither the two
// raw bytes nor the 20 flags carry a length of their own.
void WriteSample(IWriter& writer) {
    writer.Write(true);
    writer.Write(std::int16_t{-2});
    writer.Write(std::uint32_t{0xFFFFFFFF});
    writer.Write(~std::uint64_t{0});
    writer.Write(2.5);
    writer.Write("x");
    writer.WriteShortFloat(0.3f);
    writer.Write(Bytes{9, 200, 3, 9}, 1, 2);
    Bitset flags;
    for (int flag = 0; flag < 20; ++flag) {
        flags.Set(flag == 0);
    }
    flags.Write(writer);
}

void ExpectSample(IReader& reader) {
    EXPECT_TRUE(reader.ReadBoolean());
    EXPECT_EQ(reader.ReadInt16(), -2);
    EXPECT_EQ(reader.ReadUInt32(), 0xFFFFFFFF);
    EXPECT_EQ(reader.ReadUInt64(), ~std::uint64_t{0});
    EXPECT_EQ(reader.ReadDouble(), 2.5);
    EXPECT_EQ(reader.ReadString(), "x");
    EXPECT_EQ(reader.ReadShortFloat(), 0.296875f);
    EXPECT_THAT(reader.ReadBytes(2), ElementsAre(200, 3));
    Bitset flags;
    flags.Read(reader, 20);
    EXPECT_TRUE(flags.Get());
    EXPECT_FALSE(flags.Get());
    EXPECT_TRUE(reader.Finished());
    // The carriers raise different types at their end, so the common base is expected here.
    EXPECT_THROW(reader.ReadByte(), Exception);
}

// The group passes each write on to three carriers, so one call of WriteSample fills them with the
// same record and a difference on reading lies with the carrier.
TEST(BinaryStreamTest, OneRecordTravelsOverEveryCarrier) {
    const auto bytes = Make<MemoryStream>();
    const auto list = Make<Tessaro::Attributes::AttrList>();
    const auto objects = Make<Host::OrvexStream>();
    WriterGroup all({Make<WriterWrapper>(Make<SystemBinaryWriter>(bytes)), Make<AttrWriter>(list),
                     Make<OrvexStreamWriter>(objects)});
    WriteSample(all);

    ExpectSample(*Make<ReaderWrapper>(Make<SystemBinaryReader>(bytes->ToArray())));
    ExpectSample(*Make<AttrReader>(list));
    ExpectSample(*Make<OrvexStreamReader>(objects));
    // The largest unsigned 64-bit value shows as -1 because a long leaf is signed; 0xFFFFFFFF fits
    // a long and stays positive. 83 is the short float code of 0.3, and the last 1 holds the 20
    // flags.
    EXPECT_EQ(list->ToString(), "[True,-2,4294967295,-1,2.5,x,83,200,3,1]");

    objects->SendNext(std::int16_t{1});
    // An object stream hands items back in the type they were sent in, whereas AttrReader
    // converts.
    EXPECT_THROW(OrvexStreamReader(objects).ReadInt32(), InvalidCastException);
}

TEST(AttrStreamTest, EachWriteIsOneLeafOfItsKindAndEachReadConvertsTheNextElement) {
    using Tessaro::Attributes::AttrDic;
    using Tessaro::Attributes::AttrList;
    using Tessaro::Attributes::AttrValueType;
    const auto list = AttrList::Of({"kept"});
    AttrWriter writer(list);
    writer.Write(std::uint8_t{200});
    writer.Write(u'\u00E9');
    // An unsigned 32-bit value takes a long leaf, as an int leaf could not hold 0xFFFFFFFF.
    // Smaller types and characters become int leaves.
    writer.Write(std::uint32_t{0xFFFFFFFF});
    writer.Write(std::int64_t{1} << 40);
    writer.Write(1.5f);
    writer.Write(std::string_view("x"));
    const AttrValueType kinds[] = {AttrValueType::STRING, AttrValueType::INT,  AttrValueType::INT,
                                   AttrValueType::LONG,   AttrValueType::LONG, AttrValueType::FLOAT,
                                   AttrValueType::STRING};
    ASSERT_EQ(list->Count(), 7);
    for (int index = 0; index < list->Count(); ++index) {
        EXPECT_EQ(list->GetValue(index)->AttrValueType, kinds[index]) << index;
    }
    EXPECT_EQ(list->ToString(), "[kept,200,233,4294967295,1099511627776,1.5,x]");

    list->Add(AttrDic::Of({{"a", 1}}));
    list->AddValue(70000);
    list->AddValue("12");
    AttrReader reader(list);
    EXPECT_EQ(reader.ReadString(), "kept");
    EXPECT_EQ(reader.ReadByte(), 200);
    EXPECT_EQ(reader.ReadUInt16(), 233);
    EXPECT_EQ(reader.ReadUInt32(), 0xFFFFFFFF);
    EXPECT_EQ(reader.ReadInt64(), std::int64_t{1} << 40);
    EXPECT_EQ(reader.ReadSingle(), 1.5f);
    EXPECT_EQ(reader.ReadString(), "x");
    EXPECT_EQ(reader.ReadInt32(), 0) << "a dictionary reads as an empty leaf and is used up";
    EXPECT_EQ(reader.ReadInt16(), 4464) << "the low 16 bits of 70000";
    EXPECT_EQ(reader.ReadInt32(), 12) << "a text converts";
    EXPECT_TRUE(reader.Finished());
    EXPECT_THROW(reader.ReadInt32(), OutOfRangeException);
    EXPECT_THROW(reader.ReadInt32(), OutOfRangeException) << "a failed read does not move on";

    // The writer does not report the refusal, so a reader would find one element where two were
    // written. A list that carries records has to allow duplicates.
    const auto unique = Make<AttrList>();
    unique->AllowDuplicates = false;
    AttrWriter(unique).Write(std::int32_t{5});
    AttrWriter(unique).Write(std::int32_t{5});
    EXPECT_EQ(unique->Count(), 1) << "the list's own rule refuses the equal leaf";
}

// Characters are written as UTF-8. Arrays and lists start with a four-byte count, lowest byte
// first, while strings start with a length in groups of seven bits.
TEST(BinaryStreamTest, TheStandardLayoutIsLittleEndianWithGroupedLengths) {
    EXPECT_EQ(Written([](IWriter& w) { w.Write(u'\u00E9'); }), (Bytes{0xC3, 0xA9}));
    EXPECT_EQ(Written([](IWriter& w) { IWriterExtensions::WriteInt32Array(w, {1, -1}); }),
              (Bytes{2, 0, 0, 0, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(Written([](IWriter& w) { IWriterExtensions::WriteStringList(w, {"a", ""}); }),
              (Bytes{2, 0, 0, 0, 1, 0x61, 0}));
    const std::string text(200, 'a');
    const Bytes record = Written([&](IWriter& w) { w.Write(text); });
    // 200 is 1 * 128 + 72. The low group comes first with its top bit set to announce another, 72
    // + 128 = 0xC8, and 1 follows.
    EXPECT_EQ(Bytes(record.begin(), record.begin() + 3), (Bytes{0xC8, 0x01, 'a'}));
    EXPECT_EQ(SystemBinaryReader(record).ReadString(), text);
    EXPECT_THAT([] { Written([](IWriter& w) { w.Write(Bytes(6), 2, 5); }); },
                ThrowsMessage<ArgumentException>("buffer too short"));
}

// Finished asks whether bytes are left, Eof whether a whole character is. They part ways at the
// lone 0xC3: Eof is true while one byte can still be read, so a loop over raw bytes must test
// Finished.
TEST(BinaryStreamTest, AReaderIsAtItsEndBeforeAnyReadOfNothingAndAfterItsLastByte) {
    SystemBinaryReader empty(Bytes{});
    EXPECT_TRUE(empty.Finished());
    EXPECT_TRUE(empty.Eof());

    SystemBinaryReader text(Bytes{0x41, 0xC3, 0xA9, 0xC3});
    EXPECT_FALSE(text.Eof());
    text.ReadByte();
    EXPECT_FALSE(text.Eof()) << "a whole two-byte character is left";
    text.ReadBytes(2);
    EXPECT_FALSE(text.Finished());
    EXPECT_TRUE(text.Eof()) << "the first byte of a character that the end cuts off";
    EXPECT_EQ(text.ReadByte(), 0xC3) << "looking ahead reads nothing";
    EXPECT_TRUE(text.Finished());
}

// The upper ten bits hold the whole part moved one away from zero, the low six the fraction in
// 64ths, cut off. So 100.123 has 101 and 7, or 101 * 64 + 7 = 0x1947, and decodes to 100 + 7 / 64.
// The shift keeps the sign of -0.3, whose whole part is 0. At 511 the upper part becomes 512,
// which overflows the signed code and comes back as -511.
TEST(BinaryStreamTest, ShortFloatsAreBiasedAndTruncated) {
    const struct {
        float value;
        std::uint16_t code;
        float decoded;
    } cases[] = {{0, 0x0040, 0},
                 {-0.01f, 0xFFC0, 0},
                 {-0.3f, 0xFFD3, -0.296875f},
                 {-1, 0xFF80, -1},
                 {100.123f, 0x1947, 100.109375f},
                 {510.9f, 0x7FF9, 510.890625f},
                 {511, 0x8000, -511}};
    for (const auto& [value, code, decoded] : cases) {
        EXPECT_EQ(static_cast<std::uint16_t>(ShortEncoding::Encode(value)), code) << value;
        EXPECT_EQ(ShortEncoding::Decode(static_cast<std::int16_t>(code)), decoded) << value;
    }
}

TEST(BinaryStreamTest, CutAndOversizedInputRaises) {
    // As a count these bytes say 2147483647 with two bytes behind them. Typed arrays and lists
    // raise on that, while ReadBytes returns what is left, so its callers must check the size.
    const Bytes hugeCount{0xFF, 0xFF, 0xFF, 0x7F, 1, 2};
    const auto over = [](Bytes bytes) { return Make<SystemBinaryReader>(std::move(bytes)); };
    EXPECT_THROW(IReaderExtensions::ReadStringList(*over(hugeCount)), EndOfStreamException);
    EXPECT_THROW(IReaderExtensions::ReadByteArray(*over(hugeCount)), EndOfStreamException);
    EXPECT_THROW(IReaderExtensions::ReadInt32List(*over(Bytes(4, 0xFF))), FormatException);
    // Five groups ending in 0x07 make the largest int, a valid length that the data cannot meet.
    // Ending in 0x0F they make -1, and six bytes that each announce another are too many; both are
    // format errors.
    EXPECT_THROW(over({0xFF, 0xFF, 0xFF, 0xFF, 0x07})->ReadString(), EndOfStreamException);
    EXPECT_THROW(over({0xFF, 0xFF, 0xFF, 0xFF, 0x0F})->ReadString(), FormatException);
    EXPECT_THROW(over(Bytes(6, 0x80))->ReadString(), FormatException);
    EXPECT_EQ(over(hugeCount)->ReadBytes(1000), hugeCount);
    EXPECT_EQ(IReaderExtensions::ReadCompleteByteArray(*over(hugeCount)), hugeCount);
}

TEST(BitsetTest, TheWidthFollowsTheNumberOfFlags) {
    for (const auto& [count, width] : {std::pair{0, 0}, {8, 1}, {9, 2}, {16, 2}, {17, 4}, {32, 4}, {33, 8}, {64, 8}}) {
        Bitset flags;
        for (int flag = 0; flag < count; ++flag) {
            // Setting just the last flag shows a width that is too narrow, since that flag would
            // be the one cut off.
            flags.Set(flag == count - 1);
        }
        const Bytes bytes = Written([&](IWriter& w) { flags.Write(w); });
        EXPECT_EQ(std::ssize(bytes), width);
        Bitset read;
        read.Read(*Make<SystemBinaryReader>(bytes), count);
        for (int flag = 0; flag < count; ++flag) {
            EXPECT_EQ(read.Get(), flag == count - 1);
        }
        EXPECT_THROW(read.Get(), InvalidOperationException);
        if (count == Bitset::MaxSize) {
            // Reset moves the cursor back but does not make room: a set with MaxSize flags refuses
            // Set even at its first flag. Clear empties it.
            flags.Reset();
            EXPECT_THROW(flags.Set(true), InvalidOperationException);
        }
    }
}

TEST(BitsetTest, ARefusedStepLeavesTheSetAsItWasAndTheCursorOverwritesFromTheFirstFlag) {
    Bitset flags;
    EXPECT_EQ(flags.Count(), 0);
    EXPECT_TRUE(Written([&](IWriter& w) { flags.Write(w); }).empty());
    SystemBinaryReader untouched(Bytes{7});
    flags.Read(untouched, 0);
    EXPECT_FALSE(untouched.Finished());

    for (const bool flag : {true, false, true}) {
        flags.Set(flag);
    }
    // The first flag is the lowest bit, so true, false, true gives 1 + 4.
    EXPECT_EQ(Written([&](IWriter& w) { flags.Write(w); }), Bytes{0x05});
    EXPECT_THAT([&] { Written([&](IWriter& w) { flags.Write(w, 5); }); },
                ThrowsMessage<InvalidOperationException>("Cannot read more than the size."));
    // Back at the start, Set overwrites the first flag and the count stays 3, leaving just the 4
    // of the third flag.
    flags.Reset();
    flags.Set(false);
    EXPECT_EQ(flags.Count(), 3);
    EXPECT_EQ(Written([&](IWriter& w) { flags.Write(w); }), Bytes{0x04});

    Bitset twenty;
    for (int flag = 0; flag < 20; ++flag) {
        twenty.Set(flag % 3 == 0);
    }
    // The width follows the eight flags asked for and not the twenty held. Flags 0, 3 and 6 give 1
    // + 8 + 64 = 0x49.
    EXPECT_EQ(Written([&](IWriter& w) { twenty.Write(w, 8); }), Bytes{0x49});

    Bitset full;
    for (int flag = 0; flag < Bitset::MaxSize; ++flag) {
        full.Set(true);
    }
    EXPECT_THAT([&] { full.Set(false); }, ThrowsMessage<InvalidOperationException>("Max size reached."));
    EXPECT_EQ(full.Count(), Bitset::MaxSize);
    full.Clear();
    full.Set(false);
    EXPECT_EQ(full.Count(), 1);

    SystemBinaryReader reader(Bytes(8, 0x05));
    Bitset read;
    // The refusal comes before any byte is taken, which the seven bytes left after the next read
    // confirm.
    EXPECT_THAT([&] { read.Read(reader, 65); },
                ThrowsMessage<InvalidOperationException>("Cannot read more than the max size."));
    EXPECT_EQ(read.Count(), 0);
    read.Read(reader, 3);
    EXPECT_TRUE(read.Get());
    EXPECT_FALSE(read.Get());
    EXPECT_TRUE(read.Get());
    EXPECT_THAT([&] { read.Get(); }, ThrowsMessage<InvalidOperationException>("Cannot read over the size."));
    EXPECT_EQ(reader.ReadBytes(8).size(), 7u) << "the three flags took one byte";
    // No flag set at all means that everything is dirty; full records rest on this.
    EXPECT_TRUE(Bitset::NullOrGet(nullptr));
}

struct Note : Object, INetworkShareable {
    void Serialize(IWriter& writer) const override { writer.Write(text); }
    void Deserialize(IReader& reader) override { text = reader.ReadString(); }

    std::string text;
};

// Adds nothing to Note, so a difference in treatment can come from the class alone.
struct Memo final : Note {};

struct Point final : Object {
    explicit Point(std::array<float, 3> parts = {}) : parts(parts) {}

    std::array<float, 3> parts;
};

// Compare, Serialize and Parse walk the axes in the same order, because flags and values are
// matched by position alone. A null dirty set turns the differential form into the full one.
struct PointFormat final : Object, IDiffWriteSerializer<Ref<Point>>, IDiffReadParser<Ref<Point>> {
    void Compare(const Ref<Point>& newObj, const Ref<Point>& oldObj, Bitset& dirty) override {
        for (int axis = 0; axis < 3; ++axis) {
            dirty.Set(newObj->parts[axis] != oldObj->parts[axis]);
        }
    }

    void Serialize(const Ref<Point>& newObj, IWriter& writer) override { Serialize(newObj, newObj, writer, nullptr); }

    void Serialize(const Ref<Point>& newObj, const Ref<Point>&, IWriter& writer, Bitset* dirty) override {
        for (const float part : newObj->parts) {
            // Each call takes one flag off the set, so it must run once per axis, whether or not
            // the part is written.
            if (Bitset::NullOrGet(dirty)) {
                writer.Write(part);
            }
        }
    }

    // Must equal the number of flags Compare sets, since the stream does not store a count.
    int GetDirtyBitsSize(const Ref<Point>&) override { return 3; }
    Ref<Point> Parse(IReader& reader) override { return Parse(Make<Point>(), reader, nullptr); }

    Ref<Point> Parse(const Ref<Point>& oldObj, IReader& reader, Bitset* dirty) override {
        // Starts from a copy, so unchanged parts carry over and the old object is not altered.
        auto point = Make<Point>(oldObj->parts);
        for (float& part : point->parts) {
            part = Bitset::NullOrGet(dirty) ? reader.ReadSingle() : part;
        }
        return point;
    }
};

class RecordTest : public Testing::EngineTest {
protected:
    RecordTest() {
        note->text = "hi";
        serializer.Register<Note>(3);
        parser.Register<Note>(3);
        diffSerializer.Register<Point>(7, Make<PointFormat>());
        diffParser.Register<Point>(7, Make<PointFormat>());
    }

    Ref<Note> note = Make<Note>();
    // Differs from after in the middle axis alone, so their dirty flags are 0x02.
    Ref<Point> before = Make<Point>(std::array{0.f, 0.f, 2.f});
    Ref<Point> after = Make<Point>(std::array{0.f, 1.f, 2.f});
    TypedWriteSerializer<> serializer;
    TypedReadParser<> parser;
    TypedDiffWriteSerializer<> diffSerializer;
    TypedDiffReadParser<> diffParser;
};

TEST_F(RecordTest, FullTypedAndDifferentialRecordsGoThroughAFile) {
    FileManagerWrapper files(Make<StandaloneFileManager>(), DataDirectory() + "/records/{0}.bytes", true);
    // The longer old content must be gone after the write; any of it left over would break the
    // byte comparison below.
    FileUtils::WriteAllText(files.GetPath("one"), std::string(100, 'x'));
    const Ref<WriteHandler> output = files.Write("one");
    serializer.Serialize(note, *output->Writer());
    diffSerializer.Serialize(before, *output->Writer());
    DiffWriteSerializerExtensions::Serialize(diffSerializer, after, before, *output->Writer());
    IWriterExtensions::WriteList(*output->Writer(), std::vector{note});
    output->Dispose();

    // Typed records start with their code. The full Point has three floats and no flags, the
    // differential one its flag byte 0x02 and the single float 1. The list holds a count and then
    // the Note without a code, so its reader must name the class.
    EXPECT_EQ(FileUtils::ReadAllBytes(DataDirectory() + "/records/one.bytes"),
              (Bytes{3, 2,    'h', 'i',                                      //
                     7, 0,    0,   0,   0,    0,    0,  0, 0, 0, 0, 0, 0x40, //
                     7, 0x02, 0,   0,   0x80, 0x3F,                          //
                     1, 0,    0,   0,   2,    'h',  'i'}));

    const Ref<ReadHandler> input = files.Read("one");
    EXPECT_EQ(parser.Parse(*input->Reader()).As<Note>()->text, "hi");
    const Ref<Object> first = diffParser.Parse(*input->Reader());
    // A differential record needs the object it was made against: two of the three axes come from
    // first.
    EXPECT_EQ(DiffReadParserExtensions::Parse(diffParser, first, *input->Reader()).As<Point>()->parts, after->parts);
    EXPECT_EQ(IReaderExtensions::ReadList<Note>(*input->Reader()).at(0)->text, "hi");
    EXPECT_TRUE(input->Reader()->Finished());
    input->Close();
    EXPECT_THROW(input->Reader()->ReadByte(), InvalidOperationException);
}

// Registering Memo under 3 replaces Note there, and a Note is then refused without a byte being
// written. Raw records leave out the code, so the reader has to supply it.
TEST_F(RecordTest, ASecondClassUnderACodeTakesItsPlaceAndEachRecordIsANewObject) {
    parser.Register<Memo>(3);
    serializer.Register<Memo>(3);
    const auto memo = Make<Memo>();
    memo->text = "m";
    const Bytes bytes = Written([&](IWriter& writer) {
        EXPECT_FALSE(serializer.TrySerialize(note, writer)) << "the code's serializer takes memos only";
        serializer.Serialize(memo, writer);
        serializer.SerializeRaw(memo, writer);
        // Equal objects still cost two bytes, the code 7 and a flag byte of 0.
        DiffWriteSerializerExtensions::Serialize(diffSerializer, before, before, writer);
    });
    EXPECT_EQ(bytes, (Bytes{3, 1, 'm', 1, 'm', 7, 0}));

    SystemBinaryReader reader(bytes);
    const Ref<Object> first = parser.Parse(reader);
    Ref<Object> none = note;
    // A failed try clears the result, which held note before, and leaves the reader where it was
    // for the ParseRaw below.
    EXPECT_FALSE(parser.TryParseRaw(9, reader, none));
    EXPECT_FALSE(none);
    const Ref<Object> second = parser.ParseRaw(3, reader);
    ASSERT_TRUE(first.Is<Memo>() && second.Is<Memo>());
    EXPECT_NE(first, second);
    EXPECT_EQ(second.As<Memo>()->text, "m");
    EXPECT_EQ(DiffReadParserExtensions::Parse(diffParser, before, reader).As<Point>()->parts, before->parts);
    EXPECT_TRUE(reader.Finished());
}

TEST_F(RecordTest, UnknownClassesAndCodesWriteAndReadNothing) {
    const Bytes bytes = Written([&](IWriter& writer) {
        // Classes are looked up exactly: Memo derives from Note, which is registered, and is still
        // unknown.
        EXPECT_THAT([&] { serializer.Serialize(Make<Memo>(), writer); },
                    ThrowsMessage<InvalidOperationException>(HasSubstr("Memo")));
        EXPECT_FALSE(diffSerializer.TrySerialize(after, note, writer));
        EXPECT_FALSE(diffSerializer.TrySerializeTyped(note, TypeOf<Point>(), writer));
        EXPECT_THROW(diffSerializer.SerializeRaw(note, writer), InvalidOperationException);
        serializer.Unregister<Note>();
        // The code outlives the serializer, so finding one does not mean that the class can be
        // written.
        EXPECT_EQ(serializer.FindCode<Note>(), 3);
        EXPECT_FALSE(serializer.TrySerializeRaw(note, writer));
    });
    // The refusals above must come before the code is written, or a stray byte would put a reader
    // out of step.
    EXPECT_TRUE(bytes.empty());

    SystemBinaryReader reader(Bytes{9, 7, 0});
    const auto noParser = ThrowsMessage<InvalidOperationException>("No valid parser found");
    EXPECT_THAT([&] { parser.Parse(reader); }, noParser);
    EXPECT_THAT([&] { diffParser.Parse(note, reader); }, noParser);
}

} // namespace

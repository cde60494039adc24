#include "framework/data/attributes/serialization_exception.h"
#include "framework/data/json/config_stream_reader.h"
#include "framework/data/json/json_attr_serializer.h"
#include "framework/data/json/lumen_attr_parser.h"
#include "framework/data/json/stream_reader_extensions.h"
#include "framework/data/query/url_query_attr_parser.h"
#include "framework/data/query/url_query_attr_serializer.h"

#include "support/json.h"

#include <gmock/gmock.h>

#include <cmath>

using namespace Velder;
using namespace Tessaro::Attributes;
using namespace Tessaro::Attributes::StreamReaderExtensions;
using Testing::JsonText;
using Testing::JsonValue;
using testing::StartsWith;
using testing::ThrowsMessage;

namespace {

using TextPair = std::pair<const char*, const char*>;

TEST(JsonTest, ScalarsGetTheirKinds) {
    using enum AttrValueType;
    const std::pair<const char*, AttrValueType> cases[] = {
        {"2147483647", INT}, {"-2147483648", INT}, {"+1", INT},    {"2147483648", LONG},
        {"1.0", DOUBLE},     {"1e2", DOUBLE},      {".5", DOUBLE}, {"True", BOOL},
        {"false", BOOL},     {"null", EMPTY},      {" \n", EMPTY}, {"\"\"", STRING},
    };
    for (const auto& [text, kind] : cases) {
        EXPECT_EQ(JsonValue(text)->AsValue()->AttrValueType, kind) << text;
    }
}

TEST(JsonTest, WritesCompactAsciiThatReadsBack) {
    const Ref<Attr> texts = AttrDic::Of({{"s", "a\"b\\c\n/\u00E9\U0001F409\x7F"}});
    EXPECT_EQ(JsonText(texts), R"({"s":"a\"b\\c\n/\u00E9\uD83D\uDC09\u007F"})");
    EXPECT_TRUE(*JsonValue(JsonText(texts)) == *texts);
    EXPECT_EQ(JsonText(AttrList::Of({0.1f, 2., std::int64_t{-5}, Attr::Invalid(), 1e20, 1e-5, true, std::nan("")})),
              "[0.100000001490116,2.0,-5,null,1E+20,1E-05,true,null]");
    EXPECT_EQ(JsonText(JsonValue(R"({"a":1,"b":[ "x" , {"k":"v"} ],"a":2})")), R"({"a":2,"b":["x",{"k":"v"}]})");
}

TEST(JsonTest, BareLeavesSurviveAWriteAndARead) {
    EXPECT_EQ(JsonText(Make<AttrBool>(true)), "True");
    const Ref<Attr> path = Make<AttrString>("C:\\new\n\"x\"\\");
    EXPECT_EQ(JsonText(path), "\"C:\\\\new\n\\\"x\\\"\\\\\"");
    EXPECT_TRUE(*JsonValue(JsonText(path)) == *path);
}

TEST(JsonTest, TheIndentedLayoutAlignsValues) {
    JsonAttrSerializer serializer;
    serializer.PrettyPrint = true;
    EXPECT_EQ(serializer.SerializeString(JsonValue(R"({"abc":1,"d":[2]})")),
              "\n{\n    \"abc\" : 1,\n    \"d\"   : [\n        2\n    ]\n}");
}

TEST(JsonTest, NoCutOffDocumentPassesForAValidOne) {
    const std::string saved = R"({"a":[1,{"b":"\u00E9x"}],"c":{"d":true},"e":null})";
    for (std::size_t length = 1; length < saved.size(); ++length) {
        EXPECT_THAT([&] { JsonValue(saved.substr(0, length)); },
                    ThrowsMessage<SerializationException>("Error reading data"))
            << length;
    }
}

TEST(JsonTest, MalformedTextsRaiseAndASecondDocumentGivesNoTree) {
    for (const std::string& text : std::vector<std::string>{R"({"a":1]})", "]", "{1:2}", "[NULL]", R"(["\x"])", "[1-2]",
                                                            std::string(100'000, '[')}) {
        EXPECT_THROW(JsonValue(text), SerializationException) << text.substr(0, 20);
    }
    EXPECT_FALSE(JsonValue(R"({"a":1} {"b":2})"));
}

TEST(JsonStreamTest, MembersCanBeSkippedOrPicked) {
    JsonStreamReader reader(R"({"big":{"x":[1,{"y":2}]},"id":"17","rest":[{}],"more":1} 5)");
    const auto read = [&](int count) {
        while (count-- > 0) {
            ASSERT_TRUE(reader.Read());
        }
    };
    read(3);
    SkipElement(reader);
    read(1);
    EXPECT_EQ(reader.Token(), StreamToken::PropertyName);
    EXPECT_EQ(GetStringValue(reader), "id");
    EXPECT_EQ(GetIntValue(reader, -1), -1);
    read(1);
    EXPECT_EQ(GetLongValue(reader), 17);
    SkipToObjectEnd(reader);
    read(1);
    EXPECT_EQ(GetFloatValue(reader), 5);
    EXPECT_FALSE(reader.Read());
}

TEST(JsonStreamTest, EachValueReaderTakesItsOwnTokenDirectlyAndAnyOtherThroughItsText) {
    struct Expected {
        int asInt;
        std::int64_t asLong;
        float asFloat;
        double asDouble;
        bool asBool;
        std::string asText;
    };
    JsonStreamReader reader(R"([7, 3000000000, 2.5, "12", true, null])");
    ASSERT_TRUE(reader.Read());
    // -1 is every reader's default here.
    const Expected expected[] = {
        {7, 7, 7, 7, false, "7"},          {-1, 3'000'000'000, 3e9f, 3e9, false, "3000000000"},
        {-1, -1, 2.5f, 2.5, false, "2.5"}, {12, 12, 12, 12, false, "12"},
        {-1, -1, -1, -1, true, "True"},    {-1, -1, -1, -1, false, ""},
    };
    for (const Expected& value : expected) {
        ASSERT_TRUE(reader.Read());
        SCOPED_TRACE(value.asText);
        EXPECT_EQ(GetIntValue(reader, -1), value.asInt);
        EXPECT_EQ(GetLongValue(reader, -1), value.asLong);
        EXPECT_EQ(GetFloatValue(reader, -1), value.asFloat);
        EXPECT_EQ(GetDoubleValue(reader, -1), value.asDouble);
        EXPECT_EQ(GetBoolValue(reader), value.asBool);
        EXPECT_EQ(GetStringValue(reader), value.asText);
    }
    ASSERT_TRUE(reader.Read());
    EXPECT_EQ(reader.Token(), StreamToken::ArrayEnd);
    EXPECT_FALSE(reader.Read());
    EXPECT_EQ(reader.Token(), StreamToken::None);
}

TEST(JsonStreamTest, AConfigurationReadsLikeALoginAnswer) {
    ConfigStreamReader reader("[1]");
    ASSERT_TRUE(reader.Read());
    EXPECT_EQ(JsonText(ParseElement(reader)), R"({"game_data":{"config":[1]}})");
    EXPECT_EQ(reader.Token(), StreamToken::ObjectEnd);
    EXPECT_FALSE(reader.Read());
}

TEST(LumenAttrParserTest, IsStrictWithContainersAndGenerousWithScalars) {
    LumenAttrParser parser;
    for (const auto& [text, json] : {TextPair{"0.1", "0.100000001490116"},
                                     {R"( "a\"b" )", R"("a\"b")"},
                                     {"NULL", "null"},
                                     {"TRUE", "True"},
                                     {R"({"a":[3000000000,1.5]} junk)", R"({"a":[3000000000,1.5]})"}}) {
        EXPECT_EQ(JsonText(parser.ParseString(text)), json);
    }
    EXPECT_THAT([&] { parser.ParseString(R"("a"b")"); },
                ThrowsMessage<SerializationException>("Invalid string value."));
    for (const char* text : {"abc", "[1 2]", "[1"}) {
        EXPECT_THAT([&] { parser.ParseString(text); },
                    ThrowsMessage<SerializationException>(StartsWith("Error reading data: ")));
    }
}

TEST(UrlQueryTest, WritesBracketedNames) {
    for (const auto& [json, query] : {TextPair{R"({"a":1,"b":{"c":"x y"},"l":[1,2]})", "a=1&b[c]=x%20y&l[]=1&l[]=2"},
                                      {R"({"l":[{"a":true}],"e":null})", "l[][a]=True&e="},
                                      {R"({"m":[[1,2]]})", "m[][]=1&m[][]=2"},
                                      {R"({"a":[],"b":1})", "&b=1"},
                                      {"null", ""},
                                      {R"([1,"a&b"])", "1&a%26b"},
                                      {R"({"k k":"\u00E9"})", "k%20k=%C3%A9"}}) {
        EXPECT_EQ(UrlQueryAttrSerializer().SerializeString(JsonValue(json)), query);
    }
}

TEST(UrlQueryTest, LaterPairsReshapeEarlierOnes) {
    for (const auto& [query, json] : {TextPair{"?x=1&&y=2", R"({"x":"1","y":"2"})"},
                                      {"l[2]=x&l[]=y", R"({"l":["","","x","y"]})"},
                                      {"a=1&a[b][c]=2", R"({"a":{"b":{"c":"2"}}})"},
                                      {"l[]=x&l[k]=y", R"({"l":{"0":"x","k":"y"}})"},
                                      {"m[0][a]=1&m[0][b]=2", R"({"m":[{"a":"1","b":"2"}]})"},
                                      {"flag&other", R"({"":["flag","other"]})"},
                                      {"=1&flag& a=b=c ", R"({"":"1","a":"b"})"},
                                      {"a=x%2By+z%=c", R"({"a":"x+y+z%"})"},
                                      {"a%255Bb=%u00E9%C3%A9", R"({"a[b":"\u00E9\u00E9"})"}}) {
        EXPECT_EQ(JsonText(UrlQueryAttrParser().ParseString(query)), json);
    }
}

TEST(UrlQueryTest, HostileNamesAreRefused) {
    UrlQueryAttrParser parser;
    EXPECT_THROW(parser.ParseString("a[-1]=x"), OutOfRangeException);
    EXPECT_THROW(parser.ParseString("a[2000000000]=x"), OutOfRangeException);
    EXPECT_THROW(parser.ParseString("a" + std::string(100'000, '[') + "=x"), SerializationException);
}

} // namespace

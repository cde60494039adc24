/*
 * Parses JSON literals into JsonValue trees and writes trees back as compact text through the
 * static JSONUtility functions. Malformed text must end in a Velder::FormatException, so callers
 * never receive a half-read value.
 */
#include "engine/core/exception.h"
#include "game/match3/kit/json/json_utility.h"

#include <gtest/gtest.h>

using namespace Ondrel::GameCore;

TEST(JsonUtilityTest, NumbersWithAFractionAreDoublesAndOthersWholeNumbers) {
    const JsonValue value =
        JSONUtility::Deserialize(R"({"a": 1, "b": 2.5, "c": [true, null, "x"], "d": {"e": 9000000000}})");
    ASSERT_EQ(value.kind, JsonValue::Kind::Map);
    EXPECT_EQ(value.Find("a")->kind, JsonValue::Kind::Integer);
    EXPECT_EQ(value.Find("a")->integer, 1);
    EXPECT_EQ(value.Find("b")->kind, JsonValue::Kind::Number);
    EXPECT_DOUBLE_EQ(value.Find("b")->number, 2.5);
    const JsonValue& list = *value.Find("c");
    ASSERT_EQ(list.items.size(), 3u);
    EXPECT_TRUE(list.items[0].flag);
    EXPECT_EQ(list.items[1].kind, JsonValue::Kind::Null);
    EXPECT_EQ(list.items[2].text, "x");
    // 9000000000 lies above the 32-bit limit of 2147483647, so the integer field has to be wider
    // than that.
    EXPECT_EQ(value.Find("d")->Find("e")->integer, 9000000000);
    EXPECT_EQ(value.Find("missing"), nullptr);
}

TEST(JsonUtilityTest, WrittenTextReadsBackTheSame) {
    const JsonValue value = JsonValue::Map({{"name", "Zarn \"quoted\""},
                                            {"list", JsonValue::List({1, 0.25, false, nullptr})},
                                            {"empty", JsonValue::Map()}});
    const std::string text = JSONUtility::Serialize(value);
    // Members keep their insertion order: name, list, empty is not alphabetical, so a map that
    // sorts its keys would fail here.
    EXPECT_EQ(text, R"({"name":"Zarn \"quoted\"","list":[1,0.25,false,null],"empty":{}})");
    EXPECT_EQ(JSONUtility::Deserialize(text), value);
}

TEST(JsonUtilityTest, TextThatIsNoJsonIsRefused) {
    // In turn: no value at all, an unclosed map, a trailing comma, a missing colon, and a second
    // value after the first.
    for (const char* text : {"", "{", "[1,]", "{\"a\" 1}", "1 2"}) {
        EXPECT_THROW(JSONUtility::Deserialize(text), Velder::FormatException) << text;
    }
}

/*
 * Checks how attribute trees convert, compare and share their nodes, and how patches and family
 * parsers work on them. Most trees come from JSON text and are compared as JSON text again, while
 * Leaf and AttrArgument supply nodes where the exact numeric kind matters. Patches change the tree
 * they are given, so the table of operations parses a new one for each case. The small parser
 * structs return text that shows which child ran and what it was handed.
 */
#include "framework/data/attributes/attr_patcher.h"
#include "framework/data/attributes/attr_utils.h"
#include "framework/data/attributes/family_parser.h"

#include "support/json.h"

#include <gmock/gmock.h>

#include <cmath>
#include <limits>
#include <map>

using namespace Velder;
using namespace Tessaro::Attributes;
using testing::ElementsAre;
using Testing::JsonText;
using Testing::JsonValue;
using testing::ThrowsMessage;

namespace {

Ref<AttrValue> Leaf(const AttrArgument& value) {
    return value.Node->AsValue();
}

// None of these conversions raises. A long keeps its low 32 bits, so 1 << 32 reads as int 0, while
// 1e30 stops at the largest int. Text is stricter as an int than as a double: "3-" gives int 0 but
// double -3, and parentheses make an amount negative.
TEST(AttrValueTest, EveryLeafReadsAsEveryScalar) {
    const struct {
        AttrArgument leaf;
        int asInt;
        double asDouble;
        // A number is true when its int reading is not 0, which makes 0.5 false. Text needs the
        // word true, in any case and with white space allowed, so "1" is false.
        bool asBool;
        const char* asText;
    } cases[] = {
        {Attr::Invalid(), 0, 0, false, ""},
        {true, 1, 1, true, "True"},
        {1'700'000'001, 1'700'000'001, 1'700'000'001, true, "1700000001"},
        {std::int64_t{1} << 32, 0, 4294967296., false, "4294967296"},
        {0.5f, 0, 0.5, false, "0.5"},
        {1e7f, 10'000'000, 1e7, true, "1E+07"},
        {-1.7, -1, -1.7, true, "-1.7"},
        {1. / 3, 0, 1. / 3, false, "0.333333333333333"},
        {0.00001, 0, 0.00001, false, "1E-05"},
        {1e30, std::numeric_limits<int>::max(), 1e30, true, "1E+30"},
        {"1", 1, 1, false, "1"},
        {" TRUE ", 0, 0, true, " TRUE "},
        {"1.5", 0, 1.5, false, "1.5"},
        {"12abc", 0, 0, false, "12abc"},
        {"(1,200.5)", 0, -1200.5, false, "(1,200.5)"},
        {"3-", 0, -3, false, "3-"},
    };
    for (const auto& [argument, asInt, asDouble, asBool, asText] : cases) {
        SCOPED_TRACE(asText);
        const Ref<AttrValue> leaf = Leaf(argument);
        EXPECT_EQ(leaf->ToInt(), asInt);
        EXPECT_EQ(leaf->ToDouble(), asDouble);
        EXPECT_EQ(leaf->ToBool(), asBool);
        EXPECT_EQ(leaf->ToString(), asText);
    }
}

// Setting a leaf changes its value but not its kind. The way in differs from the way out: a string
// leaf "1" and a float leaf 0.5 read as false, yet a bool leaf given "no" or 0.5 is true.
TEST(AttrValueTest, SettersConvertIntoTheLeafsOwnKind) {
    AttrBool flag;
    for (const auto& [text, truth] :
         std::map<std::string, bool>{{"True", true}, {" false ", false}, {"", false}, {"0", false}, {"no", true}}) {
        flag.SetString(text);
        EXPECT_EQ(flag.ToBool(), truth) << text;
    }
    flag.SetFloat(0.5f);
    EXPECT_TRUE(flag.ToBool());
    flag.SetLong(std::int64_t{1} << 32);
    EXPECT_FALSE(flag.ToBool());

    AttrInt number(7);
    number.SetString("abc");
    EXPECT_EQ(number.ToInt(), 0);
    number.SetLong((std::int64_t{1} << 32) + 1);
    EXPECT_EQ(number.ToInt(), 1);

    AttrString text;
    text.SetBool(false);
    EXPECT_EQ(text.ToString(), "False");
}

// Two leaves need the same kind to be equal, but against a plain value the leaf is converted
// first: 5.7 is cut to 5, and 12 becomes "12". Floats compare by number and not by bits, hence the
// NaN and -0 cases.
TEST(AttrValueTest, LeavesOfDifferentKindsDifferButCompareWithPlainValues) {
    EXPECT_FALSE(*Leaf(1) == *Leaf(std::int64_t{1}));
    EXPECT_TRUE(*Leaf(std::int64_t{1}) == 1);
    EXPECT_TRUE(*Leaf(5.7f) == 5);
    EXPECT_TRUE(*Leaf(12) == "12");
    EXPECT_FALSE(*Leaf(std::nanf("")) == *Leaf(std::nanf("")));
    EXPECT_TRUE(*Leaf(0.f) == *Leaf(-0.f));
}

// A missing key or a wrong kind of container yields a temporary node instead of raising. Writes to
// it succeed and are lost; were the fallback shared, the x set here would turn up at the next
// missing key.
TEST(AttrContainerTest, FallbacksAreFreshAndCanBeWalked) {
    const Ref<AttrDic> dic = AttrDic::Of({{"n", 1}});
    dic->Get("missing")->AsDic()->SetValue("x", 1);
    dic->Get("n")->AsList()->AddValue(1);
    EXPECT_EQ(JsonText(dic), R"({"n":1})");
    EXPECT_TRUE(Attr::IsNullOrEmpty(dic->Get("missing")));
    EXPECT_FALSE(Attr::IsNullOrEmpty(Attr::InvalidDic()));

    std::string walked;
    for (const auto& [key, node] : JsonValue("[7,8]")->AsDic()) {
        walked += key + "=" + node->ToString() + " ";
    }
    EXPECT_EQ(walked, "0=7 1=8 ");
}

TEST(AttrContainerTest, LargeDictionariesKeepOrderAndLookupsThroughChanges) {
    const auto dic = Make<AttrDic>();
    for (int number = 0; number < 200; ++number) {
        dic->SetValue("k" + std::to_string(number), number);
    }
    for (int number = 0; number < 200; number += 2) {
        EXPECT_TRUE(dic->Remove("k" + std::to_string(number)));
    }
    // Setting an existing key replaces the value in place, so k1 stays in front now that k0 is
    // gone. The last loop starts at 2 because k1 holds a text from here on.
    dic->SetValue("k1", "first");
    const Ref<AttrDic> copy = dic->Clone()->AsDic();
    EXPECT_EQ(copy->Keys().front(), "k1");
    EXPECT_EQ(copy->GetValue("k1")->ToString(), "first");
    for (int number = 2; number < 200; ++number) {
        EXPECT_EQ(copy->GetValue("k" + std::to_string(number))->ToInt(), number % 2 == 1 ? number : 0);
    }
}

// A container stores the very node it is given, so the 2 added to inner shows up in dic. Clone
// copies nested containers too, and the snapshot keeps [1].
TEST(AttrContainerTest, NodesAreSharedUntilCloned) {
    const Ref<AttrList> inner = AttrList::Of({1});
    const Ref<AttrDic> dic = AttrDic::Of({{"k", "x"}, {"l", inner}});
    const Ref<Attr> snapshot = dic->Clone();
    EXPECT_EQ(snapshot->GetHashCode(), dic->GetHashCode());
    inner->AddValue(2);
    EXPECT_EQ(dic->ToString(), "{k = x, l = [1,2]}");
    EXPECT_EQ(snapshot->ToString(), "{k = x, l = [1]}");
    // A change deep in the tree reaches the hash code of the outer dictionary, so a tree must not
    // change while it serves as a hash key.
    EXPECT_NE(snapshot->GetHashCode(), dic->GetHashCode());
    EXPECT_TRUE(*dic == *JsonValue(R"({"l":[1,2],"k":"x"})"));
    EXPECT_FALSE(*dic == *snapshot);
    EXPECT_TRUE(dic->ContainsValue("x"));
    EXPECT_THAT(inner->ToList<std::string>(), ElementsAre("1", "2"));
    EXPECT_EQ(JsonText(Make<AttrDic>(std::map<std::string, std::string>{{"a", "b"}})), R"({"a":"b"})");
}

// A duplicate is equal in kind and value: a second int 5 is refused, the text "5" is not.
// Inserting at index Count appends; with two elements, index 3 lies beyond that and returns false.
TEST(AttrContainerTest, ListsCheckIndexesAndMayRefuseDuplicates) {
    const Ref<AttrList> list = AttrList::Of({5});
    list->AllowDuplicates = false;
    EXPECT_FALSE(list->AddValue(5));
    EXPECT_TRUE(list->InsertValue(1, "5"));
    EXPECT_FALSE(list->InsertValue(3, 6));
    // Get tolerates the index just past the end but raises on a negative one, while GetValue and
    // SetValue raise for both ends of their range being left at 2.
    EXPECT_TRUE(Attr::IsNullOrEmpty(list->Get(2)));
    EXPECT_THROW(list->Get(-1), OutOfRangeException);
    EXPECT_THROW(list->GetValue(2), OutOfRangeException);
    EXPECT_THROW(list->SetValue(2, 6), OutOfRangeException);
    // The setting is not cloned, so the copy takes duplicates again.
    EXPECT_TRUE(list->Clone()->AsList()->AllowDuplicates);
}

TEST(AttrContainerTest, ChangingAContainerInALoopOverItRaises) {
    const Ref<AttrDic> dic = AttrDic::Of({{"a", 1}, {"b", 2}});
    const auto removeAll = [&] {
        for (const auto& [key, node] : dic) {
            dic->Remove(key);
        }
    };
    EXPECT_THROW(removeAll(), InvalidOperationException);
}

// Operations run in order until one fails, and what was done before stays done: when the test of
// "1" against the int 1 fails, d is already gone. The unknown shuffle stops the run before its
// remove.
TEST(AttrPatcherTest, OperationsFollowTheBackendsRules) {
    const struct {
        // Absent targets are often tolerated: adding at index 5, removing /none and testing a
        // missing path against null succeed without a change. A move into a missing parent fails
        // and leaves its source in place. A copy is independent, so removing /d/1 leaves l whole.
        const char* operations;
        bool succeeds;
        const char* result;
    } cases[] = {
        {R"({"op":"add","path":"/l/2","value":3})", true, R"({"d":{},"l":[1,2,3]})"},
        {R"({"op":"add","path":"/l/5","value":3})", true, R"({"d":{},"l":[1,2]})"},
        {R"({"op":"replace","path":"//d/a~b~0c","value":1})", true, R"({"d":{"a/b~c":1},"l":[1,2]})"},
        {R"({"op":"remove","path":"/none"},{"op":"remove","path":"l/0"})", true, R"({"d":{},"l":[2]})"},
        {R"({"op":"move","from":"/l/0","path":"/d/x"})", true, R"({"d":{"x":1},"l":[2]})"},
        {R"({"op":"move","from":"/l/0","path":"/none/x"})", false, R"({"d":{},"l":[1,2]})"},
        {R"({"op":"copy","from":"/l","path":"/d"},{"op":"remove","path":"/d/1"})", true, R"({"d":[1],"l":[1,2]})"},
        {R"({"op":"test","path":"/none/x","value":null})", true, R"({"d":{},"l":[1,2]})"},
        {R"({"op":"remove","path":"/d"},{"op":"test","path":"/l/0","value":"1"})", false, R"({"l":[1,2]})"},
        {R"({"op":"shuffle"},{"op":"remove","path":"/d"})", false, R"({"d":{},"l":[1,2]})"},
    };
    for (const auto& [operations, succeeds, result] : cases) {
        SCOPED_TRACE(operations);
        const Ref<Attr> data = JsonValue(R"({"d":{},"l":[1,2]})");
        EXPECT_EQ(AttrPatcher::Patch(JsonValue(std::string("[") + operations + "]")->AsList(), data), succeeds);
        EXPECT_EQ(JsonText(data), result);
    }
    // A step into a list must be a number; the dash that JSON Patch uses for appending raises.
    EXPECT_THROW(AttrPatcher::Patch(JsonValue(R"([{"op":"add","path":"/-"}])")->AsList(), JsonValue("[]")),
                 FormatException);
}

// Values go into the data without being copied, so later edits to the patch show there. Clone a
// patch before applying it to a second tree, or both share these nodes.
TEST(AttrPatcherTest, AddedAndReplacedNodesAreTheVeryNodesOfThePatch) {
    const Ref<Attr> data = JsonValue(R"({"a":{},"l":[0]})");
    const Ref<AttrList> patch =
        JsonValue(R"([{"op":"add","path":"/a/b","value":{"n":1}},{"op":"replace","path":"/l/0","value":[1]}])")
            ->AsList();
    ASSERT_TRUE(AttrPatcher::Patch(patch, data));
    patch->Get(0)->AsDic()->Get("value")->AsDic()->SetValue("n", 2);
    patch->Get(1)->AsDic()->Get("value")->AsList()->AddValue(3);
    EXPECT_EQ(JsonText(data), R"({"a":{"b":{"n":2}},"l":[[1,3]]})");
}

TEST(AttrPatcherTest, ATestComparesTheKindOfValueAsWellAsItsNumber) {
    const auto data = AttrDic::Of({{"n", std::int64_t{1}}});
    const auto testing = [](const AttrArgument& value) {
        return AttrList::Of({AttrDic::Of({{"op", "test"}, {"path", "/n"}, {"value", value}})});
    };
    EXPECT_FALSE(AttrPatcher::Patch(testing(1), data));
    EXPECT_TRUE(AttrPatcher::Patch(testing(std::int64_t{1}), data));
}

// A bare ~ stands for a slash and ~0 for ~, so ~1 decodes to /1 and not to the slash it means in
// JSON Pointer. Leading slashes are dropped together, and a closing one adds an empty step.
TEST(AttrPatcherTest, StepsDecodeTheirEscapesAndIndexesBeyondAnIntAreOutOfRange) {
    EXPECT_THAT(AttrPatcher::SplitPath("//a~b/~1/c~0d/"), ElementsAre("a/b", "/1", "c~d", ""));
    EXPECT_THAT(AttrPatcher::SplitPath(""), ElementsAre(""));
    // Keys with both marks survive a diff and the patch that it makes.
    const Ref<Attr> origin = JsonValue(R"({"x/~0":1})");
    const Ref<AttrList> patch = AttrPatcher::Diff(origin, JsonValue(R"({"x/~0":2})"));
    // The slash becomes ~, the ~ becomes ~0 and the 0 stays, giving x~~00. Decoding from the left
    // turns it back into x/~0.
    EXPECT_EQ(patch->Get(0)->AsDic()->GetValue("path")->ToString(), "/x~~00");
    ASSERT_TRUE(AttrPatcher::Patch(patch, origin));
    EXPECT_EQ(JsonText(origin), R"({"x/~0":2})");
    // Cut to 32 bits, 4294967296 would be index 0 and remove the wrong element.
    for (const char* index : {"4294967296", "-99999999999999999999"}) {
        const std::string patch = std::string(R"([{"op":"remove","path":"/)") + index + R"("}])";
        EXPECT_THROW(AttrPatcher::Patch(JsonValue(patch)->AsList(), JsonValue("[1]")), OutOfRangeException) << index;
    }
    // White space and one sign are allowed about the digits.
    const Ref<Attr> list = JsonValue("[1,2]");
    EXPECT_TRUE(AttrPatcher::Patch(JsonValue(R"([{"op":"remove","path":"/ +1"}])")->AsList(), list));
    EXPECT_EQ(JsonText(list), "[1]");
}

// Roots of different kinds have no common container to descend into, so one replace covers the
// whole tree. Patch does not put it in place of the root, so callers must handle this case.
TEST(AttrPatcherTest, ALeafAgainstADictionaryAtTheRootIsOneReplaceWithTheEmptyPath) {
    const Ref<AttrList> patch = AttrPatcher::Diff(JsonValue("1"), JsonValue(R"({"a":1})"));
    EXPECT_EQ(JsonText(patch), R"([{"op":"replace","path":"","value":{"a":1}}])");
    // The root itself is never a target: on a dictionary the empty step is a key like any other.
    const Ref<Attr> root = JsonValue(R"({"b":2})");
    EXPECT_TRUE(AttrPatcher::Patch(patch, root));
    EXPECT_EQ(JsonText(root), R"({"b":2,"":{"a":1}})");
    EXPECT_FALSE(AttrPatcher::Patch(patch, JsonValue("1")));
}

// Shrinking a list is the delicate part: once index 1 of [1,2,3] is removed, 3 moves down to 1, so
// the order of the removes counts.
TEST(AttrPatcherTest, ADiffTurnsOneTreeIntoTheOther) {
    const Ref<Attr> origin = JsonValue(R"({"a/b":1,"t~":[1,2,3],"gone":0,"grow":[1],"kind":{"x":1}})");
    const Ref<Attr> to = JsonValue(R"({"a/b":2,"t~":[1],"grow":[1,2,3],"kind":[1],"new":{"y":null}})");
    EXPECT_TRUE(AttrPatcher::Patch(AttrPatcher::Diff(origin, to), origin));
    EXPECT_TRUE(*origin == *to) << JsonText(origin);
    EXPECT_EQ(AttrPatcher::Diff(origin, to)->Count(), 0);
}

struct EchoParser final : Object, IChildParser<std::string> {
    std::string Name() const override { return "echo"; }
    std::string Parse(const Ref<Attr>& data) override { return data->ToString(); }
};

// Hands its data back to the family, so nested types resolve through the same children. Parse
// needs SetParent to have run; the weak reference does not keep the family alive.
struct NotParser final : Object, IChildParser<std::string> {
    std::string Name() const override { return "not"; }
    void SetParent(Weak<FamilyParser<std::string>> family) override { parent = family; }
    std::string Parse(const Ref<Attr>& data) override { return "!" + parent->Parse(data); }

    Weak<FamilyParser<std::string>> parent;
};

// The outer child gets the inner value and asks the family again, which passes [1] to echo.
// Without a value entry the child gets the whole dictionary, and null data gives an empty result.
TEST(FamilyParserTest, HandsATreeToTheChildOfItsType) {
    FamilyParser<std::string> family({Make<EchoParser>(), Make<NotParser>()});
    EXPECT_EQ(family.Parse(JsonValue(R"({"type":"not","value":{"type":"echo","value":[1]}})")), "![1]");
    EXPECT_EQ(family.Parse(JsonValue(R"({"type":"echo"})")), "{type = echo}");
    EXPECT_EQ(family.Parse(JsonValue("null")), "");
    EXPECT_THAT([&] { family.Parse(JsonValue(R"({"type":"x"})")); },
                ThrowsMessage<InvalidOperationException>("No parser for type 'x' found."));
}

struct TaggedParser final : Object, IChildParser<std::string> {
    TaggedParser(std::string name, std::string tag) : name(std::move(name)), tag(std::move(tag)) {}
    std::string Name() const override { return name; }
    std::string Parse(const Ref<Attr>& data) override { return tag + data->ToString(); }

    std::string name;
    std::string tag;
};

TEST(FamilyParserTest, TheFirstChildOfANameWinsAndAnUntypedDictionaryNamesTheEmptyType) {
    FamilyParser<std::string> family({Make<TaggedParser>("a", "1:"), Make<TaggedParser>("a", "2:")});
    EXPECT_EQ(family.Parse(JsonValue(R"({"type":"a","value":[1,2]})")), "1:[1,2]");
    EXPECT_EQ(family.Parse(Make<AttrEmpty>()), "");
    EXPECT_EQ(family.Parse(nullptr), "");
    // A missing type and one that is a dictionary both read as empty text, which a child with an
    // empty name can serve.
    EXPECT_THAT([&] { family.Parse(JsonValue("{}")); },
                ThrowsMessage<InvalidOperationException>("No parser for type '' found."));
    EXPECT_THAT([&] { family.Parse(JsonValue(R"({"type":{"a":1}})")); },
                ThrowsMessage<InvalidOperationException>("No parser for type '' found."));

    FamilyParser<std::string> untyped({Make<TaggedParser>("", "")});
    EXPECT_EQ(untyped.Parse(JsonValue(R"({"x":1})")), "{x = 1}");
}

TEST(AttrExtensionsTest, DoIfNotNullRunsOnEveryPresentNodeAnEmptyOneIncluded) {
    std::vector<Ref<Attr>> seen;
    const auto keep = [&](const Ref<Attr>& node) { seen.push_back(node); };
    const Ref<Attr> empty = Make<AttrEmpty>();
    AttrExtensions::DoIfNotNull(empty, keep);
    AttrExtensions::DoIfNotNull(nullptr, keep);
    AttrExtensions::DoIfNotNull(empty, nullptr);
    ASSERT_EQ(seen.size(), 1U);
    EXPECT_EQ(seen[0], empty);
}

// Entries convert as leaves do, so "42" becomes 42. The error entry need not be a dictionary, as
// the plain 1 yields an object too; without the entry the result is null.
TEST(AttrUtilsTest, ReadsTheErrorOfAnAnswer) {
    const auto error =
        AttrUtils::GetError(JsonValue(R"({"error":{"code":"42","message":"x","client_localize":"KEY"}})"));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->Code, 42);
    EXPECT_EQ(error->Msg, "x");
    EXPECT_EQ(error->ClientLocalize, "KEY");
    EXPECT_EQ(error->ClientMsg, "");
    EXPECT_EQ(AttrUtils::GetError(JsonValue(R"({"error":{"code":42,"client_message":[1]}})"))->Code, 42);
    EXPECT_TRUE(AttrUtils::GetError(JsonValue(R"({"error":1})")));
    EXPECT_FALSE(AttrUtils::GetError(JsonValue(R"({"code":1})")));
    EXPECT_FALSE(AttrUtils::GetError(nullptr));
}

} // namespace

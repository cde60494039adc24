/*
 * Checks the text parsers, enum lookup, dictionary restore, key-time search and event dispatcher
 * against literal inputs, fixing both the results and the exception types. Restore sends YAML
 * through ParseYaml and ReadData, and Earliest wraps plain numbers in Timed items, so each case
 * can be written as one line of data.
 */
#include "game/meta/model/parsing/parse_utils.h"

#include "engine/assets/yaml.h"
#include "engine/core/exception.h"
#include "game/meta/model/model_event_dispatcher.h"
#include "game/meta/model/parsing/enum_utils.h"
#include "game/meta/model/player_model.h"
#include "game/meta/model/serializable_dictionary.h"
#include "game/meta/model/simulateable.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Velder;

namespace {

// A dictionary of strings to ints needs no object lookup, so reaching ReadObject means an entry
// was taken for an object, and the read fails at that node.
class NoObjects final : public LoadContext {
public:
    Ref<Object> ReadObject(const DataNode& node, const Type&) override { node.Fail("no objects here"); }
};

SerializableDictionaryBase<std::string, int> Restore(const std::string& yaml) {
    SerializableDictionaryBase<std::string, int> dictionary;
    NoObjects context;
    dictionary.ReadData(ParseYaml(yaml, "dictionary.yaml"), context);
    return dictionary;
}

// A time of 0 stands for an item that has no key time; the tests below rely on that.
class Timed final : public ISimulateable {
public:
    explicit Timed(std::int64_t at) : _at(at) {}
    void Simulate() override {}
    std::int64_t KeyTimestamp() const override { return _at; }

private:
    std::int64_t _at;
};

std::int64_t Earliest(std::initializer_list<std::int64_t> times) {
    std::vector<std::shared_ptr<Timed>> items;
    for (const std::int64_t at : times) {
        items.push_back(std::make_shared<Timed>(at));
    }
    return SimulateableUtils::KeyTimestamp(items);
}

} // namespace

TEST(ParseUtilsTest, CommaTextsDropEmptyPiecesButKeepTheSpacesOfTheOthers) {
    EXPECT_EQ(ParseUtils::ParseInts(",,1,,2,"), (std::vector<int>{1, 2}));
    // Pieces are split at the comma alone and not trimmed, so the second string keeps its leading
    // space.
    EXPECT_EQ(ParseUtils::ParseStrings("a, b"), (std::vector<std::string>{"a", " b"}));
    EXPECT_EQ(ParseUtils::ParseFloats("0.5, 1, 2"), (std::vector<float>{0.5f, 1, 2}));
    // Number conversion accepts spaces around a value and an explicit plus sign, unlike the string
    // split, which hands them on.
    EXPECT_EQ(ParseUtils::ParseInts(" -3 ,+4"), (std::vector<int>{-3, 4}));
    EXPECT_TRUE(ParseUtils::ParseInts("").empty());
}

TEST(ParseUtilsTest, VectorsAndColoursTakeTheirFirstThreeNumbers) {
    // Empty text is a valid way to say zero, whereas a text with one or two numbers is an error,
    // as "1,2" shows further down.
    EXPECT_EQ(ParseUtils::ParseVector3(""), Vector3::Zero);
    EXPECT_EQ(ParseUtils::ParseVector3("1,2.5,-3,9"), Vector3(1, 2.5f, -3));
    EXPECT_EQ(ParseUtils::ParseVector3(ParseUtils::ParseFloatsToAttrList(4, 5, 6)), Vector3(4, 5, 6));

    const Color orange = ParseUtils::ParseColor("255,128,0");
    EXPECT_FLOAT_EQ(orange.r, 1);
    // 128 / 255 is about 0.50196, hence the tolerance; alpha is not in the text and comes out as
    // 1.
    EXPECT_NEAR(orange.g, 0.502f, 0.001f);
    EXPECT_FLOAT_EQ(orange.b, 0);
    EXPECT_FLOAT_EQ(orange.a, 1);
}

TEST(ParseUtilsTest, BadNumbersAndShortVectorsFailTheConfiguration) {
    EXPECT_THROW(ParseUtils::ParseInts("1,two"), FormatException);
    EXPECT_THROW(ParseUtils::ParseFloats("0.5,x"), FormatException);
    EXPECT_THROW(ParseUtils::ParseVector3("1,2"), OutOfRangeException);
    EXPECT_THROW(ParseUtils::ParseColor("255,0"), OutOfRangeException);
}

TEST(ParseUtilsTest, ElementsAreNamedInAnyCaseButTheLenientParseWantsTheExactName) {
    EXPECT_EQ(ParseUtils::ParseElements("fire,WATER"), (std::vector<Element>{Element::Fire, Element::Water}));
    // The text may also be the number of the enum value.
    EXPECT_EQ(ParseUtils::ParseElement("3"), Element::Ice);
    EXPECT_THROW(ParseUtils::ParseElement("Mud"), ArgumentException);

    // The lenient parse compares case exactly, so "fire" matches nothing and the fallback, Light,
    // comes back instead of an exception.
    EXPECT_EQ(EnumUtils::TryParseEnum("fire", Element::Light), Element::Light);
    EXPECT_EQ(EnumUtils::TryParseEnum("Fire", Element::Light), Element::Fire);
    EXPECT_EQ(EnumUtils::TryParseEnum("Mud", Element::Light), Element::Light);
}

TEST(SerializableDictionaryTest, KeysWithoutValuesGetTheDefaultAndARepeatedKeyKeepsItsLastValue) {
    // The pairs are stored in order: a=1, b=2, then the third key, again a, has no value left and
    // overwrites 1 with the int default 0. Two distinct keys remain.
    const auto restored = Restore("_keys: [a, b, a]\n_values: [1, 2]\n");
    EXPECT_EQ(restored.size(), 2u);
    EXPECT_EQ(restored.At("a"), 0);
    EXPECT_EQ(restored.At("b"), 2);
}

TEST(SerializableDictionaryTest, ANeverFilledDictionaryIsEmptyAndHasNoItems) {
    const SerializableDictionaryBase<std::string, int> empty;
    EXPECT_EQ(empty.begin(), empty.end());
    EXPECT_THROW(empty.At("a"), KeyNotFoundException);
    EXPECT_TRUE(Restore("{}").empty());
    EXPECT_TRUE(Restore("_keys: [a, b]").empty()) << "without values the keys are not stored";
    EXPECT_THROW(Restore("_pairs: [1]"), DataException);
}

TEST(SimulateableUtilsTest, TheEarliestKeyTimeIgnoresThoseWithoutOne) {
    EXPECT_EQ(Earliest({}), 0);
    EXPECT_EQ(Earliest({0, 0}), 0);
    // Zeros are skipped before the minimum is taken; a plain minimum would give 0 here instead of
    // 10.
    EXPECT_EQ(Earliest({0, 30, 10, 0, 20}), 10);
    EXPECT_EQ(Earliest({40}), 40);

    const auto first = std::make_shared<Timed>(5);
    const auto tie = std::make_shared<Timed>(5);
    // These compare pointers, not times, so they fix which item wins: on equal times it is the
    // second argument.
    EXPECT_EQ(SimulateableUtils::KeyTimestamp(first, tie), tie);
    const auto none = std::make_shared<Timed>(0);
    EXPECT_EQ(SimulateableUtils::KeyTimestamp(none, first), first);
    EXPECT_EQ(SimulateableUtils::KeyTimestamp(first, none), first);
}

TEST(ModelEventDispatcherTest, HoldsThePlayerUntilDisposed) {
    auto player = Make<PlayerModel>();
    const Weak<PlayerModel> held = player;
    // Moving the player in leaves the dispatcher with the only strong reference. If this test kept
    // its own, the weak one would still be set after Dispose and the last check would fail.
    const auto dispatcher = Make<ModelEventDispatcher>(nullptr, std::move(player));
    dispatcher->Subscribe();
    dispatcher->Unsubscribe();
    EXPECT_TRUE(held);
    dispatcher->Dispose();
    EXPECT_FALSE(held);
}

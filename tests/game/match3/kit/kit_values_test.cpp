/*
 * Pins down the kit's value types and helpers: seeded random draws, ranges, shuffles and picks,
 * name formatting, unordered pairs, colours and easing curves. The results expected for a seed are
 * written out as literals. A change to the generator's arithmetic, or to how many draws a method
 * takes, therefore shows up here as a different sequence.
 */
#include "game/match3/kit/utils/collection_utils.h"
#include "game/match3/kit/utils/text_utils.h"
#include "game/match3/kit/values/easing_functions.h"
#include "game/match3/kit/values/hsb_color.h"
#include "game/match3/kit/values/pair.h"

#include <gmock/gmock.h>

using namespace Ondrel::GameCore;
using testing::ElementsAre;
using testing::StrEq;
using testing::ThrowsMessage;

namespace {

// Both bounds can be drawn, as the 5 in the expected lists shows. The generator is taken by
// reference, so each call moves the caller's sequence on.
std::vector<int> RangeDraws(URandom& random, int count) {
    std::vector<int> draws;
    for (int i = 0; i < count; ++i) {
        draws.push_back(random.Range(0, 5));
    }
    return draws;
}

} // namespace

TEST(URandomTest, ASeedFixesTheWholeSequence) {
    struct Case {
        int seed;
        float values[3];
        std::vector<int> ranges;
    };
    const Case cases[] = {
        {1, {0.4495406f, 0.5227239f, 0.1436643f}, {2, 3, 0, 3, 5, 4, 3, 4}},
        {12345, {0.0522282f, 0.0705056f, 0.1505429f}, {0, 0, 0, 2, 4, 0, 4, 1}},
    };
    for (const Case& test : cases) {
        URandom values(test.seed);
        for (float expected : test.values) {
            EXPECT_NEAR(values.Value(), expected, 1e-6f) << test.seed;
        }
        // Starts again from the seed, since the loop above has used up three draws. The results
        // line up with the values scaled by six and cut to whole numbers: 0.4495 gives 2.70 and so
        // 2, 0.5227 gives 3.14 and so 3, 0.1437 gives 0.86 and so 0.
        URandom ranges(test.seed);
        EXPECT_EQ(RangeDraws(ranges, 8), test.ranges) << test.seed;
    }
}

TEST(URandomTest, KeyedDrawsRepeatAndLeaveTheSequenceAlone) {
    URandom keyed(1);
    const float first = keyed.Value("colour");
    EXPECT_EQ(keyed.Value("colour"), first);
    EXPECT_NE(keyed.Value("other"), first);
    // Still the first value of seed 1 after three keyed draws, so a keyed draw must not advance
    // the sequence.
    EXPECT_NEAR(keyed.Value(), 0.4495406f, 1e-6f);
    EXPECT_EQ(URandom(7).Value("colour"), URandom(7).Value("colour"));
}

TEST(URandomTest, SeedsCodesChancesAndPicksComeFromTheSameSequence) {
    URandom seeds(1);
    EXPECT_EQ(seeds.Seed(), -146392);
    EXPECT_EQ(seeds.Seed(), -170248);
    EXPECT_EQ(seeds.Seed(), 46792);
    EXPECT_EQ(URandom::GetCode("colour"), -2323685);
    URandom keyed(7);
    EXPECT_EQ(keyed.Seed("colour"), -282408);
    EXPECT_EQ(keyed.Seed("colour"), -282408);

    URandom parent(1);
    URandom child = parent.NewRandom();
    EXPECT_EQ(RangeDraws(child, 4), (std::vector<int>{0, 3, 5, 4}));
    // This is the second value of seed 1: making the child costs the parent exactly one draw.
    EXPECT_NEAR(parent.Value(), 0.5227239f, 1e-6f);

    URandom chances(1);
    // Seed 1 yields 0.4495, 0.5227 and 0.1437. A chance of 0.5 succeeds for values below it, hence
    // true, false, true.
    EXPECT_TRUE(chances.Chance(0.5f));
    EXPECT_FALSE(chances.Chance(0.5f));
    EXPECT_TRUE(chances.Chance(0.5f));

    URandom picks(1);
    const std::vector<char> letters{'x', 'y', 'z'};
    std::string picked;
    for (int i = 0; i < 5; ++i) {
        // Without a key each pick uses the next value of the sequence, scaled by the three
        // letters: 0.4495 gives 1.35 and so y, 0.5227 gives 1.57 and so y, 0.1437 gives 0.43 and
        // so x.
        picked += picks.ValueRange({}, letters);
    }
    EXPECT_EQ(picked, "yyxyz");
    EXPECT_EQ(URandom(7).ValueRange("colour", letters), 'z');
    // An empty list yields a default element, here the null character, instead of an error.
    EXPECT_EQ(picks.ValueRange({}, std::vector<char>{}), '\0');
}

TEST(URandomTest, RangesOrderTheirBoundsAndReachBoth) {
    URandom random(3);
    std::vector<bool> seen(6);
    for (int i = 0; i < 400; ++i) {
        // The bounds are passed in falling order, and Range has to sort them. The fixed seed makes
        // the 400 draws the same on each run, so the check for both ends cannot fail by chance.
        const int value = random.Range(5, 1);
        ASSERT_GE(value, 1);
        ASSERT_LE(value, 5);
        seen[value] = true;
    }
    EXPECT_TRUE(seen[1] && seen[5]);
    EXPECT_EQ(random.Range(3, 3), 3);
}

TEST(URandomTest, WeightedPicksSkipEmptyWeights) {
    URandom random(5);
    const std::vector<URandom::Event<char>> events{{'a', 1}, {'b', 0}};
    for (int i = 0; i < 50; ++i) {
        // The weight of 0 must keep b from ever being picked.
        EXPECT_EQ(random.ValueByProbability(events), 'a');
    }
    EXPECT_EQ(random.ValueByProbability(std::vector<URandom::Event<char>>{}), '\0');
}

TEST(RangeTest, TextFormsParseUnsignedPairsOnly) {
    const IntRange ints = IntRange::Parse("(2,5)");
    EXPECT_EQ(ints.min, 2);
    EXPECT_EQ(ints.max, 5);
    // The text form has no place for a minus sign. The message is compared in full, so a change to
    // its wording must be made here as well.
    EXPECT_THAT([] { IntRange::Parse("(-2,5)"); },
                ThrowsMessage<Velder::FormatException>(
                    StrEq("Can't to parse \"(-2,5)\" to IntRange format. It must have next format: (int,int)")));
    // Even a space after the comma is refused.
    EXPECT_THROW(IntRange::Parse("(2, 5)"), Velder::FormatException);
    EXPECT_THAT([] { FloatRange::Parse("(-1,2)"); },
                ThrowsMessage<Velder::FormatException>(
                    StrEq("Can't to parse \"(-1,2)\" to FloatRange format. It must have next format: (float,float)")));
    const FloatRange floats = FloatRange::Parse("(0.5,2)");
    EXPECT_FLOAT_EQ(floats.min, 0.5f);
    EXPECT_FLOAT_EQ(floats.max, 2);
    EXPECT_EQ(ints.ToString(), "(2,5)");
}

TEST(RangeTest, IntegerRangesCountRisingAndRoundHalvesToEven) {
    const IntRange reversed(5, 2);
    EXPECT_THAT(reversed.Values(), ElementsAre(2, 3, 4, 5));
    // Both ends count: 5 - 2 + 1 = 4, whichever bound was given first.
    EXPECT_EQ(reversed.Count(), 4);
    EXPECT_EQ(IntRange(0, 3).Lerp(0.5f), 2);
    // Halfway from 0 to 5 is 2.5, which goes to the even 2, not up to 3; halfway from 0 to 3 is
    // 1.5, which also goes to 2.
    EXPECT_EQ(IntRange(0, 5).Lerp(0.5f), 2);
    // A factor above 1 stops at the upper bound.
    EXPECT_EQ(IntRange(0, 5).Lerp(7), 5);
}

TEST(UtilsTest, TheShuffleIsOneCycle) {
    const std::vector<char> pair{'a', 'b'};
    // A single cycle leaves no element in its place, so two elements can only change places. That
    // makes the result certain even without a seeded generator.
    EXPECT_THAT(Utils::Unsort(pair), ElementsAre('b', 'a'));
    const std::vector<char> six{'a', 'b', 'c', 'd', 'e', 'f'};
    URandom one(1);
    EXPECT_THAT(Utils::Unsort(six, &one), ElementsAre('e', 'd', 'b', 'a', 'f', 'c'));
    URandom other(12345);
    EXPECT_THAT(Utils::Unsort(six, &other), ElementsAre('b', 'c', 'd', 'e', 'f', 'a'));

    Velder::OrderedMap<int, char> map{{1, 'x'}, {2, 'y'}, {3, 'z'}};
    const Velder::OrderedMap<int, char> shuffled = Utils::Unsort(map);
    EXPECT_EQ(shuffled.size(), 3u);
    for (const auto& [key, value] : map) {
        EXPECT_EQ(shuffled.At(key), value);
    }
    // Keys keep their values and only the order changes. One cycle over three entries moves each
    // of them, so the order cannot come out equal by chance.
    EXPECT_NE(shuffled.Keys(), map.Keys());
}

TEST(UtilsTest, PicksAndScores) {
    const std::vector<int> scores{3, 5, 5};
    // IndexOf reports the first of the two equal fives.
    EXPECT_EQ(Utils::IndexOf(scores, Utils::GetMax(scores, [](int v) { return v; })), 1);
    EXPECT_EQ(Utils::GetMin(scores, [](int v) { return v; }), 3);
    EXPECT_EQ(Utils::GetRandom(scores, 3), scores);
    EXPECT_TRUE(Utils::GetRandom(scores, 0).empty());
    const std::vector<int> two = Utils::GetRandom(std::vector<int>{1, 2, 3, 4}, 2);
    ASSERT_EQ(two.size(), 2u);
    // Picked elements keep their order from the source, which rises here, so this holds for
    // whichever two are drawn.
    EXPECT_LT(two[0], two[1]);
    EXPECT_THAT(Utils::Swap(scores, 0, 2), ElementsAre(5, 5, 3));
    // Index 3 is one past the last of the three elements.
    EXPECT_THROW(Utils::Swap(scores, 0, 3), Velder::OutOfRangeException);
}

TEST(UtilsTest, NamesLoseTheirAffixesBeforeSpacing) {
    EXPECT_EQ(Utils::NameFormat("LevelGoalStars", "Level", "Stars", true), "Goal");
    EXPECT_EQ(Utils::NameFormat("SlotGenerator"), "Slot Generator");
    // The name does not begin with Level, so nothing is cut, and false turns the spacing off.
    EXPECT_EQ(Utils::NameFormat("SlotGenerator", "Level", "", false), "SlotGenerator");
    EXPECT_EQ(Utils::GenerateKey(12).size(), 12u);
}

TEST(KitValuesTest, PairsIgnoreOrder) {
    EXPECT_EQ((Pair<>{"x", "y"}), (Pair<>{"y", "x"}));
    // Pairs that compare equal must hash alike, or an unordered container would not find a pair
    // stored the other way round.
    EXPECT_EQ(std::hash<Pair<>>()({"x", "y"}), std::hash<Pair<>>()({"y", "x"}));
    EXPECT_NE((Pair<>{"x", "y"}), (Pair<>{"x", "x"}));
}

TEST(KitValuesTest, ColoursSurviveTheTripThroughHueSaturationBrightness) {
    // The grey has three equal channels and so no hue, the special case of the conversion.
    for (const Velder::Color color : {Velder::Color{1, 0.5f, 0, 1}, Velder::Color{0.2f, 0.4f, 0.9f, 0.5f},
                                      Velder::Color{0.3f, 0.3f, 0.3f, 1}, Velder::Color{0.7f, 0.1f, 0.4f, 1}}) {
        const Velder::Color back = HSBColor::FromColor(color).ToColor();
        EXPECT_NEAR(back.r, color.r, 1e-5f);
        EXPECT_NEAR(back.g, color.g, 1e-5f);
        EXPECT_NEAR(back.b, color.b, 1e-5f);
        EXPECT_EQ(back.a, color.a);
    }
    const HSBColor red = HSBColor::FromColor({1, 0, 0, 1});
    const HSBColor magenta = HSBColor::FromColor({1, 0, 1, 1});
    // Red has hue 0 and magenta 300/360. The short way between them passes through 360, so the
    // middle is 330; a plain average would give 150.
    EXPECT_NEAR(HSBColor::Lerp(red, magenta, 0.5f).h, 330.f / 360, 1e-5f);
    // The default colour adds no hue of its own, so the blend takes magenta's hue whole.
    EXPECT_EQ(HSBColor::Lerp(HSBColor{}, magenta, 0.5f).h, magenta.h);
    EXPECT_EQ((HSBColor{0.5f, 0.25f, 1}).ToString(), "H:0.5 S:0.25 B:1");
}

TEST(KitValuesTest, EasingCurvesTakeTheirShapeBetweenTheEnds) {
    // Each row gives a curve at 0.25 and 0.75. An ease-out mirrors its ease-in: easeOutQuad at
    // 0.25 is 1 - 0.75 * 0.75 = 0.4375. The elastic curves leave the range from 0 to 1 on the way.
    const struct {
        float (*curve)(float);
        float quarter;
        float threeQuarters;
    } cases[] = {
        {EasingFunctions::linear, 0.25f, 0.75f},
        {EasingFunctions::easeInQuad, 0.0625f, 0.5625f},
        {EasingFunctions::easeOutQuad, 0.4375f, 0.9375f},
        {EasingFunctions::easeInOutQuad, 0.125f, 0.875f},
        {EasingFunctions::easeInCubic, 0.015625f, 0.421875f},
        {EasingFunctions::easeOutCubic, 0.578125f, 0.984375f},
        {EasingFunctions::easeInOutCubic, 0.0625f, 0.9375f},
        {EasingFunctions::easeInQuart, 0.00390625f, 0.31640625f},
        {EasingFunctions::easeOutQuart, 0.68359375f, 0.99609375f},
        {EasingFunctions::easeInOutQuart, 0.03125f, 0.96875f},
        {EasingFunctions::easeInQuint, 0.0009765625f, 0.2373046875f},
        {EasingFunctions::easeOutQuint, 0.7626953125f, 0.9990234375f},
        {EasingFunctions::easeInOutQuint, 0.015625f, 0.984375f},
        {EasingFunctions::easeInElastic, -0.176777f, -0.005524f},
        {EasingFunctions::easeOutElastic, 1.176777f, 1.005524f},
        {EasingFunctions::easeInOutElastic, -0.014683f, 1.014683f},
    };
    for (const auto& [curve, quarter, threeQuarters] : cases) {
        EXPECT_NEAR(curve(0.25f), quarter, 1e-5f) << quarter;
        EXPECT_NEAR(curve(0.75f), threeQuarters, 1e-5f) << threeQuarters;
    }
    // Input outside 0 to 1 gives the exact end value instead of swinging on.
    EXPECT_EQ(EasingFunctions::easeInOutElastic(-1), 0);
    EXPECT_EQ(EasingFunctions::easeInOutElastic(2), 1);
}

TEST(KitValuesTest, EasingCurvesRunFromZeroToOne) {
    for (auto curve : {EasingFunctions::linear, EasingFunctions::easeInOutQuad, EasingFunctions::easeOutCubic,
                       EasingFunctions::easeInOutQuart, EasingFunctions::easeInOutQuint,
                       EasingFunctions::easeOutElastic, EasingFunctions::easeInOutElastic}) {
        EXPECT_NEAR(curve(0), 0, 1e-5f);
        EXPECT_NEAR(curve(1), 1, 1e-5f);
    }
    EXPECT_FLOAT_EQ(EasingFunctions::easeInOutQuad(0.25f), 0.125f);
}

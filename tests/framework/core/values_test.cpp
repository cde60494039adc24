/*
 * Pins down the exact results of the framework's small value helpers: errors, versions, logging,
 * time, text, hashing, random numbers and easing curves. The macro has to be defined before log.h
 * is included, because the log tests expect the verbose, debug and info macros to drop their
 * arguments while warnings and above get through. Several helpers keep shared state, such as the
 * loggers, the clock offset, the localized unit names and the random seed, so tests set what they
 * depend on and some put it back at the end. Tests that need the engine's clock run on the
 * ClockTest fixture, the rest stand alone.
 */
#define HALVARD_LOG_WARNING
#include "framework/core/base/log.h"

#include "engine/core/random.h"
#include "framework/core/base/app_version.h"
#include "framework/core/base/compound_exception.h"
#include "framework/core/base/debug_utils.h"
#include "framework/core/base/error.h"
#include "framework/core/easing/easing.h"
#include "framework/core/hashing/cryptography_utils.h"
#include "framework/core/random/random_utils.h"
#include "framework/core/random/x_random.h"
#include "framework/core/text/formatters.h"
#include "framework/core/text/string_builder_extension.h"
#include "framework/core/text/string_utils.h"
#include "framework/core/time/time_utils.h"
#include "support/engine_test.h"

#include <gmock/gmock.h>

using namespace Velder;
using namespace Tessaro::Base;
using namespace Tessaro::Utils;
using testing::ElementsAre;
using testing::MatchesRegex;

namespace {

// The first colon ends the code, and the character after it is skipped whatever it is, so "5:x"
// leaves an empty message. A prefix that is no number is dropped and the code becomes 0, as in "x:
// y: z", whereas text without a colon is kept whole as the message.
TEST(ErrorTest, TextFormsReadBack) {
    for (const auto& [text, rewritten] :
         std::vector<std::pair<std::string, std::string>>{{"5: oops", "5: oops"},
                                                          {"-5: oops: a:b", "-5: oops: a:b"},
                                                          {"plain", "0: plain"},
                                                          {"x: y: z", "0: y: z"},
                                                          {"5:x", "5: "},
                                                          {"5:", "5: "},
                                                          {"5: a:", "5: a"},
                                                          {" +12 : m", "12: m"}}) {
        EXPECT_EQ(Error::FromString(text).ToString(), rewritten);
    }
    Error error(7, "", "detail");
    EXPECT_TRUE(error.HasError());
    error.Clear();
    // A cleared error prints a separator for its empty detail as well, unlike one read from text
    // that had no detail.
    EXPECT_EQ(error.ToString(), "0: : ");
    EXPECT_TRUE(Error::IsNullOrEmpty(Error("", "detail alone")));
}

TEST(AppVersionTest, ComparesByNumberAndSurvivesItsOwnText) {
    // Parts compare as numbers, 10 against 9. Compared as text, "2.10" would come before "2.9".
    EXPECT_GT(AppVersion("2.10"), "2.9");
    // An empty part reads as 0, so "1..2" has the parts 1, 0 and 2.
    EXPECT_EQ(AppVersion("1..2"), AppVersion(1, 0, 2));
    // The text given is kept as it was; rebuilding it from the numbers would give "1.2".
    EXPECT_EQ(AppVersion("1.02").ToString(), "1.02");
    EXPECT_EQ(AppVersion(1, 2, 0, 5).ToString(), "1.2.0.5");
    EXPECT_EQ(AppVersion(1, 2).ToString(), "1.2");
    // Two to four parts are needed, made of digits alone and each fitting an int. The last entry
    // is one more than the largest int, 2147483647. Such text does not throw but yields version
    // 0.0.
    for (const char* unreadable : {"", "1", "1.2.3.4.5", "1.2b", " 1.2", "1.2147483648"}) {
        EXPECT_EQ(AppVersion(unreadable).ToString(), "0.0") << unreadable;
    }
    EXPECT_EQ(AppVersion(1, -1).Parse("3.0"), AppVersion::Zero);
}

TEST(LogTest, LevelsBelowTheBuildsAreNotEvenEvaluated) {
    std::vector<std::string> lines;
    Object owner;
    Debug::MessageLogged().Add(&owner,
                               [&](const std::string& line, const std::string&, LogType) { lines.push_back(line); });

    // The argument itself adds a line, so the test would fail if the macro evaluated it and merely
    // printed nothing.
    LOG_I(lines.emplace_back("evaluated"));
    LOG_W("Net", "down");
    // With no breadcrumb logger set, the breadcrumb goes to the debug console.
    Log::b("tapped");

    EXPECT_THAT(lines, ElementsAre("[Net] down", "tapped"));
}

/// Notes which of a logger's entries each message reached.
class CapturingLogger final : public Object, public Log::ILogger, public Log::IBreadcrumbLogger {
public:
    void Log(std::string_view message) override { lines.push_back("log " + std::string(message)); }
    void LogWarning(std::string_view message) override { lines.push_back("warning " + std::string(message)); }
    void LogError(std::string_view message) override { lines.push_back("error " + std::string(message)); }
    void LogException(const std::exception& exception) override {
        lines.push_back("exception " + std::string(exception.what()));
    }
    void Leave(std::string_view message) override { lines.push_back("breadcrumb " + std::string(message)); }

    // Both interfaces write to this one list, so the prefix is what tells the entries apart.
    std::vector<std::string> lines;
};

TEST(LogTest, EachLevelReachesItsEntryOfTheLoggerInPlaceUntilTheLoggerIsTakenAway) {
    std::vector<std::string> console;
    Object owner;
    Debug::MessageLogged().Add(&owner,
                               [&](const std::string& line, const std::string&, LogType) { console.push_back(line); });
    const Ref<CapturingLogger> logger = Make<CapturingLogger>();
    const Ref<CapturingLogger> crumbs = Make<CapturingLogger>();
    // Only weak references are handed over, so the two local Refs must outlive the logging below.
    Log::SetLogger(Weak<Log::ILogger>(logger));
    Log::SetBreadcrumbLogger(Weak<Log::IBreadcrumbLogger>(crumbs));

    int evaluated = 0;
    // The extra parentheses keep the comma expression a single macro argument. Its increment
    // records whether the message was evaluated at all.
    LOG_V((++evaluated, "verbose"));
    LOG_D("Net", (++evaluated, "debug"));
    LOG_W("Net", "down");
    LOG_E("broken");
    LOG_X(std::runtime_error("thrown"));
    Log::b("tapped");
    EXPECT_EQ(evaluated, 0);
    EXPECT_THAT(logger->lines, ElementsAre("warning [Net] down", "error broken", "exception thrown"));
    EXPECT_THAT(crumbs->lines, ElementsAre("breadcrumb tapped"));
    // A logger that is set replaces the console; messages do not go to both.
    EXPECT_TRUE(console.empty());

    // Taking both loggers away sends messages back to the console. It also keeps these loggers out
    // of later tests, since the setting is shared.
    Log::SetLogger(nullptr);
    Log::SetBreadcrumbLogger(nullptr);
    LOG_E("again");
    Log::b("tapped again");
    EXPECT_THAT(console, ElementsAre("again", "tapped again"));
    EXPECT_EQ(logger->lines.size(), 3U);
}

TEST(LogTest, AStackTraceNamesItsObjectsOnlyWhenGivenSome) {
    const std::string bare = DebugUtils::ComposeStackTrace();
    EXPECT_FALSE(bare.empty());
    EXPECT_EQ(bare.find("OBJECTS:"), std::string::npos);
    const std::string named = DebugUtils::ComposeStackTrace({"first", "second"});
    // The object names close the trace, one to a line and in the order given.
    EXPECT_TRUE(named.ends_with("\nOBJECTS:\nfirst\nsecond\n")) << named;
}

using ClockTest = Testing::EngineTest;

TEST_F(ClockTest, TheOffsetMovesTheClockAndReportsItsChanges) {
    std::vector<double> changes;
    Object owner;
    TimeUtils::OffsetChanged.Add(&owner, [&](TimeSpan change) { changes.push_back(change.TotalSeconds()); });
    const std::int64_t before = TimeUtils::Timestamp();
    // The wait is started before the offset moves, so it can show that a running wait notices the
    // jump.
    const Routine wait = TimeUtils::WaitForRealSeconds(15);
    EXPECT_TRUE(wait.MoveNext());

    for (const int seconds : {30, 20, 20}) {
        TimeUtils::SetOffset(TimeSpan::FromSeconds(seconds));
    }

    // Listeners get the difference from the previous offset: 30 - 0, then 20 - 30. Setting 20 a
    // second time changes nothing and is not reported.
    EXPECT_THAT(changes, ElementsAre(30, -10));
    EXPECT_EQ(TimeUtils::Timestamp(), before + 20);
    EXPECT_EQ(TimeUtils::SecondsOffset(), 20);
    // The clock has moved on by 20 seconds in total, more than the 15 waited for, so the routine
    // ends without any real waiting.
    EXPECT_FALSE(wait.MoveNext());
    // The old names give whole seconds, the one with a fraction included.
    EXPECT_EQ(TimeUtils::TimeStamp(), TimeUtils::Timestamp());
    EXPECT_EQ(TimeUtils::TimeStampD(), static_cast<double>(TimeUtils::Timestamp()));
}

TEST(TimeTextTest, DatesConvertBothWays) {
    const DateTime leapDay = DateTime::FromDate(2024, 2, 29, 23, 59, 59);
    EXPECT_EQ(TimeUtils::GetTimestamp(leapDay), 1709251199);
    EXPECT_EQ(StringUtils::GetIsoTimeStr(TimeUtils::GetDateTime(-1)), "19691231T235959Z");
    EXPECT_EQ(StringUtils::GetIsoTimeStr("20240229"), "20240229T000000Z");
    // The text is well formed, but 2023 has no 29 February.
    EXPECT_THROW(StringUtils::GetIsoTimeStr("20230229"), ArgumentException);
    // Both calls aim at 01:01:00 on the following day. From 23:59:59 that is 1 + 3660 seconds, and
    // from midnight 86400 + 3660.
    EXPECT_EQ(TimeUtils::GetSecondsUntilDay(leapDay, 1), 3661);
    EXPECT_EQ(TimeUtils::GetSecondsUntilDay(leapDay.Date(), 1), 90060);
    EXPECT_EQ(TimeUtils::ToUtcDateTime(1709251199), leapDay);
    EXPECT_EQ(TimeUtils::GetTime(1709251199.0), TimeUtils::ToDateTime(1709251199));

    // Fractions are cut towards zero, before the epoch too.
    const DateTime halfASecondEarly = TimeUtils::Epoch + TimeSpan{-5'004'000};
    EXPECT_EQ(TimeUtils::GetTimestamp(halfASecondEarly), 0);
    EXPECT_EQ(TimeUtils::GetTimestampMilliseconds(halfASecondEarly), -500);
    EXPECT_DOUBLE_EQ(TimeUtils::GetTimestampDouble(halfASecondEarly), -0.5004);
}

// Smaller units are cut, not rounded: 90061 seconds are 1d 1h 1m 1s and show as "1d 1h". Passing
// false leaves out a second unit that is zero, so 86400 becomes "1d".
TEST(TimeTextTest, DurationsShowTheirTwoLargestUnits) {
    for (const auto& [seconds, expanded, brief] :
         std::vector<std::tuple<int, std::string, std::string>>{{90061, "1d 1h", "1d 1h"},
                                                                {86400, "1d 0h", "1d"},
                                                                {3600, "1h 0m", "1h"},
                                                                {61, "1m 1s", "1m 1s"},
                                                                {59, "59s", "59s"},
                                                                {-61, "-1s", "-1s"}}) {
        EXPECT_EQ(TimeUtils::FormatTime(seconds), expanded);
        EXPECT_EQ(TimeUtils::FormatTime(seconds, false), brief);
    }
}

TEST(TimeTextTest, RoundingALocalizedDurationCarriesIntoTheLargerUnits) {
    using enum TimeUtils::TimeType;
    using enum TimeUtils::RoundingMode;
    // These names are shared static settings, and the expected texts below are built from them.
    // Days have a singular and a plural form here, while "h" serves for every number of hours
    // used.
    TimeUtils::DayLocalized = "day";
    TimeUtils::DaysLocalized = "days";
    TimeUtils::HourLocalized = "h";
    TimeUtils::MinLocalized = "min";
    const TimeSpan span = TimeSpan::FromHours(47.5);

    // 47.5 hours are 1 day, 23 hours and 30 minutes. Rounding up to whole hours gives 48, so the
    // days have to be worked out after the rounding or the text would read "1 day 24 h".
    EXPECT_EQ(TimeUtils::GetLocalizedTimeWithTypes(span, {DAY, HOUR}, 0, CEIL), "2 days 0 h");
    // The 2 limits how many units appear, which cuts the 30 minutes; the 0 in the call above
    // leaves both of its units in place.
    EXPECT_EQ(TimeUtils::GetLocalizedTimeWithTypes(span, {DAY, HOUR, MIN}, 2), "1 day 23 h");
    // The half goes down to 2 here, not up to 3. The day, being zero, is left out.
    EXPECT_EQ(TimeUtils::GetLocalizedTimeWithTypes(TimeSpan::FromHours(2.5), {DAY, HOUR}, 0, ROUND), "2 h");
    // An empty span still shows its smallest unit, so the text is never blank for it.
    EXPECT_EQ(TimeUtils::GetLocalizedTimeWithTypes({}, {HOUR, MIN}), "0 min");
}

// Amounts up to 10000, negative ones included, are printed in full. Above that come thousands with
// two decimals, and 10'000'000 still counts as thousands while 25'000'000 is in millions. There is
// no unit beyond millions, so even the largest value keeps the M.
TEST(FormattersTest, LargeAmountsAreShortened) {
    // The nearest float to 10.025 lies just under it, yet the half still rounds up.
    for (const auto& [amount, text] :
         std::vector<std::pair<std::int64_t, std::string>>{{-20000, "-20000"},
                                                           {10000, "10000"},
                                                           {10001, "10.00K"},
                                                           {10025, "10.03K"},
                                                           {12345, "12.35K"},
                                                           {10'000'000, "10000.00K"},
                                                           {25'000'000, "25.00M"},
                                                           {999'999'999, "1000.00M"},
                                                           {INT64_MAX, "9223372036854.78M"}}) {
        EXPECT_EQ(Formatters::ResourceAmount(amount), text);
    }
}

// Matching ignores case, "*" stops at a slash and "**" crosses it. "?" needs exactly one
// character, not one byte: "ñ" takes two bytes in UTF-8 and still matches. An empty pattern
// matches nothing but empty text.
TEST(StringUtilsTest, GlobsKeepToSegmentsUnlessDeep) {
    for (const auto& [pattern, value, matches] :
         std::vector<std::tuple<std::string, std::string, bool>>{{"game.*", "game.start", true},
                                                                 {"GAME.?", "game.x", true},
                                                                 {"*.log", "dir/a.log", false},
                                                                 {"**/*.log", "dir/sub/a.log", true},
                                                                 {"a/*", "a/b/c", false},
                                                                 {"a/**", "a/b/c", true},
                                                                 {"a?b", "a", false},
                                                                 {"a?", "añ", true},
                                                                 {"", "", true},
                                                                 {"", "a", false}}) {
        EXPECT_EQ(StringUtils::GlobMatch(pattern, value), matches) << pattern << " on " << value;
    }
}

TEST(StringUtilsTest, UrlsAreJoinedAndSplit) {
    // Empty pieces are skipped, a key without "=" gets an empty value, and the later of two equal
    // keys wins. In c the plus sign stays a plus, %21 is decoded to "!", and whatever follows a
    // second "=" is dropped.
    EXPECT_EQ(StringUtils::DictToString(StringUtils::QueryToDictionary("a=1&&b&c=x+y%21=z&a=2")),
              "a='2' b='' c='x+y!' ");
    // This form leaves values unescaped, so the space stays. GetJoinedUrlParams escapes them and
    // puts "&" in front, ready to be appended to an existing query.
    EXPECT_EQ(StringUtils::DictionaryToQuery({{"a", "1"}, {"b", "x y"}}), "a=1&b=x y");
    EXPECT_EQ(StringUtils::GetJoinedUrlParams({{"k", "a b&c"}}), "&k=a%20b%26c");
    EXPECT_EQ(StringUtils::CombineUri("http://host", "//path"), "http://host/path");

    std::string host;
    int port = 0;
    // The port ends at the second colon, and the rest is ignored.
    StringUtils::ParseServer("rooms:5055:more", host, port);
    EXPECT_EQ(host, "rooms");
    EXPECT_EQ(port, 5055);
}

struct Named : Velder::Object {
    explicit Named(std::string name) : name(std::move(name)) {}
    std::string ToString() const { return name; }
    std::string name;
};

TEST(StringUtilsTest, TextsAreComparedBuiltAndJoinedByCharacterCodes) {
    EXPECT_TRUE(StringUtils::StartsWith("game.start", "game"));
    EXPECT_TRUE(StringUtils::StartsWith("game", ""));
    EXPECT_FALSE(StringUtils::StartsWith("game", "game.start"));
    EXPECT_FALSE(StringUtils::StartsWith("Game", "game"));
    EXPECT_TRUE(StringUtils::EndsWith("a.log", ".log"));
    EXPECT_FALSE(StringUtils::EndsWith(".log", "a.log"));
    // A slash is added only where the text does not already end with one, so empty text becomes
    // "/".
    EXPECT_EQ(StringUtils::FixBaseUri("http://host/"), "http://host/");
    EXPECT_EQ(StringUtils::FixBaseUri(""), "/");

    const std::vector<Ref<Named>> names{nullptr, Make<Named>("ash"), nullptr, Make<Named>("elm")};
    // Null entries are left out together with their separators, so neither a leading nor a doubled
    // ", " appears.
    EXPECT_EQ(StringUtils::Join(names), "ash, elm");
    EXPECT_EQ(StringUtils::Join(std::vector<Ref<Named>>{nullptr, nullptr}, "-"), "");
    EXPECT_EQ(StringUtils::Join(std::vector{1, 2}, "-"), "1-2");
    EXPECT_EQ(StringUtils::DictToString(StringUtils::QueryParameters{{"a", "1"}}, "{0}:{1};"), "a:1;");

    std::string builder = StringUtils::StartBuilder();
    EXPECT_TRUE(StringBuilderExtension::IsNullOrEmpty(builder));
    StringBuilderExtension::Append(builder, std::vector<std::string>{"to", "ad", "stool"});
    // Finishing returns the text without emptying the builder, which the searches below rely on.
    EXPECT_EQ(StringUtils::FinishBuilder(builder), "toadstool");
    EXPECT_TRUE(StringUtils::StartBuilder().empty());
    // The search starts at the given index: in "toadstool" the "o" at 1 is passed over and the
    // next one is at 6.
    EXPECT_EQ(StringBuilderExtension::IndexOf(builder, "o", 2), 6);
    EXPECT_EQ(StringBuilderExtension::IndexOf(builder, "x", 0), -1);
    EXPECT_EQ(StringBuilderExtension::Substring(builder, 3, 2), "ds");
    // The length is 9, so a start of 9 is allowed as long as nothing is taken. A search from 10,
    // or two characters from 8, reaches past the end and throws.
    EXPECT_EQ(StringBuilderExtension::Substring(builder, 9, 0), "");
    EXPECT_THROW(StringBuilderExtension::IndexOf(builder, "", 0), ArgumentException);
    EXPECT_THROW(StringBuilderExtension::IndexOf(builder, "o", 10), ArgumentException);
    EXPECT_THROW(StringBuilderExtension::Substring(builder, 8, 2), ArgumentException);
    EXPECT_THROW(StringBuilderExtension::Substring(builder, -1, 1), ArgumentException);
}

TEST(StringUtilsTest, AServerWithoutAReadablePortHasPortZeroAndOddUtf16IsRefused) {
    const std::tuple<std::string, std::string, int> cases[] = {
        {"", "", 0}, {"rooms", "rooms", 0}, {"rooms:http", "rooms", 0}, {"rooms:99999999999", "rooms", 0}};
    for (const auto& [input, host, port] : cases) {
        // Both outputs start with other values, so the checks show that they are overwritten even
        // when the input is empty or the port cannot be read.
        std::string givenHost = "old";
        int givenPort = 7;
        StringUtils::ParseServer(input, givenHost, givenPort);
        EXPECT_EQ(givenHost, host) << input;
        EXPECT_EQ(givenPort, port) << input;
    }
    // UTF-16 uses two bytes for a unit, so the third byte has no partner.
    EXPECT_THROW(StringUtils::GetString(std::vector<std::uint8_t>{0x61, 0, 0x62}), ArgumentException);
    // The date has to be written as eight digits. Text in another shape is a FormatException,
    // whereas eight digits naming an impossible day give an ArgumentException.
    EXPECT_THROW(StringUtils::GetIsoTimeStr("2024-2-29"), FormatException);
}

TEST(CryptographyUtilsTest, DigestsAreOfUtf16) {
    EXPECT_EQ(CryptographyUtils::GetHashSha256("añ"),
              "879bfb69-751c6dc1-24968d2d-f96667b0-783df4f5-b51de910-0c4119d9-45f288f6");
    // The dragon lies outside the basic plane and needs a surrogate pair, so this checks that both
    // halves survive the round trip.
    EXPECT_EQ(StringUtils::GetString(StringUtils::GetBytes("a🐉")), "a🐉");
    EXPECT_EQ(CryptographyUtils::HashCombine(-1, 0), ~(486187739 - 65));
}

TEST(CompoundExceptionTest, TheMessageNumbersEntriesAndIndentsTheirCauses) {
    std::exception_ptr nested;
    try {
        try {
            throw IOException("disk");
        } catch (...) {
            // std::throw_with_nested attaches the exception currently being handled, so it has to
            // be called inside this handler for the IOException to become the cause.
            std::throw_with_nested(FormatException("save"));
        }
    } catch (...) {
        nested = std::current_exception();
    }
    EXPECT_EQ(CompoundException::GetString({nested, std::make_exception_ptr(Exception("other"))}),
              "Tessaro.Utils.CompoundException: Multiple Exceptions thrown:\n"
              "1. FormatException: save\n    IOException: disk\n2. Exception: other\n");
}

TEST(RandomTest, TheDeterministicGeneratorKeepsItsSequence) {
    XRandom random(0);
    // The expected numbers follow one sequence, so the order of the calls matters: every draw
    // moves the state on. Each output is the previous one times 48271, modulo 2^31 - 1, and the
    // second is therefore 182605794.
    EXPECT_EQ(random.Next(), 48271u);
    // The remainder is 14, so the result is 4. It can be at most 19, which keeps the upper bound
    // of 10 out of reach; an empty range such as 1 to 1 is refused.
    EXPECT_EQ(random.Range(-10, 10), -10 + 182605794 % 20);
    // The low 32 bits of the raw value are the fraction, so the result is about 2.446. The
    // fraction is the fourth output of the sequence, since one draw goes by before it.
    EXPECT_EQ(random.Range(Host::Fix64(2), Host::Fix64(3)).RawValue(), (2LL << 32) + 1914720637);
    EXPECT_THROW(random.Range(1, 1), ArgumentException);
}

TEST_F(ClockTest, IdentitiesHaveTheirLayoutAndNoSeedRepeatsAToken) {
    // The bits above the low 31 hold the timestamp in seconds, so ids made in a later second are
    // larger.
    EXPECT_EQ(static_cast<std::int64_t>(RandomUtils::GenerateUserId() >> 31), TimeUtils::Timestamp());
    EXPECT_THAT(RandomUtils::GetUuid("N"), MatchesRegex("[0-9a-f]{32}"));
    EXPECT_THAT(RandomUtils::GetUuid(),
                MatchesRegex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}"));

    // The id's low 31 bits are the next draw of the shared generator with its top bit cleared.
    Random::Seed(5);
    const std::uint32_t draw = RandomUtils::GenerateUint() & 0x7FFFFFFF;
    // Seeding again rewinds the shared generator, so the id consumes the same draw as the call
    // above.
    Random::Seed(5);
    EXPECT_EQ(RandomUtils::GenerateUserId() & 0x7FFFFFFF, draw);

    Random::Seed(1);
    const std::string token = RandomUtils::GenerateSecurityToken();
    Random::Seed(1);
    // The same seed gives another token, so it depends on more than the shared generator's seed.
    EXPECT_NE(RandomUtils::GenerateSecurityToken(), token);
    EXPECT_THAT(token, MatchesRegex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-8000-0000[0-9a-f]{8}"));
}

TEST_F(ClockTest, ASeedFromTheClockFollowsTheSecondAndAFixedSeed) {
    // Every call seeds afresh before drawing, so equal lists mean equal seeds.
    const auto draws = [] {
        RandomUtils::SeedFromClock();
        return std::vector<std::uint32_t>{Random::Bits(), Random::Bits(), Random::Bits()};
    };
    const auto afterSeeding = [](std::uint64_t seed) {
        Random::Seed(seed);
        return std::vector<std::uint32_t>{Random::Bits(), Random::Bits(), Random::Bits()};
    };
    // A player's game takes the second alone.
    EXPECT_EQ(draws(), afterSeeding(static_cast<std::uint64_t>(TimeUtils::Timestamp())));

    RandomUtils::SetFixedSeed(7);
    const std::vector<std::uint32_t> seven = draws();
    EXPECT_EQ(draws(), seven);
    RandomUtils::SetFixedSeed(8);
    EXPECT_NE(draws(), seven);
    // The fixed seed outlives a call, so it has to be removed before the clock's second alone
    // decides again.
    RandomUtils::SetFixedSeed(std::nullopt);
    EXPECT_EQ(draws(), afterSeeding(static_cast<std::uint64_t>(TimeUtils::Timestamp())));
}

// A steady seed leaves the second out: its seedings follow one another whenever they come, the same after a restart
// of the run, and another seed gives others.
TEST_F(ClockTest, ASteadySeedRepeatsItsSeedingsWhateverTheSecond) {
    const auto seedings = [](std::uint32_t seed, double secondsBetween) {
        // Setting the seed again restarts the series of seedings, which is what makes separate
        // calls comparable.
        RandomUtils::SetFixedSeed(seed, true);
        std::vector<std::uint32_t> draws;
        for (int seeding = 0; seeding < 3; ++seeding) {
            // The step is added to the current offset, so the clock moves on before each seeding:
            // by 1, 2 and 3 seconds in all when the step is 1.
            TimeUtils::SetOffset(TimeSpan::FromSeconds(TimeUtils::SecondsOffset() + secondsBetween));
            RandomUtils::SeedFromClock();
            draws.push_back(Random::Bits());
        }
        return draws;
    };
    const std::vector<std::uint32_t> seven = seedings(7, 0);
    EXPECT_EQ(seedings(7, 1), seven);
    EXPECT_EQ(seedings(7, 3600), seven);
    // Successive seedings must differ from one another; otherwise a seed that never advanced would
    // pass the comparisons above.
    EXPECT_NE(seven[0], seven[1]);
    EXPECT_NE(seven[1], seven[2]);
    EXPECT_NE(seedings(8, 0), seven);
    RandomUtils::SetFixedSeed(std::nullopt);
}

TEST(EasingTest, EveryCurveJoinsItsEndsAndEachFamilyMirrorsItself) {
    for (int type = 0; type < 32; ++type) {
        const Easing::Function curve = Easing::ToFunction(EaseType{type});
        // The arguments are time, start, change and duration, so a curve begins at 3 and ends at 3
        // + 4 = 7.
        EXPECT_NEAR(curve(0, 3, 4, 2), 3, 1e-5) << type;
        EXPECT_NEAR(curve(2, 3, 4, 2), 7, 1e-5) << type;
    }
    // From 1 to 30 the types come in threes: in, out, and both combined. The checks rely on that
    // order, so a type inserted in between would shift the later families. Types 0 and 31 belong
    // to no such group.
    for (int in = 1; in < 31; in += 3) {
        const auto at = [](int type, float t) { return Easing::ToFunction(EaseType{type})(t, 0, 1, 1); };
        EXPECT_NEAR(at(in, 0.3f), 1 - at(in + 1, 0.7f), 1e-4) << in;
        EXPECT_NEAR(at(in + 2, 0.2f), 1 - at(in + 2, 0.8f), 1e-4) << in;
        EXPECT_NEAR(at(in + 2, 0.5f), 0.5, 1e-4) << in;
    }
    // Half the duration gives 16 * 0.5^4 = 1.
    EXPECT_FLOAT_EQ(Easing::ToFunction(EaseType::InQuart)(1, 0, 16, 2), 1);
    EXPECT_NEAR(Easing::OutCorvanBounce(4, 0, 1, 9), 1.514, 1e-3);
    // Values outside 0 to 31 give an empty function instead of a throw, so a caller has to test
    // the result before calling it.
    EXPECT_FALSE(Easing::ToFunction(EaseType{32}) || Easing::ToFunction(EaseType{-1}));
}

// Mirrored pairs and joined ends hold whatever the overshoot, period or bounce constants are; values in between
// pin those down.
TEST(EasingTest, OvershootsSwingsAndBouncesHaveTheirShape) {
    // The four times for BounceEaseOut fall into its four separate arcs, so a wrong constant in
    // one of them shows up. On the first arc, 0.2 gives 7.5625 * 0.2^2 = 0.3025.
    for (const auto& [curve, t, value] : std::vector<std::tuple<Easing::Function, float, float>>{
             {Easing::BackEaseIn, 0.5f, -0.0876975f},
             {Easing::BackEaseOut, 0.5f, 1.0876975f},
             {Easing::BackEaseInOut, 0.25f, -0.0996818f},
             {Easing::ElasticEaseIn, 0.5f, -0.015625f},
             {Easing::ElasticEaseOut, 0.5f, 1.015625f},
             {Easing::ElasticEaseInOut, 0.25f, 0.0119694f},
             {Easing::BounceEaseOut, 0.2f, 0.3025f},
             {Easing::BounceEaseOut, 0.5f, 0.765625f},
             {Easing::BounceEaseOut, 0.8f, 0.94f},
             {Easing::BounceEaseOut, 0.95f, 0.9845313f},
             {Easing::CircleEaseIn, 0.6f, 0.2f},
             {Easing::ExpoEaseIn, 0.001f, 0.0009833f},
         }) {
        EXPECT_NEAR(curve(t, 0, 1, 1), value, 1e-5) << t;
    }
    // Times very close to an end snap to it exactly. The exponential formula alone would give
    // about 2.003 here, and the 0.001 tested above is already far enough from 0 to be computed.
    EXPECT_EQ(Easing::ExpoEaseIn(0.00005f, 2, 3, 1), 2);
    EXPECT_EQ(Easing::ElasticEaseOut(0.99995f, 2, 3, 1), 5);
}

TEST(EasingTest, ACustomCurveExtendsBackwardsHoldsItsEndAndInverts) {
    std::vector<EasePoint> points{{0, 0}, {0.25f, 0.8f}, {1, 1}};
    // Time divided by duration is -0.25. The first segment rises 0.8 over 0.25, a slope of 3.2,
    // and is extended backwards to -0.8. Past the last point the value stays at 1 instead.
    EXPECT_FLOAT_EQ(Easing::Custom(-0.5f, 2, points), -0.8f);
    EXPECT_FLOAT_EQ(Easing::Custom(5, 2, points), 1);
    // The points are changed in place: the curve is turned half round, so (0.25, 0.8) becomes
    // (0.75, 0.2), the point read below at 1.5 / 2.
    Easing::InvertCustom(points);
    EXPECT_NEAR(Easing::Custom(1.5f, 2, points), 0.2, 1e-6);

    const std::vector<EasePoint> single{{0.5f, 0.3f}};
    // Two points at the same position have no slope to divide by. The later one's value holds on
    // both sides, just as a single point gives a constant curve.
    const std::vector<EasePoint> upright{{0.5f, 0.2f}, {0.5f, 0.7f}};
    for (const float u : {-1.0f, 0.25f, 2.0f}) {
        EXPECT_FLOAT_EQ(Easing::Custom(u, 1, single), 0.3f) << u;
        EXPECT_FLOAT_EQ(Easing::Custom(u, 1, upright), 0.7f) << u;
    }
}

} // namespace

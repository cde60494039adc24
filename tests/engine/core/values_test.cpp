#include "engine/core/application.h"
#include "engine/core/debug.h"
#include "engine/core/files.h"
#include "engine/core/maths/animation_curve.h"
#include "engine/core/maths/geometry.h"
#include "engine/core/maths/maths.h"
#include "engine/core/maths/matrix.h"
#include "engine/core/preferences.h"
#include "engine/core/random.h"
#include "engine/core/text/format.h"
#include "engine/core/text/strings.h"
#include "support/engine_test.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace Velder;

namespace {

TEST(Format, FillsPlaceholdersAndLeavesHostileOnesAlone) {
    const std::pair<std::string, const char*> cases[] = {
        {Format("{1} {0} {{{0}}}", 7, "a"), "a 7 {7}"},
        {Format("{0:F2} {1:F0} {2:F1}", 12.345f, 99.5, -0.04), "12.35 100 0.0"},
        {Format("{0:000} {1:0.##} {2:N0} {3:D2}", 7, 0.5f, -1234567, 5), "007 0.5 -1,234,567 05"},
        {Format("{0} {1} {2} {3:X2}", 0.1f, 1e15, true, 10), "0.1 1E+15 True 0A"},
        {Format("[{0,3}][{0,-3}]", 1), "[  1][1  ]"},
        {Format("{5} {x} {0,999999999} %s {0", 1), "{5} {x} {0,999999999} %s {0"},
    };
    for (const auto& [actual, expected] : cases) {
        EXPECT_EQ(actual, expected);
    }
}

TEST(Numbers, ParseStrictlyRoundToEvenAndSaturate) {
    EXPECT_EQ(ParseFloat(" +0.5 "), 0.5f);
    EXPECT_EQ(ParseFloat("0,5"), std::nullopt);
    EXPECT_EQ(ParseInt("2147483648"), std::nullopt);
    EXPECT_EQ(Maths::RoundToInt(2.5), 2);
    EXPECT_EQ(Maths::RoundToInt(3.5), 4);
    EXPECT_EQ(Maths::ToInt(1e30), INT32_MAX);
    EXPECT_EQ(Maths::ToLong(NAN), 0);
}

TEST(Strings, SurviveUtf16AndReplaceMalformedBytes) {
    EXPECT_EQ(Strings::ToUtf16("añ🐉"), u"añ🐉");
    EXPECT_EQ(Strings::FromUtf16(u"añ🐉"), "añ🐉");
    EXPECT_EQ(Strings::ToUtf16("\xC3(\xC0\x80"), u"\uFFFD(\uFFFD");
    EXPECT_EQ(Strings::ToUpper("dragón"), "DRAGÓN");
}

TEST(Rotations, AgreeWithTheirAnglesMatricesAndLookDirections) {
    EXPECT_EQ(Quaternion::Euler(0, 90, 0) * Vector3::Forward, Vector3::Right);
    EXPECT_EQ(Quaternion::Euler(90, 0, 0) * Vector3::Forward, Vector3::Down);
    for (const Vector3 angles : {Vector3{30, 200, 10}, Vector3{300, 0, 180}, Vector3{0, 0, 359}}) {
        const Quaternion rotation = Quaternion::Euler(angles);
        EXPECT_LT(Vector3::Distance(rotation.EulerAngles(), angles), 1e-3f);
        EXPECT_EQ(Quaternion::LookRotation(rotation * Vector3::Forward, rotation * Vector3::Up), rotation);
        const Matrix4 matrix = Matrix4::TRS({1, 2, 3}, rotation, Vector3::One * 2);
        EXPECT_EQ(matrix.TransformVector(Vector3::Up), rotation * Vector3::Up * 2);
        EXPECT_EQ(matrix.Inverse().TransformPoint({1, 2, 3}), Vector3::Zero);
    }
}

TEST(Geometry, RaysHitOnlyWhatLiesAhead) {
    const Bounds box{{0, 0, 5}, {2, 2, 2}};
    EXPECT_EQ(box.Raycast({}), 4.f);
    EXPECT_EQ(box.Raycast({{2, 0, 0}}), std::nullopt);
    EXPECT_EQ(Plane().Raycast({{0, 3, 0}, Vector3::Down}), 3.f);
    EXPECT_EQ(Plane().Raycast({{0, 3, 0}, Vector3::Up}), std::nullopt);
    EXPECT_FLOAT_EQ(AnimationCurve::Linear(1, 2, 3, 6).Evaluate(1.5f), 3);
}

// One rectangle holds another whole with its edges on or inside its own, whatever rounding the other's size would take
// in an intersection: 1000.37 + 3.3 - 1000.37 is not 3.3 in single precision.
TEST(Geometry, ARectangleHoldsAnotherWholeOnOrInsideItsEdges) {
    const Rect screen{0, 0, 1280, 720};
    struct Case {
        Rect other;
        bool held;
    };
    const Case cases[] = {
        {{10, 10, 100, 100}, true},      {{1000.37f, 3.3f, 3.3f, 0.3f}, true}, // a size that an intersection rounds
        {{0, 0, 1280, 720}, true},                                             // on its edges
        {{640, 360, 0, 0}, true},                                              // no area, inside
        {{-0.5f, 10, 100, 100}, false},  {{1200, 10, 80.5f, 100}, false},
        {{10, 700, 100, 20.01f}, false}, {{2000, 2000, 10, 10}, false},
    };
    for (const auto& [other, held] : cases) {
        EXPECT_EQ(screen.Holds(other), held) << other.x << ", " << other.y << " " << other.width << "x" << other.height;
    }
}

TEST(Geometry, AUnionHoldsBothAndTakesEachFromItsCornerToTheFarOne) {
    struct Case {
        Rect a;
        Rect b;
        Rect both;
    };
    const Case cases[] = {
        {{0, 0, 1, 1}, {2, 3, 1, 1}, {0, 0, 3, 4}},    // apart
        {{0, 0, 4, 4}, {1, 1, 1, 2}, {0, 0, 4, 4}},    // one inside the other
        {{0, 0, 1, 1}, {1, 0, 1, 1}, {0, 0, 2, 1}},    // touching
        {{-1, 2, 2, 1}, {-1, 2, 2, 1}, {-1, 2, 2, 1}}, // the same
        // With no area it still counts where it lies: a union that starts from nothing skips it by hand.
        {{0, 0, 1, 1}, {5, 5, 0, 0}, {0, 0, 5, 5}},
        {{}, {2, 2, 1, 1}, {0, 0, 3, 3}},
        {{1, 1, 0, 2}, {3, 0, 0, 0}, {1, 0, 2, 3}},
        // A negative size runs from its corner back: (3, 3) stretches only the lower corner, (1, 1) only the upper.
        {{3, 3, -2, -2}, {0, 0, 1, 1}, {0, 0, 1, 1}},
        {{3, 3, -2, -2}, {4, 4, 1, 1}, {3, 3, 2, 2}},
    };
    for (const auto& [a, b, both] : cases) {
        EXPECT_EQ(a.Union(b), both);
        EXPECT_EQ(b.Union(a), both);
    }
}

TEST(Random, RepeatsWithItsSeedAndExcludesTheTopOfIntegerRanges) {
    const auto draw = [] {
        Random::Seed(5);
        std::vector<int> values(100);
        std::ranges::generate(values, [] { return Random::Range(-1, 2); });
        return values;
    };
    const std::vector<int> values = draw();
    EXPECT_EQ(values, draw());
    EXPECT_EQ(std::set(values.begin(), values.end()), (std::set{-1, 0, 1}));
    EXPECT_EQ(Random::Range(0, 0), 0);
}

// The float draw includes 1; the fraction is the same draw kept below it, on the seed whose first draw is at the top
// as on any other.
TEST(Random, AFractionIsTheDrawOfAValueKeptBelowOne) {
    constexpr std::uint64_t kSeedWhoseFirstDrawIsAtTheTop = 3138459;
    for (const std::uint64_t seed : {kSeedWhoseFirstDrawIsAtTheTop, std::uint64_t{5}}) {
        Random::Seed(seed);
        const float value = Random::Value();
        Random::Seed(seed);
        const float fraction = Random::Fraction();
        EXPECT_LT(fraction, 1.f) << seed;
        EXPECT_NEAR(fraction, value, 1e-7f) << seed;
    }
    Random::Seed(kSeedWhoseFirstDrawIsAtTheTop);
    EXPECT_EQ(Random::Value(), 1.f);
}

// A line that a listener logs as it hears one, as the crash reporter's word that it cannot store a report, is heard by
// every listener after that one; what they log as they hear it is only printed, so that none hears itself without end.
TEST(Log, WhatAListenerLogsIsHeardOnceByEveryListenerAfterTheLineItHeard) {
    Object echo;
    Object recorder;
    std::vector<std::string> echoed;
    std::vector<std::string> recorded;
    Debug::MessageLogged().Add(&echo, [&](const std::string& message, const std::string&, LogType) {
        echoed.push_back(message);
        Debug::Log("echo of " + message);
    });
    Debug::MessageLogged().Add(
        &recorder, [&](const std::string& message, const std::string&, LogType) { recorded.push_back(message); });
    Debug::Log("a line");
    Debug::MessageLogged().RemoveAllOf(&echo);
    Debug::MessageLogged().RemoveAllOf(&recorder);
    EXPECT_EQ(echoed, (std::vector<std::string>{"a line", "echo of a line"}));
    EXPECT_EQ(recorded, (std::vector<std::string>{"a line", "echo of a line"}));
}

using Storage = Testing::EngineTest;

TEST_F(Storage, PreferencesReachAnOwnerOnlyFileByTheEndOfTheFrame) {
    Preferences::SetString("a \"key\"", "two\nlines\\");
    Preferences::SetFloat("ratio", 0.1f);
    RunFrames(1);
    Preferences::Reload();
    EXPECT_EQ(Preferences::GetString("a \"key\""), "two\nlines\\");
    EXPECT_EQ(Preferences::GetFloat("ratio"), 0.1f);
    EXPECT_EQ(Preferences::GetInt("ratio", 3), 3);
    using std::filesystem::perms;
    EXPECT_EQ(std::filesystem::status(Preferences::FilePath()).permissions(), perms::owner_read | perms::owner_write);
}

TEST_F(Storage, AFailedWriteLeavesTheOldFile) {
    const std::string path = DataDirectory() + "/save";
    Files::WriteAtomically(path, "old");
    std::filesystem::create_directory(path + ".tmp");
    EXPECT_THROW(Files::WriteAtomically(path, "new"), IOException);
    EXPECT_EQ(Files::Read(path), "old");
}

/// Fails every write at one stage with one error, as a full disk or a read-only folder would.
Files::WriteStage failingStage;
int failingError = 0;

int FailAtStage(const std::string&, Files::WriteStage stage) {
    return stage == failingStage ? failingError : 0;
}

TEST_F(Storage, AWriteThatTheDiskRefusesAtAnyStageLeavesTheOldFileAndNoDraft) {
    const std::string path = DataDirectory() + "/save";
    struct Case {
        Files::WriteStage stage;
        int error;
        const char* reason;
    };
    for (const Case& refused : {Case{Files::WriteStage::Starting, EROFS, "Read-only file system"},
                                Case{Files::WriteStage::Drafted, ENOSPC, "No space left on device"}}) {
        Files::WriteAtomically(path, "old");
        failingStage = refused.stage;
        failingError = refused.error;
        Files::ObserveWrites(&FailAtStage);
        try {
            Files::WriteAtomically(path, "new");
            ADD_FAILURE() << "the write went through";
        } catch (const IOException& problem) {
            EXPECT_EQ(std::string(problem.what()), "Cannot write " + path + ": " + refused.reason);
        }
        Files::ObserveWrites(nullptr);
        EXPECT_EQ(Files::Read(path), "old");
        EXPECT_FALSE(Files::IsFile(path + ".tmp"));
    }
}

// Room held back on the disk is taken whole, given back a part at a time and then whole, and on a disk that has no
// room for it the file keeps what it held; a refusal says why.
TEST_F(Storage, HeldSpaceIsTakenOnTheDiskAndGivenBackAPartAtATime) {
    const std::string path = DataDirectory() + "/held";
    const auto held = [&] { return std::filesystem::exists(path) ? std::filesystem::file_size(path) : 0; };
    const auto refusal = [](const std::string& at, std::uintmax_t bytes) -> std::string {
        try {
            Files::HoldSpace(at, bytes);
            return "held";
        } catch (const Files::WriteRefused& problem) {
            return problem.IsForWantOfSpace() ? std::string("no room: ") + problem.what() : problem.what();
        }
    };
    ASSERT_EQ(refusal(path, 64 * 1024), "held");
    struct stat status{};
    ASSERT_EQ(stat(path.c_str(), &status), 0);
    EXPECT_GE(status.st_blocks * 512, 64 * 1024) << "only the length was set";
    EXPECT_EQ(refusal(path, 16 * 1024), "held");
    EXPECT_EQ(held(), 64u * 1024);
    EXPECT_TRUE(Files::GiveBackHeldSpace(path, 8 * 1024));
    EXPECT_EQ(held(), 56u * 1024);
    // A file as long as the room that takes no blocks of the disk, as a sparse copy, is given them.
    const std::string sparse = DataDirectory() + "/sparse";
    Files::WriteAtomically(sparse, "");
    ASSERT_EQ(truncate(sparse.c_str(), 64 * 1024), 0);
    EXPECT_EQ(refusal(sparse, 64 * 1024), "held");
    ASSERT_EQ(stat(sparse.c_str(), &status), 0);
    EXPECT_GE(status.st_blocks * 512, 64 * 1024) << "a sparse file was taken as holding the room";
    // A folder in the way.
    const std::string folder = DataDirectory() + "/folder";
    std::filesystem::create_directory(folder);
    EXPECT_EQ(refusal(folder, 4096), "Cannot write " + folder + ": Is a directory");

    failingStage = Files::WriteStage::Drafted;
    failingError = ENOSPC;
    Files::ObserveWrites(&FailAtStage);
    EXPECT_EQ(refusal(path, 64 * 1024), "no room: Cannot write " + path + ": No space left on device");
    EXPECT_EQ(held(), 56u * 1024);
    EXPECT_TRUE(Files::GiveBackHeldSpace(path, 100 * 1024));
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_FALSE(Files::GiveBackHeldSpace(path, 4096));
    EXPECT_NE(refusal(path, 64 * 1024), "held");
    EXPECT_FALSE(std::filesystem::exists(path)) << "a disk without room keeps no empty file";
    Files::ObserveWrites(nullptr);
}

std::string lockedFolder;

/// Refuses new files in the folder itself and takes them in its sub-folders, as a folder whose own mode forbids
/// writing does.
int FailInLockedFolder(const std::string& path, Files::WriteStage) {
    return std::filesystem::path(path).parent_path() == lockedFolder ? EACCES : 0;
}

TEST_F(Storage, ADataFolderOrACacheThatTakesNoNewFileStopsTheStartNamingTheOneLocked) {
    const std::string folder = DataDirectory() + "/locked";
    const std::string inUse = Application::Settings().persistentDataPath;
    std::filesystem::create_directories(folder + "/cache");
    // The folder itself, with a cache that takes files; then the cache alone, in a folder that takes them.
    for (const std::string& locked : {folder, folder + "/cache"}) {
        lockedFolder = locked;
        Files::ObserveWrites(&FailInLockedFolder);
        try {
            Application::SetDataDirectory(folder);
            ADD_FAILURE() << "a folder that takes no file was taken for the player's: " << locked;
        } catch (const IOException& problem) {
            EXPECT_EQ(std::string(problem.what()), "Cannot write to " + locked + ": Permission denied");
        }
        Files::ObserveWrites(nullptr);
        EXPECT_EQ(Application::Settings().persistentDataPath, inUse);
        EXPECT_FALSE(Files::IsFile(folder + "/writable"));
        EXPECT_FALSE(Files::IsFile(folder + "/cache/writable"));
    }
}

TEST_F(Storage, PreferencesThatCannotBeSavedAreLoggedAndSavedWithTheNextChange) {
    Preferences::SetString("sound", "on");
    RunFrames(1);
    failingStage = Files::WriteStage::Drafted;
    failingError = ENOSPC;
    Files::ObserveWrites(&FailAtStage);
    ExpectLoggedError("Settings could not be saved on this device. Cannot write " + Preferences::FilePath() +
                      ": No space left on device");
    Preferences::SetString("sound", "off");
    RunFrames(2);
    Files::ObserveWrites(nullptr);
    EXPECT_NE(Files::Read(Preferences::FilePath()).value_or("").find("\"on\""), std::string::npos);
    Preferences::SetString("music", "on");
    RunFrames(1);
    Preferences::Reload();
    EXPECT_EQ(Preferences::GetString("sound"), "off");
}

TEST_F(Storage, AFolderInPlaceOfThePreferencesIsSetAsideOnceAndTheyAreSavedAgain) {
    std::filesystem::create_directories(Preferences::FilePath() + "/inside");
    Preferences::Reload();
    Preferences::SetString("sound", "on");
    RunFrames(1);
    EXPECT_TRUE(std::filesystem::is_directory(Preferences::FilePath() + ".damaged/inside"));
    EXPECT_FALSE(Files::SetAsideUnreadable(Preferences::FilePath()));
    Preferences::Reload();
    EXPECT_EQ(Preferences::GetString("sound"), "on");
}

} // namespace

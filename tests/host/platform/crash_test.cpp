/*
 * Drives the crash reporter and the breadcrumb log, then reads back the files they leave in the
 * test's data directory. The crashes happen inside EXPECT_EXIT, in a child process, so the test
 * outlives them. What the child did is known to the parent only through its exit signal and those
 * files.
 */
#include "host_test.h"

#include "engine/core/files.h"
#include "host/crash/crash_entries.h"

#include <csignal>
#include <filesystem>

using namespace Host;
using namespace Velder;
using namespace testing;

namespace {

class CrashTest : public Testing::EngineTest {
protected:
    CrashTest() {
        TQVelderBreadcrumbManager_SetDumpFilePath((DataDirectory() + "/breadcrumb/").c_str(), "trail.log");
        TQVelderCrashReporter_Create((DataDirectory() + "/").c_str(), "2.4.1", "-", ".crash", ".logcat",
                                     [](const char*) {
                                         // Runs in the crashing process. Logging before dumping
                                         // puts "dumped" last in the trail, which shows that the
                                         // callback ran.
                                         TQVelderBreadcrumbManager_Log("dumped");
                                         TQVelderBreadcrumbManager_DumpToFile();
                                     });
    }

    std::optional<std::string> ReadReport(const std::string& extension) const {
        for (const auto& file : std::filesystem::directory_iterator(DataDirectory())) {
            // The added backslash escapes the dot that opens the extension, so ".crash" is matched
            // literally after the digits and the version.
            if (Value(file.path().filename().string(), MatchesRegex("[0-9]+-2\\.4\\.1\\" + extension))) {
                return Files::Read(file.path().string());
            }
        }
        return std::nullopt;
    }

    std::optional<std::string> Trail() const { return Files::Read(DataDirectory() + "/breadcrumb/trail.log"); }
};

TEST_F(CrashTest, ACrashLeavesItsStackTheLogAndTheBreadcrumbsAndStillEndsTheProcess) {
    Debug::Log("the last words");
    TQVelderBreadcrumbManager_Log("opened the shop");

    // Enabling inside the statement installs the handler in the child alone.
    EXPECT_EXIT((TQVelderCrashReporter_Enable(), TQVelderCrashReporter_ForceCrash()), KilledBySignal(SIGABRT), "");

    EXPECT_THAT(ReadReport(".crash"), Optional(AllOf(StartsWith("signal 6"), ContainsRegex("\\[0x[0-9a-f]+]"))));
    EXPECT_THAT(ReadReport(".logcat"), Optional(HasSubstr("the last words")));
    EXPECT_EQ(Trail(), "opened the shop\ndumped\n");
}

TEST_F(CrashTest, ADisabledHandlerWritesNothing) {
    TQVelderCrashReporter_Enable();
    TQVelderCrashReporter_Disable();

    EXPECT_EXIT(TQVelderCrashReporter_ForceCrash(), KilledBySignal(SIGABRT), "");

    EXPECT_EQ(ReadReport(".crash"), std::nullopt);
}

TEST_F(CrashTest, OnlyTheNewestBreadcrumbsAreKept) {
    TQVelderBreadcrumbManager_Log(std::string(5000, 'x').c_str());
    for (int i = 0; i < 1000; ++i) {
        TQVelderBreadcrumbManager_Log(std::to_string(i).c_str());
    }
    // Set after the logging, the limit still applies to entries already held: of 1001 logged, the
    // last two remain.
    TQVelderBreadcrumbManager_SetMaxLogs(2);
    TQVelderBreadcrumbManager_DumpToFile();
    EXPECT_EQ(Trail(), "998\n999\n");

    TQVelderBreadcrumbManager_Clear();
    TQVelderBreadcrumbManager_DumpToFile();
    // The dump replaces the file's old content, so a cleared log leaves it empty.
    EXPECT_EQ(Trail(), "");
}

} // namespace

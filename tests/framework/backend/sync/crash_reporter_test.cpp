#include "../login/login_fixture.h"
#include "engine/core/debug.h"
#include "engine/core/files.h"
#include "engine/core/preferences.h"
#include "framework/backend/crash/breadcrumbs/breadcrumb_manager.h"
#include "framework/backend/crash/device_crash_reporter.h"
#include "framework/backend/tracking/tessaro_event_tracker.h"
#include "framework/core/scheduling/update_scheduler.h"
#include "framework/data/files/paths_manager.h"
#include "framework/data/json/json_attr_parser.h"

#include <gmock/gmock.h>

using namespace Velder;
using namespace Tessaro;
using namespace Tessaro::Crash;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::SizeIs;

namespace {

/// A logged-in device whose crash reporter tracks through a real tracker and uploads to the local server.
class CrashReporterTest : public Login::LoginFixture {
protected:
    CrashReporterTest() {
        IO::PathsManager::Init();
        EXPECT_FALSE(LogIn().HasError());
        tracker->LoginData = Ref<Login::ILoginData>(login);
        tracker->HttpClient = client;
    }

    ~CrashReporterTest() override {
        if (reporter) {
            reporter->Dispose();
        }
        tracker->Dispose();
    }

    void StartReporter() {
        reporter = Make<TessaroCrashReporter>(scheduler, client, device, Make<BreadcrumbManager>(), nullptr);
        reporter->LoginData = Ref<Login::ILoginData>(login);
        reporter->TrackEvent = {&owner, [this](const std::string& name, const auto& data, const auto& done) {
                                    tracker->TrackUrgentSystemEvent(name, data, done);
                                }};
        reporter->SetAppEvents(appEvents);
        reporter->Enable();
    }

    std::vector<Ref<Attributes::Attr>> Posted(const std::string& path) {
        std::vector<Ref<Attributes::Attr>> bodies;
        for (const LocalServer::Exchange& exchange : server.Requests().To(path)) {
            bodies.push_back(Attributes::JsonAttrParser().ParseString(exchange.body));
        }
        return bodies;
    }

    const Ref<Utils::UpdateScheduler> scheduler = Make<Utils::UpdateScheduler>();
    const Ref<ServerEvents::TessaroEventTracker> tracker = Make<ServerEvents::TessaroEventTracker>(scheduler);
    Ref<TessaroCrashReporter> reporter;
};

TEST_F(CrashReporterTest, ALoggedErrorIsStoredOnceAndSentInABatchThatEmptiesTheStore) {
    StartReporter();
    ExpectLoggedError("the dragon fell");
    Debug::LogError("the dragon fell");
    Debug::LogError("the dragon fell");
    EXPECT_TRUE(reporter->HasExceptionLogs());

    reporter->Update();
    Settle();
    const std::vector<Ref<Attributes::Attr>> batches = Posted("exceptions");
    ASSERT_THAT(batches, SizeIs(1));
    ASSERT_EQ(batches[0]->AsList()->Count(), 1);
    const Ref<Attributes::AttrDic> exception = batches[0]->AsList()->Get(0)->AsDic()->Get("exception")->AsDic();
    EXPECT_EQ(exception->GetValue("log")->ToString(), "the dragon fell");
    EXPECT_TRUE(exception->GetValue("handled")->ToBool());
    EXPECT_FALSE(reporter->HasExceptionLogs());
}

TEST_F(CrashReporterTest, ACrashLeftByAnEarlierRunIsAnnouncedThenUploadedAndItsFilesDeleted) {
    const std::string crashes = IO::PathsManager::TemporaryDataPath() + "/crashes/";
    Files::WriteAtomically(crashes + "1234567-2.4.1.crash", "signal 11");
    Files::WriteAtomically(crashes + "1234567-2.4.1.logcat", "last lines");
    Files::WriteAtomically(crashes + "notes.txt", "not a crash");
    StartReporter();

    appEvents->TriggerGameWasLoaded();
    Settle();

    EXPECT_THAT(server.Requests().Events("errors.mobile_crash_triggered"),
                ElementsAre(HasSubstr("1234567-2.4.1.crash")));
    const std::vector<Ref<Attributes::Attr>> uploads = Posted("crash");
    ASSERT_THAT(uploads, SizeIs(1));
    const Ref<Attributes::AttrDic> crash = uploads[0]->AsDic()->Get("crash")->AsDic();
    EXPECT_EQ(crash->GetValue("logcat")->ToString(), "last lines");
    EXPECT_EQ(crash->GetValue("real_crash_time")->ToLong(), 1234567);
    EXPECT_EQ(crash->GetValue("crash_build_id")->ToString(), "2.4.1");
    EXPECT_FALSE(Files::IsFile(crashes + "1234567-2.4.1.crash"));
    EXPECT_FALSE(reporter->HasCrashLogs());
}

TEST_F(CrashReporterTest, AStartAfterARunKilledAtLowMemoryReportsItAndAWarningIsKeptForTheNextStart) {
    // What a run killed in the foreground after a memory warning leaves behind.
    Preferences::SetInt("crash_reporter_enabled", 1);
    Preferences::SetString("last_memory_warning", "1700000000");
    Files::WriteAtomically(BreadcrumbManager::BreadcrumbLogPath(BreadcrumbManager::LastSessionBreadcrumbsName),
                           "Memory Warning");
    StartReporter();
    appEvents->TriggerGameWasLoaded();
    Settle();

    const std::vector<std::string> announced = server.Requests().Events("errors.mobile_crash_triggered");
    ASSERT_THAT(announced, SizeIs(1));
    EXPECT_THAT(announced[0], HasSubstr(R"("type":1)"));
    EXPECT_THAT(announced[0], HasSubstr(R"("crash_timestamp":1700000000)"));
    const std::vector<Ref<Attributes::Attr>> uploads = Posted("crash");
    ASSERT_THAT(uploads, SizeIs(1));
    const Ref<Attributes::AttrDic> crash = uploads[0]->AsDic()->Get("crash")->AsDic();
    EXPECT_THAT(crash->GetValue("stacktrace")->ToString(),
                HasSubstr("APP KILLED IN FOREGROUND BECAUSE OF LOW MEMORY. RECEIVED MEMORY WARNING AT "));
    EXPECT_THAT(crash->GetValue("stacktrace")->ToString(), HasSubstr("ts: 1700000000"));
    EXPECT_EQ(crash->GetValue("breadcrumb")->ToString(), "Memory Warning");
    EXPECT_EQ(Preferences::GetString("last_memory_warning"), "0") << "this run has had no warning yet";

    appEvents->TriggerMemoryWarning();
    EXPECT_NE(Preferences::GetString("last_memory_warning", "0"), "0");
    const std::string dumped = BreadcrumbManager::BreadcrumbLogPath();
    EXPECT_THAT(Files::Read(dumped).value_or("not dumped"), HasSubstr("Memory Warning"));
}

TEST_F(CrashReporterTest, TheBreadcrumbsOfARunThatDidNotQuitAreKeptAsTheOldOnesAndAQuitLeavesNone) {
    Files::WriteAtomically(BreadcrumbManager::BreadcrumbLogPath(), "2026/01/01 10:00:00 \tlast words");
    const Ref<BreadcrumbManager> breadcrumbs = Make<BreadcrumbManager>();
    EXPECT_TRUE(breadcrumbs->HasOldBreadcrumb());
    EXPECT_EQ(breadcrumbs->OldBreadcrumb().value_or("none"), "2026/01/01 10:00:00 \tlast words");
    EXPECT_TRUE(BreadcrumbManager::BreadcrumbLogPath(BreadcrumbManager::LastSessionBreadcrumbsName)
                    .ends_with("/breadcrumb/Breadcrumb-old.log"));

    breadcrumbs->Log("Tapped play");
    breadcrumbs->DumpToFile();
    const std::string current = breadcrumbs->CurrentBreadcrumb().value_or("");
    EXPECT_THAT(current, HasSubstr(" \tBreadcrumb Log"));
    EXPECT_THAT(current, testing::ContainsRegex("[0-9]{4}/[0-9]{2}/[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2} \tTapped play"));

    StartReporter();
    EXPECT_THROW(Make<TessaroCrashReporter>(scheduler, client, device, breadcrumbs, nullptr), InvalidOperationException)
        << "one device reporter drives the native handler";
    appEvents->TriggerApplicationQuit();
    EXPECT_FALSE(breadcrumbs->HasOldBreadcrumb());
    EXPECT_FALSE(breadcrumbs->CurrentBreadcrumb());
}

TEST_F(CrashReporterTest, AReportNamesItsTimeAndVersionFromItsFileName) {
    const DeviceCrashReporter::DeviceReport report("/tmp/crashes/1234567-2.4.1.crash");
    EXPECT_EQ(report.Timestamp(), 1234567);
    EXPECT_EQ(report.CrashVersion(), "2.4.1");
    EXPECT_EQ(report.LogPath, "/tmp/crashes/1234567-2.4.1.logcat");
    EXPECT_EQ(DeviceCrashReporter::DeviceReport("/tmp/crashes/1234567.crash").CrashVersion(), "");
    EXPECT_THROW(DeviceCrashReporter::DeviceReport("/tmp/crashes/late.crash"), FormatException);

    // The stack is the crash file's bytes in Base64; a file that is gone gives none, and no log.
    const std::string crash = IO::PathsManager::TemporaryDataPath() + "/crashes/1234568-2.4.1.crash";
    Files::WriteAtomically(crash, "sig");
    EXPECT_EQ(DeviceCrashReporter::ReadStackTraceFromCrashPath(crash), "c2ln");
    EXPECT_EQ(DeviceCrashReporter::DeviceReport(crash).Log(), "");
    EXPECT_EQ(DeviceCrashReporter::ReadStackTraceFromCrashPath("/tmp/crashes/1234569.crash"), "");
}

} // namespace

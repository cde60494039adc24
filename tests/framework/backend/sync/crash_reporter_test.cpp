/*
 * Runs crash and exception reporting from end to end: errors and crash files are read from and
 * written to disk, announced through a tracking delegate, and posted to a local server whose
 * recorded requests the tests read back. The fixture builds the device reporter on real folders
 * and breadcrumbs, while other tests use BaseCrashReporter directly or through a small subclass
 * that supplies its own pending crash. Files and Preferences outlive a reporter, so tests write
 * what an earlier run left behind before they build one. Sending is asynchronous: a test calls
 * Update, a send method or an app event, then Settle, and only then looks at the server.
 */
#include "../login/login_fixture.h"
#include "engine/assets/scene_manager.h"
#include "engine/core/debug.h"
#include "engine/core/files.h"
#include "engine/core/preferences.h"
#include "engine/core/text/strings.h"
#include "framework/backend/crash/breadcrumbs/breadcrumb_manager.h"
#include "framework/backend/crash/device_crash_reporter.h"
#include "framework/backend/http/http_request.h"
#include "framework/backend/tracking/tessaro_event_tracker.h"
#include "framework/core/scheduling/update_scheduler.h"
#include "framework/data/files/paths_manager.h"
#include "framework/data/json/json_attr_parser.h"
#include "support/log_recorder.h"

#include <cerrno>
#include <filesystem>
#include <gmock/gmock.h>

using namespace Velder;
using namespace Tessaro;
using namespace Tessaro::Crash;
using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::SizeIs;
using testing::StartsWith;

namespace {

/// A logged-in device whose crash reporter tracks through a real tracker and uploads to the local server.
class CrashReporterTest : public Login::LoginFixture {
protected:
    // The paths are set up first because the reporters and the tests build their file names from
    // them. The login is checked with EXPECT, since gtest's fatal assertions return from the
    // function and cannot be used in a constructor.
    CrashReporterTest() {
        IO::PathsManager::Init();
        EXPECT_FALSE(LogIn().HasError());
        tracker->LoginData = Ref<Login::ILoginData>(login);
        tracker->HttpClient = client;
    }

    // The reporter goes before the tracker because its TrackEvent delegate calls into the tracker.
    // It is null in the tests that build a reporter of their own and do not call StartReporter.
    ~CrashReporterTest() override {
        if (reporter) {
            reporter->Dispose();
        }
        tracker->Dispose();
    }

    // Login data, tracking and app events are in place before Enable. A test that wants files or
    // preferences from an earlier run to be found must write them before this call, and trigger
    // the app events after it.
    void StartReporter() {
        reporter = Make<TessaroCrashReporter>(scheduler, client, device, Make<BreadcrumbManager>(), nullptr);
        reporter->LoginData = Ref<Login::ILoginData>(login);
        // Announcements take the urgent route, so they do not wait for the tracker's next batch.
        // Passing done on lets the reporter learn how the announcement went, which decides what
        // happens to the crash afterwards.
        reporter->TrackEvent = {&owner, [this](const std::string& name, const auto& data, const auto& done) {
                                    tracker->TrackUrgentSystemEvent(name, data, done);
                                }};
        reporter->SetAppEvents(appEvents);
        reporter->Enable();
    }

    // Gives one parsed body for each request, oldest first, so its size counts requests and not
    // reports. A body posted to "exceptions" is a list of reports, while one posted to "crash" is
    // a single dictionary.
    std::vector<Ref<Attributes::Attr>> Posted(const std::string& path) {
        std::vector<Ref<Attributes::Attr>> bodies;
        for (const LocalServer::Exchange& exchange : server.Requests().To(path)) {
            bodies.push_back(Attributes::JsonAttrParser().ParseString(exchange.body));
        }
        return bodies;
    }

    // Declared before the tracker, whose initializer uses it; members are initialized in the order
    // of their declaration.
    const Ref<Utils::UpdateScheduler> scheduler = Make<Utils::UpdateScheduler>();
    const Ref<ServerEvents::TessaroEventTracker> tracker = Make<ServerEvents::TessaroEventTracker>(scheduler);
    Ref<TessaroCrashReporter> reporter;
};

/// One start of the game after the native handler left a crash, which stays on disk until it is announced.
class StartWithACrash final : public BaseCrashReporter {
public:
    // A pending crash whose file is just a shared flag. The uuid is the same at every start, so
    // the retry count kept in Preferences under that uuid carries over from one reporter to the
    // next.
    class NativeCrash final : public Report {
    public:
        explicit NativeCrash(std::shared_ptr<bool> onDisk) : _onDisk(std::move(onDisk)) { Uuid = "77-crash"; }
        // Clearing the flag stands for deleting the crash file: the next StartWithACrash that
        // shares the flag finds nothing pending.
        void Remove() override { *_onDisk = false; }

    private:
        std::shared_ptr<bool> _onDisk;
    };

    // The first argument is null where StartReporter passes a scheduler, so the tests drive this
    // reporter by calling its methods themselves.
    StartWithACrash(std::shared_ptr<bool> onDisk, const Ref<Network::IHttpClient>& client,
                    const Ref<Hardware::IDeviceInfo>& device, const Ref<IBreadcrumbManager>& breadcrumbs = nullptr)
        : BaseCrashReporter(nullptr, client, device, breadcrumbs, nullptr), _onDisk(std::move(onDisk)) {}

    // Only reads the pending crashes and does not call Enable. Sending them takes a further call
    // to SendCrashesBeforeLogin or SendCrashesAfterLogin.
    void Start() { ReadPendingCrashes(); }

protected:
    // Makes a new report on each call for as long as the flag is set, as a scan of a folder would
    // while the file is there.
    std::vector<Ref<Report>> GetPendingCrashes() override {
        return *_onDisk ? std::vector<Ref<Report>>{Make<NativeCrash>(_onDisk)} : std::vector<Ref<Report>>{};
    }

private:
    std::shared_ptr<bool> _onDisk;
};

// Counts every entry in the folder, whatever its name. The check for existence comes first because
// a directory_iterator throws on a missing folder, which is a normal state before the first
// exception is stored.
std::size_t StoredExceptions() {
    const std::filesystem::path folder = IO::PathsManager::PersistentDataPath() + "/logs/exceptions";
    return std::filesystem::exists(folder)
               ? static_cast<std::size_t>(
                     std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()))
               : 0;
}

TEST_F(CrashReporterTest, ALoggedErrorIsStoredOnceAndSentInABatchThatEmptiesTheStore) {
    StartReporter();
    ExpectLoggedError("the dragon fell");
    Debug::LogError("the dragon fell");
    // The same message in the same scene adds no second report, which is why the batch below holds
    // one entry and not two.
    Debug::LogError("the dragon fell");
    EXPECT_TRUE(reporter->HasExceptionLogs());

    reporter->Update();
    Settle();
    const std::vector<Ref<Attributes::Attr>> batches = Posted("exceptions");
    ASSERT_THAT(batches, SizeIs(1));
    ASSERT_EQ(batches[0]->AsList()->Count(), 1);
    // Each entry of the batch wraps its fields in a dictionary under "exception".
    const Ref<Attributes::AttrDic> exception = batches[0]->AsList()->Get(0)->AsDic()->Get("exception")->AsDic();
    EXPECT_EQ(exception->GetValue("log")->ToString(), "the dragon fell");
    EXPECT_TRUE(exception->GetValue("handled")->ToBool());
    // Looked at after Settle, since the stored report goes only when the server has accepted the
    // batch; a failed batch leaves it in place.
    EXPECT_FALSE(reporter->HasExceptionLogs());
}

/// The warnings that the logging prints, to the player's terminal and the test tool's output, that begin so.
std::vector<std::string> PrintedWarnings(const std::string& printed, const std::string& start) {
    std::vector<std::string> lines;
    for (const std::string& line : Strings::Split(printed, '\n', true)) {
        if (line.starts_with("[Warning] " + start)) {
            lines.push_back(line);
        }
    }
    return lines;
}

// On a full disk an error's report is lost, and the game goes on; the log says so once, with why, until a report can
// be stored again. The log's listeners hear it too, though the reporter says it while it hears the error.
TEST_F(CrashReporterTest, OnAFullDiskTheLogSaysOnceWhyErrorReportsAreNotStoredUntilOneIs) {
    StartReporter();
    const Testing::LogRecorder heard;
    // Stands in for the disk: a nonzero errno makes the write fail with that error, and 0 lets it
    // go on. Only paths with "/logs/" in them fail, so preferences, breadcrumbs and other files
    // are still written.
    const auto fullDisk = [](const std::string& path, Files::WriteStage) {
        return path.find("/logs/") != std::string::npos ? ENOSPC : 0;
    };
    for (const char* error : {"the dragon fell", "the egg cracked", "the bridge broke", "the lamp went out"}) {
        ExpectLoggedError(error);
    }
    // gtest allows one capture of stderr at a time, so this one must be ended by GetCapturedStderr
    // before the second one below begins.
    testing::internal::CaptureStderr();
    Files::ObserveWrites(fullDisk);
    Debug::LogError("the dragon fell");
    Debug::LogError("the egg cracked");
    // The observer is global to Files, so it is taken away as soon as the failing writes are done.
    Files::ObserveWrites(nullptr);
    const std::string full = testing::internal::GetCapturedStderr();
    EXPECT_EQ(StoredExceptions(), 0u);
    EXPECT_THAT(PrintedWarnings(full, "Error reports"),
                ElementsAre(AllOf(
                    StartsWith("[Warning] Error reports could not be stored on this device. Cannot write "),
                    HasSubstr("/logs/exceptions/"), HasSubstr(": No space left on device. Until one can be written"))));
    // The order shows when the notice is given: while the first error is still being handled,
    // before the second is logged. The second failure adds no notice of its own.
    EXPECT_THAT(heard.Messages(LogType::Warning),
                ElementsAre("the dragon fell", StartsWith("Error reports could not be stored on this device. "),
                            "the egg cracked"));

    testing::internal::CaptureStderr();
    // This write succeeds and so ends the silence. The next failure, with the disk full again, is
    // the first of a new series and is told once more.
    Debug::LogError("the bridge broke");
    Files::ObserveWrites(fullDisk);
    Debug::LogError("the lamp went out");
    Files::ObserveWrites(nullptr);
    const std::string fullAgain = testing::internal::GetCapturedStderr();
    // The one file belongs to "the bridge broke"; the other three errors were lost.
    EXPECT_EQ(StoredExceptions(), 1u);
    EXPECT_THAT(PrintedWarnings(fullAgain, "Error reports"), SizeIs(1)) << "told again after a report was stored";
}

TEST_F(CrashReporterTest, ACrashLeftByAnEarlierRunIsAnnouncedThenUploadedAndItsFilesDeleted) {
    // A crash and its log share a file name up to the extension, made of the time, a dash and the
    // version. The text file shows that other files in the folder are passed over: one
    // announcement and one upload are expected below.
    const std::string crashes = IO::PathsManager::TemporaryDataPath() + "/crashes/";
    Files::WriteAtomically(crashes + "1234567-2.4.1.crash", "signal 11");
    Files::WriteAtomically(crashes + "1234567-2.4.1.logcat", "last lines");
    Files::WriteAtomically(crashes + "notes.txt", "not a crash");
    StartReporter();

    // The pending crash is sent once the game has loaded, not while the reporter is being enabled.
    appEvents->TriggerGameWasLoaded();
    Settle();

    EXPECT_THAT(server.Requests().Events("errors.mobile_crash_triggered"),
                ElementsAre(HasSubstr("1234567-2.4.1.crash")));
    const std::vector<Ref<Attributes::Attr>> uploads = Posted("crash");
    ASSERT_THAT(uploads, SizeIs(1));
    const Ref<Attributes::AttrDic> crash = uploads[0]->AsDic()->Get("crash")->AsDic();
    EXPECT_EQ(crash->GetValue("logcat")->ToString(), "last lines");
    // The time and the build id come from the name "1234567-2.4.1.crash", split at the dash, and
    // not from the contents, which are just "signal 11".
    EXPECT_EQ(crash->GetValue("real_crash_time")->ToLong(), 1234567);
    EXPECT_EQ(crash->GetValue("crash_build_id")->ToString(), "2.4.1");
    EXPECT_FALSE(Files::IsFile(crashes + "1234567-2.4.1.crash"));
    EXPECT_FALSE(reporter->HasCrashLogs());
}

TEST_F(CrashReporterTest, AStartAfterARunKilledAtLowMemoryReportsItAndAWarningIsKeptForTheNextStart) {
    // What a run killed in the foreground after a memory warning leaves behind.
    Preferences::SetInt("crash_reporter_enabled", 1);
    // The time of the warning is kept as a string, and "0" means that there was none.
    Preferences::SetString("last_memory_warning", "1700000000");
    Files::WriteAtomically(BreadcrumbManager::BreadcrumbLogPath(BreadcrumbManager::LastSessionBreadcrumbsName),
                           "Memory Warning");
    StartReporter();
    appEvents->TriggerGameWasLoaded();
    Settle();

    const std::vector<std::string> announced = server.Requests().Events("errors.mobile_crash_triggered");
    ASSERT_THAT(announced, SizeIs(1));
    // Compared as raw JSON text, so a change in the spacing or in the type of a number would break
    // these two lines.
    EXPECT_THAT(announced[0], HasSubstr(R"("type":1)"));
    EXPECT_THAT(announced[0], HasSubstr(R"("crash_timestamp":1700000000)"));
    const std::vector<Ref<Attributes::Attr>> uploads = Posted("crash");
    ASSERT_THAT(uploads, SizeIs(1));
    const Ref<Attributes::AttrDic> crash = uploads[0]->AsDic()->Get("crash")->AsDic();
    EXPECT_THAT(crash->GetValue("stacktrace")->ToString(),
                HasSubstr("APP KILLED IN FOREGROUND BECAUSE OF LOW MEMORY. RECEIVED MEMORY WARNING AT "));
    EXPECT_THAT(crash->GetValue("stacktrace")->ToString(), HasSubstr("ts: 1700000000"));
    // The breadcrumbs sent are those of the last session, read from the old file written above,
    // and not those of the run that does the reporting.
    EXPECT_EQ(crash->GetValue("breadcrumb")->ToString(), "Memory Warning");
    EXPECT_EQ(Preferences::GetString("last_memory_warning"), "0") << "this run has had no warning yet";

    // A warning stores its time and writes the breadcrumbs to disk at once, since a process that
    // is then killed gets no later chance. These are the two traces that the first half of this
    // test placed by hand.
    appEvents->TriggerMemoryWarning();
    EXPECT_NE(Preferences::GetString("last_memory_warning", "0"), "0");
    const std::string dumped = BreadcrumbManager::BreadcrumbLogPath();
    EXPECT_THAT(Files::Read(dumped).value_or("not dumped"), HasSubstr("Memory Warning"));
}

TEST_F(CrashReporterTest, TheBreadcrumbsOfARunThatDidNotQuitAreKeptAsTheOldOnesAndAQuitLeavesNone) {
    // The file lies at the current session's path before the manager exists. Building the manager
    // is what turns it into the old one, so the order of these two lines matters.
    Files::WriteAtomically(BreadcrumbManager::BreadcrumbLogPath(), "2026/01/01 10:00:00 \tlast words");
    const Ref<BreadcrumbManager> breadcrumbs = Make<BreadcrumbManager>();
    EXPECT_TRUE(breadcrumbs->HasOldBreadcrumb());
    EXPECT_EQ(breadcrumbs->OldBreadcrumb().value_or("none"), "2026/01/01 10:00:00 \tlast words");
    EXPECT_TRUE(BreadcrumbManager::BreadcrumbLogPath(BreadcrumbManager::LastSessionBreadcrumbsName)
                    .ends_with("/breadcrumb/Breadcrumb-old.log"));

    breadcrumbs->Log("Tapped play");
    // Log alone is not relied on to reach the disk; the text read back below is looked at after
    // the dump.
    breadcrumbs->DumpToFile();
    const std::string current = breadcrumbs->CurrentBreadcrumb().value_or("");
    EXPECT_THAT(current, HasSubstr(" \tBreadcrumb Log"));
    EXPECT_THAT(current, testing::ContainsRegex("[0-9]{4}/[0-9]{2}/[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2} \tTapped play"));

    StartReporter();
    // The fixture's reporter is still alive here, and a second device reporter is refused for as
    // long as it is.
    EXPECT_THROW(Make<TessaroCrashReporter>(scheduler, client, device, breadcrumbs, nullptr), InvalidOperationException)
        << "one device reporter drives the native handler";
    // The reporter was given a manager of its own, yet the local one sees both logs vanish,
    // because the two work on the same files.
    appEvents->TriggerApplicationQuit();
    EXPECT_FALSE(breadcrumbs->HasOldBreadcrumb());
    EXPECT_FALSE(breadcrumbs->CurrentBreadcrumb());
}

TEST_F(CrashReporterTest, AReportNamesItsTimeAndVersionFromItsFileName) {
    // No such file is created by this test: the time, the version and the log's path are all
    // worked out from the name.
    const DeviceCrashReporter::DeviceReport report("/tmp/crashes/1234567-2.4.1.crash");
    EXPECT_EQ(report.Timestamp(), 1234567);
    EXPECT_EQ(report.CrashVersion(), "2.4.1");
    EXPECT_EQ(report.LogPath, "/tmp/crashes/1234567-2.4.1.logcat");
    // Without a dash the whole stem is the time and the version is empty. A stem that is not a
    // number, as in the next line, is refused with an exception.
    EXPECT_EQ(DeviceCrashReporter::DeviceReport("/tmp/crashes/1234567.crash").CrashVersion(), "");
    EXPECT_THROW(DeviceCrashReporter::DeviceReport("/tmp/crashes/late.crash"), FormatException);

    // The stack is the crash file's bytes in Base64; a file that is gone gives none, and no log.
    const std::string crash = IO::PathsManager::TemporaryDataPath() + "/crashes/1234568-2.4.1.crash";
    Files::WriteAtomically(crash, "sig");
    EXPECT_EQ(DeviceCrashReporter::ReadStackTraceFromCrashPath(crash), "c2ln");
    // Only the crash file was written, with no .logcat beside it, so the log is empty and nothing
    // is thrown.
    EXPECT_EQ(DeviceCrashReporter::DeviceReport(crash).Log(), "");
    EXPECT_EQ(DeviceCrashReporter::ReadStackTraceFromCrashPath("/tmp/crashes/1234569.crash"), "");
}

TEST_F(CrashReporterTest, ExceptionsGoOutFiftyAtATimeOneBatchInFlightAndAFailedBatchIsSentAgain) {
    const auto run = Make<BaseCrashReporter>(nullptr, client, device, nullptr, nullptr);
    run->LoginData = Ref<Login::ILoginData>(login);
    // The messages must differ, or the check for duplicates would drop them. 120 reports make
    // batches of 50, 50 and 20.
    for (int i = 0; i < 120; ++i) {
        run->ReportHandledException(std::runtime_error("fault " + std::to_string(i)));
    }
    EXPECT_EQ(StoredExceptions(), 120u);
    // A report's file name without the extension is its uuid. Directory order is unspecified, so
    // this may be any of the 120, and the check on the body stops at "fault " without a number.
    const std::string key =
        std::filesystem::directory_iterator(IO::PathsManager::PersistentDataPath() + "/logs/exceptions")
            ->path()
            .stem()
            .string();
    const auto single = Make<Network::HttpRequest>();
    run->SetupExceptionHttpRequest(single, key);
    const std::string body(single->Body()->begin(), single->Body()->end());
    EXPECT_THAT(body, HasSubstr(R"("exception":{"uuid":")" + key + R"(","log":"fault )"));
    EXPECT_TRUE(single->CompressBody());
    EXPECT_FALSE(single->HasQueryParam("platform"));
    EXPECT_TRUE(single->HasQueryParam("session_id"));

    server.Intervene().Fail("exceptions", 500);
    // Two updates give one request: the second finds the first batch still in flight and sends
    // nothing.
    run->Update();
    run->Update();
    Settle();
    ASSERT_THAT(Posted("exceptions"), SizeIs(1));
    // Reports are deleted after an accepted batch, not when they are sent, so the failure has cost
    // none.
    EXPECT_EQ(StoredExceptions(), 120u);

    run->Update();
    Settle();
    const std::vector<Ref<Attributes::Attr>> batches = Posted("exceptions");
    ASSERT_THAT(batches, SizeIs(2));
    EXPECT_EQ(batches[1]->AsList()->Count(), 50);
    // Equal text means the same fifty reports in the same order, so the choice of what goes into a
    // batch must be stable between updates.
    EXPECT_EQ(Testing::JsonText(batches[1]), Testing::JsonText(batches[0])) << "the failed batch goes again";
    EXPECT_EQ(StoredExceptions(), 70u);
    // Of the 70 left, this batch takes 50 and the next one the last 20. Each needs its own Settle,
    // as a new batch waits until the one before it is answered.
    run->Update();
    Settle();
    run->Update();
    Settle();
    EXPECT_EQ(Posted("exceptions").back()->AsList()->Count(), 20);
    EXPECT_EQ(StoredExceptions(), 0u);
}

TEST_F(CrashReporterTest, AnExceptionIsReportedOncePerSceneUnhandledAndPastTheLimitOnlyTracked) {
    ExpectLoggedError("boom");
    const auto run = Make<BaseCrashReporter>(nullptr, client, device, nullptr, nullptr);
    std::vector<std::string> tracked;
    run->TrackEvent = {&owner, [&](const std::string& name, const auto& data, const auto&) {
                           tracked.push_back(name + " " + Testing::JsonText(data));
                       }};
    // The limit holds for what is stored on disk, not for what is tracked.
    run->MaxStoredExceptions = 2;
    run->SetAppEvents(appEvents);
    run->Enable();
    Debug::Write(LogType::Exception, "boom", "at Hatch()");
    Debug::Write(LogType::Exception, "boom", "at Hatch()");
    Debug::LogWarning("a warning is no fault");
    // Three log calls give one event: the second exception repeats the first, and a warning is not
    // reported.
    ASSERT_THAT(tracked, SizeIs(1));
    EXPECT_THAT(tracked[0], HasSubstr(R"(errors.velder_exception {"error":{"velder_exception":{"uuid":")"));
    // Type 0 marks an exception that came through the log; one passed to ReportHandledException
    // has type 1, as checked further down.
    EXPECT_THAT(tracked[0], HasSubstr(R"("message":"boom","type":0}}})"));
    EXPECT_EQ(StoredExceptions(), 1u);

    // Loading a scene makes the reporter forget which exceptions it has seen, so the same "boom"
    // counts as new. It becomes the second stored report and fills the limit of 2.
    SceneManager::SceneLoaded().Raise(Scene{"Map"}, LoadSceneMode::Single);
    Debug::Write(LogType::Exception, "boom", "at Hatch()");
    run->ReportHandledException(std::runtime_error("one too many"));
    EXPECT_THAT(tracked, SizeIs(3));
    EXPECT_THAT(tracked[2], HasSubstr(R"("message":"one too many","type":1)"));
    EXPECT_EQ(StoredExceptions(), 2u) << "the third is tracked but not kept";

    run->Disable();
    Debug::Write(LogType::Exception, "boom", "elsewhere");
    EXPECT_THAT(tracked, SizeIs(3));
    run->Dispose();
}

TEST_F(CrashReporterTest, BeforeLoginACrashGoesOutAtItsThirdStartAndEachFailedAttemptPutsItOffByOne) {
    const auto onDisk = std::make_shared<bool>(true);
    std::vector<std::string> announced;
    Base::Error eventOutcome;
    int passes = 0;
    // Each call plays one start of the game with a new reporter. Only the flag and what is stored
    // on the device pass from one to the next, and the count returned over the five starts runs 1,
    // 2, 2, 2, 0.
    const auto start = [&] {
        const auto run = Make<StartWithACrash>(onDisk, client, device);
        run->LoginData = Ref<Login::ILoginData>(login);
        run->EnableSendingCrashesBeforeLogin = true;
        run->TrackEvent = {&owner, [&](const std::string& name, const auto&, const Base::ErrorDelegate& done) {
                               announced.push_back(name);
                               // Answered before TrackEvent returns, so the reporter must cope
                               // with an outcome that arrives during its own call. A default
                               // Base::Error means success.
                               done(eventOutcome);
                           }};
        run->Start();
        run->SendCrashesBeforeLogin({&owner, [&] { ++passes; }});
        Settle();
        return run->GetRetries("77-crash");
    };
    EXPECT_EQ(start(), 1);
    EXPECT_EQ(start(), 2);
    EXPECT_TRUE(announced.empty());
    EXPECT_EQ(passes, 2) << "a pass with nothing to send is over at once";

    // From the third start on the crash is due. The failed announcement leaves the count at 2, so
    // the next start tries again, and the crash file stays.
    eventOutcome = Base::Error("offline");
    EXPECT_EQ(start(), 2) << "the announcement failed";
    EXPECT_THAT(announced, SizeIs(1));
    EXPECT_TRUE(*onDisk);

    eventOutcome = {};
    server.Intervene().Fail("crash", 500);
    EXPECT_EQ(start(), 2) << "announced, but the upload failed";
    EXPECT_THAT(announced, SizeIs(2));
    EXPECT_FALSE(*onDisk) << "the stored report stands for it now";

    // The flag is already cleared, so this crash comes from the report stored by the start before.
    // Once the upload is accepted its count is removed, which reads as 0.
    EXPECT_EQ(start(), 0);
    // Two posts: the one answered with 500 and the one that was accepted.
    EXPECT_THAT(Posted("crash"), SizeIs(2));
    EXPECT_EQ(Posted("crash").back()->AsDic()->Get("crash")->AsDic()->GetValue("uuid")->ToString(), "77-crash");
    EXPECT_EQ(passes, 5);
    EXPECT_FALSE(Preferences::HasKey("77-crash_crash_retries"));
}

TEST_F(CrashReporterTest, AnUpdatedAppOrARunLeftInTheBackgroundReportsNoLowMemoryKill) {
    const std::string version = device->AppInfo()->Version();
    Preferences::SetInt("crash_reporter_enabled", 1);
    // Each row holds the last version, whether the app had gone to the background, and the
    // expected number of kills. Only the row with the same version and the app in the foreground
    // counts as a kill; a new version or a background run explains the missing quit.
    for (const auto& [lastVersion, background, kills] :
         {std::tuple{version, 0, 1}, {std::string("0.0.1"), 0, 0}, {version, 1, 0}}) {
        Preferences::SetString("last_app_version", lastVersion);
        Preferences::SetInt("app_gone_background", background);
        // Written anew for each row, before the manager is built, because old breadcrumbs are the
        // sign that the last run did not quit.
        Files::WriteAtomically(BreadcrumbManager::BreadcrumbLogPath(BreadcrumbManager::LastSessionBreadcrumbsName),
                               "Tapped play");
        const auto breadcrumbs = Make<BreadcrumbManager>();
        ASSERT_TRUE(breadcrumbs->HasOldBreadcrumb());
        // The flag is false, so there is no native crash and anything announced is the low-memory
        // kill.
        const auto run = Make<StartWithACrash>(std::make_shared<bool>(false), client, device, breadcrumbs);
        run->LoginData = Ref<Login::ILoginData>(login);
        int announced = 0;
        run->TrackEvent = {&owner, [&](const auto&, const auto&, const auto&) { ++announced; }};
        run->Start();
        run->SendCrashesAfterLogin({});
        Settle();
        EXPECT_EQ(announced, kills) << lastVersion << " " << background;
    }
}

} // namespace

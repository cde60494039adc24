/*
 * Collects the game's errors and crashes, keeps them on disk and sends them to the backend, along
 * two separate paths. A logged error becomes a file at once, and `Update` sends the files in
 * batches once there is a login. A crash of an earlier session is found by `ReadPendingCrashes`,
 * announced through `TrackEvent`, stored and then uploaded, in a pass either before or after
 * login. `ReadPendingCrashes` has to run before those passes, which work on the list and the retry
 * counts that it leaves. Preferences carry from one session to the next what is needed to tell a
 * kill for low memory from an ordinary end.
 */
#include "framework/backend/crash/base_crash_reporter.h"

#include "engine/assets/scene_manager.h"
#include "engine/core/debug.h"
#include "engine/core/exception.h"
#include "engine/core/preferences.h"
#include "engine/core/random.h"
#include "engine/core/text/format.h"
#include "framework/backend/crash/breadcrumbs/i_breadcrumb_manager.h"
#include "framework/backend/http/http_request.h"
#include "framework/backend/http/http_response.h"
#include "framework/backend/http/i_http_client.h"
#include "framework/backend/login/i_login_data.h"
#include "framework/core/scheduling/i_update_scheduler.h"
#include "framework/core/scheduling/step_callback.h"
#include "framework/core/time/time_utils.h"
#include "framework/data/attributes/attr.h"
#include "framework/data/files/paths_manager.h"
#include "framework/data/json/json_attr_serializer.h"
#include "framework/data/storage/file_attr_storage.h"
#include "framework/device/appevents/i_app_events.h"
#include "framework/device/hardware/i_app_info.h"
#include "framework/device/hardware/i_device_info.h"

#include <algorithm>
#include <charconv>
#include <ctime>
#include <utility>

using namespace Velder;
using namespace Tessaro::Attributes;
using Tessaro::Base::Error;
using Tessaro::Network::HttpRequest;
using Tessaro::Network::HttpResponse;

namespace Tessaro::Crash {
namespace {

// Above zero from the moment the game leaves the foreground; the next start reads it to learn
// where the last session ended.
constexpr const char* AppGoneBackgroundKey = "app_gone_background";
constexpr const char* EnabledKey = "crash_reporter_enabled";
constexpr const char* LastMemoryWarningKey = "last_memory_warning";
constexpr const char* LastAppVersionKey = "last_app_version";
// Follows a report's uuid to form the preference key of its retry count, so that each report is
// counted by itself.
constexpr const char* RetriesSuffix = "_crash_retries";

// Saves at once, because the values kept here matter most when the process is killed without a
// chance to save later.
void SetPreference(const std::string& key, int value) {
    Preferences::SetInt(key, value);
    Preferences::Save();
}

void SetPreference(const std::string& key, const std::string& value) {
    Preferences::SetString(key, value);
    Preferences::Save();
}

// Empty when the device or its app information is missing.
std::string Version(const Ref<Hardware::IDeviceInfo>& device) {
    const Ref<Hardware::IAppInfo> app = device ? device->AppInfo() : nullptr;
    return app ? app->Version() : std::string();
}

// Takes seconds since 1970, so 0 gives "1970-01-01 00:00:00 UTC". That is 23 characters, which
// leaves room in the buffer.
std::string UtcText(std::int64_t seconds) {
    const std::time_t time = static_cast<std::time_t>(seconds);
    std::tm utc{};
    gmtime_r(&time, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S UTC", &utc);
    return text;
}

} // namespace

BaseCrashReporter::Report::Report() : Uuid(NewGuid()) {}

// Built from inference, not from a crash file. A timestamp of 0 means that no memory warning was
// recorded: the message says so, and the report takes the present time instead.
BaseCrashReporter::OutOfMemoryReport::OutOfMemoryReport(std::int64_t timestamp, std::string crashVersion)
    : _timestamp(timestamp), _crashVersion(std::move(crashVersion)) {
    _outOfMemory = true;
    _message = "APP KILLED IN FOREGROUND BECAUSE OF LOW MEMORY.";
    if (timestamp != 0) {
        _message += Format(" RECEIVED MEMORY WARNING AT {0} ts: {1}", UtcText(timestamp), timestamp);
    } else {
        _message += " NO MEMORY WARNING TIMESTAMP";
        _timestamp = Utils::TimeUtils::Timestamp();
    }
}

// Judges the last session by its preferences before this session writes its own. A missing
// breadcrumb manager is replaced by an empty one, so the other methods use `_breadcrumbManager`
// without checking it.
BaseCrashReporter::BaseCrashReporter(const Ref<Utils::IUpdateScheduler>& scheduler,
                                     const Ref<Network::IHttpClient>& httpClient,
                                     const Ref<Hardware::IDeviceInfo>& deviceInfo,
                                     const Ref<IBreadcrumbManager>& breadcrumbManager,
                                     const Ref<Alert::IAlertView>& alertView)
    : _breadcrumbManager(breadcrumbManager ? breadcrumbManager
                                           : Ref<IBreadcrumbManager>(Make<EmptyBreadcrumbManager>())),
      _httpClient(httpClient),
      _deviceInfo(deviceInfo),
      _exceptionStorage(Make<FileAttrStorage>(IO::PathsManager::PersistentDataPath() + "/logs/exceptions")),
      _crashStorage(Make<FileAttrStorage>(IO::PathsManager::PersistentDataPath() + "/logs/crashes")),
      _updateScheduler(scheduler),
      _alertViewPrototype(alertView) {
    // True when the last session had reporting on and did not end in the background: 0 and 1 give
    // true, 1 and 1 give false. It is read here once, since `Enable` and the background handlers
    // rewrite both keys.
    _wasActiveInLastSession = Preferences::GetInt(AppGoneBackgroundKey) <= 0 && Preferences::GetInt(EnabledKey) > 0;
    const std::string lastVersion = Preferences::GetString(LastAppVersionKey);
    const std::string version = Version(deviceInfo);
    // With no version stored, as on a first start, there was no update.
    _appWasUpdated = !lastVersion.empty() && lastVersion != version;
    _breadcrumbManager->Log("App Version: " + version);
    if (_appWasUpdated) {
        _breadcrumbManager->Log("App Was Updated. Last Version: " + lastVersion);
    }
    // Must follow the comparison above, which would otherwise find the two versions equal.
    SetPreference(LastAppVersionKey, version);
}

// The exception goes to the caller; nothing here catches or reports it.
void BaseCrashReporter::ForceCrash() {
    throw NullReferenceException("A crash forced for diagnostics");
}

// Answers from the stored preference and not from `_running`, so it also tells of an earlier
// session before `Enable` is called in this one.
bool BaseCrashReporter::WasEnabled() const {
    return Preferences::GetInt(EnabledKey) > 0;
}

// Starts listening to the log and has the scheduler call `Update` every `SendInterval`. The stored
// preference outlasts the session, and the next start's constructor relies on it.
void BaseCrashReporter::Enable() {
    if (_running) {
        return;
    }
    SetPreference(EnabledKey, 1);
    Debug::MessageLogged().Add({this, &BaseCrashReporter::OnLogMessage});
    if (const Ref<Utils::IUpdateScheduler> scheduler = _updateScheduler) {
        scheduler->Add(Ref<IUpdateable>(this), Utils::UpdateableTimeMode::GameTimeUnscaled, SendInterval);
        _running = true;
    }
    OnEnable();
}

// Clears the stored preference too. As `Dispose` comes through here, a session that was disposed
// of is not taken for one killed in the foreground at the next start.
void BaseCrashReporter::Disable() {
    SetPreference(EnabledKey, 0);
    Debug::MessageLogged().Remove({this, &BaseCrashReporter::OnLogMessage});
    if (const Ref<Utils::IUpdateScheduler> scheduler = _updateScheduler) {
        scheduler->Remove(Ref<IUpdateable>(this));
        _running = false;
    }
    OnDisable();
}

void BaseCrashReporter::Dispose() {
    Disable();
    DisconnectAppEvents();
    OnDestroy();
}

void BaseCrashReporter::Update() {
    SendStoredExceptions();
}

// Logged errors count as handled and exceptions as unhandled, each with its own switch. Other
// types are dropped, which lets `Store` log a warning without causing another report.
void BaseCrashReporter::OnLogMessage(const std::string& message, const std::string& stack, LogType type) {
    if (type == LogType::Error && _errorLogActive) {
        ReportException(message, stack, true);
    } else if (type == LogType::Exception && _exceptionLogActive) {
        ReportException(message, stack, false);
    }
}

void BaseCrashReporter::ReportHandledException(const std::exception& exception) {
    ReportException(exception.what(), "", true);
}

// Reports a pair of message and stack once, for as long as it stays in `_uniqueExceptions`, so an
// error raised every frame fills neither the disk nor the event stream. The same uuid goes into
// the stored file and the tracked event, so that the two can be matched.
void BaseCrashReporter::ReportException(const std::string& message, const std::string& stack, bool handled) {
    const std::string unique = message + stack;
    if (_uniqueExceptions.contains(unique)) {
        return;
    }
    const std::string uuid = NewGuid();
    // At the limit a new report is not stored, while its event below is still tracked.
    if (static_cast<int>(_exceptionStorage->StoredKeys().size()) < MaxStoredExceptions) {
        const Ref<AttrDic> log = Header();
        log->Set("exception", AttrDic::Of({{"uuid", uuid},
                                           {"log", message},
                                           {"stacktrace", stack},
                                           {"loadedlevel", SceneManager::ActiveScene().name},
                                           {"handled", handled}}));
        // A full disk loses the report, not the game.
        Store(*_exceptionStorage, uuid, log);
    }
    // Marked as seen even when nothing was stored; otherwise a full store would let the same error
    // send an event each time.
    _uniqueExceptions.insert(unique);
    if (TrackEvent) {
        const auto details = AttrDic::Of({{"uuid", uuid}, {"message", message}, {"type", handled ? 1 : 0}});
        TrackEvent("errors.velder_exception", AttrDic::Of({{"error", AttrDic::Of({{"velder_exception", details}})}}),
                   {});
    }
}

// Turns a failure to save into false, so reporting an error never throws for want of disk space.
// `_storing` remembers whether the last attempt worked.
bool BaseCrashReporter::Store(FileAttrStorage& storage, const std::string& key, const Ref<AttrDic>& log) {
    try {
        storage.Save(key, log);
        _storing = true;
        return true;
    } catch (const std::exception& problem) {
        // A warning, since an error would itself become a report that cannot be stored; and once until a report is
        // stored again, since every error logged meanwhile fails the same way.
        if (std::exchange(_storing, false)) {
            // The reason stands as a sentence of its own in the warning, so "Disk full" becomes
            // "Disk full." and a reason that ends in a full stop stays as it is.
            std::string reason = problem.what();
            if (!reason.ends_with('.')) {
                reason += '.';
            }
            Debug::LogWarning(Format("Error reports could not be stored on this device. {0} Until one can be written, "
                                     "the game's errors are not kept to be sent.",
                                     reason));
        }
        return false;
    }
}

// The part that exception and crash reports share. "ts" is the time at which the report is put
// together, which for a crash is a later session than the one that crashed. The user id is written
// as text, since JSON readers that hold numbers as doubles lose digits above 2^53. A short version
// of "1.2" with a version of "345" gives the bundle version "1.2-345".
Ref<AttrDic> BaseCrashReporter::Header() {
    const Ref<Hardware::IDeviceInfo> device = _deviceInfo;
    const Ref<Hardware::IAppInfo> app = device ? device->AppInfo() : nullptr;
    return AttrDic::Of(
        {{"platform", device ? device->Platform() : std::string()},
         {"ts", Utils::TimeUtils::Timestamp()},
         {"user_id", std::to_string(UserId())},
         {"device", AttrDic::Of({{"os", device ? device->PlatformVersion() : std::string()},
                                 {"model", device ? device->Model() : std::string()},
                                 {"language", device ? device->Language() : std::string()}})},
         {"client", AttrDic::Of({{"version", app ? app->Version() : std::string()},
                                 {"bundle_version", app ? app->ShortVersion() + "-" + app->Version() : std::string()},
                                 {"language", app ? app->Language() : std::string()}})}});
}

// Remembers the last id other than 0, so reports made once the login is gone or reset still name
// the user. It gives the remembered value, whatever that is, while no login has supplied one.
std::uint64_t BaseCrashReporter::UserId() {
    if (const Ref<Login::ILoginData> login = LoginData) {
        if (const std::uint64_t id = login->UserId(); id != 0) {
            _storedUserId = id;
        }
    }
    return _storedUserId;
}

bool BaseCrashReporter::HasExceptionLogs() {
    return !_exceptionStorage->StoredKeys().empty();
}

bool BaseCrashReporter::HasCrashLogs() {
    return !_crashStorage->StoredKeys().empty();
}

bool BaseCrashReporter::HasBreadcrumbException() const {
    return static_cast<bool>(_breadcrumbManager->LogException);
}

// Sends at most one batch; further files wait for a later call. Then it reports whatever exception
// the breadcrumb manager has left.
void BaseCrashReporter::SendStoredExceptions() {
    std::vector<std::string> keys = _exceptionStorage->StoredKeys();
    if (!keys.empty()) {
        if (static_cast<int>(keys.size()) > ExceptionsBatchSize) {
            keys.resize(static_cast<std::size_t>(ExceptionsBatchSize));
        }
        SendExceptions(keys);
    }
    // Taking the exception clears it, so it is reported once. Its report is written after the
    // batch was chosen and goes out with a later one.
    if (const std::exception_ptr logged = std::exchange(_breadcrumbManager->LogException, nullptr)) {
        try {
            // Throwing it again is the way to reach the message inside an exception pointer; what
            // does not derive from std::exception has none and gets a fixed text.
            std::rethrow_exception(logged);
        } catch (const std::exception& exception) {
            ReportHandledException(exception);
        } catch (...) {
            ReportException("An exception of no known kind", "", true);
        }
    }
}

// Returns false only while an earlier batch is still under way. Without a login or a client it
// returns true though nothing is sent, and the files stay for later.
bool BaseCrashReporter::SendExceptions(const std::vector<std::string>& keys) {
    const Ref<Login::ILoginData> login = LoginData;
    const Ref<Network::IHttpClient> client = _httpClient;
    if (_sending || !login || !client) {
        return !_sending;
    }
    // Held until the response arrives. The files are removed only then, so a second batch started
    // meanwhile would send the same reports again.
    _sending = true;
    const auto request = Make<HttpRequest>();
    request->Method = HttpRequest::MethodType::POST;
    try {
        // When the login cannot prepare the request, the batch is still sent with what has been
        // set.
        login->SetupHttpRequest(request, "exceptions");
    } catch (const std::exception&) {
    }
    request->AddHeader(HttpRequest::ContentTypeHeader, "application/json");
    const auto reports = Make<AttrList>();
    for (const std::string& key : keys) {
        try {
            if (const Ref<Attr> report = _exceptionStorage->Load(key)) {
                reports->Add(report);
            }
        } catch (const std::exception&) {
            // A damaged file goes with the batch's deletion.
        }
    }
    request->SetBody(JsonAttrSerializer().SerializeString(reports));
    request->SetCompressBody(true);
    client->Send(request, {this, [this, keys](const Ref<HttpResponse>& response) {
                               _sending = false;
                               // On an error the files stay, and with `_sending` cleared the next
                               // `SendStoredExceptions` tries them again.
                               if (response->HasError()) {
                                   return;
                               }
                               for (const std::string& key : keys) {
                                   _exceptionStorage->Remove(key);
                               }
                           }});
    return true;
}

// Gathers the crashes of earlier sessions and raises the retry count of each, pending or already
// stored, once for this start. With no crash found, it infers a kill for low memory if the app was
// not updated, old breadcrumbs remain and the last session was active in the foreground.
void BaseCrashReporter::ReadPendingCrashes() {
    _pendingReports = GetPendingCrashes();
    if (!_pendingReports.empty()) {
        for (const Ref<Report>& report : _pendingReports) {
            AddRetry(report->Uuid);
        }
    } else if (!_appWasUpdated && _breadcrumbManager->HasOldBreadcrumb() && _wasActiveInLastSession) {
        std::int64_t warning = 0;
        const std::string stored = Preferences::GetString(LastMemoryWarningKey, "0");
        // Text that is not a number leaves `warning` at 0, which the report treats as no warning
        // received.
        std::from_chars(stored.data(), stored.data() + stored.size(), warning);
        const auto report = Make<OutOfMemoryReport>(warning, Version(Ref<Hardware::IDeviceInfo>(_deviceInfo)));
        _pendingReports.push_back(report);
        AddRetry(report->Uuid);
    }
    // These were announced in an earlier session but their upload never succeeded.
    for (const std::string& key : _crashStorage->StoredKeys()) {
        AddRetry(key);
    }
}

// A report waits for login until its count reaches the threshold: one below still waits, the
// threshold itself does not. Failed requests lower the count again, so it grows over starts in
// which the report got no answer at all, such as those that crash before login.
BaseCrashReporter::ReportSendType BaseCrashReporter::SendTypeOf(const std::string& key) const {
    if (!EnableSendingCrashesBeforeLogin || GetRetries(key) < NumRetriesBeforeSendingCrashBeforeLogin) {
        return ReportSendType::AfterLogin;
    }
    return ReportSendType::BeforeLogin;
}

void BaseCrashReporter::SendCrashesBeforeLogin(Callback<> callback) {
    RunCrashPass(ReportSendType::BeforeLogin, std::move(callback));
}

void BaseCrashReporter::SendCrashesAfterLogin(Callback<> callback) {
    RunCrashPass(ReportSendType::AfterLogin, std::move(callback));
}

// Handles the reports of one kind. The caller's callback hangs on two steps, one for the stored
// reports and one for the pending ones, and each step has a builder of its own that gathers the
// single requests.
void BaseCrashReporter::RunCrashPass(ReportSendType type, Callback<> callback) {
    Utils::StepCallbackBuilder steps(std::move(callback));
    const Callback<> storedDone = steps.Add();
    const Callback<> pendingDone = steps.Add();
    steps.Ready();

    if (type == ReportSendType::AfterLogin) {
        // The old warning has served `ReadPendingCrashes` by now; left in place, it would be
        // blamed for a later kill. One received in this session must stay for the next start.
        if (!_memoryWarningReceivedThisSession) {
            SetPreference(LastMemoryWarningKey, std::string("0"));
        }
        // If the last session was killed in the background the mark is still set, and a kill in
        // this session's foreground would then go unnoticed.
        SetPreference(AppGoneBackgroundKey, 0);
    }

    Utils::StepCallbackBuilder uploads(storedDone);
    // Stored reports go before the pending ones, because `Announce` stores and uploads a report
    // itself: in the other order, one announced at once could be found here and uploaded twice.
    for (const std::string& key : _crashStorage->StoredKeys()) {
        if (SendTypeOf(key) == type) {
            Upload(key, uploads.Add());
        }
    }
    uploads.Ready();

    Utils::StepCallbackBuilder announcements(pendingDone);
    for (const Ref<Report>& report : _pendingReports) {
        if (SendTypeOf(report->Uuid) == type) {
            Announce(report, announcements.Add());
        }
    }
    announcements.Ready();
}

// Takes a pending crash through event, storage and upload, each only after the one before has
// succeeded. Whichever way it ends, `done` is called or handed to `Upload`, for the pass would
// otherwise never finish. With no `TrackEvent` the report simply stays pending.
void BaseCrashReporter::Announce(const Ref<Report>& report, Callback<> done) {
    if (!TrackEvent) {
        done();
        return;
    }
    const auto mobile = AttrDic::Of({{"uuid", report->Uuid},
                                     {"crash_timestamp", report->Timestamp()},
                                     {"type", report->OutOfMemory() ? 1 : 0},
                                     {"crash_build_id", report->CrashVersion()}});
    TrackEvent("errors.mobile_crash_triggered", AttrDic::Of({{"error", AttrDic::Of({{"mobile", mobile}})}}),
               {this, [this, report, done](const Error& error) {
                    if (error.HasError()) {
                        // The event failed, not the game, so this start should not bring the
                        // report nearer to being sent before login.
                        SubtractRetry(report->Uuid);
                        done();
                        return;
                    }
                    const Ref<AttrDic> log = Header();
                    const Ref<AttrDic> crash =
                        AttrDic::Of({{"uuid", report->Uuid},
                                     {"stacktrace", report->StackTrace()},
                                     {"logcat", report->Log()},
                                     {"breadcrumb", _breadcrumbManager->OldBreadcrumb().value_or("")}});
                    // The header's "ts" is the present time, so the crash's own time is added
                    // where it is known.
                    if (report->Timestamp() > 0) {
                        crash->SetValue("real_crash_time", report->Timestamp());
                    }
                    if (!report->CrashVersion().empty()) {
                        crash->SetValue("crash_build_id", report->CrashVersion());
                    }
                    log->Set("crash", crash);
                    if (!Store(*_crashStorage, report->Uuid, log)) {
                        // With nothing stored to upload, the crash's own files stay for the next start to announce.
                        done();
                        return;
                    }
                    // From here the stored copy is what counts: if the upload fails, a later start
                    // finds it in `_crashStorage`. The crash's own data can therefore go without
                    // waiting for the response.
                    Upload(report->Uuid, done);
                    report->Remove();
                }});
}

// Sends one stored crash. Without a login or a client it only calls `done`, leaving the file and
// its count for another time.
void BaseCrashReporter::Upload(const std::string& key, Callback<> done) {
    const Ref<Login::ILoginData> login = LoginData;
    const Ref<Network::IHttpClient> client = _httpClient;
    if (!login || !client) {
        done();
        return;
    }
    const auto request = Make<HttpRequest>();
    SetupCrashHttpRequest(request, key);
    client->Send(request, {this, [this, key, done](const Ref<HttpResponse>& response) {
                               if (response->HasError()) {
                                   // The file stays for another attempt, and the count goes down
                                   // because an answer came, even if a bad one.
                                   SubtractRetry(key);
                               } else {
                                   _crashStorage->Remove(key);
                                   // The count goes with its report; otherwise the preferences
                                   // would gain a dead key for each crash sent.
                                   EraseRetryKey(key);
                               }
                               done();
                           }});
}

// Builds the request from the stored file. A login that is missing or fails to prepare the request
// does not stop it.
void BaseCrashReporter::SetupCrashHttpRequest(const Ref<HttpRequest>& request, const std::string& key) {
    request->Method = HttpRequest::MethodType::POST;
    try {
        if (const Ref<Login::ILoginData> login = LoginData) {
            login->SetupHttpRequest(request, "crash");
        }
    } catch (const std::exception&) {
    }
    request->AddHeader(HttpRequest::ContentTypeHeader, "application/json");
    const Ref<Attr> report = _crashStorage->Load(key);
    // A report that loads as null is sent as an empty object, so the body is valid JSON all the
    // same.
    request->SetBody(report ? JsonAttrSerializer().SerializeString(report) : std::string("{}"));
    const Ref<Hardware::IDeviceInfo> device = _deviceInfo;
    request->AddQueryParam("platform", device ? device->Platform() : std::string());
    request->SetCompressBody(true);
}

// Carries a single report as its body, where `SendExceptions` sends a list of them, and adds no
// platform to the query.
void BaseCrashReporter::SetupExceptionHttpRequest(const Ref<HttpRequest>& request, const std::string& key) {
    request->Method = HttpRequest::MethodType::POST;
    try {
        if (const Ref<Login::ILoginData> login = LoginData) {
            login->SetupHttpRequest(request, "exceptions");
        }
    } catch (const std::exception&) {
    }
    request->AddHeader(HttpRequest::ContentTypeHeader, "application/json");
    const Ref<Attr> report = _exceptionStorage->Load(key);
    request->SetBody(report ? JsonAttrSerializer().SerializeString(report) : std::string("{}"));
    request->SetCompressBody(true);
}

int BaseCrashReporter::GetRetries(const std::string& key) const {
    return Preferences::GetInt(key + RetriesSuffix);
}

void BaseCrashReporter::AddRetry(const std::string& key, int n) {
    SetPreference(key + RetriesSuffix, GetRetries(key) + n);
}

// Never goes below 0, so a surplus of failures cannot put off the threshold in later starts.
void BaseCrashReporter::SubtractRetry(const std::string& key, int n) {
    SetPreference(key + RetriesSuffix, std::max(0, GetRetries(key) - n));
}

void BaseCrashReporter::EraseRetryKey(const std::string& key) {
    Preferences::DeleteKey(key + RetriesSuffix);
    Preferences::Save();
}

// Leaves the old source before joining the new one, so no handler is called twice. A null source
// only disconnects, and scene loads are then not followed either.
void BaseCrashReporter::SetAppEvents(const Ref<AppEvents::IAppEvents>& appEvents) {
    DisconnectAppEvents();
    _appEvents = appEvents;
    if (!appEvents) {
        return;
    }
    appEvents->ReceivedMemoryWarning().Add({this, &BaseCrashReporter::OnMemoryWarning});
    appEvents->RegisterWillGoBackground(0, {this, &BaseCrashReporter::OnWillGoBackground});
    appEvents->WasOnBackground().Add(0, Callback<>{this, &BaseCrashReporter::OnWasOnBackground});
    appEvents->RegisterGameWasLoaded(0, {this, &BaseCrashReporter::OnGameWasLoaded});
    appEvents->ApplicationQuit().Add({this, &BaseCrashReporter::OnApplicationQuit});
    SceneManager::SceneLoaded().Add({this, &BaseCrashReporter::OnSceneLoaded});
}

// Can be called repeatedly: the member is emptied first, and a second call stops at the null. Each
// handler must be named by the same object and method with which `SetAppEvents` added it.
void BaseCrashReporter::DisconnectAppEvents() {
    SceneManager::SceneLoaded().Remove({this, &BaseCrashReporter::OnSceneLoaded});
    const Ref<AppEvents::IAppEvents> appEvents = std::exchange(_appEvents, nullptr);
    if (!appEvents) {
        return;
    }
    using Callback = AppEvents::IAppEvents::Callback;
    appEvents->ReceivedMemoryWarning().Remove({this, &BaseCrashReporter::OnMemoryWarning});
    appEvents->UnregisterWillGoBackground(Callback{this, &BaseCrashReporter::OnWillGoBackground});
    // Written out in full because the alias above hides the `Callback` template within this
    // method.
    appEvents->WasOnBackground().Remove(Velder::Callback<>{this, &BaseCrashReporter::OnWasOnBackground});
    appEvents->UnregisterGameWasLoaded(Callback{this, &BaseCrashReporter::OnGameWasLoaded});
    appEvents->ApplicationQuit().Remove({this, &BaseCrashReporter::OnApplicationQuit});
}

// Writes everything down at once, since the system may kill the game next without further notice.
// The stored time lets the next start date its report, and the flag keeps the pass after login
// from resetting it.
void BaseCrashReporter::OnMemoryWarning() {
    SetPreference(LastMemoryWarningKey, std::to_string(Utils::TimeUtils::Timestamp()));
    _memoryWarningReceivedThisSession = true;
    _breadcrumbManager->Log("Memory Warning");
    _breadcrumbManager->DumpToFile();
}

// A game killed while in the background is an everyday event on phones, and with this mark the
// next start does not report it as a crash.
void BaseCrashReporter::OnWillGoBackground() {
    SetPreference(AppGoneBackgroundKey, 1);
}

// In the foreground again, a kill counts once more. Stored exceptions are sent now rather than at
// the next `Update`.
void BaseCrashReporter::OnWasOnBackground() {
    SetPreference(AppGoneBackgroundKey, 0);
    SendStoredExceptions();
}

void BaseCrashReporter::OnGameWasLoaded() {
    SendCrashesAfterLogin({});
}

// Leftover breadcrumbs are one sign by which `ReadPendingCrashes` infers a kill, so an ordinary
// quit gives them up.
void BaseCrashReporter::OnApplicationQuit() {
    _breadcrumbManager->RemoveData();
}

void BaseCrashReporter::OnSceneLoaded(const Scene&, LoadSceneMode) {
    ClearUniqueExceptions();
}

void EmptyCrashReporter::ForceCrash() {
    throw NullReferenceException("A crash forced for diagnostics");
}

// Has nothing to send, but still calls back, so that a start sequence waiting for this step goes
// on.
void EmptyCrashReporter::SendCrashesBeforeLogin(Callback<> callback) {
    if (callback) {
        callback();
    }
}

} // namespace Tessaro::Crash

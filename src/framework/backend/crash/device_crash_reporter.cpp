/*
 * Connects the native crash handler to the backend's crash reporting. Once the paths are loaded,
 * SetupPaths makes the crash folder, reads what earlier runs left there and then starts the native
 * side on the same folder. A crash file becomes a DeviceReport, which takes time and version from
 * the file's name and reads the contents when asked. CrashInstaller creates and configures the
 * reporter through the container, and Initialize enables it after that. The native callback gets
 * no reporter, so it checks the static instance pointer that the constructor sets.
 */
#include "framework/backend/crash/device_crash_reporter.h"

#include "engine/core/exception.h"
#include "engine/core/files.h"
#include "engine/core/reflection/type_builder.h"
#include "engine/core/text/format.h"
#include "framework/backend/crash/breadcrumbs/breadcrumb_manager.h"
#include "framework/backend/http/i_http_client.h"
#include "framework/backend/login/i_login_data.h"
#include "framework/backend/tracking/i_event_tracker.h"
#include "framework/core/base/log.h"
#include "framework/core/dependency/binding_container.h"
#include "framework/core/scheduling/i_update_scheduler.h"
#include "framework/core/text/base64.h"
#include "framework/data/files/paths_manager.h"
#include "framework/device/alert/i_alert_view.h"
#include "framework/device/appevents/i_app_events.h"
#include "framework/device/hardware/i_app_info.h"
#include "framework/device/hardware/i_device_info.h"
#include "host/crash/crash_entries.h"

#include <charconv>
#include <filesystem>

using namespace Velder;
using namespace Tessaro::Dependency;

namespace Tessaro::Crash {

DeviceCrashReporter::DeviceReport::DeviceReport(const std::string& crashPath)
    : CrashPath(crashPath), LogPath(GetLogPathFromCrashPath(crashPath)) {
    // The name "1700000000-1.4.2.crash" has the stem "1700000000-1.4.2", as only the last
    // extension is dropped. The first separator splits it into the time 1700000000 and the version
    // "1.4.2"; any further separator stays in the version.
    const std::string stem = std::filesystem::path(crashPath).stem().string();
    const std::size_t separator = stem.find(Separator);
    const std::string time = stem.substr(0, separator);
    const auto [end, error] = std::from_chars(time.data(), time.data() + time.size(), _timestamp);
    // The whole part before the separator has to be a number: "12a-1.0" stops at the letter and
    // "-1.0" has no digits, so both throw.
    if (error != std::errc() || end != time.data() + time.size()) {
        throw FormatException("The crash file's name does not begin with its time: " + stem);
    }
    if (separator != std::string::npos) {
        _crashVersion = stem.substr(separator + 1);
    }
}

// Deletes both files, so that the next listing does not find the crash again. Failures are
// ignored, and a log that does not exist is no error.
void DeviceCrashReporter::DeviceReport::Remove() {
    std::error_code ignored;
    std::filesystem::remove(CrashPath, ignored);
    std::filesystem::remove(LogPath, ignored);
}

std::string DeviceCrashReporter::DeviceReport::StackTrace() const {
    // The file is read anew at each call. Base64 lets its raw bytes pass as text, and an
    // unreadable file gives an empty string.
    const std::optional<std::string> bytes = Files::Read(CrashPath);
    return bytes ? Utils::Base64::Encode({reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()})
                 : std::string();
}

std::string DeviceCrashReporter::DeviceReport::Log() const {
    return Files::Read(LogPath).value_or("");
}

std::string DeviceCrashReporter::DeviceReport::ToString() const {
    return Format("[Crash {0} : {1} Paths [ {2} {3} ]]", Uuid, _timestamp, CrashPath, LogPath);
}

DeviceCrashReporter::DeviceCrashReporter(const Ref<Utils::IUpdateScheduler>& scheduler,
                                         const Ref<Network::IHttpClient>& httpClient,
                                         const Ref<Hardware::IDeviceInfo>& deviceInfo,
                                         const Ref<IBreadcrumbManager>& breadcrumbManager,
                                         const Ref<Alert::IAlertView>& alertView)
    : BaseCrashReporter(scheduler, httpClient, deviceInfo, breadcrumbManager, alertView) {
    if (_instance) {
        throw InvalidOperationException("There can only be one DeviceCrashReporter instance.");
    }
    _instance = this;
    // Missing device or app info gives an empty version instead of a failure. The version is set
    // before the callback is registered, because SetupPaths hands it to the native handler.
    const Ref<Hardware::IAppInfo> app = deviceInfo ? deviceInfo->AppInfo() : nullptr;
    _appVersion = app ? app->Version() : std::string();
    IO::PathsManager::CallOnLoaded({this, &DeviceCrashReporter::SetupPaths});
}

void DeviceCrashReporter::SetupPaths() {
    // The path has to be set first, because GetPendingCrashes lists that folder. If the folder
    // cannot be made, listing it throws and is caught there, so the start goes on.
    _crashesBasePath = IO::PathsManager::TemporaryDataPath() + CrashFolder;
    std::error_code ignored;
    std::filesystem::create_directories(_crashesBasePath, ignored);
    ReadPendingCrashes();
    // The native handler gets its separator and extensions from here. After a change to these
    // constants, files that an earlier run wrote under the old names no longer match.
    Host::TQVelderCrashReporter_Create(_crashesBasePath.c_str(), _appVersion.c_str(), Separator, CrashExtension,
                                       LogExtension, &DeviceCrashReporter::OnCrashDumped);
}

void DeviceCrashReporter::OnCrashDumped(const char*) {
    // The crashing thread runs this: the native breadcrumb calls neither allocate nor lock.
    if (_instance) {
        // The marker is logged before the dump, so that the dump can include it.
        Host::TQVelderBreadcrumbManager_Log("OnCrashDumped");
        Host::TQVelderBreadcrumbManager_DumpToFile();
    }
}

void DeviceCrashReporter::OnEnable() {
    Host::TQVelderCrashReporter_Enable();
}

void DeviceCrashReporter::OnDisable() {
    Host::TQVelderCrashReporter_Disable();
}

void DeviceCrashReporter::OnDestroy() {
    Host::TQVelderCrashReporter_Disable();
}

void DeviceCrashReporter::ForceCrash() {
    Host::TQVelderCrashReporter_ForceCrash();
}

// Picks just the files with the crash extension; the log beside each is reached through its
// report. The order is the file system's own, so do not take it for the order of time.
std::vector<Ref<BaseCrashReporter::Report>> DeviceCrashReporter::GetPendingCrashes() {
    std::vector<Ref<Report>> reports;
    try {
        for (const auto& entry : std::filesystem::directory_iterator(_crashesBasePath)) {
            if (entry.path().extension() == CrashExtension) {
                const auto report = Make<DeviceReport>(entry.path().string());
                // The file name, extension included, serves as the id: it is unique within the
                // folder and stays the same between starts.
                report->Uuid = entry.path().filename().string();
                reports.push_back(report);
            }
        }
    } catch (const std::exception&) {
        // What was listed until then is reported.
    }
    return reports;
}

std::string DeviceCrashReporter::GetLogPathFromCrashPath(const std::string& path) {
    const std::filesystem::path crash(path);
    // Only the last extension is replaced: "1700000000-1.4.2.crash" becomes
    // "1700000000-1.4.2.logcat" in the same folder.
    return (crash.parent_path() / (crash.stem().string() + LogExtension)).string();
}

std::string DeviceCrashReporter::ReadStackTraceFromCrashPath(const std::string& path) {
    // This builds a whole report, so a path whose name does not begin with a time throws, although
    // just the contents are wanted.
    return DeviceReport(path).StackTrace();
}

void CrashInstaller::SettingsData::Describe(TypeBuilder<SettingsData>& type) {
    type.Field("UseEmpty", &SettingsData::UseEmpty);
    type.Field("SendInterval", &SettingsData::SendInterval);
    type.Field("ErrorLogActive", &SettingsData::ErrorLogActive);
    type.Field("ExceptionLogActive", &SettingsData::ExceptionLogActive);
    type.Field("EnableSendingCrashesBeforeLogin", &SettingsData::EnableSendingCrashesBeforeLogin);
    type.Field("NumRetriesBeforeSendingCrashBeforeLogin", &SettingsData::NumRetriesBeforeSendingCrashBeforeLogin);
}

void CrashInstaller::InstallBindings(IBindingContainer& container) {
    container.Bind<IInitializable>().ToInstance(this);
    // Both branches bind the same two interfaces, so code that resolves them need not know whether
    // crash reporting is switched off.
    if (Settings.UseEmpty) {
        container.Bind<IBreadcrumbManager>().ToSingle<EmptyBreadcrumbManager>();
        container.Bind<ICrashReporter>().ToSingle<EmptyCrashReporter>();
    } else {
        container.Bind<IBreadcrumbManager>().ToMethod(this, &CrashInstaller::CreateBreadcrumbManager);
        container.Bind<ICrashReporter>().ToMethod(this, &CrashInstaller::CreateCrashReporter);
    }
    container.Bind<IDisposable>().ToLookup<ICrashReporter>();
}

void CrashInstaller::Initialize(IResolutionContainer& container) {
    if (const Ref<ICrashReporter> reporter = container.Resolve<ICrashReporter>()) {
        reporter->Enable();
    }
}

Ref<IBreadcrumbManager> CrashInstaller::CreateBreadcrumbManager(IResolutionContainer&) {
    const auto manager = Make<BreadcrumbManager>();
    // The log gets a weak reference, so it does not keep the manager alive.
    Base::Log::SetBreadcrumbLogger(Weak<Base::Log::IBreadcrumbLogger>(manager));
    return manager;
}

Ref<ICrashReporter> CrashInstaller::CreateCrashReporter(IResolutionContainer& container) {
    const auto reporter = Make<TessaroCrashReporter>(
        container.Resolve<Utils::IUpdateScheduler>(), container.Resolve<Network::IHttpClient>(),
        container.Resolve<Hardware::IDeviceInfo>(), container.Resolve<IBreadcrumbManager>(),
        container.Resolve<Alert::IAlertView>());
    SetupCrashReporter(container, reporter);
    return reporter;
}

void CrashInstaller::SetupCrashReporter(IResolutionContainer& container, const Ref<TessaroCrashReporter>& reporter) {
    reporter->LoginData = container.Resolve<Login::ILoginData>();
    // Without a tracker, TrackEvent is left unset here. The callback holds the tracker weakly, so
    // the reporter does not prolong its life; once the tracker is gone, a call does nothing.
    if (const Ref<ServerEvents::IEventTracker> tracker = container.Resolve<ServerEvents::IEventTracker>()) {
        const Weak<ServerEvents::IEventTracker> weakTracker = tracker;
        reporter->TrackEvent = {reporter, [weakTracker](const std::string& name, const auto& data, const auto& done) {
                                    if (const Ref<ServerEvents::IEventTracker> tracking = weakTracker) {
                                        tracking->TrackUrgentSystemEvent(name, data, done);
                                    }
                                }};
    }
    reporter->SetAppEvents(container.Resolve<AppEvents::IAppEvents>());
    reporter->SendInterval = Settings.SendInterval;
    reporter->SetErrorLogActive(Settings.ErrorLogActive);
    reporter->SetExceptionLogActive(Settings.ExceptionLogActive);
    reporter->EnableSendingCrashesBeforeLogin = Settings.EnableSendingCrashesBeforeLogin;
    reporter->NumRetriesBeforeSendingCrashBeforeLogin = Settings.NumRetriesBeforeSendingCrashBeforeLogin;
}

} // namespace Tessaro::Crash

/*
 * Declares two interchangeable ICrashReporter implementations: one that gathers, stores and sends
 * reports, and an inert one that just remembers its switches. The full reporter keeps exceptions
 * and crashes in separate file stores, and string keys tie a report to its request and its retry
 * count. It finds no crashes by itself: GetPendingCrashes returns an empty list here and the
 * enable, disable and destroy hooks are empty, so a derived class supplies that part by overriding
 * them. Crash passes finish through callbacks, while exceptions go out one batch at a time.
 */
#pragma once

#include "framework/backend/crash/i_crash_reporter.h"
#include "framework/core/base/error.h"
#include "framework/core/scheduling/updateable.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace Tessaro::Alert {
class IAlertView;
}
namespace Tessaro::AppEvents {
class IAppEvents;
}
namespace Tessaro::Attributes {
class AttrDic;
class FileAttrStorage;
} // namespace Tessaro::Attributes
namespace Tessaro::Hardware {
class IDeviceInfo;
}
namespace Tessaro::Login {
class ILoginData;
}
namespace Tessaro::Network {
class HttpRequest;
class IHttpClient;
} // namespace Tessaro::Network
namespace Tessaro::Utils {
class IUpdateScheduler;
}
namespace Velder {
enum class LogType;
struct Scene;
enum class LoadSceneMode;
} // namespace Velder

namespace Tessaro::Crash {

class IBreadcrumbManager;

/// Turns logged errors and exceptions into stored reports that go to the backend in batches, and announces and
/// uploads the crashes that an earlier run left, among them a run that the system ended for want of memory.
class BaseCrashReporter : public Velder::Object, public ICrashReporter, public Utils::IUpdateable {
public:
    // Selects which of the two crash passes is meant: RunCrashPass is told one, and SendTypeOf
    // works one out from a report's key.
    enum class ReportSendType { BeforeLogin, AfterLogin };
    using TrackEventDelegate =
        Velder::Delegate<void(const std::string&, const Velder::Ref<Attributes::AttrDic>&, Base::ErrorDelegate)>;

    /// One crash to announce.
    class Report : public Velder::Object {
    public:
        Report();

        // The defaults describe a report with nothing to delete, time 0 and empty texts, so a
        // subclass overrides just the parts it can supply.
        virtual void Remove() {}
        virtual std::int64_t Timestamp() const { return 0; }
        virtual std::string CrashVersion() const { return {}; }
        virtual std::string StackTrace() const { return {}; }
        virtual std::string Log() const { return {}; }
        bool OutOfMemory() const { return _outOfMemory; }

        std::string Uuid;

    protected:
        // OutOfMemory is not virtual, so a derived report changes its answer by setting this flag.
        bool _outOfMemory = false;
    };

    /// The previous run ended in the foreground, most likely killed for want of memory.
    class OutOfMemoryReport final : public Report {
    public:
        OutOfMemoryReport(std::int64_t timestamp, std::string crashVersion);

        std::int64_t Timestamp() const override { return _timestamp; }
        std::string CrashVersion() const override { return _crashVersion; }
        // The class provides this text itself, since the constructor takes just a time and a
        // version. Log and Remove keep the base behaviour, so such a report has an empty log and
        // removing it does nothing.
        std::string StackTrace() const override { return _message; }

    private:
        std::int64_t _timestamp;
        std::string _crashVersion;
        std::string _message;
    };

    BaseCrashReporter(const Velder::Ref<Utils::IUpdateScheduler>& scheduler,
                      const Velder::Ref<Network::IHttpClient>& httpClient,
                      const Velder::Ref<Hardware::IDeviceInfo>& deviceInfo,
                      const Velder::Ref<IBreadcrumbManager>& breadcrumbManager,
                      const Velder::Ref<Alert::IAlertView>& alertView);

    void ForceCrash() override;
    bool ErrorLogActive() const override { return _errorLogActive; }
    void SetErrorLogActive(bool active) override { _errorLogActive = active; }
    bool ExceptionLogActive() const override { return _exceptionLogActive; }
    void SetExceptionLogActive(bool active) override { _exceptionLogActive = active; }
    bool WasEnabled() const override;
    bool IsEnabled() const override { return _running; }
    void Enable() override;
    void Disable() override;
    // Forgets the in-memory set alone; reports already written to the exception store stay there.
    void ClearUniqueExceptions() override { _uniqueExceptions.clear(); }
    void SendCrashesBeforeLogin(Velder::Callback<> callback) override;
    // Unlike the pass before login this is not marked as an override, and EmptyCrashReporter has
    // no counterpart, so callers need this concrete type to start it.
    void SendCrashesAfterLogin(Velder::Callback<> callback);
    void ReportHandledException(const std::exception& exception) override;
    void Update() override;
    void Dispose() override;

    void SetAppEvents(const Velder::Ref<AppEvents::IAppEvents>& appEvents);
    std::uint64_t UserId();
    bool HasExceptionLogs();
    bool HasCrashLogs();
    bool HasBreadcrumbException() const;
    /// False while a batch is on its way.
    bool SendExceptions(const std::vector<std::string>& keys);
    void SetupCrashHttpRequest(const Velder::Ref<Network::HttpRequest>& request, const std::string& key);
    void SetupExceptionHttpRequest(const Velder::Ref<Network::HttpRequest>& request, const std::string& key);

    // No field declared here holds the counts; they are looked up by report key, so the same key
    // must be used to read, change and erase one.
    int GetRetries(const std::string& key) const;
    void AddRetry(const std::string& key, int n = 1);
    void SubtractRetry(const std::string& key, int n = 1);
    void EraseRetryKey(const std::string& key);

    float SendInterval = 20;
    bool EnableSendingCrashesBeforeLogin = false;
    int NumRetriesBeforeSendingCrashBeforeLogin = 3;
    // At the defaults a full store of 200 exceptions amounts to four full batches of 50, and each
    // has to finish before the next can start.
    int ExceptionsBatchSize = 50;
    int MaxStoredExceptions = 200;
    TrackEventDelegate TrackEvent;
    Velder::Weak<Login::ILoginData> LoginData;

protected:
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual std::vector<Velder::Ref<Report>> GetPendingCrashes() { return {}; }
    /// Once the storage paths are known.
    void ReadPendingCrashes();

    Velder::Ref<IBreadcrumbManager> _breadcrumbManager;

private:
    void OnLogMessage(const std::string& message, const std::string& stack, Velder::LogType type);
    void ReportException(const std::string& message, const std::string& stack, bool handled);
    Velder::Ref<Attributes::AttrDic> Header();
    /// Saves a report; a failure, such as a full disk, is told once in the log and loses only the report.
    bool Store(Attributes::FileAttrStorage& storage, const std::string& key,
               const Velder::Ref<Attributes::AttrDic>& log);
    void SendStoredExceptions();
    ReportSendType SendTypeOf(const std::string& key) const;
    void RunCrashPass(ReportSendType type, Velder::Callback<> callback);
    void Announce(const Velder::Ref<Report>& report, Velder::Callback<> done);
    // Receives a key and not the Report, so the content must already be retrievable under that key
    // when this is called.
    void Upload(const std::string& key, Velder::Callback<> done);
    void OnMemoryWarning();
    void OnWillGoBackground();
    void OnWasOnBackground();
    void OnGameWasLoaded();
    void OnApplicationQuit();
    void OnSceneLoaded(const Velder::Scene& scene, Velder::LoadSceneMode mode);
    void DisconnectAppEvents();

    // The HTTP client, device info, scheduler, app events and login data are held weakly:
    // something else must keep them alive, and each use has to allow for their being gone.
    Velder::Weak<Network::IHttpClient> _httpClient;
    Velder::Weak<Hardware::IDeviceInfo> _deviceInfo;
    Velder::Ref<Attributes::FileAttrStorage> _exceptionStorage;
    Velder::Ref<Attributes::FileAttrStorage> _crashStorage;
    std::vector<Velder::Ref<Report>> _pendingReports;
    // A set, so a repeated entry is held once. It lives in memory only, which means that a new run
    // starts with no exception known.
    std::set<std::string> _uniqueExceptions;
    bool _wasActiveInLastSession = false;
    bool _appWasUpdated = false;
    bool _memoryWarningReceivedThisSession = false;
    // Both log switches start on here, while EmptyCrashReporter starts them off. They are separate
    // from _running, so setting one does not change what IsEnabled returns.
    bool _exceptionLogActive = true;
    bool _errorLogActive = true;
    Velder::Weak<Utils::IUpdateScheduler> _updateScheduler;
    Velder::Ref<Alert::IAlertView> _alertViewPrototype;
    bool _sending = false;
    bool _running = false;
    Velder::Weak<AppEvents::IAppEvents> _appEvents;
    std::uint64_t _storedUserId = 0;
    /// False once a report could not be stored, until one is again.
    bool _storing = true;
};

/// Stands in when crash reporting is switched off.
class EmptyCrashReporter final : public Velder::Object, public ICrashReporter {
public:
    void ForceCrash() override;
    bool ErrorLogActive() const override { return _errorLogActive; }
    void SetErrorLogActive(bool active) override { _errorLogActive = active; }
    bool ExceptionLogActive() const override { return _exceptionLogActive; }
    void SetExceptionLogActive(bool active) override { _exceptionLogActive = active; }
    // Shares one flag with IsEnabled, as nothing is remembered from an earlier run: after Enable
    // both return true, and after Disable or Dispose both return false.
    bool WasEnabled() const override { return _enabled; }
    bool IsEnabled() const override { return _enabled; }
    void Enable() override { _enabled = true; }
    void Disable() override { _enabled = false; }
    void ClearUniqueExceptions() override {}
    void SendCrashesBeforeLogin(Velder::Callback<> callback) override;
    void ReportHandledException(const std::exception&) override {}
    void Dispose() override { _enabled = false; }

private:
    bool _errorLogActive = false;
    bool _exceptionLogActive = false;
    bool _enabled = false;
};

} // namespace Tessaro::Crash

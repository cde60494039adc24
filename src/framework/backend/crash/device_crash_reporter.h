#pragma once

#include "framework/backend/crash/base_crash_reporter.h"
#include "framework/core/dependency/installer.h"
#include "framework/core/dependency/resolution_container.h"

namespace Tessaro::Crash {

/// Drives the native crash handler and reads the crash files that it left at the next start. One per process.
class DeviceCrashReporter : public BaseCrashReporter {
public:
    static constexpr const char* CrashFolder = "/crashes/";
    static constexpr const char* CrashExtension = ".crash";
    static constexpr const char* LogExtension = ".logcat";
    static constexpr const char* Separator = "-";

    /// A crash that the native handler wrote: its time and version are in its file name.
    class DeviceReport final : public Report {
    public:
        explicit DeviceReport(const std::string& crashPath);

        void Remove() override;
        std::int64_t Timestamp() const override { return _timestamp; }
        std::string CrashVersion() const override { return _crashVersion; }
        /// The crash file as Base64 text.
        std::string StackTrace() const override;
        std::string Log() const override;
        std::string ToString() const;

        std::string CrashPath;
        std::string LogPath;

    private:
        std::int64_t _timestamp = 0;
        std::string _crashVersion;
    };

    DeviceCrashReporter(const Velder::Ref<Utils::IUpdateScheduler>& scheduler,
                        const Velder::Ref<Network::IHttpClient>& httpClient,
                        const Velder::Ref<Hardware::IDeviceInfo>& deviceInfo,
                        const Velder::Ref<IBreadcrumbManager>& breadcrumbManager,
                        const Velder::Ref<Alert::IAlertView>& alertView);

    void ForceCrash() override;
    static std::string GetLogPathFromCrashPath(const std::string& path);
    static std::string ReadStackTraceFromCrashPath(const std::string& path);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    std::vector<Velder::Ref<Report>> GetPendingCrashes() override;

private:
    void SetupPaths();
    static void OnCrashDumped(const char* path);

    std::string _crashesBasePath;
    std::string _appVersion;
    static inline DeviceCrashReporter* _instance = nullptr;
};

/// The reporter that the crash installer makes.
class TessaroCrashReporter final : public DeviceCrashReporter {
public:
    using DeviceCrashReporter::DeviceCrashReporter;
};

/// Binds the crash reporter and the breadcrumbs, and enables the reporter once the installers have run.
class CrashInstaller final : public Dependency::SubInstaller, public Dependency::IInitializable {
public:
    struct SettingsData {
        static void Describe(Velder::TypeBuilder<SettingsData>& type);

        bool UseEmpty = false;
        float SendInterval = 20;
        bool ErrorLogActive = true;
        bool ExceptionLogActive = true;
        bool EnableSendingCrashesBeforeLogin = false;
        int NumRetriesBeforeSendingCrashBeforeLogin = 3;
    };

    void InstallBindings(Dependency::IBindingContainer& container) override;
    void Initialize(Dependency::IResolutionContainer& container) override;

    SettingsData Settings;

private:
    Velder::Ref<IBreadcrumbManager> CreateBreadcrumbManager(Dependency::IResolutionContainer& container);
    Velder::Ref<ICrashReporter> CreateCrashReporter(Dependency::IResolutionContainer& container);
    void SetupCrashReporter(Dependency::IResolutionContainer& container,
                            const Velder::Ref<TessaroCrashReporter>& reporter);
};

} // namespace Tessaro::Crash

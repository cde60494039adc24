/*
 * Declares a decorator that measures HTTP requests, the reporter that reads it, and the installer
 * that connects them. The decorator holds the client it wraps strongly, while the reporter holds
 * its decorators, device info, app events and scheduler weakly and checks them at each use. The
 * two share the decorator's table: Send's callback fills it, and the reporter reads and then
 * clears it.
 */
#pragma once

#include "framework/backend/http/i_http_client.h"
#include "framework/core/base/error.h"
#include "framework/core/dependency/installer.h"
#include "framework/core/dependency/resolution_container.h"
#include "framework/core/scheduling/updateable.h"

#include <map>
#include <string>
#include <vector>

namespace Tessaro::AppEvents {
class IAppEvents;
}
namespace Tessaro::Attributes {
class AttrDic;
}
namespace Tessaro::Hardware {
class IDeviceInfo;
}
namespace Tessaro::Utils {
class IUpdateScheduler;
}

namespace Tessaro::QualityStats {

/// Times every request of the client that it decorates, per address and status code.
class QualityStatsHttpClient final : public Velder::Object, public Network::IHttpClient {
public:
    // Sums for one address and one status code, which the reader divides by Amount. Sizes and
    // speeds are scaled by 1 / 1024, times are in seconds.
    struct Data {
        std::string ToString() const;

        int Amount = 0;
        double SumSize = 0;
        double SumSpeed = 0;
        double SumTimes = 0;
        double SumWaitTimes = 0;
        double SumConnectionTimes = 0;
        double SumTransferTimes = 0;
    };
    using MRequests = std::map<int, Data>;
    struct Stats {
        std::string ToString() const;

        // Over all status codes, so it equals the SumSize of the entries in Requests added
        // together.
        double DataDownloaded = 0;
        double SumDownloadSpeed = 0;
        MRequests Requests;
    };
    /// By the full text of the address, in the order first seen.
    using MStats = std::vector<std::pair<std::string, Stats>>;

    explicit QualityStatsHttpClient(const Velder::Ref<Network::IHttpClient>& client);

    Velder::Ref<Network::IHttpConnection> Send(const Velder::Ref<Network::HttpRequest>& request,
                                               Network::HttpResponseDelegate callback) override;
    // Ends here and is not passed on to the decorated client. The same goes for Dispose.
    void SetConfig(const std::string&) override {}
    // The decorator's own event, raised in Send before the request is passed on.
    Network::HttpRequestEvent& RequestSetup() override { return _requestSetup; }
    void Dispose() override {}

    // Refers to the live table, so a caller must finish reading or copy it before Reset.
    const MStats& getStats() const { return _stats; }
    void Reset() { _stats.clear(); }

private:
    void Record(const std::string& url, double start, const Velder::Ref<Network::HttpResponse>& response);

    Network::HttpRequestEvent _requestSetup;
    Velder::Ref<Network::IHttpClient> _client;
    MStats _stats;
};

/// Reports how the backend answered and a snapshot of the device and the run whenever the application goes to the
/// background.
class TessaroQualityStats final : public Velder::Object, public Utils::IUpdateable, public IDisposable {
public:
    using TrackEventDelegate =
        Velder::Delegate<void(const std::string&, const Velder::Ref<Attributes::AttrDic>&, Base::ErrorDelegate)>;

    TessaroQualityStats(const Velder::Ref<Hardware::IDeviceInfo>& deviceInfo,
                        const Velder::Ref<AppEvents::IAppEvents>& appEvents,
                        const Velder::Ref<Utils::IUpdateScheduler>& scheduler);

    void SetAppEvents(const Velder::Ref<AppEvents::IAppEvents>& appEvents);
    void SetScheduler(const Velder::Ref<Utils::IUpdateScheduler>& scheduler);
    void AddQualityStatsHttpClient(const Velder::Ref<QualityStatsHttpClient>& client);
    void Update() override;
    float GetAverageFrameTime() const { return _frameTimeSum / static_cast<float>(_sampleCounter); }
    float GetVarianceFrameTime() const { return _frameTimeVarianceSum / static_cast<float>(_sampleCounter); }
    void SendClientPerformance(const Velder::Ref<Attributes::AttrDic>& data, const std::string& eventName);
    void Dispose() override;

    // May stay empty, and then no report leaves this class.
    TrackEventDelegate TrackEvent;

private:
    void OnAppWillGoBackground();
    void OnGameLoaded();
    Velder::Ref<Attributes::AttrDic> Snapshot();

    Velder::Weak<Hardware::IDeviceInfo> _deviceInfo;
    std::vector<Velder::Weak<QualityStatsHttpClient>> _httpClients;
    double _loadingStart = 0;
    // 0 until the game has loaded, which Snapshot takes as not yet known.
    double _timeToMap = 0;
    bool _timeToMapSent = false;
    // In KiB, recomputed for each report.
    float _totalDataDownloaded = 0;
    float _frameTimeSum = 0;
    float _frameTimeVarianceSum = 0;
    // Starts at 1, so that before the first frame the mean and the variance are 0 / 1 = 0 and not
    // a division by zero.
    int _sampleCounter = 1;
    Velder::Weak<AppEvents::IAppEvents> _appEvents;
    Velder::Weak<Utils::IUpdateScheduler> _scheduler;
};

class QualityStatsInstaller final : public Dependency::SubInstaller, public Dependency::IInitializable {
public:
    struct SettingsData {
        static void Describe(Velder::TypeBuilder<SettingsData>& type);

        // When true, the installer binds nothing and requests go unmeasured.
        bool UseEmpty = false;
    };

    void InstallBindings(Dependency::IBindingContainer& container) override;
    void Initialize(Dependency::IResolutionContainer& container) override;

    SettingsData Settings;
};

} // namespace Tessaro::QualityStats

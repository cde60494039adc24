#pragma once

#include "framework/social/services/marketing/marketing.h"

#include <utility>
#include <vector>

namespace Tessaro::AppEvents {
class IAppEvents;
}
namespace Tessaro::Attributes {
class IAttrStorage;
}

namespace Tessaro::Marketing {

class TessaroMarketingAttributionManager final : public Velder::Object,
                                                 public IMarketingAttributionManager,
                                                 public IDisposable {
public:
    static constexpr const char* MarketingLogEventName = "log.marketing";
    static constexpr const char* AppPreviouslyInstalledForMarketing = "halvard_app_previously_installed_for_marketing";

    TessaroMarketingAttributionManager(Velder::Ref<AppEvents::IAppEvents> appEvents,
                                       Velder::Ref<Attributes::IAttrStorage> storage);

    /// A second tracker of one name is refused.
    void AddTracker(const Velder::Ref<IMarketingTracker>& tracker) override;
    Velder::Ref<IMarketingTracker> GetTracker(const std::string& name) const override;
    void OnGameLoaded() override;
    void TrackInstall() override;
    bool DebugMode() const override { return _debugMode; }
    void SetDebugMode(bool debugMode) override { _debugMode = debugMode; }
    void OnTrackerReceivedData(const TrackerAttributionData& data) override;
    Velder::Ref<Login::ILoginData> LoginData() const override { return _loginData; }
    void SetLoginData(Velder::Ref<Login::ILoginData> loginData) override { _loginData = std::move(loginData); }
    TrackEventDelegate TrackEvent() const override { return _trackEvent; }
    void SetTrackEvent(TrackEventDelegate trackEvent) override { _trackEvent = std::move(trackEvent); }
    void Dispose() override;

private:
    Velder::Callback<> GameLoadedHandler() { return {this, &TessaroMarketingAttributionManager::OnGameLoaded}; }

    std::vector<std::pair<std::string, Velder::Ref<IMarketingTracker>>> _trackers;
    Velder::Ref<AppEvents::IAppEvents> _appEvents;
    Velder::Ref<Attributes::IAttrStorage> _storage;
    bool _appPreviouslyInstalled = false;
    bool _debugMode = false;
    Velder::Ref<Login::ILoginData> _loginData;
    TrackEventDelegate _trackEvent;
};

} // namespace Tessaro::Marketing

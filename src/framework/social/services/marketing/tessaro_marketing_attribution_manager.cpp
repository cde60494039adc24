#include "framework/social/services/marketing/tessaro_marketing_attribution_manager.h"

#include "engine/core/exception.h"
#include "framework/backend/login/i_login_data.h"
#include "framework/data/attributes/attr.h"
#include "framework/data/storage/attr_storage.h"
#include "framework/device/appevents/i_app_events.h"

using namespace Velder;
using namespace Tessaro::Attributes;

namespace Tessaro::Marketing {

Ref<AttrDic> TrackerAttributionData::ToAttrDic() const {
    return AttrDic::Of({{"source", Make<AttrString>(trackerName)}, {"detail", Make<AttrString>(data)}});
}

TessaroMarketingAttributionManager::TessaroMarketingAttributionManager(Ref<AppEvents::IAppEvents> appEvents,
                                                                       Ref<IAttrStorage> storage)
    : _appEvents(std::move(appEvents)), _storage(std::move(storage)) {
    if (_appEvents) {
        _appEvents->GameWasLoaded().Add(0, GameLoadedHandler());
    }
    if (_storage->Has(AppPreviouslyInstalledForMarketing)) {
        const Ref<Attr> stored = _storage->Load(AppPreviouslyInstalledForMarketing);
        _appPreviouslyInstalled = stored && stored->AsValue()->ToBool();
    }
    if (!_appPreviouslyInstalled) {
        _storage->Save(AppPreviouslyInstalledForMarketing, Make<AttrBool>(true));
    }
}

void TessaroMarketingAttributionManager::AddTracker(const Ref<IMarketingTracker>& tracker) {
    const std::string name = tracker->Name();
    if (GetTracker(name)) {
        throw ArgumentException("A marketing tracker named \"" + name + "\" is there already");
    }
    tracker->OnDataReceived.Add(this, &TessaroMarketingAttributionManager::OnTrackerReceivedData);
    _trackers.emplace_back(name, tracker);
}

Ref<IMarketingTracker> TessaroMarketingAttributionManager::GetTracker(const std::string& name) const {
    for (const auto& [trackerName, tracker] : _trackers) {
        if (trackerName == name) {
            return tracker;
        }
    }
    return nullptr;
}

void TessaroMarketingAttributionManager::OnGameLoaded() {
    TrackInstall();
    if (_appEvents) {
        _appEvents->GameWasLoaded().Remove(GameLoadedHandler());
    }
}

void TessaroMarketingAttributionManager::TrackInstall() {
    const std::string userId = _loginData ? std::to_string(_loginData->UserId()) : std::string("0");
    for (const auto& [name, tracker] : _trackers) {
        tracker->SetUserID(userId);
        tracker->TrackInstall(!_appPreviouslyInstalled);
    }
}

void TessaroMarketingAttributionManager::OnTrackerReceivedData(const TrackerAttributionData& data) {
    if (_debugMode && _trackEvent) {
        _trackEvent(MarketingLogEventName, data.ToAttrDic(), {});
    }
}

void TessaroMarketingAttributionManager::Dispose() {
    for (const auto& [name, tracker] : _trackers) {
        tracker->OnDataReceived.Remove(this, &TessaroMarketingAttributionManager::OnTrackerReceivedData);
    }
    if (_appEvents) {
        _appEvents->GameWasLoaded().Remove(GameLoadedHandler());
    }
}

} // namespace Tessaro::Marketing

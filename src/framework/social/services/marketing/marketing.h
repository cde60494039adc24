#pragma once

#include "engine/core/event.h"
#include "framework/core/base/error.h"
#include "framework/core/disposable.h"

#include <string>

namespace Tessaro::Attributes {
class AttrDic;
}
namespace Tessaro::Login {
class ILoginData;
}

namespace Tessaro::Marketing {

/// What a tracker learnt about where the install came from.
struct TrackerAttributionData {
    std::string trackerName;
    /// The tracker's own payload, as it sent it.
    std::string data;

    Velder::Ref<Attributes::AttrDic> ToAttrDic() const;
};

using TrackEventDelegate =
    Velder::Callback<const std::string&, const Velder::Ref<Attributes::AttrDic>&, Base::ErrorDelegate>;

/// One outside attribution service.
class IMarketingTracker : public virtual IDisposable {
public:
    virtual std::string Name() const = 0;
    virtual void Init() = 0;
    virtual void SetUserID(const std::string& userID) = 0;
    virtual void TrackInstall(bool isNewInstall) = 0;
    virtual void SetDebugMode(bool debugMode) = 0;

    Velder::Event<const TrackerAttributionData&> OnDataReceived;
};

/// Gives every tracker the player's id once the game has loaded, and reports what they learn.
class IMarketingAttributionManager {
public:
    virtual ~IMarketingAttributionManager() = default;

    virtual void AddTracker(const Velder::Ref<IMarketingTracker>& tracker) = 0;
    virtual Velder::Ref<IMarketingTracker> GetTracker(const std::string& name) const = 0;
    virtual void OnGameLoaded() = 0;
    virtual void TrackInstall() = 0;
    virtual bool DebugMode() const = 0;
    virtual void SetDebugMode(bool debugMode) = 0;
    virtual void OnTrackerReceivedData(const TrackerAttributionData& data) = 0;
    virtual Velder::Ref<Login::ILoginData> LoginData() const = 0;
    virtual void SetLoginData(Velder::Ref<Login::ILoginData> loginData) = 0;
    virtual TrackEventDelegate TrackEvent() const = 0;
    virtual void SetTrackEvent(TrackEventDelegate trackEvent) = 0;
};

} // namespace Tessaro::Marketing

/*
 * Declares an event tracker that a scheduler can drive: Update just calls Send, so timed and
 * explicit sends take the same route. Tracked events that do not go through the command queue
 * gather in one pending list, which RunPass works through separately for authorized and
 * unauthorized events. Collaborators are held weakly, so the tracker does not keep them alive and
 * any of them may be gone when needed.
 */
#pragma once

#include "framework/backend/tracking/i_event_tracker.h"
#include "framework/core/scheduling/updateable.h"
#include "framework/core/time/date_time.h"

#include <vector>

namespace Tessaro::AppEvents {
// Forward declarations are enough here because the header names these types only in references and
// handles; code that uses their members has to include the full definitions.
class AppSource;
class IAppEvents;
} // namespace Tessaro::AppEvents
namespace Tessaro::Crash {
class IBreadcrumbManager;
}
namespace Tessaro::Hardware {
class IDeviceInfo;
}
namespace Tessaro::Login {
class ILoginData;
}
namespace Tessaro::Network {
class HttpResponse;
class IHttpClient;
class IHttpConnection;
} // namespace Tessaro::Network
namespace Tessaro::ServerSync {
class ICommandQueue;
}
namespace Tessaro::Utils {
class IUpdateScheduler;
}

namespace Tessaro::ServerEvents {

class Event;

/// Reports the client's analytics events. Game events go as commands of the queue when there is one; the rest wait
/// in a list that is posted in batches, to "track" with the session and to "unauthorized/track" without.
class TessaroEventTracker final : public Velder::Object, public IEventTracker, public Utils::IUpdateable {
public:
    // New trackers begin with _lastEventNum at this value, so changing it shifts their numbering.
    static constexpr int StartEventNum = 1;

    TessaroEventTracker(const Velder::Ref<Utils::IUpdateScheduler>& scheduler, bool autoStart = true);

    void Start() override;
    void Stop() override;
    void Reset() override;
    bool Send() override;
    // The result of Send is dropped here; a caller that needs it has to call Send directly.
    void Update() override { Send(); }
    void Dispose() override;

    // Data may be null and the callback empty, as both defaults show. Defaults follow the static
    // type, so a call through IEventTracker uses the ones declared there.
    void TrackSystemEvent(const std::string& name, const EventData& data = nullptr,
                          Base::ErrorDelegate callback = {}) override;
    void TrackUrgentSystemEvent(const std::string& name, const EventData& data = nullptr,
                                Base::ErrorDelegate callback = {}) override;
    void TrackEvent(const std::string& name, const EventData& data = nullptr,
                    Base::ErrorDelegate callback = {}) override;
    void TrackFunnel(const FunnelOperation& operation) override;
    void TrackLevelUp(int level, const EventData& data = nullptr) override;
    void TrackResource(const ResourceOperation& operation) override;
    void TrackGameLoaded();

    void SetAppEvents(const Velder::Ref<AppEvents::IAppEvents>& appEvents);
    /// The device's local date and time of the last sync.
    Utils::DateTime SyncTime() const;
    std::int64_t SyncTimestamp() const { return _syncTimestamp; }
    // Starts out true, so a new tracker counts as synced before any answer has arrived.
    bool Synced() const { return _synced; }

    int SendInterval = 5;
    float Timeout = 30;
    float BackoffMultiplier = 1.1f;
    int MaxOutOfSyncInterval = 0;
    // The list mixes full names with the pattern "errors.*", so ask IsUnauthorized instead of
    // searching it for an equal string.
    std::vector<std::string> UnauthorizedEvents{"game.start",  "game.open",    "game.background", "game.loading",
                                                "game.loaded", "game.restart", "errors.*"};
    Velder::Weak<Login::ILoginData> LoginData;
    Velder::Weak<Network::IHttpClient> HttpClient;
    Velder::Weak<Hardware::IDeviceInfo> DeviceInfo;
    Velder::Weak<ServerSync::ICommandQueue> CommandQueue;
    Velder::Weak<Crash::IBreadcrumbManager> BreadcrumbManager;
    // Carries no arguments; listeners read the new state from Synced or SyncTimestamp.
    Velder::Event<> SyncChange;

private:
    using Done = Velder::Delegate<void()>;

    bool IsUnauthorized(const std::string& name) const;
    void TrackByRequest(const std::string& name, EventData data, int retries, Base::ErrorDelegate callback);
    // Callers must go on with the returned data, because a null argument cannot be filled in
    // place.
    EventData Prepared(EventData data);
    Velder::Ref<Attributes::AttrDic> ClientData() const;
    void RunPass(bool authorized, Done done);
    // Takes the batch and session id as arguments because _pending and the login can change before
    // the answer arrives.
    void OnAnswer(const std::vector<Velder::Ref<Event>>& batch, const std::string& sessionId,
                  const Velder::Ref<Network::HttpResponse>& response);
    void EndSend();
    void OnOpenedFromSource(const AppEvents::AppSource& source);
    void OnWillGoBackground();
    void SendBeforeBackground();
    void OnGameWasLoaded();
    void OnGameWillRestart();
    void SendAndStopBeforeRestart();
    void DisconnectAppEvents();

    Velder::Weak<Utils::IUpdateScheduler> _scheduler;
    Velder::Weak<AppEvents::IAppEvents> _appEvents;
    std::vector<Velder::Ref<Event>> _pending;
    bool _sending = false;
    bool _sendPending = false;
    int _lastEventNum = StartEventNum;
    std::int64_t _lastSendTimestamp = 0;
    std::int64_t _syncTimestamp = 0;
    bool _synced = true;
    // Separate from Timeout although both start at 30: assigning Timeout does not change this
    // field by itself.
    float _currentTimeout = 30;
    bool _gameStartTracked = false;
    bool _gameLoadedTracked = false;
    bool _running = false;
    // A strong reference, unlike the collaborators above, so the connection lives at least as long
    // as it is held here.
    Velder::Ref<Network::IHttpConnection> _connection;
};

} // namespace Tessaro::ServerEvents

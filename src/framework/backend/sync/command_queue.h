#pragma once

#include "framework/backend/sync/packet.h"
#include "framework/core/scheduling/updateable.h"
#include "framework/core/time/date_time.h"
#include "framework/core/time/time_span.h"

namespace Tessaro::AppEvents {
class IAppEvents;
}
namespace Tessaro::Attributes {
class AttrDic;
}
namespace Tessaro::Login {
class ILoginData;
}
namespace Tessaro::Network {
class HttpResponse;
class IHttpClient;
class IHttpConnection;
} // namespace Tessaro::Network
namespace Tessaro::Utils {
class IUpdateScheduler;
}

namespace Tessaro::ServerSync {

class CommandReceiver;

/// Posts the queued commands to the backend one packet at a time, re-posting the packet in flight until the backend
/// has taken it, and acknowledges the commands that the backend pushes back. Timed sends keep the player's state
/// in step: each one first asks for a snapshot and queues it when it has changed.
class CommandQueue final : public Velder::Object, public ICommandQueue, public Utils::IUpdateable {
public:
    using TrackSystemEventDelegate =
        Velder::Delegate<void(const std::string&, const Velder::Ref<Attributes::AttrDic>&, Base::ErrorDelegate)>;
    using ResponseDelegate = Velder::Delegate<void(const Velder::Ref<Network::HttpResponse>&)>;

    static constexpr int StartPacketId = 1;

    CommandQueue(const Velder::Ref<Utils::IUpdateScheduler>& scheduler,
                 const Velder::Ref<Network::IHttpClient>& httpClient);
    /// A copy's older event names would still name the events of the queue it was copied from.
    CommandQueue(const CommandQueue&) = delete;
    CommandQueue& operator=(const CommandQueue&) = delete;

    int SendInterval() const override { return _sendInterval; }
    void SetSendInterval(int seconds) override;
    bool PingEnabled() const override { return _pingEnabled; }
    void SetPingEnabled(bool enabled) override { _pingEnabled = enabled; }
    void SetAutoSync(SyncDelegate snapshot) override { _autoSync = std::move(snapshot); }
    const SyncDelegate& AutoSync() const { return _autoSync; }
    bool AutoSyncEnabled() const override { return _autoSyncEnabled; }
    void SetAutoSyncEnabled(bool enabled) override { _autoSyncEnabled = enabled; }
    bool Synced() const override { return _synced; }

    void Start() override;
    void Stop() override;
    void Reset() override;

    void Add(const Velder::Ref<Command>& cmd, CommandFinished callback = {}) override;
    int Remove(FilterDelegate filter) override;
    void Flush(Velder::Delegate<void()> callback = {}) override;
    void Flush(Base::ErrorDelegate callback) override;
    void Send(Velder::Delegate<void()> finish = {}) override;

    void Update() override;
    void Dispose() override;

    /// Connects the queue to the application's life: it starts once the game has loaded, sends before the
    /// background and checks the clock on the way back.
    void SetAppEvents(const Velder::Ref<AppEvents::IAppEvents>& appEvents);
    Velder::Ref<AppEvents::IAppEvents> AppEvents() const { return _appEvents; }
    /// The server's now.
    Utils::DateTime CurrentTime() const;
    std::int64_t CurrentTimestamp() const;
    /// The device's local date and time of the last sync.
    Utils::DateTime SyncTime() const;
    std::int64_t SyncTimestamp() const { return _syncTimestamp; }

    bool IgnoreResponses = false;
    /// Seconds out of sync after which each failed answer reports it; 0 never.
    int MaxOutOfSyncInterval = 0;
    float Timeout = 60;
    float BackoffMultiplier = 1.1f;
    Velder::Weak<Login::ILoginData> LoginData;
    Velder::Weak<ServerSync::CommandReceiver> CommandReceiver;
    TrackSystemEventDelegate TrackSystemEvent;
    /// Every answer, before it is read.
    Velder::Event<const Velder::Ref<Network::HttpResponse>&> ResponseReceive;
    /// The older names of `GeneralError`, `CommandError` and `SyncChange`, kept for callers that still use them. They
    /// name this queue's own events, and so live exactly as long as those.
    decltype(GeneralError)& ErrorEvent = GeneralError;
    decltype(CommandError)& CommandErrorEvent = CommandError;
    decltype(SyncChange)& ConnectionEvent = SyncChange;

private:
    using Done = Velder::Delegate<void()>;

    void RunAutoSync();
    Velder::Ref<Packet> ChoosePacket(bool ping);
    void Post(const Velder::Ref<Packet>& packet, Done done);
    void PostCurrent(Done finish);
    void EndSend(Done finish);
    void RunDeferredSend();
    void OnAnswer(const Velder::Ref<Packet>& packet, const Velder::Ref<Network::HttpResponse>& response);
    void ReadAnswer(const Velder::Ref<Attributes::AttrDic>& body);
    void ReadPacketEntry(const Velder::Ref<Packet>& packet, const Velder::Ref<Attributes::AttrDic>& entry);
    /// Whether the answer was no recoverable failure.
    bool UpdateSyncState(const Velder::Ref<Network::HttpResponse>& response);
    void ApplyBackoff(bool success);
    void DropSendingAcks();
    void ReportError(CommandQueueErrorType type, Base::Error error, int httpStatus = 0);
    /// Reports what a callback of a caller threw, so that the answer is still read to its end.
    void ReportException(const std::exception& failure);
    template <class Action>
    void Guarded(const Action& action) {
        try {
            action();
        } catch (const std::exception& failure) {
            ReportException(failure);
        }
    }
    std::function<void(const std::exception&)> ExceptionReporter();
    void Track(const std::string& name, const Velder::Ref<Attributes::AttrDic>& data);
    void OnGameWasLoaded();
    void OnGameWillRestart();
    void OnWillGoBackground();
    void OnWasOnBackground();
    void OnOffsetChanged(Utils::TimeSpan span);
    void DisconnectAppEvents();

    Velder::Weak<Utils::IUpdateScheduler> _scheduler;
    Velder::Weak<Network::IHttpClient> _httpClient;
    Velder::Weak<AppEvents::IAppEvents> _appEvents;
    SyncDelegate _autoSync;
    int _sendInterval = 20;
    bool _pingEnabled = true;

    Velder::Ref<Packet> _currentPacket;
    bool _currentPacketFlushed = false;
    Velder::Ref<Packet> _sendingPacket;
    std::vector<Velder::Ref<Packet>> _sentPackets;
    std::vector<std::string> _pendingAcks;
    std::vector<std::string> _sendingAcks;
    int _lastPacketId = StartPacketId;
    bool _sending = false;
    bool _pendingSend = false;
    std::vector<Done> _deferredFinishes;
    bool _synced = true;
    std::int64_t _syncTimestamp = 0;
    std::int64_t _lastSendTimestamp = 0;
    float _currentTimeout = 60;
    Velder::Ref<Network::IHttpConnection> _connection;
    std::int64_t _backgroundTimestamp = 0;
    bool _running = false;
    bool _autoSyncEnabled = true;
    int _lastSnapshotHash = 0;
};

} // namespace Tessaro::ServerSync

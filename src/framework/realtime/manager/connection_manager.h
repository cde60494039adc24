/*
 * Declares one object that faces three ways: the social managers use it as an IConnectionManager,
 * the network client tells it as a delegate when the socket opens, closes or fails, and the
 * scheduler drives it through Update. Requests that cannot go out yet wait in _queue for Update to
 * send them. The WAMP protocol itself is left to the WAMPConnection; what is kept here is the
 * state around it, namely the settings, the timers, the start and join in progress and the flags
 * for active, joined and closed. The login data has to be set before Connect, which takes the
 * endpoints from it.
 */
#pragma once

#include "framework/core/scheduling/updateable.h"
#include "framework/network/network_interfaces.h"
#include "framework/realtime/manager/i_connection_manager.h"

#include <deque>

namespace Tessaro::Utils {
// Only declared, since the header holds it through references; a source file that calls into it
// needs the full definition.
class ScheduledAction;
}

namespace Tessaro::WAMP {
class WAMPConnection;
}

namespace Tessaro::Connection {

class IWebSocketClient;

/// Keeps the realtime connection to the social backend: joins the WAMP session with the player's identity,
/// reconnects whenever the socket drops, pings it, holds calls and publications until a session can carry them,
/// and hands every server notification to the social managers. Nothing connects it but the application, once the
/// login has named the endpoints.
class ConnectionManager final : public Velder::Object,
                                public IConnectionManager,
                                public Network::INetworkClientDelegate,
                                public Utils::IUpdateable {
public:
    /// Who joins.
    struct UserData {
        explicit UserData(Login::ILoginData& loginData);
        // Leaves PrivilegeToken empty; a caller that has one sets the field afterwards.
        UserData(std::uint64_t userId, std::string securityToken)
            : UserId(userId), SecurityToken(std::move(securityToken)) {}

        std::uint64_t UserId = 0;
        std::string SecurityToken;
        std::string PrivilegeToken;
    };

    // A waiting request. Type says which of the two references is to be read; a default-built
    // wrapper has Unknown and two null references.
    struct RequestWrapper {
        enum class RequestType { Unknown = 0, Publish = 1, Call = 2 };
        RequestType Type = RequestType::Unknown;
        Velder::Ref<WAMP::CallRequest> Call;
        Velder::Ref<WAMP::PublishRequest> Publish;
    };

    static constexpr const char* ServicesKey = "services";
    static constexpr const char* TopicsKey = "topics";
    static constexpr const char* SubscriptionIdTopicKey = "subscription_id";
    static constexpr const char* NotificationTypeKey = "type";
    static constexpr const char* NotificationsServiceKey = "notification";
    static constexpr const char* PendingKey = "pending";
    static constexpr const char* NotificationPayloadKey = "payload";
    // Same text as NotificationsServiceKey, yet a constant of its own: changing one leaves the
    // other as it was. The topic's name below is the plural form.
    static constexpr const char* NotificationTopicType = "notification";
    static constexpr const char* NotificationTopicName = "notifications";
    // 2147483647 is the largest 32-bit int, so no other int priority can exceed it; both
    // background priorities share the value.
    static constexpr int WillGoBackgroundPriority = 2147483647;
    static constexpr int WasOnBackgroundPriority = 2147483647;

    ConnectionManager(Velder::Ref<IWebSocketClient> client, std::optional<ConnectionManagerConfig> config);

    // The event accessors hand out the manager's own members, so the reference is valid only as
    // long as the manager lives.
    Velder::Event<>& OnConnectionStablished() override { return _onConnectionStablished; }
    Velder::Event<>& OnConnected() override { return _onConnected; }
    Velder::Event<>& OnClosed() override { return _onClosed; }
    Velder::Event<const WAMP::KwargsRef&>& OnProcessServices() override { return _onProcessServices; }
    Velder::Event<const Base::Error&>& OnError() override { return _onError; }
    Velder::Event<const Base::Error&>& OnRPCError() override { return _onRPCError; }
    Velder::Event<int, const std::string&, const WAMP::KwargsRef&>& OnNotificationReceived() override {
        return _onNotificationReceived;
    }
    Velder::Event<int, const std::string&, const WAMP::KwargsRef&>& OnPendingNotification() override {
        return _onPendingNotification;
    }

    const ConnectionManagerConfig& Config() const override { return _config; }
    /// Refuses none (an empty one); while active, the timers start again with the new intervals.
    void SetConfig(const std::optional<ConnectionManagerConfig>& config) override;
    void SetAppEvents(const Velder::Ref<AppEvents::IAppEvents>& appEvents) override;
    void SetScheduler(const Velder::Ref<Utils::IUpdateScheduler>& scheduler) override;
    /// Joined, and the router has not ended the session since.
    bool IsConnected() const override;
    float RPCTimeout() const override;
    std::vector<std::string> Urls() const override;
    std::optional<std::string> ConnectedUrl() const override;
    bool DebugEnabled() const override { return _debugEnabled; }
    void SetDebugEnabled(bool enabled) override;
    Velder::Ref<Login::ILoginData> LoginData() const override { return _loginData; }
    // Only stores the reference; a session that is already joined is not touched by it.
    void SetLoginData(const Velder::Ref<Login::ILoginData>& loginData) override { _loginData = loginData; }
    Velder::Ref<SocialFramework::IPlayerData> PlayerData() const override { return _playerData; }
    void SetPlayerData(const Velder::Ref<SocialFramework::IPlayerData>& playerData) override {
        _playerData = playerData;
    }
    Velder::Ref<Locale::Localization> Localization() const override { return _localization; }
    void SetLocalization(const Velder::Ref<Locale::Localization>& localization) override {
        _localization = localization;
    }
    Velder::Ref<Hardware::IDeviceInfo> DeviceInfo() const override { return _deviceInfo; }
    void SetDeviceInfo(const Velder::Ref<Hardware::IDeviceInfo>& deviceInfo) override { _deviceInfo = deviceInfo; }
    const std::optional<UserData>& ForcedUser() const { return _forcedUser; }
    // Only stores the value and joins nothing; passing none clears an earlier user.
    void SetForcedUser(std::optional<UserData> user) { _forcedUser = std::move(user); }

    bool IsSocketConnected() const;
    bool IsSocketConnecting() const;
    bool IsSocketInStandby() const;
    // Requests sent straight through this reference bypass _queue, which the WAMPConnection knows
    // nothing of.
    const Velder::Ref<WAMP::WAMPConnection>& Session() const { return _connection; }

    void AutosubscribeToTopic(const std::string& topic, const WAMP::Subscription& subscription) override;
    Velder::Ref<WAMP::StartRequest> Connect() override;
    Velder::Ref<WAMP::StartRequest> Reconnect() override;
    void Disconnect() override;
    Velder::Ref<WAMP::PublishRequest> Publish(const std::string& topic, const WAMP::ArgsRef& args,
                                              const WAMP::KwargsRef& kwargs, WAMP::OnPublished onComplete) override;
    Velder::Ref<WAMP::CallRequest> Call(const std::string& procedure, const WAMP::ArgsRef& args,
                                        const WAMP::KwargsRef& kwargs, WAMP::HandlerCall onResult) override;

    /// Sends what waits, while a session is joined and the socket is awake.
    void Update() override;
    void Dispose() override;

    void OnClientRegistered(Network::INetworkClient& client) override {}
    void OnClientConnected() override;
    void OnClientDisconnected() override;
    // Left empty because the WAMPConnection registers itself as the client's receiver and parses
    // the messages there.
    void OnMessageReceived(const Network::NetworkMessageData& data) override {}
    void OnNetworkError(const Base::Error& err) override;

private:
    void StartTimers();
    void StopTimers();
    void OnPingTick();
    void OnReconnectTick();
    void SendHello();
    // Takes the three values that WAMPConnection::Join gives its handler. On failure these are an
    // error, session 0 and null details, so the error has to be examined before the details are
    // read.
    void OnJoined(const Base::Error& error, std::int64_t sessionId, const WAMP::KwargsRef& details);
    void SubscribeNotificationTopics(const WAMP::KwargsRef& notification);
    void DeliverPendingNotifications(const WAMP::KwargsRef& notification);
    void RaiseNotification(const std::string& topic, const WAMP::KwargsRef& kwargs);
    void ReportClosed();
    void OnWillGoBackground();
    void OnWasOnBackground();

    Velder::Ref<IWebSocketClient> _socket;
    Velder::Ref<WAMP::WAMPConnection> _connection;
    // Held by value, so Config() has settings to return from the start: by default a ping interval
    // of 10 seconds and a reconnect interval of 1.
    ConnectionManagerConfig _config;
    Velder::Ref<AppEvents::IAppEvents> _appEvents;
    // Weak, so the manager does not keep the scheduler alive; the scheduler may be gone, which has
    // to be checked at each use.
    Velder::Weak<Utils::IUpdateScheduler> _scheduler;
    Velder::Ref<Login::ILoginData> _loginData;
    Velder::Ref<SocialFramework::IPlayerData> _playerData;
    Velder::Ref<Locale::Localization> _localization;
    Velder::Ref<Hardware::IDeviceInfo> _deviceInfo;
    std::optional<UserData> _forcedUser;
    Velder::Ref<Utils::ScheduledAction> _pingTimer;
    Velder::Ref<Utils::ScheduledAction> _reconnectTimer;
    /// The start and join in progress, which `Disconnect` cancels.
    Velder::Ref<WAMP::StartRequest> _startRequest;
    // One join at a time: WAMPConnection refuses a second with JoinInProgress and returns null
    // instead of a request.
    Velder::Ref<WAMP::JoinRequest> _joinRequest;
    // Calls and publications share one queue, which preserves the order in which they were added
    // across both kinds.
    std::deque<RequestWrapper> _queue;
    bool _debugEnabled = false;
    // Separate from _joined: the timers go with being active, while sessions may end and be joined
    // again in the meantime.
    bool _active = false;
    bool _joined = false;
    /// Whether the end of the current connection has been announced; a failing socket may report it twice.
    bool _closeReported = true;

    Velder::Event<> _onConnectionStablished;
    Velder::Event<> _onConnected;
    Velder::Event<> _onClosed;
    Velder::Event<const WAMP::KwargsRef&> _onProcessServices;
    Velder::Event<const Base::Error&> _onError;
    Velder::Event<const Base::Error&> _onRPCError;
    Velder::Event<int, const std::string&, const WAMP::KwargsRef&> _onNotificationReceived;
    Velder::Event<int, const std::string&, const WAMP::KwargsRef&> _onPendingNotification;
};

} // namespace Tessaro::Connection

/*
 * Stands in for the realtime connection and the login, so that social code can be tested without a
 * server. Calls, publications and automatic subscriptions made by the code under test pile up in
 * public containers, and nothing is answered by itself. The test then plays the other side: it
 * settles calls in the order they were made, or raises the service and notification events
 * directly. Handlers and listeners thus run at points the test chooses.
 */
#pragma once

#include "framework/backend/login/i_login_data.h"
#include "framework/data/attributes/attr.h"
#include "framework/realtime/manager/i_connection_manager.h"
#include "framework/realtime/players/i_player_data.h"

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace SocialTests {

class GamePlayer final : public Tessaro::SocialFramework::IPlayerData {
public:
    GamePlayer(std::string id, std::string name, int level)
        : _id(std::move(id)), _name(std::move(name)), _level(level) {}
    std::string Id() const override { return _id; }
    std::string Name() const override { return _name; }
    int Level() const override { return _level; }

private:
    std::string _id;
    std::string _name;
    int _level;
};

/// A login that knows only who the player is.
class FixedLogin final : public Velder::Object, public Tessaro::Login::ILoginData {
public:
    explicit FixedLogin(std::uint64_t userId) : Id(userId) {}

    Velder::Ref<Tessaro::Login::LocalUser> User() const override { return nullptr; }
    // Returns a reference, so the empty list has to be a member that lives as long as the login.
    const std::vector<Velder::Ref<Tessaro::Login::User>>& Friends() const override { return _friends; }
    std::uint64_t UserId() override { return Id; }
    std::string SecurityToken() override { return "token"; }
    std::string SessionId() const override { return {}; }
    std::string PrivilegeToken() const override { return {}; }
    Velder::Ref<Tessaro::Login::GenericData> Data() const override { return nullptr; }
    std::string BaseUrl() const override { return {}; }
    bool IsReadOnly() const override { return false; }
    void SetupHttpRequest(const Velder::Ref<Tessaro::Network::HttpRequest>&, const std::string&) override {}

    // Public and not const, so a test can become another user after the connection has been built.
    std::uint64_t Id;

private:
    std::vector<Velder::Ref<Tessaro::Login::User>> _friends;
};

/// Plays the server for the social managers: it keeps every call and publication for the test to answer, and lets it
/// deliver services and notifications as the connection would.
class ScriptedConnection final : public Velder::Object, public Tessaro::Connection::IConnectionManager {
public:
    using Kwargs = Tessaro::WAMP::KwargsRef;
    using Notification = Velder::Event<int, const std::string&, const Kwargs&>;

    // One call as the code under test made it, with its handler still waiting to be run.
    struct SentCall {
        std::string Procedure;
        Kwargs Kwargs;
        Tessaro::WAMP::HandlerCall Handler;
    };
    struct SentPublication {
        std::string Topic;
        Kwargs Kwargs;
        Tessaro::WAMP::OnPublished Handler;
    };

    // The accessors hand out the events themselves, so a test can raise opening, closing or error
    // events through them; helper methods exist just for services and notifications.
    Velder::Event<>& OnConnectionStablished() override { return _established; }
    Velder::Event<>& OnConnected() override { return _connected; }
    Velder::Event<>& OnClosed() override { return _closed; }
    Velder::Event<const Kwargs&>& OnProcessServices() override { return _services; }
    Velder::Event<const Tessaro::Base::Error&>& OnError() override { return _error; }
    Velder::Event<const Tessaro::Base::Error&>& OnRPCError() override { return _rpcError; }
    Notification& OnNotificationReceived() override { return _notification; }
    Notification& OnPendingNotification() override { return _pending; }

    const Tessaro::Connection::ConnectionManagerConfig& Config() const override { return _config; }
    void SetConfig(const std::optional<Tessaro::Connection::ConnectionManagerConfig>&) override {}
    void SetAppEvents(const Velder::Ref<Tessaro::AppEvents::IAppEvents>&) override {}
    void SetScheduler(const Velder::Ref<Tessaro::Utils::IUpdateScheduler>&) override {}
    // True from the start and unaffected by Disconnect, so code that asks first goes straight on
    // to its call.
    bool IsConnected() const override { return true; }
    float RPCTimeout() const override { return 2; }
    std::vector<std::string> Urls() const override { return {}; }
    std::optional<std::string> ConnectedUrl() const override { return std::nullopt; }
    bool DebugEnabled() const override { return false; }
    void SetDebugEnabled(bool) override {}
    Velder::Ref<Tessaro::Login::ILoginData> LoginData() const override { return Login; }
    // Ignores its argument; to replace the login a test assigns Login, which LoginData reads when
    // it is asked.
    void SetLoginData(const Velder::Ref<Tessaro::Login::ILoginData>&) override {}
    Velder::Ref<Tessaro::SocialFramework::IPlayerData> PlayerData() const override { return Player; }
    void SetPlayerData(const Velder::Ref<Tessaro::SocialFramework::IPlayerData>&) override {}
    Velder::Ref<Tessaro::Locale::Localization> Localization() const override { return nullptr; }
    void SetLocalization(const Velder::Ref<Tessaro::Locale::Localization>&) override {}
    Velder::Ref<Tessaro::Hardware::IDeviceInfo> DeviceInfo() const override { return nullptr; }
    void SetDeviceInfo(const Velder::Ref<Tessaro::Hardware::IDeviceInfo>&) override {}
    Velder::Ref<Tessaro::WAMP::StartRequest> Connect() override { return nullptr; }
    Velder::Ref<Tessaro::WAMP::StartRequest> Reconnect() override { return nullptr; }
    void Disconnect() override {}
    void Dispose() override {}

    void AutosubscribeToTopic(const std::string& topic, const Tessaro::WAMP::Subscription& subscription) override {
        // Records the pair and no more: Notify raises the notification event and does not look
        // here.
        AutoSubscribed.emplace_back(topic, subscription);
    }
    // The positional arguments are dropped, so a test can check just the topic and the keywords.
    // The handler is stored but not run by this class; a test that needs the completion runs it
    // from Publications.
    Velder::Ref<Tessaro::WAMP::PublishRequest> Publish(const std::string& topic, const Tessaro::WAMP::ArgsRef&,
                                                       const Kwargs& kwargs,
                                                       Tessaro::WAMP::OnPublished onComplete) override {
        Publications.push_back({topic, kwargs, onComplete});
        return Velder::Make<Tessaro::WAMP::PublishRequest>(onComplete, nullptr, topic);
    }
    Velder::Ref<Tessaro::WAMP::CallRequest> Call(const std::string& procedure, const Tessaro::WAMP::ArgsRef&,
                                                 const Kwargs& kwargs, Tessaro::WAMP::HandlerCall onResult) override {
        // Added at the back while TakeCall takes from the front, so with calls A and B open,
        // Answer settles A first.
        Calls.push_back({procedure, kwargs, onResult});
        // The caller gets a real request built with the same handler, so code that keeps or checks
        // the request does not meet null.
        return Velder::Make<Tessaro::WAMP::CallRequest>(onResult, nullptr);
    }

    /// Answers the oldest open call with {"result": result}, plus any further keys.
    void Answer(const Kwargs& result = nullptr, const Kwargs& more = nullptr);
    // Ends the oldest open call with an error. The handler gets null for both the list and the
    // dictionary, where Answer passes real objects.
    void Fail(int code, const std::string& message);
    // Throws std::logic_error when nothing is queued, so a test that expects a call which was not
    // made fails there instead of reading an empty queue. Use it directly to inspect a call or to
    // run its handler later.
    SentCall TakeCall();
    void Services(const Kwargs& services) { _services.Raise(services); }
    // The event takes the topic second; here it comes last so that it can have a default.
    void Notify(int type, const Kwargs& payload, const std::string& topic = "notification") {
        _notification.Raise(type, topic, payload);
    }

    Velder::Ref<FixedLogin> Login = Velder::Make<FixedLogin>(42);
    // The same player as Login: the text "42" matches the number 42.
    Velder::Ref<GamePlayer> Player = Velder::Make<GamePlayer>("42", "Mira", 7);
    std::deque<SentCall> Calls;
    std::vector<SentPublication> Publications;
    std::vector<std::pair<std::string, Tessaro::WAMP::Subscription>> AutoSubscribed;

private:
    Velder::Event<> _established;
    Velder::Event<> _connected;
    Velder::Event<> _closed;
    Velder::Event<const Kwargs&> _services;
    Velder::Event<const Tessaro::Base::Error&> _error;
    Velder::Event<const Tessaro::Base::Error&> _rpcError;
    Notification _notification;
    Notification _pending;
    Tessaro::Connection::ConnectionManagerConfig _config;
};

} // namespace SocialTests

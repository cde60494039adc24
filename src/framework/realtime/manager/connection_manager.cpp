/*
 * Keeps a WAMP session going over a websocket client and holds calls and publishes back until that
 * session is joined. Connect or the reconnect timer opens the socket through Reconnect, SendHello
 * joins with the user's data, and OnJoined subscribes, delivers pending notifications and marks
 * the session joined. From then on Update empties the queue that Call and Publish fill. Three
 * flags tie this together: _active says the session is wanted, _joined that requests may go out,
 * and _closeReported that listeners have heard of the present closing. Nothing here takes a lock,
 * so calls and callbacks belong on one thread.
 */
#include "framework/realtime/manager/connection_manager.h"

#include "engine/core/exception.h"
#include "engine/core/reflection/type_builder.h"
#include "framework/backend/login/answer/generic_data.h"
#include "framework/backend/login/i_login_data.h"
#include "framework/core/scheduling/i_update_scheduler.h"
#include "framework/core/scheduling/scheduled_action.h"
#include "framework/data/attributes/attr.h"
#include "framework/device/appevents/i_app_events.h"
#include "framework/device/hardware/i_app_info.h"
#include "framework/device/hardware/i_device_info.h"
#include "framework/device/locale/localization.h"
#include "framework/realtime/wamp/wamp_connection.h"
#include "framework/realtime/websocket/i_web_socket_client.h"

namespace Tessaro::Connection {

using Attributes::AttrDic;
using Velder::Make;
using Velder::Ref;

void ConnectionManagerConfig::Describe(Velder::TypeBuilder<ConnectionManagerConfig>& type) {
    type.Field("PingInterval", &ConnectionManagerConfig::PingInterval);
    type.Field("ReconnectInterval", &ConnectionManagerConfig::ReconnectInterval);
    type.Field("RPCRetries", &ConnectionManagerConfig::RPCRetries);
    type.Field("RPCTimeout", &ConnectionManagerConfig::RPCTimeout);
}

namespace {

/// Handlers that are given no keyword arguments still read their fields from an object.
WAMP::KwargsRef OrEmpty(const WAMP::KwargsRef& kwargs) {
    return kwargs ? kwargs : Make<AttrDic>();
}

} // namespace

// Copies the identity out of the login data, so a join works on one consistent set of values.
ConnectionManager::UserData::UserData(Login::ILoginData& loginData)
    : UserId(loginData.UserId()),
      SecurityToken(loginData.SecurityToken()),
      PrivilegeToken(loginData.PrivilegeToken()) {}

ConnectionManager::ConnectionManager(Ref<IWebSocketClient> client, std::optional<ConnectionManagerConfig> config)
    : _socket(std::move(client)), _config(config.value_or(ConnectionManagerConfig())) {
    // The manager hears every socket event before the session does.
    _socket->AddDelegate(Ref<Network::INetworkClientDelegate>(this));
    _connection = Make<WAMP::WAMPConnection>(_socket);
}

// While the session is wanted, both timers are restarted so the new intervals count at once; the
// time already waited is lost. When inactive, the values are simply kept for the next start.
void ConnectionManager::SetConfig(const std::optional<ConnectionManagerConfig>& config) {
    if (!config) {
        throw Velder::InvalidOperationException("ConnectionManager Config cannot be null");
    }
    _config = *config;
    if (_active) {
        StopTimers();
        StartTimers();
    }
}

// Leaves the old event source before joining the new one, so no event arrives twice or from a
// source no longer in use. Null just detaches. Returning from the background and having been
// covered lead to the same handler.
void ConnectionManager::SetAppEvents(const Ref<AppEvents::IAppEvents>& appEvents) {
    if (_appEvents) {
        _appEvents->UnregisterGameWillRestart({this, &ConnectionManager::Disconnect});
        _appEvents->UnregisterWillGoBackground({this, &ConnectionManager::OnWillGoBackground});
        _appEvents->WasOnBackground().Remove({this, &ConnectionManager::OnWasOnBackground});
        _appEvents->WasCovered().Remove(this, &ConnectionManager::OnWasOnBackground);
    }
    _appEvents = appEvents;
    if (!_appEvents) {
        return;
    }
    _appEvents->RegisterGameWillRestart(0, {this, &ConnectionManager::Disconnect});
    _appEvents->RegisterWillGoBackground(WillGoBackgroundPriority, {this, &ConnectionManager::OnWillGoBackground});
    _appEvents->WasOnBackground().Add(WasOnBackgroundPriority, {this, &ConnectionManager::OnWasOnBackground});
    _appEvents->WasCovered().Add(this, &ConnectionManager::OnWasOnBackground);
}

// Set this before connecting: without a scheduler StartTimers starts nothing, and timers once made
// stay with the scheduler they were made with.
void ConnectionManager::SetScheduler(const Ref<Utils::IUpdateScheduler>& scheduler) {
    if (_scheduler) {
        _scheduler->Remove(Ref<Utils::IUpdateable>(this));
    }
    _scheduler = scheduler;
    if (_scheduler) {
        _scheduler->Add(Ref<Utils::IUpdateable>(this), Utils::UpdateableTimeMode::GameTimeUnscaled, 0);
    }
}

// Both parts are needed. After a router's GOODBYE _joined stays set until the next Update, while
// the session is already gone.
bool ConnectionManager::IsConnected() const {
    return _joined && _connection->HasActiveSession();
}

// The longest a call may take with its retries: 2 retries at 5 seconds each give (2 + 1) * 5 = 15
// seconds.
float ConnectionManager::RPCTimeout() const {
    return static_cast<float>(_config.RPCRetries + 1) * _config.RPCTimeout;
}

std::vector<std::string> ConnectionManager::Urls() const {
    return _socket->Urls();
}

std::optional<std::string> ConnectionManager::ConnectedUrl() const {
    return _socket->ConnectedUrl();
}

void ConnectionManager::SetDebugEnabled(bool enabled) {
    _debugEnabled = enabled;
    _connection->Debug = enabled;
}

bool ConnectionManager::IsSocketConnected() const {
    return _socket->Connected();
}

bool ConnectionManager::IsSocketConnecting() const {
    return _socket->Connecting();
}

bool ConnectionManager::IsSocketInStandby() const {
    return _socket->InStandby();
}

// The topic is captured by value, since the subscription outlives this call, and is handed to
// listeners as the notification's topic.
void ConnectionManager::AutosubscribeToTopic(const std::string& topic, const WAMP::Subscription& subscription) {
    _connection->AutoSubscribe(subscription, {this, [this, topic](const WAMP::ArgsRef&, const WAMP::KwargsRef& kwargs) {
                                                  RaiseNotification(topic, kwargs);
                                              }});
}

// Takes the socket addresses from the login data, if it has any, and starts a session. Null means
// that no attempt was started, as when one is already up or under way.
Ref<WAMP::StartRequest> ConnectionManager::Connect() {
    const bool live = IsSocketConnected() || IsSocketConnecting();
    // A session that is up or coming up stays as it is.
    if (_active && live) {
        return nullptr;
    }
    const Ref<Login::GenericData> data = _loginData ? _loginData->Data() : nullptr;
    // Without addresses in the login data the socket keeps the ones it has.
    if (data && data->Social && data->Social->WebSocketUrls) {
        if (live) {
            // Replacing the socket would drop it silently and leave its calls unanswered forever.
            _socket->Disconnect();
            // The session is told by hand so that it can settle its outstanding calls before the
            // socket gets its new addresses.
            _connection->OnClientDisconnected();
            _joined = false;
            ReportClosed();
        }
        _socket->SetUrls(*data->Social->WebSocketUrls);
    }
    return Reconnect();
}

// Shared by Connect and the reconnect timer. It does nothing while the socket is up or connecting,
// so the timer can call it at any moment.
Ref<WAMP::StartRequest> ConnectionManager::Reconnect() {
    if (IsSocketConnected() || IsSocketConnecting()) {
        return nullptr;
    }
    _active = true;
    // Each attempt may report one closing of its own, even if the last one was already reported.
    _closeReported = false;
    // Restarts both timers, so the wait for the next attempt counts from this one.
    StartTimers();
    // The request is kept so that Disconnect can dispose of it before SendHello runs.
    _startRequest = _connection->Start({this, &ConnectionManager::SendHello});
    return _startRequest;
}

// Runs as the callback of Start and sends the join. A forced user takes precedence over the login
// data; with neither there is nobody to join as, and it throws.
void ConnectionManager::SendHello() {
    _startRequest = nullptr;
    if (!_forcedUser && !_loginData) {
        throw Velder::InvalidOperationException("ConnectionManager has no login data to join with");
    }
    const UserData user = _forcedUser ? *_forcedUser : UserData(*_loginData);
    const Ref<AttrDic> details = Make<AttrDic>();
    details->SetValue("user_id", static_cast<std::int64_t>(user.UserId));
    details->SetValue("security_token", user.SecurityToken);
    // Missing device, application or localization data becomes an empty text, so the router finds
    // all six keys in the details.
    details->SetValue("device_uid", _deviceInfo ? _deviceInfo->Uid() : std::string());
    details->SetValue("country",
                      _deviceInfo && _deviceInfo->AppInfo() ? _deviceInfo->AppInfo()->Country() : std::string());
    details->SetValue("platform", _deviceInfo ? _deviceInfo->Platform() : std::string());
    details->SetValue("language", _localization ? _localization->Language : std::string());
    _joinRequest = _connection->Join("", details, {this, &ConnectionManager::OnJoined});
}

// Completes the join. After an error _joined stays false, so queued requests keep waiting.
void ConnectionManager::OnJoined(const Base::Error& error, std::int64_t /*sessionId*/, const WAMP::KwargsRef& details) {
    _joinRequest = nullptr;
    if (error.HasError()) {
        return;
    }
    // An answer without details is treated as one without services.
    const Ref<AttrDic> services = details ? details->Get(ServicesKey)->AsDic() : Make<AttrDic>();
    if (services->ContainsKey(NotificationsServiceKey)) {
        const Ref<AttrDic> notification = services->Get(NotificationsServiceKey)->AsDic();
        SubscribeNotificationTopics(notification);
        DeliverPendingNotifications(notification);
    }
    // Raised while _joined is still false: listeners can set up their services before IsConnected
    // turns true. Requests they make here are queued and go out with a later Update. Those who
    // listen for the connection itself are told after the flag is set.
    _onProcessServices.Raise(services);
    _joined = true;
    _onConnected.Raise();
}

// Attaches one handler to each subscription id listed in the join answer. The ids differ, but
// listeners get the same topic type for all of them.
void ConnectionManager::SubscribeNotificationTopics(const WAMP::KwargsRef& notification) {
    for (const auto& element : notification->Get(TopicsKey)->AsList()) {
        const std::int64_t id = element->AsDic()->GetValue(SubscriptionIdTopicKey)->ToLong();
        _connection->AutoSubscribe(WAMP::Subscription(id, NotificationTopicName),
                                   {this, [this](const WAMP::ArgsRef&, const WAMP::KwargsRef& kwargs) {
                                        RaiseNotification(NotificationTopicType, kwargs);
                                    }});
    }
}

void ConnectionManager::DeliverPendingNotifications(const WAMP::KwargsRef& notification) {
    const Ref<AttrDic> pending = notification->Get(PendingKey)->AsDic();
    // Without a listener the pending entries are passed over and not kept for one that registers
    // later.
    if (pending->Count() == 0 || !_onPendingNotification.HasListeners()) {
        return;
    }
    for (const auto& [key, value] : pending) {
        const Ref<AttrDic> entry = value->AsDic();
        // Listeners get the entry's payload here, whereas a live notification hands over its whole
        // set of fields.
        _onPendingNotification.Raise(entry->GetValue(NotificationTypeKey)->ToInt(), NotificationTopicType,
                                     entry->Get(NotificationPayloadKey)->AsDic());
    }
}

void ConnectionManager::RaiseNotification(const std::string& topic, const WAMP::KwargsRef& kwargs) {
    if (!_onNotificationReceived.HasListeners()) {
        return;
    }
    const Ref<AttrDic> fields = OrEmpty(kwargs);
    _onNotificationReceived.Raise(fields->GetValue(NotificationTypeKey)->ToInt(), topic, fields);
}

// Creates the request and queues it; the sending is left to Update, so a call may be made before
// the session is joined. The returned request is the queued one.
Ref<WAMP::CallRequest> ConnectionManager::Call(const std::string& procedure, const WAMP::ArgsRef& args,
                                               const WAMP::KwargsRef& kwargs, WAMP::HandlerCall onResult) {
    const Ref<WAMP::CallRequest> request = _connection->CreateCall(
        procedure, args, kwargs,
        {this, [this, onResult](const Base::Error& error, const WAMP::ArgsRef& resultArgs,
                                const WAMP::KwargsRef& resultKwargs) {
             // The shared error listeners hear of a failure before the caller's own handler does.
             if (error.HasError()) {
                 _onRPCError.Raise(error);
             }
             if (onResult) {
                 // On success the handler can rely on a keyword object being there, if only an
                 // empty one. On an error it gets what came, which may be null.
                 onResult(error, resultArgs, error.HasError() ? resultKwargs : OrEmpty(resultKwargs));
             }
         }});
    // If no request could be made, nothing is queued and the caller receives null.
    if (request) {
        _queue.push_back({RequestWrapper::RequestType::Call, request, nullptr});
    }
    return request;
}

Ref<WAMP::PublishRequest> ConnectionManager::Publish(const std::string& topic, const WAMP::ArgsRef& args,
                                                     const WAMP::KwargsRef& kwargs, WAMP::OnPublished onComplete) {
    // Read before onComplete is moved away below. An acknowledgement is asked for just when there
    // is a handler to receive it.
    const bool acknowledged = static_cast<bool>(onComplete);
    const Ref<WAMP::PublishRequest> request =
        _connection->CreatePublish(topic, args, kwargs, acknowledged, std::move(onComplete));
    if (request) {
        _queue.push_back({RequestWrapper::RequestType::Publish, nullptr, request});
    }
    return request;
}

void ConnectionManager::Update() {
    // A router's GOODBYE ends the session while the socket stays open.
    if (_joined && !_connection->HasActiveSession()) {
        _joined = false;
    }
    // Until all three conditions hold the queue is left as it is, so requests made while offline
    // or in standby wait and later go out in their original order.
    if (!IsSocketConnected() || IsSocketInStandby() || !_joined) {
        return;
    }
    while (!_queue.empty()) {
        // Copied and removed before sending, so the loop does not depend on the queue's front
        // while the connection works. A request queued in the meantime goes to the end and is
        // still sent in this pass.
        const RequestWrapper wrapper = _queue.front();
        _queue.pop_front();
        if (wrapper.Type == RequestWrapper::RequestType::Call) {
            _connection->SendCall(wrapper.Call);
        } else if (wrapper.Type == RequestWrapper::RequestType::Publish) {
            _connection->SendPublish(wrapper.Publish);
        }
    }
}

// Ends the session in the way its stage calls for: a joined one leaves, one still opening or
// joining is aborted. The queue is not emptied, so unsent requests go out after a later join.
void ConnectionManager::Disconnect() {
    if (IsSocketConnected()) {
        if (_joined) {
            _connection->Leave(nullptr, "Disconnect requested");
        } else {
            _connection->AbortJoining();
        }
    } else if (IsSocketConnecting()) {
        _connection->AbortJoining();
    }
    // Neither the opening nor the joining in progress may bring the session back.
    if (_startRequest) {
        _startRequest->Dispose();
        _startRequest = nullptr;
    }
    if (_joinRequest) {
        _joinRequest->Dispose();
        _joinRequest = nullptr;
    }
    // Clearing the flag keeps SetConfig from starting the timers again, and stopping them keeps
    // the reconnect timer from reopening what was closed on purpose.
    _active = false;
    _joined = false;
    StopTimers();
}

// The delegate is removed last, so socket events raised while Disconnect runs still reach this
// object.
void ConnectionManager::Dispose() {
    Disconnect();
    if (_appEvents) {
        _appEvents->UnregisterGameWillRestart({this, &ConnectionManager::Disconnect});
    }
    if (_pingTimer) {
        _pingTimer->Dispose();
    }
    if (_reconnectTimer) {
        _reconnectTimer->Dispose();
    }
    _socket->RemoveDelegate(Ref<Network::INetworkClientDelegate>(this));
}

// The socket is up but the session is not: _joined waits for OnJoined. From here a new closing may
// be reported.
void ConnectionManager::OnClientConnected() {
    _closeReported = false;
    _onConnectionStablished.Raise();
}

void ConnectionManager::OnClientDisconnected() {
    _joined = false;
    ReportClosed();
}

// Listeners learn of the error first and of the closing second.
void ConnectionManager::OnNetworkError(const Base::Error& err) {
    _onError.Raise(err);
    // The session stops the socket now, after which a polled socket reports no closing of its own.
    _joined = false;
    ReportClosed();
}

// Several paths can notice the same closing. When a network error is followed by the socket's own
// disconnect event, the flag lets the first through and drops the second, so listeners hear of it
// once.
void ConnectionManager::ReportClosed() {
    if (_closeReported) {
        return;
    }
    _closeReported = true;
    _onClosed.Raise();
}

void ConnectionManager::StartTimers() {
    if (!_scheduler) {
        return;
    }
    // Both timers are made together, so checking one tells about both here and in StopTimers.
    if (!_pingTimer) {
        _pingTimer = Make<Utils::ScheduledAction>(_scheduler, Velder::Callback<>{this, &ConnectionManager::OnPingTick});
        _reconnectTimer =
            Make<Utils::ScheduledAction>(_scheduler, Velder::Callback<>{this, &ConnectionManager::OnReconnectTick});
    }
    _pingTimer->Start(_config.PingInterval);
    _reconnectTimer->Start(_config.ReconnectInterval);
}

void ConnectionManager::StopTimers() {
    if (_pingTimer) {
        _pingTimer->Stop();
        _reconnectTimer->Stop();
    }
}

void ConnectionManager::OnPingTick() {
    if (IsSocketConnected()) {
        _socket->Ping();
    }
    // The next ping waits a whole interval. After a frame held up for several, the timer would otherwise send the
    // missed ones one a frame, faster than any peer answers, and the socket would give up on a peer that is there.
    _pingTimer->Start(_config.PingInterval);
}

// Comes round while the session is wanted; with a live socket Reconnect returns at once.
void ConnectionManager::OnReconnectTick() {
    Reconnect();
}

// Passed on to the socket, which decides itself what standby means for the connection; Update
// holds requests back while it reports standby.
void ConnectionManager::OnWillGoBackground() {
    _socket->OnWillGoBackground();
}

void ConnectionManager::OnWasOnBackground() {
    _socket->OnWasOnBackground();
}

} // namespace Tessaro::Connection

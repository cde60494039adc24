#pragma once

#include "framework/network/network_interfaces.h"
#include "framework/realtime/wamp/wamp_roles.h"

#include <vector>

namespace Tessaro::WAMP {

/// The client side of a WAMP session (JSON, one message per text frame) over a network client: it opens and
/// closes the transport, joins and leaves, checks the shape of every incoming message and routes it to the
/// session or to its caller, publisher and subscriber roles. Malformed session messages raise from the receive
/// path; the transport carries on with the next frame.
class WAMPConnection final : public Velder::Object,
                             public Network::INetworkClientDelegate,
                             public Network::INetworkMessageReceiver {
public:
    static constexpr const char* InvalidCodeMsg = "Received invalid WAMP message code: ";

    explicit WAMPConnection(Velder::Ref<Network::INetworkClient> networkClient);

    Velder::Ref<StartRequest> Start(Velder::Callback<> completionHandler);
    Velder::Ref<StopRequest> Stop(Velder::Callback<> completionHandler);
    Velder::Ref<JoinRequest> Join(const std::string& realm, const KwargsRef& additionalDetails,
                                  OnJoinCompleted completionHandler);
    bool AbortJoining();
    Velder::Ref<LeaveRequest> Leave(OnLeft completionHandler, const std::string& reason);

    bool HasActiveSession() const { return _sessionId != 0; }
    std::int64_t SessionId() const { return _sessionId; }
    std::int64_t GetAndIncrementRequestId() { return _requestId++; }
    void SendData(const Velder::Ref<Attributes::Attr>& tree);

    Velder::Ref<CallRequest> CreateCall(const std::string& procedure, const ArgsRef& args, const KwargsRef& kwargs,
                                        HandlerCall resultHandler);
    void SendCall(const Velder::Ref<CallRequest>& request);
    Velder::Ref<PublishRequest> CreatePublish(const std::string& topic, const ArgsRef& args, const KwargsRef& kwargs,
                                              bool acknowledged, OnPublished completionHandler);
    void SendPublish(const Velder::Ref<PublishRequest>& request);
    Velder::Ref<SubscribeRequest> CreateSubscribe(const std::string& topic, HandlerSubscription handler,
                                                  OnSubscribed completionHandler);
    void SendSubscribe(const Velder::Ref<SubscribeRequest>& request);
    Velder::Ref<UnsubscribeRequest> CreateUnsubscribe(const Subscription& subscription,
                                                      OnUnsubscribed completionHandler);
    void SendUnsubscribe(const Velder::Ref<UnsubscribeRequest>& request);
    void AutoSubscribe(const Subscription& subscription, HandlerSubscription handler);

    void OnClientRegistered(Network::INetworkClient& client) override {}
    void OnClientConnected() override;
    void OnClientDisconnected() override;
    void OnMessageReceived(const Network::NetworkMessageData& data) override {}
    void OnNetworkError(const Base::Error& err) override;
    void OnMessageReceived(const Network::NetworkMessageData& data, IO::IReader& reader) override;

    /// Set by the connection manager; it changes nothing but diagnostics.
    bool Debug = false;

private:
    void ResetToInitialState();
    void ProcessWelcome(const ArgsRef& message);
    void ProcessAbort(const ArgsRef& message);
    void ProcessGoodbye(const ArgsRef& message);
    void ProcessError(const ArgsRef& message);

    Velder::Weak<Network::INetworkClient> _networkClient;
    bool _stopped = false;
    bool _goodbyeSent = false;
    std::int64_t _sessionId = 0;
    std::int64_t _requestId = 0;
    Velder::Ref<WAMPRolePublisher> _publisher;
    Velder::Ref<WAMPRoleCaller> _caller;
    Velder::Ref<WAMPRoleSubscriber> _subscriber;
    std::vector<Velder::Ref<WAMPRole>> _roles;
    Velder::Ref<StartRequest> _startRequest;
    Velder::Ref<StopRequest> _stopRequest;
    Velder::Ref<JoinRequest> _joinRequest;
    Velder::Ref<LeaveRequest> _leaveRequest;
};

} // namespace Tessaro::WAMP

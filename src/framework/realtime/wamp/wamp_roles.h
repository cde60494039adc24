#pragma once

#include "framework/realtime/wamp/wamp_types.h"

#include <map>

namespace Tessaro::WAMP {

class WAMPConnection;

/// A client role of the session: it announces itself in HELLO and fails its pending requests at a reset.
class WAMPRole : public Velder::Object {
public:
    explicit WAMPRole(Velder::Weak<WAMPConnection> connection) : _connection(std::move(connection)) {}

    virtual void AddRoleDetails(const KwargsRef& details) = 0;
    virtual void ResetToInitialState() = 0;

protected:
    bool HasSession() const;
    /// Writes the connection's next request id into the message and returns it.
    std::int64_t TakeId(const Velder::Ref<Attributes::AttrList>& data);
    void SendData(const Velder::Ref<Attributes::AttrList>& data);
    Velder::Ref<WAMPConnection> Connection() const { return _connection; }

    Velder::Weak<WAMPConnection> _connection;
};

/// Calls remote procedures.
class WAMPRoleCaller final : public WAMPRole {
public:
    using WAMPRole::WAMPRole;

    void AddRoleDetails(const KwargsRef& details) override;
    void ResetToInitialState() override;

    /// None without a session, after telling the handler so.
    Velder::Ref<CallRequest> CreateCall(const std::string& procedure, const ArgsRef& args, const KwargsRef& kwargs,
                                        HandlerCall resultHandler);
    void SendCall(const Velder::Ref<CallRequest>& request);

    void ProcessCallResult(const ArgsRef& message);
    void ProcessCallError(std::int64_t id, int code, const std::string& description, const ArgsRef& args,
                          const KwargsRef& kwargs);

private:
    std::map<std::int64_t, Velder::Ref<CallRequest>> _calls;
};

/// Publishes to topics.
class WAMPRolePublisher final : public WAMPRole {
public:
    using WAMPRole::WAMPRole;

    void AddRoleDetails(const KwargsRef& details) override;
    void ResetToInitialState() override;

    Velder::Ref<PublishRequest> CreatePublish(const std::string& topic, const ArgsRef& args, const KwargsRef& kwargs,
                                              bool acknowledged, OnPublished completionHandler);
    void SendPublish(const Velder::Ref<PublishRequest>& request);

    void ProcessPublished(const ArgsRef& message);
    void ProcessPublishError(std::int64_t id, const std::string& description);

private:
    std::map<std::int64_t, Velder::Ref<PublishRequest>> _publishRequests;
};

/// Receives the events of subscriptions, whether the router made them or the client asked for them.
class WAMPRoleSubscriber final : public WAMPRole {
public:
    using WAMPRole::WAMPRole;

    void AddRoleDetails(const KwargsRef& details) override;
    /// The subscription handlers stay: the router's subscriptions outlive a dropped connection.
    void ResetToInitialState() override;

    Velder::Ref<SubscribeRequest> CreateSubscribe(const std::string& topic, HandlerSubscription handler,
                                                  OnSubscribed completionHandler);
    void SendSubscribe(const Velder::Ref<SubscribeRequest>& request);
    /// Stops the subscription's events at once, before the router confirms.
    Velder::Ref<UnsubscribeRequest> CreateUnsubscribe(const Subscription& subscription,
                                                      OnUnsubscribed completionHandler);
    void SendUnsubscribe(const Velder::Ref<UnsubscribeRequest>& request);
    /// The first handler for an id stays.
    void AutoSubscribe(const Subscription& subscription, HandlerSubscription handler);

    void ProcessSubscribed(const ArgsRef& message);
    void ProcessUnsubscribed(const ArgsRef& message);
    void ProcessEvent(const ArgsRef& message);
    void ProcessSubscribeError(std::int64_t id, const std::string& description);
    void ProcessUnsubscribeError(std::int64_t id, const std::string& description);

private:
    std::map<std::int64_t, Velder::Ref<SubscribeRequest>> _subscribeRequests;
    std::map<std::int64_t, Velder::Ref<UnsubscribeRequest>> _unsubscribeRequests;
    std::map<std::int64_t, HandlerSubscription> _subscriptionHandlers;
};

} // namespace Tessaro::WAMP

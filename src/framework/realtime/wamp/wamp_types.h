#pragma once

#include "engine/core/delegate.h"
#include "framework/core/base/error.h"
#include "framework/core/disposable.h"

#include <cstdint>
#include <optional>
#include <string>

namespace Tessaro::Attributes {
class Attr;
class AttrDic;
class AttrList;
} // namespace Tessaro::Attributes

namespace Tessaro::WAMP {

/// The first element of every message.
namespace MsgCode {
inline constexpr int HELLO = 1;
inline constexpr int WELCOME = 2;
inline constexpr int ABORT = 3;
inline constexpr int CHALLENGE = 4;
inline constexpr int AUTHENTICATE = 5;
inline constexpr int GOODBYE = 6;
inline constexpr int ERROR = 8;
inline constexpr int PUBLISH = 16;
inline constexpr int PUBLISHED = 17;
inline constexpr int SUBSCRIBE = 32;
inline constexpr int SUBSCRIBED = 33;
inline constexpr int UNSUBSCRIBE = 34;
inline constexpr int UNSUBSCRIBED = 35;
inline constexpr int EVENT = 36;
inline constexpr int CALL = 48;
inline constexpr int CANCEL = 49;
inline constexpr int RESULT = 50;
inline constexpr int REGISTER = 64;
inline constexpr int REGISTERED = 65;
inline constexpr int UNREGISTER = 66;
inline constexpr int UNREGISTERED = 67;
inline constexpr int INVOCATION = 68;
inline constexpr int INTERRUPT = 69;
inline constexpr int YIELD = 70;
} // namespace MsgCode

/// The codes of the errors that the session and its roles hand to completion handlers.
namespace ErrorCodes {
inline constexpr int NoSession = 1001;
inline constexpr int JoinInProgress = 1002;
inline constexpr int LeaveInProgress = 1003;
inline constexpr int SessionAborted = 1004;
inline constexpr int CallError = 1005;
inline constexpr int PublishError = 1006;
inline constexpr int SubscribeError = 1007;
inline constexpr int UnsubscribeError = 1008;
inline constexpr int ConnectionClosed = 1009;
} // namespace ErrorCodes

/// What a completion handler is given for a request that succeeded.
inline const Base::Error NoError;

/// What the requests still waiting are answered with when the connection goes.
inline Base::Error ConnectionReset() {
    return Base::Error(ErrorCodes::ConnectionClosed, "Connection reset");
}

struct Publication {
    Publication(std::int64_t id, std::string topic) : Id(id), Topic(std::move(topic)) {}
    std::int64_t Id = 0;
    std::string Topic;
};

struct Subscription {
    Subscription(std::int64_t id, std::string topic) : Id(id), Topic(std::move(topic)) {}
    std::int64_t Id = 0;
    std::string Topic;
};

using ArgsRef = Velder::Ref<Attributes::AttrList>;
using KwargsRef = Velder::Ref<Attributes::AttrDic>;

using OnJoinCompleted = Velder::Delegate<void(const Base::Error&, std::int64_t, const KwargsRef&)>;
using OnLeft = Velder::Delegate<void(const Base::Error&, const std::string&)>;
using HandlerCall = Velder::Delegate<void(const Base::Error&, const ArgsRef&, const KwargsRef&)>;
using OnPublished = Velder::Delegate<void(const Base::Error&, const std::optional<Publication>&)>;
using OnSubscribed = Velder::Delegate<void(const Base::Error&, const std::optional<Subscription>&)>;
using OnUnsubscribed = Velder::Delegate<void(const Base::Error&)>;
/// The event handler of a subscription.
using HandlerSubscription = Velder::Delegate<void(const ArgsRef&, const KwargsRef&)>;

/// A pending request of the session or a role. Disposing it means its caller has lost interest: it will never be
/// called back.
class WAMPRequest : public IDisposable {};

template <class T>
class Request : public Velder::Object, public WAMPRequest {
public:
    explicit Request(T handler) : CompletionHandler(std::move(handler)) {}

    void Dispose() override { CompletionHandler = nullptr; }

    T CompletionHandler;
};

/// Where the request id stands in every request message.
inline constexpr int IdIndex = 1;

/// A request of a role: the whole message, whose id is filled in when it is sent.
template <class T>
class RoleRequest : public Request<T> {
public:
    RoleRequest(T handler, Velder::Ref<Attributes::AttrList> data)
        : Request<T>(std::move(handler)), Data(std::move(data)) {}

    Velder::Ref<Attributes::AttrList> Data;
};

class StartRequest final : public Request<Velder::Callback<>> {
public:
    using Request::Request;
};
class StopRequest final : public Request<Velder::Callback<>> {
public:
    using Request::Request;
};
class JoinRequest final : public Request<OnJoinCompleted> {
public:
    using Request::Request;
};
class LeaveRequest final : public Request<OnLeft> {
public:
    using Request::Request;
};

class CallRequest final : public RoleRequest<HandlerCall> {
public:
    using RoleRequest::RoleRequest;
};

class PublishRequest final : public RoleRequest<OnPublished> {
public:
    PublishRequest(OnPublished handler, Velder::Ref<Attributes::AttrList> data, std::string topic)
        : RoleRequest(std::move(handler), std::move(data)), Topic(std::move(topic)) {}

    std::string Topic;
};

class SubscribeRequest final : public RoleRequest<OnSubscribed> {
public:
    SubscribeRequest(HandlerSubscription handler, Velder::Ref<Attributes::AttrList> data,
                     OnSubscribed completionHandler, std::string topic)
        : RoleRequest(std::move(completionHandler), std::move(data)),
          Handler(std::move(handler)),
          Topic(std::move(topic)) {}

    HandlerSubscription Handler;
    std::string Topic;
};

class UnsubscribeRequest final : public RoleRequest<OnUnsubscribed> {
public:
    using RoleRequest::RoleRequest;
};

} // namespace Tessaro::WAMP

/*
 * Turns WAMP frames, which are JSON arrays led by a message code, into sessions, calls and
 * publications. A transport is opened first; its frames then pass through Receive to Dispatch,
 * which admits nothing but HELLO until the connection has a session. Calls, ruled publications and
 * the services of a WELCOME go through Run, which enters the backend and turns exceptions into the
 * parts of an ERROR. One recursive mutex guards the maps and counters; procedures, rules and
 * services are copied out under it and run after that lock is released, since they hold the
 * backend and may call back into the router.
 */
#include "server/realtime/wamp_router.h"

#include "server/backend.h"

namespace LocalServer {
namespace {

namespace Code {
// A client in a session that sends one of the codes meant for the router to send, such as 50,
// falls into Dispatch's default case and loses its connection.
constexpr int Hello = 1;
constexpr int Welcome = 2;
constexpr int Abort = 3;
constexpr int Goodbye = 6;
constexpr int Error = 8;
constexpr int Publish = 16;
constexpr int Published = 17;
constexpr int Subscribe = 32;
constexpr int Unsubscribe = 34;
constexpr int Unsubscribed = 35;
constexpr int Event = 36;
constexpr int Call = 48;
constexpr int Result = 50;
} // namespace Code

/// Ids travel as JSON numbers, which many readers hold as doubles.
constexpr std::uint64_t IdMask = (std::uint64_t{1} << 53) - 1;

// Takes signed and unsigned integers alike; 7.0 is parsed as a floating-point number and fails.
bool IsId(const Json& value) {
    return value.is_number_integer();
}

// The request's code and id go back together, so that the client can match the error to what it
// asked: a failed CALL 7 gives `[8, 48, 7, details, uri]`.
Json ErrorMessage(int requestType, const Json& requestId, const std::string& uri, const Json& details) {
    return Json::array({Code::Error, requestType, requestId, details, uri});
}

} // namespace

// User 42 gets `notifications.42`. Hello subscribes to this name and Notify publishes to it, so
// both have to take it from here.
std::string Router::NotificationTopic(std::uint64_t userId) {
    return "notifications." + std::to_string(userId);
}

Router::Router(Backend& backend) : _backend(backend) {}

// A second registration under a name replaces the first; a call that already took its copy
// finishes with the old one.
void Router::Register(const std::string& procedure, Procedure procedureBody) {
    const std::scoped_lock lock(_mutex);
    _procedures[procedure] = std::move(procedureBody);
}

// An equal prefix replaces the earlier rule, but one prefix may begin another, and PublishFrom
// then chooses between them.
void Router::RegisterTopic(const std::string& prefix, TopicRule rule) {
    const std::scoped_lock lock(_mutex);
    _topicRules[prefix] = std::move(rule);
}

// Services are appended, not replaced: a name added twice runs twice, and the later answer stands
// in the WELCOME.
void Router::RegisterService(const std::string& name, Service service) {
    const std::scoped_lock lock(_mutex);
    _services.emplace_back(name, std::move(service));
}

std::uint64_t Router::SubscriptionId(const std::string& topic) {
    // FNV-1a: fixed by the topic's text alone, so a client that keeps its handlers across a restart of the
    // server still finds each one under the same id.
    std::uint64_t hash = 14695981039346656037ULL;
    for (const char c : topic) {
        // Without the cast, a byte above 127 would be sign-extended where `char` is signed, and
        // the id would differ between platforms.
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ULL;
    }
    // Ids run from 1 to 2^53 - 1: the mask keeps the low 53 bits, and a hash in which these are
    // all zero becomes 1.
    const std::uint64_t id = hash & IdMask;
    return id == 0 ? 1 : id;
}

// Subscribing twice leaves one entry and gives the same id again.
std::uint64_t Router::Subscribe(std::uint64_t sessionId, const std::string& topic) {
    const std::scoped_lock lock(_mutex);
    _subscribers[topic].insert(sessionId);
    return SubscriptionId(topic);
}

void Router::Unsubscribe(std::uint64_t sessionId, const std::string& topic) {
    const std::scoped_lock lock(_mutex);
    if (const auto it = _subscribers.find(topic); it != _subscribers.end()) {
        it->second.erase(sessionId);
    }
}

void Router::Publish(const std::string& topic, const Json& kwargs, std::uint64_t excludedSession) {
    const std::scoped_lock lock(_mutex);
    const auto subscribed = _subscribers.find(topic);
    if (subscribed == _subscribers.end()) {
        return;
    }
    // Built once, so that all receivers see the same publication number. The first publication,
    // with the arguments `{"a": 1}`, reads `[36, subscription, 1, {}, [], {"a": 1}]`.
    const Json event =
        Json::array({Code::Event, SubscriptionId(topic), _nextPublication++, Json::object(), Json::array(), kwargs});
    // Goes over the connections, not the topic's sessions, because sending needs a connection's
    // id. An excluded session of 0 leaves nobody out, as session ids start at 1.
    for (const auto& [id, connection] : _connections) {
        if (connection.sessionId != 0 && connection.sessionId != excludedSession &&
            subscribed->second.contains(connection.sessionId)) {
            Send(id, event);
        }
    }
}

// For a user with no session the notification waits in memory, in order of arrival, until Hello
// takes the list. SessionsOf and Publish lock the mutex again, which works only because it is
// recursive.
void Router::Notify(std::uint64_t userId, const Json& kwargs) {
    const std::scoped_lock lock(_mutex);
    if (SessionsOf(userId).empty()) {
        _pendingNotifications[userId].push_back(kwargs);
        return;
    }
    Publish(NotificationTopic(userId), kwargs);
}

std::vector<std::uint64_t> Router::SessionsOf(std::uint64_t userId) const {
    const std::scoped_lock lock(_mutex);
    std::vector<std::uint64_t> sessions;
    for (const auto& [id, connection] : _connections) {
        // Without the session test, user 0 would match connections that have not joined, since
        // both of their ids are 0.
        if (connection.sessionId != 0 && connection.userId == userId) {
            sessions.push_back(connection.sessionId);
        }
    }
    return sessions;
}

void Router::SendRaw(std::uint64_t userId, const std::string& frame) {
    const std::scoped_lock lock(_mutex);
    for (const auto& [id, connection] : _connections) {
        if (connection.sessionId != 0 && connection.userId == userId) {
            SendFrame(id, frame);
        }
    }
}

// The new connection has session 0, so it must begin with HELLO. Ids start at 1 and are not used
// again, which lets a transport keep 0 for "not open".
std::uint64_t Router::Open(Transport transport) {
    const std::scoped_lock lock(_mutex);
    const std::uint64_t id = _nextConnection++;
    _connections[id].transport = std::move(transport);
    return id;
}

// An id that is already gone is ignored. That matters because Violation closes a connection from
// this side, and the transport reports its own end later. The session has to end before the entry
// is erased, as EndSession reads its id from there.
void Router::Close(std::uint64_t connection) {
    const std::scoped_lock lock(_mutex);
    if (const auto it = _connections.find(connection); it != _connections.end()) {
        EndSession(it->second);
        _connections.erase(it);
    }
}

std::uint64_t Router::CallsReceived() const {
    const std::scoped_lock lock(_mutex);
    return _callsReceived;
}

void Router::Receive(std::uint64_t connection, const std::string& frame) {
    // With exceptions turned off, text that is not JSON comes back as a discarded value and is
    // answered like any other broken frame. The tests below depend on their order: the first
    // element may be read only once the message is known to be an array that is not empty.
    const Json message = Json::parse(frame, nullptr, false);
    if (message.is_discarded() || !message.is_array() || message.empty() || !message[0].is_number_integer()) {
        Violation(connection, "The frame is not a WAMP message.");
        return;
    }
    Dispatch(connection, message);
}

// Keeps the order of a conversation: HELLO is taken only outside a session, the other codes only
// inside one. GOODBYE sets the session back to 0, so the same connection may then send HELLO
// again.
void Router::Dispatch(std::uint64_t connection, const Json& message) {
    const int code = message[0].get<int>();
    const bool joined = CallerOf(connection).has_value();
    if (code == Code::Hello) {
        if (joined) {
            Violation(connection, "HELLO inside a session.");
        } else {
            Hello(connection, message);
        }
        return;
    }
    if (!joined) {
        Violation(connection, "Only HELLO may open a session.");
        return;
    }
    switch (code) {
    case Code::Goodbye:
        Goodbye(connection);
        break;
    case Code::Call:
        Call(connection, message);
        break;
    case Code::Publish:
        PublishFrom(connection, message);
        break;
    case Code::Subscribe:
        // Subscriptions are the router's to make: a client that could choose its topics could read another
        // player's notifications.
        if (message.size() >= 2 && IsId(message[1])) {
            // Only a SUBSCRIBE with a usable request id can be answered; another is dropped in
            // silence and the session goes on.
            Send(connection, ErrorMessage(Code::Subscribe, message[1], "wamp.error.not_authorized", Json::object()));
        }
        break;
    case Code::Unsubscribe:
        UnsubscribeFrom(connection, message);
        break;
    case Code::Abort:
        // An absent frame asks the transport to close. It has to be sent before Close, which drops
        // the transport from the map.
        SendFrame(connection, std::nullopt);
        Close(connection);
        break;
    default:
        Violation(connection, "Unexpected message code " + std::to_string(code) + ".");
    }
}

void Router::Hello(std::uint64_t connection, const Json& message) {
    // Details that are missing or not an object read as empty, which leaves user 0 and no token
    // and so ends in the refusal below.
    const Json details = message.size() == 3 && message[2].is_object() ? message[2] : Json::object();
    const std::uint64_t userId = details.contains("user_id") ? UserIdOf(details["user_id"]) : 0;
    const std::string token =
        details.contains("security_token") && details["security_token"].is_string() ? details["security_token"] : "";

    std::string refusal;
    // The checks speak by throwing, and the exception's message becomes the text of the ABORT.
    try {
        _backend.With([&](Services& services) {
            if (userId == 0 || token.empty() || !services.accounts.Exists(userId)) {
                throw Refusal(Status::InvalidSecurityToken, "Unknown user.");
            }
            services.accounts.RequireToken(userId, token);
        });
    } catch (const std::exception& failure) {
        refusal = failure.what();
    }
    if (!refusal.empty()) {
        // The connection stays open without a session, so the client may try another HELLO.
        Send(connection, Json::array({Code::Abort, {{"message", refusal}}, "wamp.error.authentication_failed"}));
        return;
    }

    Caller caller{userId, 0};
    std::vector<Json> pending;
    {
        const std::scoped_lock lock(_mutex);
        // Looked up under the lock because the transport may have closed while the backend was
        // checking the token.
        const auto it = _connections.find(connection);
        if (it == _connections.end()) {
            return;
        }
        caller.sessionId = _nextSession++;
        it->second.sessionId = caller.sessionId;
        it->second.userId = userId;
        // The list is taken and its entry erased under one lock, so a notification that waited
        // goes into one WELCOME only; a second login of the same user does not get it again.
        pending = std::move(_pendingNotifications[userId]);
        _pendingNotifications.erase(userId);
    }

    Json notification;
    notification["topics"] =
        Json::array({{{"subscription_id", Subscribe(caller.sessionId, NotificationTopic(userId))}}});
    notification["pending"] = Json::object();
    // Waiting notifications are keyed by position, oldest first, with the type lifted out of the
    // payload. A first entry `{"type": 3, "text": "hi"}` becomes `"0": {"type": 3, "payload":
    // {"text": "hi"}}`; an entry without a type gets 0.
    for (std::size_t i = 0; i < pending.size(); ++i) {
        const Json& entry = pending[i];
        Json payload = entry;
        payload.erase("type");
        notification["pending"][std::to_string(i)] = {{"type", entry.value("type", 0)}, {"payload", payload}};
    }
    Json services;
    services["notification"] = std::move(notification);

    // Copied so that the router's lock is not held while Run waits for the backend. A service
    // holds the backend and may lock the router, so taking the two in the opposite order here
    // could deadlock.
    std::vector<std::pair<std::string, Service>> registered;
    {
        const std::scoped_lock lock(_mutex);
        registered = _services;
    }
    for (const auto& [name, service] : registered) {
        const Outcome outcome = Run(caller, Json::array(), Json::object(), service);
        // A service that fails leaves an empty object under its name, and the join goes on.
        services[name] = outcome.error ? Json::object() : outcome.kwargs;
    }
    Send(connection, Json::array({Code::Welcome,
                                  caller.sessionId,
                                  {{"roles", {{"broker", Json::object()}, {"dealer", Json::object()}}},
                                   {"services", std::move(services)}}}));
}

// Ends the session but keeps the connection, so that the reply can still be sent.
void Router::Goodbye(std::uint64_t connection) {
    const std::scoped_lock lock(_mutex);
    if (const auto it = _connections.find(connection); it != _connections.end()) {
        EndSession(it->second);
    }
    Send(connection, Json::array({Code::Goodbye, Json::object(), "wamp.close.goodbye_and_out"}));
}

// Expects `[48, 7, {}, "name", [], {"a": 1}]`, where the last two may be left out; the options at
// index 2 are not read. A malformed call costs the client its connection, while an unknown
// procedure only brings an ERROR.
void Router::Call(std::uint64_t connection, const Json& message) {
    if (message.size() < 4 || !IsId(message[1]) || !message[3].is_string()) {
        Violation(connection, "Malformed CALL.");
        return;
    }
    const Json& requestId = message[1];
    const Json args = message.size() > 4 && message[4].is_array() ? message[4] : Json::array();
    const Json kwargs = message.size() > 5 && message[5].is_object() ? message[5] : Json::object();
    const std::string procedureName = message[3];

    Procedure procedure;
    {
        const std::scoped_lock lock(_mutex);
        // Counted before the lookup, so calls to unknown procedures are included and malformed
        // ones are not.
        ++_callsReceived;
        if (const auto it = _procedures.find(procedureName); it != _procedures.end()) {
            procedure = it->second;
        }
    }
    if (!procedure) {
        Send(connection, ErrorMessage(Code::Call, requestId, "wamp.error.no_such_procedure",
                                      {{"message", "No procedure " + procedureName + "."}}));
        return;
    }
    const std::optional<Caller> caller = CallerOf(connection);
    // The connection may have closed since Dispatch checked it, and then nobody is left to answer.
    if (!caller) {
        return;
    }
    const Outcome outcome = Run(*caller, args, kwargs, procedure);
    if (outcome.hold) {
        return;
    }
    if (outcome.error) {
        Send(connection, ErrorMessage(Code::Call, requestId, outcome.error->first, outcome.error->second));
        return;
    }
    Send(connection, Json::array({Code::Result, requestId, Json::object(), Json::array(), outcome.kwargs}));
}

// Lets a client publish only through a topic rule, which may change the arguments, drop the
// publication or refuse it. The client hears of the outcome only if its options ask for an
// acknowledgement.
void Router::PublishFrom(std::uint64_t connection, const Json& message) {
    if (message.size() < 4 || !IsId(message[1]) || !message[2].is_object() || !message[3].is_string()) {
        Violation(connection, "Malformed PUBLISH.");
        return;
    }
    const Json& requestId = message[1];
    const std::string topic = message[3];
    const bool acknowledge = message[2].value("acknowledge", false);
    const Json args = message.size() > 4 && message[4].is_array() ? message[4] : Json::array();
    const Json kwargs = message.size() > 5 && message[5].is_object() ? message[5] : Json::object();

    TopicRule rule;
    {
        const std::scoped_lock lock(_mutex);
        // The longest prefix decides, so a rule for a room can stand beside one for all rooms.
        for (const auto& [prefix, candidate] : _topicRules) {
            // The map is sorted, so of two prefixes that both fit, the shorter comes first and the
            // last match wins: for `room.5.chat`, the rule for `room.5.` replaces the one for
            // `room.`.
            if (topic.starts_with(prefix)) {
                rule = candidate;
            }
        }
    }
    const std::optional<Caller> caller = CallerOf(connection);
    if (!caller) {
        return;
    }
    std::optional<Json> delivered;
    Outcome outcome;
    // Having no rule is an error, unlike a rule that returns nothing, which drops the publication
    // yet still has it acknowledged.
    if (!rule) {
        outcome.error = {"wamp.error.not_authorized", {{"message", "Nobody may publish to " + topic + "."}}};
    } else {
        outcome = Run(*caller, args, kwargs, [&](WampContext& context) {
            // The answer leaves through the captured variable, because the body that Run takes
            // must return JSON and could not say "deliver nothing".
            delivered = rule(context, topic);
            return Json::object();
        });
    }
    if (outcome.error) {
        if (acknowledge) {
            Send(connection, ErrorMessage(Code::Publish, requestId, outcome.error->first, outcome.error->second));
        }
        return;
    }
    std::uint64_t publicationId = 0;
    {
        const std::scoped_lock lock(_mutex);
        // The number is read and used under one lock, so no other publication can take it in
        // between. A dropped publication uses up a number too.
        publicationId = _nextPublication;
        if (delivered) {
            // The publisher's own session is left out and gets no EVENT.
            Publish(topic, *delivered, caller->sessionId);
        } else {
            ++_nextPublication;
        }
    }
    if (acknowledge) {
        Send(connection, Json::array({Code::Published, requestId, publicationId}));
    }
}

void Router::UnsubscribeFrom(std::uint64_t connection, const Json& message) {
    if (message.size() != 3 || !IsId(message[1]) || !IsId(message[2])) {
        Violation(connection, "Malformed UNSUBSCRIBE.");
        return;
    }
    const std::scoped_lock lock(_mutex);
    const std::uint64_t sessionId = _connections[connection].sessionId;
    // An id cannot be turned back into its topic, so each topic's id is computed and compared.
    // Success also needs this session to have been in the set; the id of a topic it does not
    // follow gets the error below.
    for (auto& [topic, sessions] : _subscribers) {
        if (SubscriptionId(topic) == message[2].get<std::uint64_t>() && sessions.erase(sessionId) > 0) {
            Send(connection, Json::array({Code::Unsubscribed, message[1]}));
            return;
        }
    }
    Send(connection, ErrorMessage(Code::Unsubscribe, message[1], "wamp.error.no_such_subscription", Json::object()));
}

// The order matters: the ABORT goes first to give the reason, then the request to close, and the
// connection is removed last because both are sent through its transport.
void Router::Violation(std::uint64_t connection, const std::string& reason) {
    Send(connection, Json::array({Code::Abort, {{"message", reason}}, "wamp.error.protocol_violation"}));
    SendFrame(connection, std::nullopt);
    Close(connection);
}

// The exception leaves With before it is caught, so that the backend sees the failure; caught
// inside the body, the work would look like a success. The handlers go from the special to the
// general, since WampError and Refusal are both standard exceptions and would otherwise end in the
// last one.
Router::Outcome Router::Run(const Caller& caller, const Json& args, const Json& kwargs,
                            const std::function<Json(WampContext&)>& body) {
    Outcome outcome;
    try {
        _backend.With([&](Services& services) {
            WampContext context{caller, args, kwargs, services, *this};
            outcome.kwargs = body(context);
            // Read only after the body has returned, so a procedure that asks to hold and then
            // throws is still answered with an ERROR.
            outcome.hold = context.hold;
        });
    } catch (const WampError& refusal) {
        Json details = {{"message", refusal.what()}};
        // 0 means that no code was given, and the field is then left out.
        if (refusal.Code() != 0) {
            details["code"] = refusal.Code();
        }
        outcome.error = {refusal.Uri(), details};
    } catch (const Refusal& refusal) {
        outcome.error = {"wamp.error.invalid_argument", {{"message", refusal.what()}, {"code", refusal.Code()}}};
    } catch (const std::exception& failure) {
        outcome.error = {"wamp.error.runtime_error", {{"message", failure.what()}}};
    }
    return outcome;
}

void Router::Send(std::uint64_t connection, const Json& message) {
    SendFrame(connection, message.dump());
}

void Router::SendFrame(std::uint64_t connection, std::optional<std::string> frame) {
    // The transport is copied under the lock and called after this lock is released. A frame for a
    // connection that has gone is dropped without an error.
    Transport transport;
    {
        const std::scoped_lock lock(_mutex);
        if (const auto it = _connections.find(connection); it != _connections.end()) {
            transport = it->second.transport;
        }
    }
    if (transport) {
        transport(std::move(frame));
    }
}

// Gives a copy that stays usable after the lock is released, or nothing when the connection is
// gone or has not joined.
std::optional<Caller> Router::CallerOf(std::uint64_t connection) const {
    const std::scoped_lock lock(_mutex);
    const auto it = _connections.find(connection);
    if (it == _connections.end() || it->second.sessionId == 0) {
        return std::nullopt;
    }
    return Caller{it->second.userId, it->second.sessionId};
}

// The caller must hold the mutex. The subscriptions are removed first, as that needs the session
// id which is then cleared.
void Router::EndSession(Connection& connection) {
    for (auto& [topic, sessions] : _subscribers) {
        sessions.erase(connection.sessionId);
    }
    connection.sessionId = 0;
    connection.userId = 0;
}

} // namespace LocalServer

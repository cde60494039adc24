#pragma once

#include "server/http/json.h"

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace LocalServer {

class Backend;
struct Services;

/// Refuses a call or a publication: the caller receives an ERROR with this URI, message and code.
class WampError : public std::runtime_error {
public:
    explicit WampError(std::string uri, const std::string& message = {}, int code = 0)
        : std::runtime_error(message), _uri(std::move(uri)), _code(code) {}

    const std::string& Uri() const { return _uri; }
    int Code() const { return _code; }

private:
    std::string _uri;
    int _code;
};

class Router;

/// Who speaks: the account that the session's HELLO proved it holds.
struct Caller {
    std::uint64_t userId = 0;
    std::uint64_t sessionId = 0;
};

/// One call or publication as a procedure or a topic rule sees it, inside the backend's transaction.
struct WampContext {
    Caller caller;
    /// Always a list and an object, empty when the message had none.
    Json args;
    Json kwargs;
    Services& services;
    Router& router;
    /// A procedure that sets this answers nothing; the call stays pending until the connection goes.
    bool hold = false;
};

/// The WAMP router of the social backend, over whatever transport feeds it frames. Sessions join with the user id
/// and security token of a login; the router itself makes every subscription and announces it in the WELCOME.
///
/// Procedures, topic rules and services are added by the features built on it; each runs with the backend locked.
/// Every member may be called from any thread.
class Router {
public:
    /// The keyword arguments of the RESULT. Throw `WampError` (or `Refusal`) to answer with an ERROR.
    using Procedure = std::function<Json(WampContext&)>;
    /// Decides a client's publication to a topic of its prefix: the keyword arguments to deliver, or none to drop
    /// it quietly. Throw `WampError` to refuse it. A topic that no rule covers is refused.
    using TopicRule = std::function<std::optional<Json>(WampContext&, const std::string& topic)>;
    /// One entry of the WELCOME's "services", for the session that has just joined.
    using Service = std::function<Json(WampContext&)>;

    /// Sends one text frame, or closes the transport when given none. Called with no lock held by the router.
    using Transport = std::function<void(std::optional<std::string> frame)>;

    /// The topic of a user's notifications, and its name on the client.
    static std::string NotificationTopic(std::uint64_t userId);

    explicit Router(Backend& backend);

    void Register(const std::string& procedure, Procedure procedureBody);
    void RegisterTopic(const std::string& prefix, TopicRule rule);
    /// Services appear in the WELCOME in the order in which they were added, after "notification".
    void RegisterService(const std::string& name, Service service);

    /// The same id for a topic every time, in every run of the server, and never 0.
    static std::uint64_t SubscriptionId(const std::string& topic);
    /// Subscribes a joined session; returns the subscription id to announce.
    std::uint64_t Subscribe(std::uint64_t sessionId, const std::string& topic);
    void Unsubscribe(std::uint64_t sessionId, const std::string& topic);
    /// An EVENT to every session subscribed to the topic but the one excluded.
    void Publish(const std::string& topic, const Json& kwargs, std::uint64_t excludedSession = 0);
    /// Delivers to the user's notification subscription, or keeps it for the user's next WELCOME.
    void Notify(std::uint64_t userId, const Json& kwargs);
    /// The sessions that the user has joined.
    std::vector<std::uint64_t> SessionsOf(std::uint64_t userId) const;

    /// Hands a frame as it stands to every session of the user: how tests show clients a frame that no router sends.
    void SendRaw(std::uint64_t userId, const std::string& frame);

    /// A transport has opened; the id names it in `Receive` and `Close`.
    std::uint64_t Open(Transport transport);
    void Receive(std::uint64_t connection, const std::string& frame);
    /// The transport has gone: its session ends and its pending calls are forgotten.
    void Close(std::uint64_t connection);

    /// Calls received so far, for tests that wait for one to arrive.
    std::uint64_t CallsReceived() const;

private:
    struct Connection {
        Transport transport;
        std::uint64_t sessionId = 0;
        std::uint64_t userId = 0;
    };

    void Dispatch(std::uint64_t connection, const Json& message);
    void Hello(std::uint64_t connection, const Json& message);
    void Goodbye(std::uint64_t connection);
    void Call(std::uint64_t connection, const Json& message);
    void PublishFrom(std::uint64_t connection, const Json& message);
    void UnsubscribeFrom(std::uint64_t connection, const Json& message);
    void Violation(std::uint64_t connection, const std::string& reason);

    /// Runs a procedure, a rule or a service with the backend locked; a refusal becomes the ERROR's parts.
    struct Outcome {
        Json kwargs;
        bool hold = false;
        std::optional<std::pair<std::string, Json>> error;
    };
    Outcome Run(const Caller& caller, const Json& args, const Json& kwargs,
                const std::function<Json(WampContext&)>& body);

    void Send(std::uint64_t connection, const Json& message);
    void SendFrame(std::uint64_t connection, std::optional<std::string> frame);
    std::optional<Caller> CallerOf(std::uint64_t connection) const;
    void EndSession(Connection& connection);

    Backend& _backend;
    mutable std::recursive_mutex _mutex;
    std::map<std::string, Procedure> _procedures;
    std::map<std::string, TopicRule> _topicRules;
    std::vector<std::pair<std::string, Service>> _services;
    std::map<std::uint64_t, Connection> _connections;
    /// Topic to subscribed sessions.
    std::map<std::string, std::set<std::uint64_t>> _subscribers;
    std::map<std::uint64_t, std::vector<Json>> _pendingNotifications;
    std::uint64_t _nextConnection = 1;
    std::uint64_t _nextSession = 1;
    std::uint64_t _nextPublication = 1;
    std::uint64_t _callsReceived = 0;
};

} // namespace LocalServer

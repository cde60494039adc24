/*
 * Speaks the client side of WAMP over a network client: requests go out as JSON lists, and
 * received lists are taken apart and dispatched by the code in their first field. Session messages
 * are handled here, while calls, publications and subscriptions go to three role objects. Start
 * opens the socket, Join then opens a session on it, Leave ends the session and Stop the socket.
 * The request for each of these steps is stored until its answer arrives and calls its handler; a
 * reset fails a join or leave still waiting. Malformed messages raise a Velder::Exception.
 */
#include "framework/realtime/wamp/wamp_connection.h"

#include "engine/core/exception.h"
#include "framework/data/attributes/attr.h"
#include "framework/data/binary/reader.h"
#include "framework/data/binary/writer.h"
#include "framework/data/json/json_attr_parser.h"
#include "framework/data/json/json_attr_serializer.h"

namespace Tessaro::WAMP {

using Attributes::Attr;
using Attributes::AttrDic;
using Attributes::AttrList;
using Velder::Make;
using Velder::Ref;

namespace {

/// The text of a leaf; empty for anything else.
std::string TextAt(const ArgsRef& message, int index) {
    return message->Get(index)->AsValue()->ToString();
}

bool IsValueAt(const ArgsRef& message, int index) {
    return message->Get(index)->IsValue();
}

// Marked noreturn, so the switch cases that end in it need no break.
[[noreturn]] void Fail(const std::string& text) {
    throw Velder::Exception(text);
}

} // namespace

WAMPConnection::WAMPConnection(Ref<Network::INetworkClient> networkClient) : _networkClient(networkClient) {
    // The roles point back weakly: the connection owns them, and strong references both ways would
    // keep all of them alive for good.
    _publisher = Make<WAMPRolePublisher>(Velder::Weak<WAMPConnection>(this));
    _caller = Make<WAMPRoleCaller>(Velder::Weak<WAMPConnection>(this));
    _subscriber = Make<WAMPRoleSubscriber>(Velder::Weak<WAMPConnection>(this));
    // The same three objects once more, so that HELLO and the reset can treat them alike.
    _roles = {_publisher, _caller, _subscriber};
    // Two registrations for two streams: as a delegate it hears of connects, disconnects and
    // errors, as a receiver it gets the messages.
    networkClient->AddDelegate(Ref<Network::INetworkClientDelegate>(this));
    networkClient->RegisterReceiver(Ref<Network::INetworkMessageReceiver>(this));
}

Ref<StartRequest> WAMPConnection::Start(Velder::Callback<> completionHandler) {
    _startRequest = Make<StartRequest>(std::move(completionHandler));
    // The local copy is what gets returned: should the client connect within the call below,
    // OnClientConnected has already cleared the member. For the same reason the request is stored
    // before Connect.
    const Ref<StartRequest> request = _startRequest;
    Ref<Network::INetworkClient>(_networkClient)->Connect();
    return request;
}

Ref<StopRequest> WAMPConnection::Stop(Velder::Callback<> completionHandler) {
    _stopRequest = Make<StopRequest>(std::move(completionHandler));
    const Ref<StopRequest> request = _stopRequest;
    // Set before disconnecting, so that messages still arriving while the socket closes are
    // ignored; ResetToInitialState clears it.
    _stopped = true;
    Ref<Network::INetworkClient>(_networkClient)->Disconnect();
    return request;
}

Ref<JoinRequest> WAMPConnection::Join(const std::string& realm, const KwargsRef& additionalDetails,
                                      OnJoinCompleted completionHandler) {
    // A refused join returns null, and its handler has been called with the error before the
    // return.
    if (_joinRequest) {
        if (completionHandler) {
            completionHandler(Base::Error(ErrorCodes::JoinInProgress, "Another JOIN already in progress"), 0, nullptr);
        }
        return nullptr;
    }
    _joinRequest = Make<JoinRequest>(std::move(completionHandler));
    const Ref<JoinRequest> request = _joinRequest;

    const Ref<AttrDic> roles = Make<AttrDic>();
    // WAMP has the client announce its roles in HELLO, so each role adds its own entry to the
    // dictionary.
    for (const Ref<WAMPRole>& role : _roles) {
        role->AddRoleDetails(roles);
    }
    const Ref<AttrDic> details = Make<AttrDic>();
    details->Set("roles", roles);
    if (additionalDetails) {
        for (const auto& [key, value] : additionalDetails) {
            details->Set(key, value);
        }
    }
    // Sent once _joinRequest is in place, because a WELCOME that finds no pending join is ignored.
    SendData(AttrList::Of({MsgCode::HELLO, realm, details}));
    return request;
}

// Gives false and sends nothing when no join is pending. Otherwise the router is told first, then
// the join's handler gets SessionAborted.
bool WAMPConnection::AbortJoining() {
    if (!_joinRequest) {
        return false;
    }
    SendData(AttrList::Of(
        {MsgCode::ABORT, AttrDic::Of({{"message", "Joining aborted by client."}}), "wamp.error.client_aborting"}));
    const Ref<JoinRequest> request = std::move(_joinRequest);
    // Cleared before the handler runs, so the handler may call Join again without being refused.
    // The explicit null also makes this independent of what a move leaves behind.
    _joinRequest = nullptr;
    if (request->CompletionHandler) {
        request->CompletionHandler(Base::Error(ErrorCodes::SessionAborted, "Joining aborted by client"), 0, nullptr);
    }
    return true;
}

Ref<LeaveRequest> WAMPConnection::Leave(OnLeft completionHandler, const std::string& reason) {
    if (_leaveRequest) {
        if (completionHandler) {
            completionHandler(Base::Error(ErrorCodes::LeaveInProgress, "Another LEAVE already in progress"), reason);
        }
        return nullptr;
    }
    // Session 0 stands for no session, so there is nothing to say GOODBYE to; the handler is told
    // and null is returned.
    if (_sessionId == 0) {
        if (completionHandler) {
            completionHandler(Base::Error(ErrorCodes::NoSession, "Leaving an inexistent session"), reason);
        }
        return nullptr;
    }
    _leaveRequest = Make<LeaveRequest>(std::move(completionHandler));
    const Ref<LeaveRequest> request = _leaveRequest;
    // Lets ProcessGoodbye recognise the router's GOODBYE as the answer to this one, which must not
    // be answered again.
    _goodbyeSent = true;
    SendData(AttrList::Of({MsgCode::GOODBYE, Make<AttrDic>(), reason}));
    return request;
}

// Turns the tree into JSON text and sends it as one message of the network client; HELLO, ABORT
// and GOODBYE go out this way.
void WAMPConnection::SendData(const Ref<Attr>& tree) {
    const std::string text = Attributes::JsonAttrSerializer().SerializeString(tree);
    const Ref<Network::INetworkMessage> message =
        Ref<Network::INetworkClient>(_networkClient)->CreateMessage(Network::NetworkMessageData());
    message->Writer()->Write(std::string_view(text));
    message->Send();
}

// Creating and sending are separate calls for each kind of request, so that a request can be held
// back in between, as the connection manager does in its queue.
Ref<CallRequest> WAMPConnection::CreateCall(const std::string& procedure, const ArgsRef& args, const KwargsRef& kwargs,
                                            HandlerCall resultHandler) {
    return _caller->CreateCall(procedure, args, kwargs, std::move(resultHandler));
}

void WAMPConnection::SendCall(const Ref<CallRequest>& request) {
    _caller->SendCall(request);
}

Ref<PublishRequest> WAMPConnection::CreatePublish(const std::string& topic, const ArgsRef& args,
                                                  const KwargsRef& kwargs, bool acknowledged,
                                                  OnPublished completionHandler) {
    return _publisher->CreatePublish(topic, args, kwargs, acknowledged, std::move(completionHandler));
}

void WAMPConnection::SendPublish(const Ref<PublishRequest>& request) {
    _publisher->SendPublish(request);
}

Ref<SubscribeRequest> WAMPConnection::CreateSubscribe(const std::string& topic, HandlerSubscription handler,
                                                      OnSubscribed completionHandler) {
    return _subscriber->CreateSubscribe(topic, std::move(handler), std::move(completionHandler));
}

void WAMPConnection::SendSubscribe(const Ref<SubscribeRequest>& request) {
    _subscriber->SendSubscribe(request);
}

Ref<UnsubscribeRequest> WAMPConnection::CreateUnsubscribe(const Subscription& subscription,
                                                          OnUnsubscribed completionHandler) {
    return _subscriber->CreateUnsubscribe(subscription, std::move(completionHandler));
}

void WAMPConnection::SendUnsubscribe(const Ref<UnsubscribeRequest>& request) {
    _subscriber->SendUnsubscribe(request);
}

// For a subscription that the server made by itself: it is passed with its handler to the
// subscriber, without a SUBSCRIBE request from here.
void WAMPConnection::AutoSubscribe(const Subscription& subscription, HandlerSubscription handler) {
    _subscriber->AutoSubscribe(subscription, std::move(handler));
}

void WAMPConnection::OnClientConnected() {
    // Taken out before the call, so one Start is completed once; a later connect without a new
    // Start calls nothing. Joining is left to the handler.
    const Ref<StartRequest> request = std::move(_startRequest);
    _startRequest = nullptr;
    if (request && request->CompletionHandler) {
        request->CompletionHandler();
    }
}

void WAMPConnection::OnClientDisconnected() {
    const Ref<StopRequest> request = std::move(_stopRequest);
    _stopRequest = nullptr;
    if (request && request->CompletionHandler) {
        request->CompletionHandler();
    }
    // Comes after the stop handler, so a Join begun inside that handler would be failed at once by
    // this reset.
    ResetToInitialState();
}

void WAMPConnection::OnNetworkError(const Base::Error& /*err*/) {
    // Closes the socket with no handler of its own. If the client reports the disconnect within
    // this call, the reset has already run once, and the one below finds the earlier join and
    // leave requests taken.
    Stop(nullptr);
    ResetToInitialState();
}

void WAMPConnection::ResetToInitialState() {
    _stopped = false;
    _goodbyeSent = false;
    // WAMP numbers requests per session, so the count starts over with the next one.
    _requestId = 0;
    // A pending join is failed with the connection-reset error, id 0 and null details. It leaves
    // the member before its handler runs, and the leave below is treated likewise.
    if (const Ref<JoinRequest> join = std::move(_joinRequest)) {
        _joinRequest = nullptr;
        if (join->CompletionHandler) {
            join->CompletionHandler(ConnectionReset(), 0, nullptr);
        }
    }
    if (const Ref<LeaveRequest> leave = std::move(_leaveRequest)) {
        _leaveRequest = nullptr;
        if (leave->CompletionHandler) {
            leave->CompletionHandler(ConnectionReset(), "wamp.error.connection_reset");
        }
    }
    for (const Ref<WAMPRole>& role : _roles) {
        role->ResetToInitialState();
    }
}

void WAMPConnection::OnMessageReceived(const Network::NetworkMessageData& /*data*/, IO::IReader& reader) {
    const std::string text = reader.ReadString();
    const Ref<Attr> tree = Attributes::JsonAttrParser().ParseString(text);
    if (!tree || !tree->IsList()) {
        Fail("Invalid WAMP message structure. It should be a AttrList.");
    }
    const Ref<AttrList> message = tree->AsList();
    if (message->Count() == 0 || !message->Get(0)->IsValue()) {
        Fail("Missing message type field in message: " + message->ToString());
    }
    const int code = message->Get(0)->AsValue()->ToInt();
    // Checked after the structure, so while stopping a well-formed message is dropped, but a
    // malformed one still throws.
    if (_stopped) {
        return;
    }
    switch (code) {
    case MsgCode::WELCOME:
        ProcessWelcome(message);
        break;
    case MsgCode::ABORT:
        ProcessAbort(message);
        break;
    case MsgCode::GOODBYE:
        ProcessGoodbye(message);
        break;
    case MsgCode::ERROR:
        ProcessError(message);
        break;
    case MsgCode::PUBLISHED:
        _publisher->ProcessPublished(message);
        break;
    case MsgCode::SUBSCRIBED:
        _subscriber->ProcessSubscribed(message);
        break;
    case MsgCode::UNSUBSCRIBED:
        _subscriber->ProcessUnsubscribed(message);
        break;
    case MsgCode::EVENT:
        _subscriber->ProcessEvent(message);
        break;
    case MsgCode::RESULT:
        _caller->ProcessCallResult(message);
        break;
    // Codes that WAMP defines but this client does not accept: those that only clients send, and
    // those of authentication and of the callee role. Numbers outside the protocol reach the
    // default case and another exception type.
    case MsgCode::HELLO:
    case MsgCode::CHALLENGE:
    case MsgCode::AUTHENTICATE:
    case MsgCode::PUBLISH:
    case MsgCode::SUBSCRIBE:
    case MsgCode::UNSUBSCRIBE:
    case MsgCode::CALL:
    case MsgCode::CANCEL:
    case MsgCode::REGISTER:
    case MsgCode::REGISTERED:
    case MsgCode::UNREGISTER:
    case MsgCode::UNREGISTERED:
    case MsgCode::INVOCATION:
    case MsgCode::INTERRUPT:
    case MsgCode::YIELD:
        Fail(InvalidCodeMsg + std::to_string(code));
    default:
        throw Velder::OutOfRangeException("");
    }
}

// A message such as [2, 9129, {...}] completes the pending join with session 9129 and the
// dictionary as its details.
void WAMPConnection::ProcessWelcome(const ArgsRef& message) {
    if (message->Count() != 3) {
        Fail("Invalid WELCOME message structure - length must be 3");
    }
    if (!IsValueAt(message, 1)) {
        Fail("Invalid WELCOME message structure - Session must be an integer");
    }
    if (!message->Get(2)->IsDic()) {
        Fail("Invalid WELCOME message structure - Details must be a dictionary");
    }
    const Ref<JoinRequest> request = std::move(_joinRequest);
    _joinRequest = nullptr;
    // A WELCOME can cross with an ABORT sent by AbortJoining; with no join pending it is ignored
    // and its session id is not taken over.
    if (!request) {
        return;
    }
    // Stored before the handler runs, so the handler can already call Leave.
    _sessionId = message->Get(1)->AsValue()->ToLong();
    if (request->CompletionHandler) {
        request->CompletionHandler(NoError, _sessionId, message->Get(2)->AsDic());
    }
}

// The router's refusal of a join: the reason in the third field becomes the error text, while the
// details in the second are not read. With no join pending nothing is called.
void WAMPConnection::ProcessAbort(const ArgsRef& message) {
    if (message->Count() != 3) {
        Fail("Invalid ABORT message structure - length must be 3");
    }
    if (!IsValueAt(message, 2)) {
        Fail("Invalid ABORT message structure - Reason must be an string");
    }
    const Ref<JoinRequest> request = std::move(_joinRequest);
    _joinRequest = nullptr;
    if (request && request->CompletionHandler) {
        request->CompletionHandler(Base::Error(ErrorCodes::SessionAborted, TextAt(message, 2)), 0, nullptr);
    }
}

void WAMPConnection::ProcessGoodbye(const ArgsRef& message) {
    if (_sessionId == 0) {
        Fail("Invalid GOODBYE received when no session was established");
    }
    _sessionId = 0;
    // Either side may start the closing exchange, and the other answers once. If Leave sent the
    // first GOODBYE, this message is the answer; otherwise the router began, and the reply goes
    // out here.
    if (!_goodbyeSent) {
        SendData(AttrList::Of({MsgCode::GOODBYE, Make<AttrDic>(), "wamp.error.goodbye_and_out"}));
    }
    const Ref<LeaveRequest> request = std::move(_leaveRequest);
    _leaveRequest = nullptr;
    // Only a pending Leave is told; when the router ends the session by itself, no handler is
    // called here.
    if (request && request->CompletionHandler) {
        request->CompletionHandler(NoError, TextAt(message, 2));
    }
}

// The fields are code, request type, request id, details, error name and then, optionally,
// arguments and keyword arguments. For example, [8, 48, 77, {"message": "full", "code": 12},
// "some.error"] has five fields and fails call 77 with code 12 and the text "full".
void WAMPConnection::ProcessError(const ArgsRef& message) {
    const int count = message->Count();
    if (count < 5 || count > 7) {
        Fail("Invalid ERROR message structure - length must be 5, 6 or 7");
    }
    if (!IsValueAt(message, 1)) {
        Fail("Invalid ERROR message structure - REQUEST.Type must be an integer");
    }
    const int requestType = message->Get(1)->AsValue()->ToInt();
    if (!IsValueAt(message, 2)) {
        Fail("Invalid ERROR message structure - REQUEST.Request must be an integer");
    }
    const std::int64_t requestId = message->Get(2)->AsValue()->ToLong();
    // The error name serves as the description only when the details are not a dictionary. A
    // dictionary replaces it by its "message", or by an empty text when it has none.
    std::string description = TextAt(message, 4);
    int detailCode = 0;
    if (message->Get(3)->IsDic()) {
        const Ref<AttrDic> details = message->Get(3)->AsDic();
        description = details->ContainsKey("message") ? details->GetValue("message")->ToString() : std::string();
        detailCode = details->ContainsKey("code") ? details->GetValue("code")->ToInt() : 0;
    }
    ArgsRef args;
    KwargsRef kwargs;
    // Both stay null when absent; keyword arguments can only follow a list of arguments, so they
    // need all seven fields.
    if (count >= 6) {
        if (!message->Get(5)->IsList()) {
            Fail("Invalid ERROR message structure - Arguments must be a list");
        }
        args = message->Get(5)->AsList();
    }
    if (count == 7) {
        if (!message->Get(6)->IsDic()) {
            Fail("Invalid ERROR message structure - ArgumentsKw must be a dictionary");
        }
        kwargs = message->Get(6)->AsDic();
    }
    // The type of the failed request picks the role that gets the id. Publish and subscription
    // errors receive the description alone; code and arguments go only to calls.
    switch (requestType) {
    case MsgCode::PUBLISH:
        _publisher->ProcessPublishError(requestId, description);
        break;
    case MsgCode::SUBSCRIBE:
        _subscriber->ProcessSubscribeError(requestId, description);
        break;
    case MsgCode::UNSUBSCRIBE:
        _subscriber->ProcessUnsubscribeError(requestId, description);
        break;
    case MsgCode::CALL:
        // A code of 0, whether sent or missing, becomes the general CallError, so the call's
        // handler does not get 0 for a failure.
        _caller->ProcessCallError(requestId, detailCode == 0 ? ErrorCodes::CallError : detailCode, description, args,
                                  kwargs);
        break;
    case MsgCode::REGISTER:
    case MsgCode::UNREGISTER:
        Fail("CALLEE role not implemented");
    default:
        Fail("Invalid ERROR message - ERROR.Type must one of CALL, REGISTER, UNREGISTER, PUBLISH, SUBSCRIBE, "
             "UNSUBSCRIBE");
    }
}

} // namespace Tessaro::WAMP

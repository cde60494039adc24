/*
 * Builds the WAMP messages for calls, publishes, subscribes and unsubscribes, and matches the
 * router's replies to the requests that wait for them. A Create method checks for a session and
 * builds the message with a placeholder id. The matching Send method then takes a real id, files
 * the request under it and passes the message to the connection. When a reply arrives, its Process
 * method looks the id up, removes the request and runs the completion handler. Event handlers sit
 * in a separate table keyed by subscription id, so they outlast the request that set them up.
 */
#include "framework/realtime/wamp/wamp_roles.h"

#include "framework/data/attributes/attr.h"
#include "framework/realtime/wamp/wamp_connection.h"

namespace Tessaro::WAMP {

using Attributes::AttrDic;
using Attributes::AttrList;
using Velder::Make;
using Velder::Ref;

namespace {

/// Element `index` when it is a leaf; none otherwise.
Ref<Attributes::AttrValue> ValueAt(const ArgsRef& message, int index) {
    const Ref<Attributes::Attr> element = message->Get(index);
    return element->IsValue() ? element->AsValue() : nullptr;
}

// An id that is not a leaf gives end(), the same result as an unknown id, so callers need one
// check for both cases. The return type follows the table's own iterator, which lets one template
// serve the maps of all request kinds.
template <class Table>
auto FindRequest(Table& table, const Ref<Attributes::AttrValue>& id) -> decltype(table.find(0)) {
    return id ? table.find(id->ToLong()) : table.end();
}

} // namespace

// The connection owns the roles and each role points back weakly, which avoids an ownership cycle.
// The connection must therefore still be alive when a role uses it.
bool WAMPRole::HasSession() const {
    return Connection()->HasActiveSession();
}

// The counter belongs to the connection and is shared by the three roles, so a call and a publish
// never draw the same id from it. If it stands at 7, this message gets 7 and the next request of
// whichever role gets 8.
std::int64_t WAMPRole::TakeId(const Ref<AttrList>& data) {
    const std::int64_t id = Connection()->GetAndIncrementRequestId();
    data->SetValue(IdIndex, id);
    return id;
}

void WAMPRole::SendData(const Ref<AttrList>& data) {
    Connection()->SendData(data);
}

// Caller

void WAMPRoleCaller::AddRoleDetails(const KwargsRef& details) {
    // The empty dictionary announces the role without listing optional features.
    details->Set("caller", Make<AttrDic>());
}

void WAMPRoleCaller::ResetToInitialState() {
    // The pending calls are taken out of the member before a handler runs. A handler may start or
    // finish other requests, and changing the map during the loop could invalidate the iteration.
    const auto calls = std::move(_calls);
    // A moved-from map is valid but its content is unspecified; clearing it makes it surely empty.
    _calls.clear();
    for (const auto& [id, request] : calls) {
        if (request->CompletionHandler) {
            request->CompletionHandler(ConnectionReset(), nullptr, nullptr);
        }
    }
}

Ref<CallRequest> WAMPRoleCaller::CreateCall(const std::string& procedure, const ArgsRef& args, const KwargsRef& kwargs,
                                            HandlerCall resultHandler) {
    // Without a session the handler runs before this method returns. The null result must not be
    // passed to SendCall, which dereferences it.
    if (!HasSession()) {
        if (resultHandler) {
            resultHandler(Base::Error(ErrorCodes::NoSession), nullptr, nullptr);
        }
        return nullptr;
    }
    // The 0 keeps the place of the request id until TakeId overwrites it at sending, so a request
    // that is created but not sent uses up no id.
    const Ref<AttrList> data = AttrList::Of({MsgCode::CALL, 0, Make<AttrDic>(), procedure});
    // Positional arguments are added even when there are none, because keyword arguments are
    // recognised by their position after them. With kwargs alone the message is [CALL, id, {},
    // procedure, [], kwargs].
    data->Add(args ? Ref<Attributes::Attr>(args) : Make<AttrList>());
    if (kwargs) {
        data->Add(kwargs);
    }
    return Make<CallRequest>(std::move(resultHandler), data);
}

void WAMPRoleCaller::SendCall(const Ref<CallRequest>& request) {
    // The request is filed before the message goes out, so a reply finds it however soon it comes.
    // TakeId must also run before SendData, or the placeholder id would be sent.
    _calls[TakeId(request->Data)] = request;
    SendData(request->Data);
}

void WAMPRoleCaller::ProcessCallResult(const ArgsRef& message) {
    const int count = message->Count();
    // A result holds the code, request id and details, then optionally args and kwargs. Three
    // elements give the handler null for both, four fill args alone, and five fill both.
    if (count < 3 || count > 5) {
        return;
    }
    const auto it = FindRequest(_calls, ValueAt(message, 1));
    if (it == _calls.end()) {
        return;
    }
    // This reference keeps the request alive once its map entry is erased.
    const Ref<CallRequest> request = it->second;
    if (request->CompletionHandler) {
        ArgsRef args;
        KwargsRef kwargs;
        if (count >= 4) {
            if (!message->Get(3)->IsList()) {
                return;
            }
            args = message->Get(3)->AsList();
        }
        if (count == 5) {
            if (!message->Get(4)->IsDic()) {
                return;
            }
            kwargs = message->Get(4)->AsDic();
        }
        // The entry goes before the handler runs, so a repeated reply finds nothing and the
        // handler may freely change the table.
        _calls.erase(it);
        request->CompletionHandler(NoError, args, kwargs);
        return;
    }
    _calls.erase(it);
}

// The caller supplies the error code and the error's arguments, and both reach the handler
// unchanged; the publish and subscribe counterparts use a fixed code and pass the description
// alone.
void WAMPRoleCaller::ProcessCallError(std::int64_t id, int code, const std::string& description, const ArgsRef& args,
                                      const KwargsRef& kwargs) {
    const auto it = _calls.find(id);
    if (it == _calls.end()) {
        return;
    }
    const Ref<CallRequest> request = it->second;
    _calls.erase(it);
    if (request->CompletionHandler) {
        request->CompletionHandler(Base::Error(code, description), args, kwargs);
    }
}

// Publisher

void WAMPRolePublisher::AddRoleDetails(const KwargsRef& details) {
    details->Set("publisher", Make<AttrDic>());
}

void WAMPRolePublisher::ResetToInitialState() {
    // Same order as for calls: empty the table first, then notify, so that handlers can touch it.
    const auto requests = std::move(_publishRequests);
    _publishRequests.clear();
    for (const auto& [id, request] : requests) {
        if (request->CompletionHandler) {
            request->CompletionHandler(ConnectionReset(), std::nullopt);
        }
    }
}

Ref<PublishRequest> WAMPRolePublisher::CreatePublish(const std::string& topic, const ArgsRef& args,
                                                     const KwargsRef& kwargs, bool acknowledged,
                                                     OnPublished completionHandler) {
    if (!HasSession()) {
        if (completionHandler) {
            completionHandler(Base::Error(ErrorCodes::NoSession), std::nullopt);
        }
        return nullptr;
    }
    const Ref<AttrDic> options = Make<AttrDic>();
    // The option is left out rather than set to false, since WAMP routers confirm a publish only
    // when asked to.
    if (acknowledged) {
        options->SetValue("acknowledge", true);
    }
    const Ref<AttrList> data = AttrList::Of({MsgCode::PUBLISH, 0, options, topic});
    data->Add(args ? Ref<Attributes::Attr>(args) : Make<AttrList>());
    if (kwargs) {
        data->Add(kwargs);
    }
    // The topic is kept with the request because the router's confirmation carries ids alone, and
    // the Publication given to the handler needs both.
    return Make<PublishRequest>(std::move(completionHandler), data, topic);
}

void WAMPRolePublisher::SendPublish(const Ref<PublishRequest>& request) {
    _publishRequests[TakeId(request->Data)] = request;
    SendData(request->Data);
}

void WAMPRolePublisher::ProcessPublished(const ArgsRef& message) {
    if (message->Count() != 3) {
        return;
    }
    const auto it = FindRequest(_publishRequests, ValueAt(message, 1));
    const Ref<Attributes::AttrValue> publicationId = ValueAt(message, 2);
    // Both ids are checked before the table changes, so a malformed confirmation does not consume
    // the request.
    if (it == _publishRequests.end() || !publicationId) {
        return;
    }
    const Ref<PublishRequest> request = it->second;
    _publishRequests.erase(it);
    if (request->CompletionHandler) {
        request->CompletionHandler(NoError, Publication(publicationId->ToLong(), request->Topic));
    }
}

void WAMPRolePublisher::ProcessPublishError(std::int64_t id, const std::string& description) {
    const auto it = _publishRequests.find(id);
    if (it == _publishRequests.end()) {
        return;
    }
    const Ref<PublishRequest> request = it->second;
    _publishRequests.erase(it);
    if (request->CompletionHandler) {
        request->CompletionHandler(Base::Error(ErrorCodes::PublishError, description), Publication(id, request->Topic));
    }
}

// Subscriber

void WAMPRoleSubscriber::AddRoleDetails(const KwargsRef& details) {
    details->Set("subscriber", Make<AttrDic>());
}

void WAMPRoleSubscriber::ResetToInitialState() {
    // Subscribes are failed before unsubscribes, each table being emptied before its handlers run.
    const auto subscribes = std::move(_subscribeRequests);
    _subscribeRequests.clear();
    for (const auto& [id, request] : subscribes) {
        if (request->CompletionHandler) {
            request->CompletionHandler(ConnectionReset(), std::nullopt);
        }
    }
    const auto unsubscribes = std::move(_unsubscribeRequests);
    _unsubscribeRequests.clear();
    for (const auto& [id, request] : unsubscribes) {
        if (request->CompletionHandler) {
            request->CompletionHandler(ConnectionReset());
        }
    }
}

Ref<SubscribeRequest> WAMPRoleSubscriber::CreateSubscribe(const std::string& topic, HandlerSubscription handler,
                                                          OnSubscribed completionHandler) {
    if (!HasSession()) {
        if (completionHandler) {
            completionHandler(Base::Error(ErrorCodes::NoSession, "No current session"), std::nullopt);
        }
        return nullptr;
    }
    const Ref<AttrList> data = AttrList::Of({MsgCode::SUBSCRIBE, 0, Make<AttrDic>(), topic});
    // The event handler waits inside the request, because the subscription id it will be filed
    // under is not known until the router replies.
    return Make<SubscribeRequest>(std::move(handler), data, std::move(completionHandler), topic);
}

void WAMPRoleSubscriber::SendSubscribe(const Ref<SubscribeRequest>& request) {
    _subscribeRequests[TakeId(request->Data)] = request;
    SendData(request->Data);
}

Ref<UnsubscribeRequest> WAMPRoleSubscriber::CreateUnsubscribe(const Subscription& subscription,
                                                              OnUnsubscribed completionHandler) {
    if (!HasSession()) {
        if (completionHandler) {
            completionHandler(Base::Error(ErrorCodes::NoSession, "No current session"));
        }
        return nullptr;
    }
    // The handler table decides whether a subscription exists. Since its entry is erased below, a
    // second unsubscribe for the same id ends here with an error and sends nothing.
    if (!_subscriptionHandlers.contains(subscription.Id)) {
        if (completionHandler) {
            completionHandler(Base::Error(ErrorCodes::UnsubscribeError,
                                          "Invalid subscription id: " + std::to_string(subscription.Id)));
        }
        return nullptr;
    }
    // This happens at creation, not at sending. The session check comes first, so an attempt
    // without a session leaves the handler in place.
    _subscriptionHandlers.erase(subscription.Id);
    const Ref<AttrList> data = AttrList::Of({MsgCode::UNSUBSCRIBE, 0, subscription.Id});
    return Make<UnsubscribeRequest>(std::move(completionHandler), data);
}

void WAMPRoleSubscriber::SendUnsubscribe(const Ref<UnsubscribeRequest>& request) {
    _unsubscribeRequests[TakeId(request->Data)] = request;
    SendData(request->Data);
}

void WAMPRoleSubscriber::AutoSubscribe(const Subscription& subscription, HandlerSubscription handler) {
    // An empty handler is stored too: CreateUnsubscribe then accepts the id, while ProcessEvent
    // skips its events.
    _subscriptionHandlers.try_emplace(subscription.Id, std::move(handler));
}

void WAMPRoleSubscriber::ProcessSubscribed(const ArgsRef& message) {
    if (message->Count() != 3) {
        return;
    }
    const auto it = FindRequest(_subscribeRequests, ValueAt(message, 1));
    const Ref<Attributes::AttrValue> subscriptionId = ValueAt(message, 2);
    if (it == _subscribeRequests.end() || !subscriptionId) {
        return;
    }
    const Ref<SubscribeRequest> request = it->second;
    _subscribeRequests.erase(it);
    const Subscription subscription(subscriptionId->ToLong(), request->Topic);
    // The handler is registered before completion is reported, so a completion handler can already
    // unsubscribe with the subscription it receives.
    AutoSubscribe(subscription, request->Handler);
    if (request->CompletionHandler) {
        request->CompletionHandler(NoError, subscription);
    }
}

void WAMPRoleSubscriber::ProcessUnsubscribed(const ArgsRef& message) {
    // The confirmation is just the code and the request id. The event handler was already removed
    // in CreateUnsubscribe, so what remains is to finish the request.
    if (message->Count() != 2) {
        return;
    }
    const auto it = FindRequest(_unsubscribeRequests, ValueAt(message, 1));
    if (it == _unsubscribeRequests.end()) {
        return;
    }
    const Ref<UnsubscribeRequest> request = it->second;
    _unsubscribeRequests.erase(it);
    if (request->CompletionHandler) {
        request->CompletionHandler(NoError);
    }
}

void WAMPRoleSubscriber::ProcessEvent(const ArgsRef& message) {
    const int count = message->Count();
    const Ref<Attributes::AttrValue> subscriptionId = ValueAt(message, 1);
    // An event holds the code, subscription id, publication id and details, then optionally args
    // and kwargs. Four elements therefore call the handler with null for both, and five add args.
    if (count < 4 || count > 6 || !subscriptionId) {
        return;
    }
    const auto it = _subscriptionHandlers.find(subscriptionId->ToLong());
    if (it == _subscriptionHandlers.end() || !it->second) {
        return;
    }
    ArgsRef args;
    KwargsRef kwargs;
    if (count >= 5) {
        if (!message->Get(4)->IsList()) {
            return;
        }
        args = message->Get(4)->AsList();
    }
    if (count == 6) {
        if (!message->Get(5)->IsDic()) {
            return;
        }
        kwargs = message->Get(5)->AsDic();
    }
    // The copy keeps the callable alive while it runs: a handler that unsubscribes itself erases
    // its own table entry.
    const HandlerSubscription handler = it->second;
    handler(args, kwargs);
}

// The id here is that of the request, not of a subscription. No event handler needs removing,
// since one is registered only on success.
void WAMPRoleSubscriber::ProcessSubscribeError(std::int64_t id, const std::string& description) {
    const auto it = _subscribeRequests.find(id);
    if (it == _subscribeRequests.end()) {
        return;
    }
    const Ref<SubscribeRequest> request = it->second;
    _subscribeRequests.erase(it);
    if (request->CompletionHandler) {
        request->CompletionHandler(Base::Error(ErrorCodes::SubscribeError, description),
                                   Subscription(id, request->Topic));
    }
}

// A refusal finishes the request but does not restore the event handler, so events of that
// subscription stay ignored unless a handler is registered again.
void WAMPRoleSubscriber::ProcessUnsubscribeError(std::int64_t id, const std::string& description) {
    const auto it = _unsubscribeRequests.find(id);
    if (it == _unsubscribeRequests.end()) {
        return;
    }
    const Ref<UnsubscribeRequest> request = it->second;
    _unsubscribeRequests.erase(it);
    if (request->CompletionHandler) {
        request->CompletionHandler(Base::Error(ErrorCodes::UnsubscribeError, description));
    }
}

} // namespace Tessaro::WAMP

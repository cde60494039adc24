/*
 * Keeps the inbox in step with the server. A services dictionary replaces the whole list and a
 * new-message notification appends to it; both go through ReadMessage, which picks an origin and a
 * payload factory by the type names in the data. Outgoing calls send named arguments, and
 * deletions and flag changes reach the local copy after the server has reported success. The
 * social and alliances managers must be set before messages from users or alliances arrive,
 * because a message whose type has no factory is left out.
 */
#include "framework/social/realtime/messaging/messaging_system_manager.h"

#include "engine/core/exception.h"
#include "framework/data/attributes/attr.h"
#include "framework/social/realtime/alliances/alliance_data_factory.h"
#include "framework/social/realtime/alliances/alliances_manager.h"
#include "framework/social/realtime/social_manager.h"

#include <algorithm>

namespace Tessaro::SocialFramework {

using Attributes::AttrDic;
using Attributes::AttrList;
using Velder::Make;
using Velder::Ref;

namespace {

// Ignores the dictionary, since a system sender has nothing to read from it.
class MessageOriginSystemFactory final : public IMessageOriginFactory {
public:
    Ref<IMessageOrigin> CreateOrigin(const Ref<AttrDic>&) override { return Make<MessageOriginSystem>(); }
};

class MessagePayloadPlainTextFactory final : public IMessagePayloadFactory {
public:
    Ref<IMessagePayload> CreatePayload(const Ref<AttrDic>& dic) override {
        // Reads what MessagePayloadPlainText::Serialize writes, so the keys must stay equal on
        // both sides.
        return Make<MessagePayloadPlainText>(dic->GetValue("title")->ToString(), dic->GetValue("text")->ToString());
    }
};

class MessageOriginUserFactory final : public IMessageOriginFactory {
public:
    explicit MessageOriginUserFactory(Ref<SocialManager> social) : _social(std::move(social)) {}
    Ref<IMessageOrigin> CreateOrigin(const Ref<AttrDic>& dic) override {
        // Asks the social manager for its player factory at each message instead of storing it, so
        // a factory set there later is picked up.
        return Make<MessageOriginUser>(_social->PlayerFactory()->CreateSocialPlayer(dic));
    }

private:
    Ref<SocialManager> _social;
};

class MessageOriginAllianceFactory final : public IMessageOriginFactory {
public:
    explicit MessageOriginAllianceFactory(Ref<AlliancesManager> alliances) : _alliances(std::move(alliances)) {}
    Ref<IMessageOrigin> CreateOrigin(const Ref<AttrDic>& dic) override {
        // The alliance factory is likewise looked up per message, so it must be in place by the
        // time an alliance message is read, not when this object is made.
        return Make<MessageOriginAlliance>(_alliances->Factory()->CreateBasicData(dic));
    }

private:
    Ref<AlliancesManager> _alliances;
};

bool Succeeded(const Base::Error& error) {
    return !error.HasError();
}

} // namespace

// Registers the two kinds that depend on no other manager, so system messages with plain text can
// be read from the start. User and alliance senders have to wait for their setters.
MessagingSystemManager::MessagingSystemManager(Ref<Connection::IConnectionManager> connection)
    : _connection(std::move(connection)) {
    _connection->OnNotificationReceived().Add(this, &MessagingSystemManager::OnNotification);
    _connection->OnProcessServices().Add(this, &MessagingSystemManager::OnProcessServices);
    AddOriginFactory("system", Make<MessageOriginSystemFactory>());
    AddPayloadFactory("plain_text", Make<MessagePayloadPlainTextFactory>());
}

void MessagingSystemManager::SetSocialManager(const Ref<SocialFramework::SocialManager>& manager) {
    _socialManager = manager;
    // The name "user" can be registered once, so a second call to this setter ends in the
    // exception from AddOriginFactory. Calling it after the inbox has arrived does not bring back
    // user messages already left out.
    AddOriginFactory("user", Make<MessageOriginUserFactory>(manager));
}

void MessagingSystemManager::SetAlliancesManager(const Ref<SocialFramework::AlliancesManager>& manager) {
    _alliancesManager = manager;
    // The same holds for "alliance": one call per manager, made before the first inbox is read.
    AddOriginFactory("alliance", Make<MessageOriginAllianceFactory>(manager));
}

void MessagingSystemManager::AddOriginFactory(const std::string& identifier,
                                              const Ref<IMessageOriginFactory>& factory) {
    // emplace leaves an existing entry untouched and returns false in second, so a duplicate
    // throws without replacing the factory in use.
    if (!_originFactories.emplace(identifier, factory).second) {
        throw Velder::ArgumentException("An origin factory is already registered for " + identifier);
    }
}

void MessagingSystemManager::AddPayloadFactory(const std::string& identifier,
                                               const Ref<IMessagePayloadFactory>& factory) {
    if (!_payloadFactories.emplace(identifier, factory).second) {
        throw Velder::ArgumentException("A payload factory is already registered for " + identifier);
    }
}

Ref<Social::Message> MessagingSystemManager::GetMessageFromID(const std::string& id) const {
    // A linear search in arrival order, so the first match wins if two messages share an id. An
    // unknown id gives null, which the caller must check.
    const auto found = std::ranges::find_if(_messages, [&](const Ref<Social::Message>& m) { return m->Id == id; });
    return found == _messages.end() ? nullptr : *found;
}

Ref<Social::Message> MessagingSystemManager::ReadMessage(const Ref<AttrDic>& dic) const {
    const auto origin = _originFactories.find(dic->GetValue("origin_type")->ToString());
    const auto payload = _payloadFactories.find(dic->GetValue("payload_type")->ToString());
    // Both types must be known before either factory runs. For example, origin "user" with an
    // unregistered payload type gives null, and no player is created for it.
    if (origin == _originFactories.end() || payload == _payloadFactories.end()) {
        return nullptr;
    }
    const Ref<IMessageOrigin> sender = origin->second->CreateOrigin(dic->Get("origin_data")->AsDic());
    const Ref<IMessagePayload> content = payload->second->CreatePayload(dic->Get("payload_data")->AsDic());
    // A factory may refuse its data by returning null, and the message is then dropped just like
    // one of an unknown type.
    if (!sender || !content) {
        return nullptr;
    }
    const auto message =
        Make<Social::Message>(dic->GetValue("id")->ToString(), dic->GetValue("timestamp")->ToInt(), sender, content);
    for (const auto& property : dic->Get("properties")->AsList()) {
        message->AddProperty(property->AsValue()->ToString());
    }
    return message;
}

void MessagingSystemManager::OnProcessServices(const Ref<AttrDic>& services) {
    // Cleared first because the dictionary holds the whole inbox; without this, a second delivery
    // would list the old messages twice. Messages that a caller still holds stay alive but are no
    // longer the entries of this list.
    _messages.clear();
    for (const auto& entry : services->Get("message_system")->AsDic()->Get("msgs")->AsList()) {
        // An unreadable entry is skipped and the rest are still read, so three entries with one
        // unknown type give a list of two.
        if (const auto message = ReadMessage(entry->AsDic())) {
            _messages.push_back(message);
        }
    }
    // Set before the event is raised, so a listener that asks IsReady or GetMessages from its
    // handler finds the finished inbox. An inbox with no messages also counts as ready.
    _isReady = true;
    OnHistoricReceived.Raise();
}

void MessagingSystemManager::OnNotification(int type, const std::string&, const Ref<AttrDic>& dic) {
    // The event carries notifications for other features too, and those may have no "msg" entry,
    // so the type is checked before the payload is touched.
    if (type != Connection::NotificationType::MessagingSystemNewMessage) {
        return;
    }
    if (const auto message = ReadMessage(dic->Get("msg")->AsDic())) {
        // Stored before the event, so a listener can already find the message with
        // GetMessageFromID.
        _messages.push_back(message);
        OnNewMessageEvent.Raise(message);
    }
}

Ref<WAMP::CallRequest> MessagingSystemManager::SendMessage(const std::string& destinationType,
                                                           const Ref<AttrDic>& destinationData,
                                                           const Ref<IMessagePayload>& payload, Callback callback) {
    // The payload must not be null, as it is asked for its type and data right here. Missing
    // destination data is replaced by an empty dictionary, so the server still receives the key.
    const auto kwargs = AttrDic::Of({{"destination_type", destinationType},
                                     {"destination_data", destinationData ? destinationData : Make<AttrDic>()},
                                     {"payload_type", payload->Identifier()},
                                     {"payload_data", payload->Serialize()}});
    // A sent message is not added to _messages; the list holds what the server delivers to this
    // player. The lambda uses nothing of the manager, which is why it is not tied to it.
    return _connection->Call("messaging_system.send", nullptr, kwargs,
                             WAMP::HandlerCall::Unowned(
                                 [callback](const Base::Error& error, const Ref<AttrList>&, const Ref<AttrDic>& reply) {
                                     // A null reply becomes an empty dictionary, so the callback
                                     // can look up keys without a null check, also after an error.
                                     callback(error, reply ? reply : Make<AttrDic>());
                                 }));
}

Ref<WAMP::CallRequest> MessagingSystemManager::DeleteMessage(const Ref<Social::Message>& message, Callback callback) {
    const auto kwargs = AttrDic::Of({{"msg_id", message->Id}});
    if (!callback) {
        return _connection->Call("messaging_system.delete", nullptr, kwargs, nullptr);
    }
    return _connection->Call(
        "messaging_system.delete", nullptr, kwargs,
        WAMP::HandlerCall(
            this, [this, message, callback](const Base::Error& error, const Ref<AttrList>&, const Ref<AttrDic>& reply) {
                // Erased after success and before the callback runs, so the callback sees the list
                // without the message. On failure the list is unchanged and the error is passed
                // on.
                if (Succeeded(error)) {
                    std::erase(_messages, message);
                }
                callback(error, reply ? reply : Make<AttrDic>());
            }));
}

// Shared path of the four public property methods. The procedure name decides what the server does
// and the add flag what happens locally, so a caller must pass a matching pair.
Ref<WAMP::CallRequest> MessagingSystemManager::ChangeProperties(const char* procedure,
                                                                const std::vector<std::string>& properties,
                                                                const Ref<Social::Message>& message, bool add,
                                                                Callback callback) {
    const auto kwargs = AttrDic::Of({{"msg_id", message->Id}, {"properties", Make<AttrList>(properties)}});
    // With no callback there is no handler at all, so the flags of the local message stay as they
    // were even when the server accepts the change.
    if (!callback) {
        return _connection->Call(procedure, nullptr, kwargs, nullptr);
    }
    return _connection->Call(
        procedure, nullptr, kwargs,
        WAMP::HandlerCall::Unowned([message, properties, add, callback](const Base::Error& error, const Ref<AttrList>&,
                                                                        const Ref<AttrDic>& reply) {
            if (Succeeded(error)) {
                // Applied after success, one name at a time. With flags {a}, adding [a, b] gives
                // {a, b}, and then removing [b, c] gives {a}. The message object is changed
                // directly, so it need not still be in _messages.
                for (const std::string& property : properties) {
                    add ? message->AddProperty(property) : message->RemoveProperty(property);
                }
            }
            callback(error, reply ? reply : Make<AttrDic>());
        }));
}

Ref<WAMP::CallRequest> MessagingSystemManager::AddMessageProperty(const std::string& property,
                                                                  const Ref<Social::Message>& message,
                                                                  Callback callback) {
    // Wraps the single name in a list of one, so single and multiple changes use the same server
    // procedure.
    return AddMessageProperties({property}, message, std::move(callback));
}

Ref<WAMP::CallRequest> MessagingSystemManager::AddMessageProperties(const std::vector<std::string>& properties,
                                                                    const Ref<Social::Message>& message,
                                                                    Callback callback) {
    return ChangeProperties("messaging_system.add_properties", properties, message, true, std::move(callback));
}

Ref<WAMP::CallRequest> MessagingSystemManager::RemoveMessageProperty(const std::string& property,
                                                                     const Ref<Social::Message>& message,
                                                                     Callback callback) {
    return RemoveMessageProperties({property}, message, std::move(callback));
}

Ref<WAMP::CallRequest> MessagingSystemManager::RemoveMessageProperties(const std::vector<std::string>& properties,
                                                                       const Ref<Social::Message>& message,
                                                                       Callback callback) {
    return ChangeProperties("messaging_system.remove_properties", properties, message, false, std::move(callback));
}

// Removes the same object and method pairs that the constructor added, so later events no longer
// reach the inbox. The message list and the factories are kept, but IsReady turns false.
void MessagingSystemManager::Dispose() {
    _isReady = false;
    _connection->OnNotificationReceived().Remove(this, &MessagingSystemManager::OnNotification);
    _connection->OnProcessServices().Remove(this, &MessagingSystemManager::OnProcessServices);
}

} // namespace Tessaro::SocialFramework

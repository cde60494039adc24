/*
 * Keeps the player's inbox in memory and exchanges changes to it with the backend through queued
 * commands. Messages arrive either as the answer to UpdateMessages or as a pushed command, and
 * both paths end in Parse, which drops what is already known, acknowledges the rest and raises
 * UpdatedEvent. Outgoing sends, reads and deletions pass through Queue, which decides when the
 * caller's callback is heard. The ids of deleted messages are remembered until Reset, so that a
 * late answer cannot bring those messages back.
 */
#include "framework/backend/messages/message_center.h"

#include "engine/core/random.h"
#include "engine/core/reflection/type_builder.h"
#include "engine/core/text/format.h"
#include "framework/backend/sync/commands/command.h"
#include "framework/backend/sync/i_command_queue.h"
#include "framework/backend/sync/server/stc_command.h"
#include "framework/core/dependency/binding_container.h"
#include "framework/data/attributes/attr.h"
#include "framework/data/attributes/attr_utils.h"
#include "framework/device/appevents/i_app_events.h"

#include <algorithm>

using namespace Velder;
using namespace Tessaro::Attributes;
using namespace Tessaro::Dependency;
using Tessaro::Base::Error;

namespace Tessaro::ServerMessaging {
namespace {

constexpr const char* NewMessagesCommand = "messages.new";

// Builds the {"ids": [...]} argument that the read and delete commands share.
Ref<Attr> IdsOf(const IMessageCenter::MessageList& messages) {
    const auto ids = Make<AttrList>();
    for (const Ref<Message>& message : messages) {
        ids->Add(Make<AttrString>(message->Id));
    }
    return AttrDic::Of({{"ids", ids}});
}

} // namespace

Origin::Origin(const Ref<AttrDic>& data)
    : type(data->GetValue("type")->ToString()),
      id(data->GetValue("id")->ToString()),
      name(data->GetValue("name")->ToString()),
      icon(data->GetValue("icon")->ToString()) {}

std::string Origin::ToString() const {
    return Format("[origin: type:{0}, id:{1}, name:{2}, icon:{3}]", type, id, name, icon);
}

Message::Message(std::string type, Ref<AttrDic> params, ServerMessaging::Origin origin, std::string destination)
    : Id(NewGuid()),
      Type(std::move(type)),
      Origin(std::move(origin)),
      Params(params ? std::move(params) : Make<AttrDic>()),
      Destination(std::move(destination)) {}

// Destination is not read from the data, so it stays empty in a received message.
Message::Message(const Ref<Attr>& data) {
    const Ref<AttrDic> dic = data->AsDic();
    Id = dic->GetValue("id")->ToString();
    Type = dic->GetValue("type")->ToString();
    Origin = ServerMessaging::Origin(dic->Get("origin")->AsDic());
    Params = dic->Get("params")->AsDic();
}

Ref<AttrDic> Message::ToAttr() const {
    return AttrDic::Of({{"id", Id},
                        {"type", Type},
                        {"params", Ref<Attr>(Params)},
                        {"origin", AttrDic::Of({{"name", Origin.name}, {"icon", Origin.icon}})},
                        {"destination", Destination}});
}

std::string Message::ToString() const {
    return Format("[message: id:{0}, type:{1}, args{2}, origin: {3}]", Id, Type, Params->ToString(), Origin.ToString());
}

void MessageCenterExtensions::DeleteMessage(IMessageCenter& center, const Ref<Message>& message,
                                            Base::ErrorDelegate callback) {
    center.DeleteMessages({message}, std::move(callback));
}

void MessageCenterExtensions::ReadMessage(IMessageCenter& center, const Ref<Message>& message,
                                          Base::ErrorDelegate callback) {
    center.ReadMessages({message}, std::move(callback));
}

MessageCenter::MessageCenter(const Ref<ServerSync::ICommandQueue>& queue,
                             const Ref<ServerSync::CommandReceiver>& receiver,
                             const Ref<AppEvents::IAppEvents>& appEvents)
    : _queue(queue), _receiver(receiver), _appEvents(appEvents) {
    // The receiver and the app events are both optional; without a receiver, new messages come in
    // only through UpdateMessages.
    if (receiver) {
        receiver->RegisterCommand(NewMessagesCommand, {this, &MessageCenter::OnNewMessages});
    }
    if (appEvents) {
        appEvents->RegisterGameWillRestart(0, {this, &MessageCenter::Reset});
    }
}

// Returns a list of its own in order of arrival, so a caller can walk it while deleting messages
// from the inbox.
IMessageCenter::MessageList MessageCenter::Messages() const {
    MessageList messages;
    for (const auto& [id, message] : _messages) {
        messages.push_back(message);
    }
    return messages;
}

void MessageCenter::Queue(const std::string& name, const Ref<Attr>& args, bool atomic, Base::ErrorDelegate onError,
                          bool alwaysCall) {
    // The queue is held weakly, so it is locked for the length of the call. Once it is gone the
    // command is dropped and the callback is not called.
    const Ref<ServerSync::ICommandQueue> queue = _queue;
    if (!queue) {
        return;
    }
    ServerSync::ICommandQueue::CommandFinished finished;
    if (onError) {
        finished = {this, [onError, alwaysCall](const Ref<Attr>&, const Error& error) {
                        // Callers normally hear only of errors; alwaysCall passes on a success as
                        // well, with an error object that holds no error.
                        if (alwaysCall || error.HasError()) {
                            onError(error);
                        }
                    }};
    }
    queue->Add(Make<ServerSync::Command>(name, args, false, atomic), finished);
}

void MessageCenter::UpdateMessages(Base::ErrorDelegate callback) {
    const Ref<ServerSync::ICommandQueue> queue = _queue;
    if (!queue) {
        return;
    }
    queue->Add(Make<ServerSync::Command>("messages.get", nullptr, false, true),
               {this, [this, callback](const Ref<Attr>& response, const Error& error) {
                    // On an error the inbox stays as it was. On success the callback is not
                    // called, and listeners learn of new messages through UpdatedEvent.
                    if (error.HasError()) {
                        if (callback) {
                            callback(error);
                        }
                        return;
                    }
                    // A response without data becomes an empty dictionary, so that Parse has an
                    // object to read from.
                    Parse(response ? response->AsDic() : Make<AttrDic>());
                }});
}

void MessageCenter::SendMessage(const Ref<Message>& message, Base::ErrorDelegate callback) {
    Queue("messages.send", message->ToAttr(), false, std::move(callback));
}

void MessageCenter::ReadMessages(const MessageList& messages, Base::ErrorDelegate callback) {
    Queue("messages.read", IdsOf(messages), false, std::move(callback));
}

void MessageCenter::DeleteMessages(const MessageList& messages, Base::ErrorDelegate callback) {
    // All messages are checked before the first is removed. With messages A and B where only A is
    // stored, the call ends here with an error for B, and A remains in the inbox.
    for (const Ref<Message>& message : messages) {
        const bool stored =
            std::ranges::any_of(_messages, [&](const auto& entry) { return entry.first == message->Id; });
        if (!stored) {
            if (callback) {
                callback(Error(MsgDontExistError, Format("message {0} doesn't exist", message->Id)));
            }
            return;
        }
    }
    for (const Ref<Message>& message : messages) {
        std::erase_if(_messages, [&](const auto& entry) { return entry.first == message->Id; });
        // The backend may still list this message until it has handled the deletion, so Parse
        // needs the id to tell it from a new one.
        _deletedIds.push_back(message->Id);
    }
    // Listeners see the shortened inbox at once, before the backend has answered. The answer does
    // not put messages back, even if it is an error.
    UpdatedEvent.Raise(*this);
    // Deletion is the one command here that asks Queue to report success too.
    Queue("messages.delete", IdsOf(messages), false, std::move(callback), true);
}

void MessageCenter::OnNewMessages(const Ref<ServerSync::STCCommand>& command) {
    Parse(command->Args);
}

void MessageCenter::Parse(const Ref<AttrDic>& data) {
    // The member holds the ids of one call only; leftovers from an earlier call would be
    // acknowledged a second time.
    _receivedIds.clear();
    for (const Ref<Attr>& element : data->Get("msgs")->AsList()) {
        const auto message = Make<Message>(element);
        // A message counts as known if it is stored or was deleted here. As each new one is stored
        // within the loop, an id that occurs twice in the same data is taken once.
        const bool known =
            std::ranges::any_of(_messages, [&](const auto& entry) { return entry.first == message->Id; }) ||
            std::ranges::find(_deletedIds, message->Id) != _deletedIds.end();
        if (!known) {
            _messages.emplace_back(message->Id, message);
            _receivedIds.push_back(message->Id);
        }
    }
    // With nothing new there is neither an acknowledgement nor an event, so repeated updates stay
    // quiet.
    if (_receivedIds.empty()) {
        return;
    }
    const auto ids = Make<AttrList>();
    for (const std::string& id : _receivedIds) {
        ids->Add(Make<AttrString>(id));
    }
    // Only the new ids are acknowledged. If two of three messages were known, the command carries
    // one id.
    Queue("messages.received", AttrDic::Of({{"ids", ids}}), false, {});
    UpdatedEvent.Raise(*this);
}

// Runs when the game is about to restart. The deleted ids go too, so the next update can fill the
// inbox from nothing; UpdatedEvent is not raised.
void MessageCenter::Reset() {
    _messages.clear();
    _deletedIds.clear();
    _receivedIds.clear();
}

void MessageCenter::Dispose() {
    // Both services are held weakly and may already be gone, in which case there is nothing to
    // unregister.
    if (const Ref<ServerSync::CommandReceiver> receiver = _receiver) {
        receiver->UnregisterCommand(NewMessagesCommand);
    }
    if (const Ref<AppEvents::IAppEvents> appEvents = _appEvents) {
        // The callback is built from the same object and method as in the constructor, so that it
        // names the same registration.
        appEvents->UnregisterGameWillRestart(AppEvents::IAppEvents::Callback{this, &MessageCenter::Reset});
    }
}

void MessageCenterInstaller::SettingsData::Describe(TypeBuilder<SettingsData>& type) {
    type.Field("UseEmpty", &SettingsData::UseEmpty);
}

namespace {

Ref<IMessageCenter> CreateMessageCenter(IResolutionContainer& container) {
    return Make<MessageCenter>(container.Resolve<ServerSync::ICommandQueue>(),
                               container.Resolve<ServerSync::CommandReceiver>(),
                               container.Resolve<AppEvents::IAppEvents>());
}

} // namespace

void MessageCenterInstaller::InstallBindings(IBindingContainer& container) {
    // UseEmpty swaps in the silent inbox, so code that depends on IMessageCenter works unchanged
    // when the feature is off.
    if (Settings.UseEmpty) {
        container.Bind<IMessageCenter>().ToSingle<EmptyMessageCenter>();
    } else {
        container.Bind<IMessageCenter>().ToMethod(&CreateMessageCenter);
    }
    // Looks up the IMessageCenter binding rather than binding another object, so that disposal
    // reaches the inbox in use.
    container.Bind<IDisposable>().ToLookup<IMessageCenter>();
}

} // namespace Tessaro::ServerMessaging

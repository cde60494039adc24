#pragma once

#include "engine/core/event.h"
#include "framework/core/base/error.h"
#include "framework/core/dependency/installer.h"
#include "framework/core/disposable.h"

#include <string>
#include <vector>

namespace Tessaro::AppEvents {
class IAppEvents;
}
namespace Tessaro::Attributes {
class Attr;
class AttrDic;
} // namespace Tessaro::Attributes
namespace Tessaro::ServerSync {
class CommandReceiver;
class ICommandQueue;
class STCCommand;
} // namespace Tessaro::ServerSync

namespace Tessaro::ServerMessaging {

/// Who sent a message.
struct Origin {
    Origin() = default;
    Origin(std::string name, std::string icon) : name(std::move(name)), icon(std::move(icon)) {}
    explicit Origin(const Velder::Ref<Attributes::AttrDic>& data);

    std::string ToString() const;

    std::string type;
    std::string id;
    std::string name;
    std::string icon;
};

/// One message of the player's inbox.
class Message final : public Velder::Object {
public:
    /// A new message of the client's, with a new id.
    Message(std::string type, Velder::Ref<Attributes::AttrDic> params, ServerMessaging::Origin origin,
            std::string destination);
    /// Reads the backend's form.
    explicit Message(const Velder::Ref<Attributes::Attr>& data);

    /// What the client sends: the origin only by name and icon.
    Velder::Ref<Attributes::AttrDic> ToAttr() const;
    std::string ToString() const;

    std::string Id;
    std::string Type;
    ServerMessaging::Origin Origin;
    Velder::Ref<Attributes::AttrDic> Params;
    std::string Destination;
};

/// The player's inbox of server messages, kept in step through commands of the queue.
class IMessageCenter : public IDisposable {
public:
    using MessageList = std::vector<Velder::Ref<Message>>;

    virtual MessageList Messages() const = 0;
    Velder::Event<IMessageCenter&> UpdatedEvent;

    /// The callback hears only of a failure.
    virtual void UpdateMessages(Base::ErrorDelegate callback = {}) = 0;
    virtual void SendMessage(const Velder::Ref<Message>& message, Base::ErrorDelegate callback = {}) = 0;
    virtual void ReadMessages(const MessageList& messages, Base::ErrorDelegate callback = {}) = 0;
    /// Fails at once, removing nothing, when one of them is not in the inbox.
    virtual void DeleteMessages(const MessageList& messages, Base::ErrorDelegate callback = {}) = 0;
};

namespace MessageCenterExtensions {
void DeleteMessage(IMessageCenter& center, const Velder::Ref<Message>& message, Base::ErrorDelegate callback = {});
void ReadMessage(IMessageCenter& center, const Velder::Ref<Message>& message, Base::ErrorDelegate callback = {});
} // namespace MessageCenterExtensions

class MessageCenter final : public Velder::Object, public IMessageCenter {
public:
    static constexpr int MsgDontExistError = 1;

    MessageCenter(const Velder::Ref<ServerSync::ICommandQueue>& queue,
                  const Velder::Ref<ServerSync::CommandReceiver>& receiver,
                  const Velder::Ref<AppEvents::IAppEvents>& appEvents);

    MessageList Messages() const override;
    void UpdateMessages(Base::ErrorDelegate callback = {}) override;
    void SendMessage(const Velder::Ref<Message>& message, Base::ErrorDelegate callback = {}) override;
    void ReadMessages(const MessageList& messages, Base::ErrorDelegate callback = {}) override;
    void DeleteMessages(const MessageList& messages, Base::ErrorDelegate callback = {}) override;
    void Dispose() override;

private:
    void Reset();
    void OnNewMessages(const Velder::Ref<ServerSync::STCCommand>& command);
    void Parse(const Velder::Ref<Attributes::AttrDic>& data);
    void Queue(const std::string& name, const Velder::Ref<Attributes::Attr>& args, bool atomic,
               Base::ErrorDelegate onError, bool alwaysCall = false);

    Velder::Weak<ServerSync::ICommandQueue> _queue;
    Velder::Weak<ServerSync::CommandReceiver> _receiver;
    Velder::Weak<AppEvents::IAppEvents> _appEvents;
    std::vector<std::pair<std::string, Velder::Ref<Message>>> _messages;
    std::vector<std::string> _deletedIds;
    std::vector<std::string> _receivedIds;
};

/// Stands in when the inbox is off: empty, silent, and it never calls back.
class EmptyMessageCenter final : public Velder::Object, public IMessageCenter {
public:
    MessageList Messages() const override { return {}; }
    void UpdateMessages(Base::ErrorDelegate) override {}
    void SendMessage(const Velder::Ref<Message>&, Base::ErrorDelegate) override {}
    void ReadMessages(const MessageList&, Base::ErrorDelegate) override {}
    void DeleteMessages(const MessageList&, Base::ErrorDelegate) override {}
    void Dispose() override {}
};

class MessageCenterInstaller final : public Dependency::SubInstaller {
public:
    struct SettingsData {
        static void Describe(Velder::TypeBuilder<SettingsData>& type);

        bool UseEmpty = false;
    };

    void InstallBindings(Dependency::IBindingContainer& container) override;

    SettingsData Settings;
};

} // namespace Tessaro::ServerMessaging

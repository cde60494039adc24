/*
 * Defines a chat room in three layers: an interface for ChatManager, a base for what does not
 * depend on the message class, and a template that joins a message list to a message factory.
 * Incoming data goes through the factory, which turns each entry into any number of messages, and
 * then into the list. Outgoing messages are stamped, serialized, listed and published in that
 * order, and the server's answer later finds its message again by index and uuid.
 */
#pragma once

#include "framework/social/realtime/chat/chat_manager.h"
#include "framework/social/realtime/chat/chat_message_list.h"
#include "framework/social/realtime/chat/factory_chat_messages.h"

#include <set>
#include <string>
#include <vector>

namespace Tessaro::SocialFramework {

/// The messages and members of one chat topic, and the way the player writes to it.
class IChatRoom : public virtual Velder::Object {
public:
    virtual IMessageList& Messages() = 0;
    // Gives the set itself rather than a copy, so changes made by the caller take effect in the
    // room's factory.
    virtual std::set<int>& FilteredMessageTypes() = 0;
    virtual const std::string& Type() const = 0;
    virtual int MemberCount() const = 0;
    virtual const std::vector<std::string>& Members() const = 0;
    virtual bool Subscribed() const = 0;
    virtual void SetChatManager(const Velder::Ref<ChatManager>& manager) = 0;
    virtual void SetLocalization(const Velder::Ref<Locale::Localization>& localization) = 0;
    /// Reads the room's entry of the chat service data.
    virtual void ParseInitialInfo(const Velder::Ref<Attributes::AttrDic>& dic) = 0;
    virtual void AddNotificationMessage(int type, const Velder::Ref<Attributes::AttrDic>& dic) = 0;
    virtual void SendDebugMessage(const std::string& text) = 0;
};

/// What rooms share whatever their message class: identity, members and publishing.
class ChatRoomBase : public IChatRoom {
public:
    explicit ChatRoomBase(std::string type) : _type(std::move(type)) {}

    const std::string& Type() const override { return _type; }
    const std::string& Id() const { return _id; }
    const std::string& Name() const { return _name; }
    int MemberCount() const override { return _memberCount; }
    const std::vector<std::string>& Members() const override { return _members; }
    bool Subscribed() const override;
    void SetChatManager(const Velder::Ref<ChatManager>& manager) override { _chatManager = manager; }
    /// Names the ranks of rank-change lines.
    virtual void SetRankManager(const Velder::Ref<IRankManager>& ranks) = 0;

    Velder::Event<int> OnMembersCountChanged;
    Velder::Event<const std::string&> OnMemberConnected;
    Velder::Event<const std::string&> OnMemberDisconnected;

protected:
    void ReadIdentity(const Velder::Ref<Attributes::AttrDic>& dic);
    void UpdateMembers(const Velder::Ref<Attributes::AttrList>& ids);
    void SetMemberCount(int count);
    /// Fills in the author and the time, and marks the message as sending.
    void PrepareOutgoing(IChatMessage& message) const;
    /// Publishes a text message to the room's topic; `onComplete` learns whether the server took it.
    void PublishText(const Velder::Ref<Attributes::AttrDic>& messageInfo, WAMP::OnPublished onComplete);

private:
    // Fixed at construction, since ChatManager files the room under it.
    std::string _type;
    // Empty, like the name, until the first service data has been parsed.
    std::string _id;
    std::string _name;
    std::vector<std::string> _members;
    int _memberCount = 0;
    // Weak because the manager holds its rooms strongly; a strong reference back would keep both
    // alive forever.
    Velder::Weak<ChatManager> _chatManager;
};

/// A room whose messages are of class T.
template <class T>
class ChatRoom final : public ChatRoomBase {
public:
    explicit ChatRoom(std::string type) : ChatRoomBase(std::move(type)) {}

    IMessageList& Messages() override { return _messages; }
    ChatMessageList<T>& CustomMessages() { return _messages; }
    std::set<int>& FilteredMessageTypes() override { return _factory.FilteredMessageTypes; }
    FactoryChatMessages<T>& Factory() { return _factory; }

    void SetLocalization(const Velder::Ref<Locale::Localization>& localization) override {
        _factory.Localization = localization;
    }
    void SetRankManager(const Velder::Ref<IRankManager>& ranks) override { _factory.RankManager = ranks; }
    // The parameter type is taken from the factory's own member, so the two cannot drift apart.
    void SetParseUnknownNotifications(decltype(FactoryChatMessages<T>::ParseUnknownNotifications) parse) {
        _factory.ParseUnknownNotifications = std::move(parse);
    }
    void SetParseExtraInfo(decltype(FactoryChatMessages<T>::ParseExtraInfo) parse) {
        _factory.ParseExtraInfo = std::move(parse);
    }
    void SetSerializeExtraInfo(decltype(FactoryChatMessages<T>::SerializeExtraInfo) serialize) {
        _factory.SerializeExtraInfo = std::move(serialize);
    }

    void ParseInitialInfo(const Velder::Ref<Attributes::AttrDic>& dic) override {
        // History is optional: without the key the current messages stay. With it, the list is
        // replaced before the member events are raised, so their listeners already find the new
        // messages.
        if (dic->ContainsKey(ChatManager::HistoryTopicKey)) {
            SetHistory(dic->Get(ChatManager::HistoryTopicKey)->AsList());
        }
        ReadIdentity(dic);
        UpdateMembers(dic->Get(ChatManager::TopicMembersKey)->AsList());
    }

    void AddNotificationMessage(int type, const Velder::Ref<Attributes::AttrDic>& dic) override {
        // An online-member broadcast refreshes the member list and is then still offered to the
        // factory, which may make lines of it.
        if (type == Connection::NotificationType::BroadcastAllianceOnlineMember) {
            UpdateMembers(dic->Get(ChatManager::TopicMembersKey)->AsList());
        }
        for (const auto& message : _factory.ParseMessage(type, dic)) {
            _messages.Add(message);
        }
    }

    // Message is listed before the server answers, so the player sees it at once, marked as
    // sending.
    void SendMessage(const Velder::Ref<T>& message) {
        PrepareOutgoing(*message);
        // Comes after PrepareOutgoing, so the uuid, author and time are set when the factory reads
        // the message.
        const auto info = _factory.SerializeMessage(message);
        const int index = _messages.Add(message);
        // Copied for the answer, because the index alone may point to another message once the
        // history has been reloaded.
        const std::string uuid = message->Uuid;
        PublishText(info,
                    WAMP::OnPublished::Unowned([room = Velder::Weak<ChatRoom>(this), index, uuid](
                                                   const Base::Error& error, const std::optional<WAMP::Publication>&) {
                        if (const Velder::Ref<ChatRoom> self = room) {
                            self->Acknowledge(index, uuid, error);
                        }
                    }));
    }

    void SendDebugMessage(const std::string& text) override {
        // The factory may return no message, in which case nothing is sent.
        if (const auto message = _factory.Create(Connection::NotificationType::TextMessage, text)) {
            SendMessage(message);
        }
    }

    /// Raised when the server refuses a message; the message stays marked as sending.
    Velder::Event<int, const Base::Error&> OnMessageRefused;

private:
    void SetHistory(const Velder::Ref<Attributes::AttrList>& history) {
        std::vector<Velder::Ref<T>> messages;
        for (const auto& entry : history) {
            const auto dic = entry->AsDic();
            // Each entry carries its own notification type, and may give several messages or none.
            for (const auto& message : _factory.ParseMessage(dic->GetValue("type")->ToInt(), dic)) {
                messages.push_back(message);
            }
        }
        // Placed after the whole history, so the warning is the newest line when the room opens;
        // it is left out if the factory returns none.
        if (const auto warning = _factory.CreateLocalizedWarning(Connection::NotificationType::ChatWarning,
                                                                 SocialFrameworkStrings::ChatWarningKey)) {
            messages.push_back(warning);
        }
        _messages.SetHistory(messages);
    }

    // Settles a sent message. Suppose it was listed at index 5 and the history was then replaced
    // by 3 messages: Edit finds no index 5, same stays false and nothing happens. If index 5 now
    // holds another message, the uuid differs and that message is left as it is.
    void Acknowledge(int index, const std::string& uuid, const Base::Error& error) {
        const bool accepted = !error.HasError();
        bool same = false;
        _messages.Edit(index, std::function<void(const Velder::Ref<T>&)>([&](const Velder::Ref<T>& message) {
                           same = message->Uuid == uuid;
                           if (same && accepted) {
                               message->IsSending = false;
                           }
                       }));
        // Raised after Edit has returned, so listeners hear of the edit first and then of the
        // refusal.
        if (same && !accepted) {
            OnMessageRefused.Raise(index, error);
        }
    }

    ChatMessageList<T> _messages;
    // Keeps the localization, the rank manager and the parsing callbacks that the setters above
    // pass on, so these should be set before the first data is parsed.
    FactoryChatMessages<T> _factory;
};

} // namespace Tessaro::SocialFramework

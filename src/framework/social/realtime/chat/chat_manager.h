#pragma once

#include "framework/core/disposable.h"
#include "framework/realtime/manager/i_connection_manager.h"
#include "framework/realtime/manager/notification_type.h"
#include "framework/realtime/wamp/wamp_types.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Tessaro::Attributes {
class AttrDic;
}

namespace Tessaro::SocialFramework {

class BaseChatMessage;
class ChatReport;
class IChatRoom;
class SocialManager;

/// Connects the chat rooms, one per room type, to their subscriptions on the realtime connection, follows the
/// player's chat ban and sends reports of abusive messages.
class ChatManager final : public Velder::Object, public IDisposable {
public:
    static constexpr const char* ChatServiceKey = "chat";
    static constexpr const char* AllianceRoomType = "alliance";
    static constexpr const char* IdTopicKey = "id";
    static constexpr const char* TypeTopicKey = "type";
    static constexpr const char* NameTopicKey = "name";
    static constexpr const char* HistoryTopicKey = "history";
    static constexpr const char* TopicMembersKey = "topic_members";
    static constexpr const char* ChatMessageInfoKey = "message_info";
    static constexpr const char* ChatBanEndTimestampKey = "banEndTimestamp";
    static constexpr const char* ChatBanEndTimeKey = "ban_end_time";
    static constexpr const char* ReportsKey = "reports";
    static constexpr const char* UserIdKey = "user_id";
    static constexpr const char* ChatReportUserMethod = "chat.report.user";
    static constexpr std::int64_t DefaultReportUserCooldown = 86400;

    ChatManager(Velder::Ref<Connection::IConnectionManager> connection, Velder::Ref<SocialManager> socialManager);
    ~ChatManager() override;

    const Velder::Ref<Connection::IConnectionManager>& Connection() const { return _connection; }
    const Velder::Ref<SocialFramework::SocialManager>& SocialManager() const { return _socialManager; }

    /// Throws when another room holds the type.
    void Register(const Velder::Ref<IChatRoom>& room);
    void Register(const std::vector<Velder::Ref<IChatRoom>>& rooms);
    void Unregister(const std::string& type);
    void UnregisterAll();
    std::vector<Velder::Ref<IChatRoom>> GetRooms() const;
    const Velder::Ref<IChatRoom>& AllianceRoom() const { return _allianceRoom; }

    bool IsSubscribedToChat(const Velder::Ref<IChatRoom>& room) const;
    bool IsAllianceChat(const Velder::Ref<IChatRoom>& room) const;
    /// Only forgets it: the server is not told, and its events still reach the room.
    void DeleteSubscription(const Velder::Ref<IChatRoom>& room);
    /// Also forgets the reports, which the next chat service data brings back.
    void ClearAllSubscriptions();

    /// Reads the "chat" entry of the services that the server sends when the player joins it or an alliance.
    void ProcessChatServices(const Velder::Ref<Attributes::AttrDic>& servicesDic);

    /// Callers ask `CanReportUser` first.
    void ReportChatMessage(const BaseChatMessage& message, const Velder::Ref<Attributes::AttrDic>& extraData);
    bool CanReportUser(const std::string& userId) const;
    const std::vector<Velder::Ref<ChatReport>>& Reports() const { return _reports; }

    /// When the player's chat ban ends, as the server says; 0 for none.
    std::int64_t ChatBanEndTimestamp() const { return _chatBanEndTimestamp; }
    std::int64_t ReportUserCooldown = DefaultReportUserCooldown;

    Velder::Event<std::int64_t> OnChatBanReceived;

    void Dispose() override;

private:
    void OnClosed();
    void OnNotification(int type, const std::string& topic, const Velder::Ref<Attributes::AttrDic>& dic);
    void ProcessTopic(const Velder::Ref<Attributes::AttrDic>& topic);

    Velder::Ref<Connection::IConnectionManager> _connection;
    Velder::Ref<SocialFramework::SocialManager> _socialManager;
    std::map<std::string, Velder::Ref<IChatRoom>> _rooms;
    std::map<IChatRoom*, WAMP::Subscription> _subscriptions;
    Velder::Ref<IChatRoom> _allianceRoom;
    std::vector<Velder::Ref<ChatReport>> _reports;
    std::int64_t _chatBanEndTimestamp = 0;
    bool _disposed = false;
};

} // namespace Tessaro::SocialFramework

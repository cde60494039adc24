/*
 * Ties chat rooms to the realtime connection. Rooms are registered under their topic type; service
 * data then gives each known room its subscription, history and members, and later notifications
 * are looked up by the same type and handed to the room. Subscriptions are keyed by the room's
 * address, so they must be dropped no later than the room itself. Rooms have to be registered
 * before the service data arrives, because topics without a room are skipped. Reports, both sent
 * and received, are kept to enforce the cooldown on reporting the same user.
 */
#include "framework/social/realtime/chat/chat_manager.h"

#include "framework/core/time/time_utils.h"
#include "framework/data/attributes/attr.h"
#include "framework/social/realtime/chat/chat_report.h"
#include "framework/social/realtime/chat/chat_room.h"
#include "framework/social/realtime/social_manager.h"

namespace Tessaro::SocialFramework {

using Attributes::AttrDic;
using Attributes::AttrList;
using Velder::Ref;

// Attaches three handlers to the connection; Dispose detaches them, the destructor does not.
ChatManager::ChatManager(Ref<Connection::IConnectionManager> connection,
                         Ref<SocialFramework::SocialManager> socialManager)
    : _connection(std::move(connection)), _socialManager(std::move(socialManager)) {
    _connection->OnClosed().Add(this, &ChatManager::OnClosed);
    _connection->OnNotificationReceived().Add(this, &ChatManager::OnNotification);
    _connection->OnProcessServices().Add(this, &ChatManager::ProcessChatServices);
}

ChatManager::~ChatManager() = default;

void ChatManager::Register(const Ref<IChatRoom>& room) {
    const std::string& type = room->Type();
    // Registering the same room twice changes nothing, while a different room for a taken type
    // throws before anything is stored.
    if (const auto found = _rooms.find(type); found != _rooms.end()) {
        if (found->second != room) {
            throw Velder::InvalidOperationException("A Chat Room is already registered for the topic type " + type);
        }
        return;
    }
    _rooms.emplace(type, room);
    if (type == AllianceRoomType) {
        _allianceRoom = room;
    }
}

void ChatManager::Register(const std::vector<Ref<IChatRoom>>& rooms) {
    // Rooms are added one by one, so when one throws, those before it stay registered.
    for (const auto& room : rooms) {
        Register(room);
    }
}

void ChatManager::Unregister(const std::string& type) {
    const auto found = _rooms.find(type);
    if (found == _rooms.end()) {
        return;
    }
    // The subscription goes first, while the room is still held: its key is a raw pointer, and a
    // later room could be given the same address.
    _subscriptions.erase(found->second.Get());
    if (_allianceRoom == found->second) {
        _allianceRoom = nullptr;
    }
    _rooms.erase(found);
}

void ChatManager::UnregisterAll() {
    ClearAllSubscriptions();
    _allianceRoom = nullptr;
    _rooms.clear();
}

std::vector<Ref<IChatRoom>> ChatManager::GetRooms() const {
    std::vector<Ref<IChatRoom>> rooms;
    for (const auto& [type, room] : _rooms) {
        rooms.push_back(room);
    }
    return rooms;
}

bool ChatManager::IsSubscribedToChat(const Ref<IChatRoom>& room) const {
    return _subscriptions.contains(room.Get());
}

bool ChatManager::IsAllianceChat(const Ref<IChatRoom>& room) const {
    // The null test matters when no alliance room is registered, since a null room would otherwise
    // equal the null _allianceRoom.
    return room && room == _allianceRoom;
}

void ChatManager::DeleteSubscription(const Ref<IChatRoom>& room) {
    _subscriptions.erase(room.Get());
}

void ChatManager::ClearAllSubscriptions() {
    _subscriptions.clear();
    _reports.clear();
}

void ChatManager::OnClosed() {
    ClearAllSubscriptions();
}

void ChatManager::ProcessChatServices(const Ref<AttrDic>& servicesDic) {
    const Ref<AttrDic> chat = servicesDic->Get(ChatServiceKey)->AsDic();
    for (const auto& topic : chat->Get("topics")->AsList()) {
        ProcessTopic(topic->AsDic());
    }
    // A missing key sets 0, so fresh service data also lifts a ban remembered from before.
    _chatBanEndTimestamp =
        chat->ContainsKey(ChatBanEndTimestampKey) ? chat->GetValue(ChatBanEndTimestampKey)->ToLong() : 0;
    if (chat->ContainsKey(ReportsKey)) {
        for (const auto& report : chat->Get(ReportsKey)->AsList()) {
            _reports.push_back(ChatReport::Parse(report->AsDic()));
        }
    }
}

void ChatManager::ProcessTopic(const Ref<AttrDic>& topic) {
    const std::string type = topic->GetValue(TypeTopicKey)->ToString();
    const auto found = _rooms.find(type);
    if (found == _rooms.end()) {
        return;
    }
    // Holds its own reference, because ParseInitialInfo raises events and a listener may
    // unregister the room.
    const Ref<IChatRoom> room = found->second;
    const WAMP::Subscription subscription(topic->GetValue("subscription_id")->ToLong(),
                                          topic->GetValue(IdTopicKey)->ToString());
    // Recorded before the room parses its data, so listeners called from there already see it as
    // subscribed. A topic that is sent again replaces its old subscription.
    _subscriptions.insert_or_assign(room.Get(), subscription);
    _connection->AutosubscribeToTopic(type, subscription);
    room->ParseInitialInfo(topic);
}

void ChatManager::OnNotification(int type, const std::string& topic, const Ref<AttrDic>& dic) {
    // The ban is taken from the notification whatever its topic, and the notification still goes
    // on to a matching room afterwards.
    if (type == Connection::NotificationType::NotificationUserChatBan) {
        _chatBanEndTimestamp = dic->GetValue(ChatBanEndTimeKey)->ToLong();
        OnChatBanReceived.Raise(_chatBanEndTimestamp);
    }
    if (const auto found = _rooms.find(topic); found != _rooms.end()) {
        // The room stays alive through its own handling even if a listener unregisters it.
        const Ref<IChatRoom> room = found->second;
        room->AddNotificationMessage(type, dic);
    }
}

void ChatManager::ReportChatMessage(const BaseChatMessage& message, const Ref<AttrDic>& extraData) {
    const auto report = Velder::Make<ChatReport>(message, extraData);
    // Stored before the call goes out, so CanReportUser refuses the same user from this moment,
    // without waiting for the server.
    _reports.push_back(report);
    const Ref<AttrDic> kwargs = report->Serialize();
    const Ref<SocialPlayer> local = _socialManager->LocalPlayer();
    kwargs->SetValue(UserIdKey, local ? local->Uid() : std::string());
    _connection->Call(ChatReportUserMethod, Velder::Make<AttrList>(), kwargs, nullptr);
}

bool ChatManager::CanReportUser(const std::string& userId) const {
    const std::int64_t now = Utils::TimeUtils::Timestamp();
    for (const auto& report : _reports) {
        // With the default cooldown of 86400, a report at 1000000 blocks the user while now is
        // below 1086400; at exactly 1086400 the comparison fails and reporting is allowed again.
        if (report->ReportedUid() == userId && report->Ts() + ReportUserCooldown > now) {
            return false;
        }
    }
    return true;
}

void ChatManager::Dispose() {
    if (_disposed) {
        return;
    }
    // Set before the cleanup, so a second or nested call returns at once.
    _disposed = true;
    UnregisterAll();
    _connection->OnClosed().Remove(this, &ChatManager::OnClosed);
    _connection->OnNotificationReceived().Remove(this, &ChatManager::OnNotification);
    _connection->OnProcessServices().Remove(this, &ChatManager::ProcessChatServices);
}

} // namespace Tessaro::SocialFramework

/*
 * Implements what rooms do regardless of their message class: tracking members, stamping outgoing
 * messages and publishing them. The manager is held weakly and turned into a strong reference for
 * the length of each call. Sending relies on the identity read from the service data, since the
 * topic id is the publishing address.
 */
#include "framework/social/realtime/chat/chat_room.h"

#include "framework/core/random/random_utils.h"
#include "framework/core/time/time_utils.h"
#include "framework/social/realtime/alliances/alliance_player_components.h"
#include "framework/social/realtime/chat/chat_manager.h"
#include "framework/social/realtime/social_manager.h"

#include <algorithm>

namespace Tessaro::SocialFramework {

using Attributes::AttrDic;
using Attributes::AttrList;
using Velder::Ref;

bool ChatRoomBase::Subscribed() const {
    const Ref<ChatManager> manager = _chatManager;
    // The cast is needed because subscriptions are keyed by non-const pointers; the room is only
    // looked up. Without a manager the answer is false.
    return manager && manager->IsSubscribedToChat(Ref<IChatRoom>(const_cast<ChatRoomBase*>(this)));
}

void ChatRoomBase::ReadIdentity(const Ref<AttrDic>& dic) {
    _id = dic->GetValue(ChatManager::IdTopicKey)->ToString();
    _name = dic->GetValue(ChatManager::NameTopicKey)->ToString();
}

void ChatRoomBase::UpdateMembers(const Ref<AttrList>& ids) {
    std::vector<std::string> members;
    for (const auto& id : ids) {
        members.push_back(id->AsValue()->ToString());
    }
    const auto has = [](const std::vector<std::string>& list, const std::string& id) {
        return std::ranges::find(list, id) != list.end();
    };
    // The new list is in place before any event, so listeners calling Members() see it, while
    // MemberCount() still gives the old count until the end. Going from a, b to b, c raises
    // connected for c, then disconnected for a, then a count of 2.
    const std::vector<std::string> old = std::exchange(_members, members);
    for (const std::string& id : members) {
        if (!has(old, id)) {
            OnMemberConnected.Raise(id);
        }
    }
    for (const std::string& id : old) {
        if (!has(members, id)) {
            OnMemberDisconnected.Raise(id);
        }
    }
    SetMemberCount(ids->Count());
}

void ChatRoomBase::SetMemberCount(int count) {
    _memberCount = count;
    OnMembersCountChanged.Raise(count);
}

// Needs a living manager, as the connection and the local player are reached through it.
void ChatRoomBase::PrepareOutgoing(IChatMessage& message) const {
    const Ref<ChatManager> manager = _chatManager;
    message.Uuid = Utils::RandomUtils::GetUuid();
    // Wipes data from an earlier use, so a player without an alliance does not keep old alliance
    // fields.
    message.MessageData = {};
    if (const auto author = manager->Connection()->PlayerData()) {
        message.MessageData.PlayerId = author->Id();
        message.MessageData.PlayerName = author->Name();
        message.MessageData.PlayerLevel = author->Level();
    }
    if (const Ref<SocialPlayer> local = manager->SocialManager()->LocalPlayer()) {
        if (const auto alliance = local->GetComponent<AlliancePlayerBasic>()) {
            message.MessageData.AllianceName = alliance->Name;
            message.MessageData.AllianceId = alliance->Id;
            message.MessageData.AllianceAvatarId = alliance->Avatar;
            message.MessageData.RankInAlliance = alliance->Rank;
        }
    }
    message.Timestamp = Utils::TimeUtils::Timestamp();
    message.IsSending = true;
}

// Needs ReadIdentity to have run, because _id is empty until then.
void ChatRoomBase::PublishText(const Ref<AttrDic>& messageInfo, WAMP::OnPublished onComplete) {
    const Ref<ChatManager> manager = _chatManager;
    const auto kwargs = AttrDic::Of({{ChatManager::TypeTopicKey, Connection::NotificationType::TextMessage},
                                     {ChatManager::ChatMessageInfoKey, messageInfo}});
    manager->Connection()->Publish(_id, Velder::Make<AttrList>(), kwargs, std::move(onComplete));
}

} // namespace Tessaro::SocialFramework

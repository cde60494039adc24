/*
 * Moves chat messages between their object form and the server's dictionary form, for the parts
 * that do not depend on the message class. WriteMessage and ReadMessageInfo use the same keys, so
 * a field added to one side needs its line on the other. The reads do not ask whether a key
 * exists, so a caller runs Validate on the dictionary first.
 */
#include "framework/social/realtime/chat/factory_chat_messages.h"

namespace Tessaro::SocialFramework {

using Attributes::AttrDic;
using Velder::Ref;

// Stops at the first missing key. Only presence is tested, not the type or content of the value,
// and an empty key list gives true.
bool ChatMessageKeys::Validate(const Ref<AttrDic>& dic, std::initializer_list<std::string_view> keys) {
    for (const std::string_view key : keys) {
        if (!dic->ContainsKey(key)) {
            return false;
        }
    }
    return true;
}

// Leaves out Type and IsWarning, so the receiver has to learn the type from the event that carries
// the dictionary.
void ChatMessageKeys::WriteMessage(IChatMessage& message, const Ref<AttrDic>& dic) {
    dic->SetValue(ChatMessageUuidKey, message.Uuid);
    dic->SetValue(ChatMessageUserIdKey, message.MessageData.PlayerId);
    dic->SetValue(ChatMessageUserNameKey, message.MessageData.PlayerName);
    dic->SetValue(ChatMessageTsKey, message.Timestamp);
    dic->SetValue(ChatMessageTextKey, message.Text);
    dic->SetValue(ChatMessageLevelKey, message.MessageData.PlayerLevel);
    dic->SetValue(ChatMessageAllyNameKey, message.MessageData.AllianceName);
    dic->SetValue(ChatMessageAllyIdKey, message.MessageData.AllianceId);
    dic->SetValue(ChatMessageAllyAvatarKey, message.MessageData.AllianceAvatarId);
    dic->SetValue(ChatMessageAllyRoleKey, message.MessageData.RankInAlliance);
}

// Does not fill Text, because the factory has already passed it to Create by the time this runs.
void ChatMessageKeys::ReadMessageInfo(IChatMessage& message, const Ref<AttrDic>& info) {
    // The id lets a received message be reported by it.
    message.Uuid = info->GetValue(ChatMessageUuidKey)->ToString();
    message.MessageData.PlayerId = info->GetValue(ChatMessageUserIdKey)->ToString();
    message.MessageData.PlayerName = info->GetValue(ChatMessageUserNameKey)->ToString();
    message.MessageData.PlayerLevel = info->GetValue(ChatMessageLevelKey)->ToInt();
    message.MessageData.AllianceName = info->GetValue(ChatMessageAllyNameKey)->ToString();
    message.MessageData.AllianceId = info->GetValue(ChatMessageAllyIdKey)->ToString();
    message.MessageData.AllianceAvatarId = info->GetValue(ChatMessageAllyAvatarKey)->ToInt();
    message.MessageData.RankInAlliance = info->GetValue(ChatMessageAllyRoleKey)->ToInt();
    message.Timestamp = info->GetValue(ChatMessageTsKey)->ToLong();
}

} // namespace Tessaro::SocialFramework

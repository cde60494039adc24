/*
 * Turns server events into chat messages and chat messages into dictionaries for sending.
 * ParseMessage picks a parser by notification type; the parser checks the payload, builds the text
 * and goes through Create, which drops filtered types. Membership lines then pass through One,
 * which marks them and stamps their time, while player texts take their fields from a nested
 * dictionary. An empty list means that there is nothing to show. The public hooks, filter,
 * localization and rank manager are plain fields that the owner sets before parsing.
 */
#pragma once

#include "framework/data/attributes/attr.h"
#include "framework/device/locale/localization.h"
#include "framework/realtime/manager/i_connection_manager.h"
#include "framework/realtime/manager/notification_type.h"
#include "framework/realtime/wamp/wamp_types.h"
#include "framework/social/realtime/alliances/rank_manager.h"
#include "framework/social/realtime/chat/chat_message.h"

#include <functional>
#include <initializer_list>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace Tessaro::SocialFramework {

/// The keys of the chat's texts.
namespace SocialFrameworkStrings {
inline constexpr const char* ChatWarningKey = "socialFramework.ChatWarning";
inline constexpr const char* ChatPlayerJoinedKey = "socialFramework.ChatPlayerJoined";
inline constexpr const char* ChatPlayerLeftKey = "socialFramework.ChatPlayerLeft";
inline constexpr const char* ChatPlayerKickedKey = "socialFramework.ChatPlayerKicked";
inline constexpr const char* ChatJoinRequestKey = "socialFramework.ChatJoinRequest";
inline constexpr const char* ChatPlayerAcceptedKey = "socialFramework.ChatAcceptedPlayer";
} // namespace SocialFrameworkStrings

/// Key names and the type-free parts of the message factory.
struct ChatMessageKeys {
    // The keys from here to ChatMessageAllyRoleKey name the fields of one chat message. On receipt
    // they sit inside the MessageInfoKey dictionary, not at the top level of the event.
    static constexpr const char* ChatMessageUuidKey = "id";
    static constexpr const char* ChatMessageUserIdKey = "uid";
    static constexpr const char* ChatMessageUserNameKey = "uname";
    static constexpr const char* ChatMessageTsKey = "ts";
    static constexpr const char* ChatMessageTextKey = "msg";
    static constexpr const char* ChatMessageLevelKey = "lvl";
    static constexpr const char* ChatMessageAllyNameKey = "ally_name";
    static constexpr const char* ChatMessageAllyIdKey = "ally_id";
    static constexpr const char* ChatMessageAllyAvatarKey = "ally_avatar";
    static constexpr const char* ChatMessageAllyRoleKey = "ally_role";
    // Holds the nested dictionary of a text message; ParseText gives no message when it is absent.
    static constexpr const char* MessageInfoKey = "message_info";
    // Has the same name as ChatMessageTsKey but is read at the top level of a membership event.
    static constexpr const char* TimestampKey = "ts";
    // Differs from ChatMessageUserIdKey: events say "user_id" where the fields of a message say
    // "uid".
    static constexpr const char* UserIdKey = "user_id";
    static constexpr const char* UserNameKey = "user_name";
    static constexpr const char* KickedUserNameKey = "kicked_user_name";
    static constexpr const char* AcceptedUserNameKey = "accepted_user_name";
    static constexpr const char* AdminUserNameKey = "admin_user_name";
    static constexpr const char* OldRoleKey = "old_role";
    static constexpr const char* NewRoleKey = "new_role";

    /// Whether every key is present; an empty text counts as present.
    static bool Validate(const Velder::Ref<Attributes::AttrDic>& dic, std::initializer_list<std::string_view> keys);
    // Writes into the given dictionary and leaves its other entries alone, so extra fields can
    // already be there.
    static void WriteMessage(IChatMessage& message, const Velder::Ref<Attributes::AttrDic>& dic);
    static void ReadMessageInfo(IChatMessage& message, const Velder::Ref<Attributes::AttrDic>& info);
};

/// Turns the server's chat events and history entries into messages of class T, with localized system lines for
/// membership events, and writes the player's messages for sending.
template <class T>
class FactoryChatMessages final : public ChatMessageKeys {
public:
    using MessageList = std::vector<Velder::Ref<T>>;

    // Types that Create refuses. The built-in parsers all go through Create, so a type in this set
    // gives an empty list; what ParseUnknownNotifications returns is passed on without this check.
    std::set<int> FilteredMessageTypes;
    // Gets the payload of a type that the switch in ParseMessage does not list. It is not told the
    // type, and when it is unset such events give no messages.
    std::function<MessageList(const Velder::Ref<Attributes::AttrDic>&)> ParseUnknownNotifications;
    // Reads the game's own fields. ParseText hands it the nested message dictionary, while
    // ParseJoinRequest hands it the whole event, so the hook must cope with both shapes.
    std::function<void(const Velder::Ref<T>&, const Velder::Ref<Attributes::AttrDic>&)> ParseExtraInfo;
    // The sending counterpart of ParseExtraInfo, called by SerializeMessage with a fresh
    // dictionary.
    std::function<void(const Velder::Ref<T>&, const Velder::Ref<Attributes::AttrDic>&)> SerializeExtraInfo;
    // May be null; the text id itself is then used as the text.
    Velder::Ref<Locale::Localization> Localization;
    // May be null; rank changes then give no message, while the other events still work.
    Velder::Ref<IRankManager> RankManager;

    /// None for a filtered type.
    Velder::Ref<T> Create(int type, const std::string& text) const {
        if (FilteredMessageTypes.contains(type)) {
            return nullptr;
        }
        // T needs a default constructor and must convert to IChatMessage, since WriteMessage and
        // ReadMessageInfo take it as one.
        auto message = Velder::Make<T>();
        message->Type = type;
        message->Text = text;
        return message;
    }
    Velder::Ref<T> CreateLocalized(int type, const std::string& tid) const { return Create(type, Localized(tid)); }
    Velder::Ref<T> CreateWarning(int type, const std::string& text) const {
        auto message = Create(type, text);
        // Create gives null for a filtered type, so the flag is set only on a message that exists.
        if (message) {
            message->IsWarning = true;
        }
        return message;
    }
    Velder::Ref<T> CreateLocalizedWarning(int type, const std::string& tid) const {
        return CreateWarning(type, Localized(tid));
    }

    Velder::Ref<Attributes::AttrDic> SerializeMessage(const Velder::Ref<T>& message) const {
        auto dic = Velder::Make<Attributes::AttrDic>();
        // The hook runs before the standard fields are written, so WriteMessage has the last word
        // on its own keys.
        if (SerializeExtraInfo) {
            SerializeExtraInfo(message, dic);
        }
        WriteMessage(*message, dic);
        return dic;
    }

    // The result is a list because the hook for unknown types may return several messages; the
    // built-in parsers return at most one.
    MessageList ParseMessage(int type, const Velder::Ref<Attributes::AttrDic>& dic) const {
        namespace N = Connection::NotificationType;
        switch (type) {
        case N::TextMessage:
            return ParseText(dic);
        case N::BroadcastAllianceMemberAccept:
            return ParseAccepted(type, dic);
        case N::BroadcastAllianceJoin:
            return ParseWithUserName(type, dic, SocialFrameworkStrings::ChatPlayerJoinedKey);
        case N::BroadcastAllianceMemberKickoff:
            return ParseKicked(type, dic);
        case N::BroadcastAllianceMemberLeave:
            return ParseWithUserName(type, dic, SocialFrameworkStrings::ChatPlayerLeftKey);
        case N::BroadcastAllianceMemberPromote:
            return ParseRankChange(type, dic);
        case N::NotificationAllianceJoinRequest:
            return ParseJoinRequest(type, dic);
        // These types give no chat line. They are listed so that they do not fall through to
        // default and reach ParseUnknownNotifications.
        case N::NotificationAllianceMemberAccept:
        case N::NotificationAllianceMemberKickoff:
        case N::NotificationAllianceMemberPromote:
        case N::BroadcastAllianceEdit:
        case N::NotificationAlliancePlayerAutoPromote:
        case N::NotificationAlliancePlayerAutoDemote:
        case N::NotificationUserChatBan:
        case N::BroadcastAllianceOnlineMember:
            return {};
        default:
            return ParseUnknownNotifications ? ParseUnknownNotifications(dic) : MessageList{};
        }
    }

private:
    // Falls back to the id, so a missing Localization still gives a visible line.
    std::string Localized(const std::string& tid) const { return Localization ? Localization->Get(tid) : tid; }

    // The localized text is the pattern, so the order of the arguments is a contract with the
    // translations. A pattern "{0} accepted {1}" with Ann and Bob gives "Ann accepted Bob".
    template <class... Args>
    std::string Formatted(const std::string& tid, const Args&... args) const {
        return Velder::Format(Localized(tid), args...);
    }

    static std::string Text(const Velder::Ref<Attributes::AttrDic>& dic, const char* key) {
        return dic->GetValue(key)->ToString();
    }

    // The last step for membership events. It accepts the null that Create gives for a filtered
    // type and turns it into an empty list, so callers can pass the result of Create straight in.
    // IsWarning and Timestamp are set here and replace whatever was set before.
    MessageList One(Velder::Ref<T> message, const Velder::Ref<Attributes::AttrDic>& dic) const {
        if (!message) {
            return {};
        }
        message->IsWarning = true;
        message->Timestamp = dic->GetValue(TimestampKey)->ToLong();
        return {message};
    }

    // Player texts do not pass through One: their time comes from the nested dictionary and
    // IsWarning keeps the default of T.
    MessageList ParseText(const Velder::Ref<Attributes::AttrDic>& dic) const {
        if (!dic->ContainsKey(MessageInfoKey)) {
            return {};
        }
        const auto info = dic->Get(MessageInfoKey)->AsDic();
        // One missing key drops the whole message. The alliance keys are required too, so a sender
        // without an alliance must still send them, if only with empty values.
        if (!Validate(info, {ChatMessageUserIdKey, ChatMessageUserNameKey, ChatMessageTsKey, ChatMessageTextKey,
                             ChatMessageLevelKey, ChatMessageAllyNameKey, ChatMessageAllyIdKey,
                             ChatMessageAllyAvatarKey, ChatMessageAllyRoleKey})) {
            return {};
        }
        // The filter is asked before the remaining fields are read, so a filtered text never
        // reaches ParseExtraInfo.
        auto message = Create(Connection::NotificationType::TextMessage, Text(info, ChatMessageTextKey));
        if (!message) {
            return {};
        }
        ReadMessageInfo(*message, info);
        // Runs after ReadMessageInfo, so the hook sees the standard fields filled in and may
        // change them.
        if (ParseExtraInfo) {
            ParseExtraInfo(message, info);
        }
        return {message};
    }

    MessageList ParseAccepted(int type, const Velder::Ref<Attributes::AttrDic>& dic) const {
        if (!Validate(dic, {UserNameKey, AcceptedUserNameKey, UserIdKey})) {
            return {};
        }
        // The pattern gets user_name as its first argument and accepted_user_name as its second.
        auto message = Create(type, Formatted(SocialFrameworkStrings::ChatPlayerAcceptedKey, Text(dic, UserNameKey),
                                              Text(dic, AcceptedUserNameKey)));
        // The message may be null here if the type is filtered; One handles that case on its own.
        if (message) {
            message->RequestJoinData.PlayerId = Text(dic, UserIdKey);
        }
        return One(message, dic);
    }

    // Shared by joining and leaving, which differ only in the text id.
    MessageList ParseWithUserName(int type, const Velder::Ref<Attributes::AttrDic>& dic, const char* tid) const {
        if (!Validate(dic, {UserNameKey})) {
            return {};
        }
        return One(Create(type, Formatted(tid, Text(dic, UserNameKey))), dic);
    }

    MessageList ParseKicked(int type, const Velder::Ref<Attributes::AttrDic>& dic) const {
        if (!Validate(dic, {KickedUserNameKey})) {
            return {};
        }
        return One(Create(type, Formatted(SocialFrameworkStrings::ChatPlayerKickedKey, Text(dic, KickedUserNameKey),
                                          Text(dic, AdminUserNameKey))),
                   dic);
    }

    // Needs the rank manager both to check the ranks and to find the texts. A missing manager, an
    // unknown rank or a change without a text gives an empty list.
    MessageList ParseRankChange(int type, const Velder::Ref<Attributes::AttrDic>& dic) const {
        if (!Validate(dic, {UserNameKey, OldRoleKey, NewRoleKey}) || !RankManager) {
            return {};
        }
        const int oldRank = dic->GetValue(OldRoleKey)->ToInt();
        const int newRank = dic->GetValue(NewRoleKey)->ToInt();
        // A rank outside the table would throw out of the history or the event that carries it.
        if (!RankManager->Exists(oldRank) || !RankManager->Exists(newRank)) {
            return {};
        }
        // The text depends on the pair of ranks, so a promotion and a demotion can read
        // differently. An empty id means that this change has no line.
        const std::string tid = RankManager->GetRankChangeMessageTid(oldRank, newRank);
        if (tid.empty()) {
            return {};
        }
        const std::string name = Text(dic, UserNameKey);
        // The rank names are localized on their own and then placed in the pattern: the first
        // argument is the player, the second the old rank and the third the new one.
        auto message = Create(type, Formatted(tid, name, Localized(RankManager->GetRankNameTid(oldRank)),
                                              Localized(RankManager->GetRankNameTid(newRank))));
        if (message) {
            // Keeps the rank numbers beside the text, so a change from 3 to 2 stays readable as
            // data after the line has been localized.
            message->MemberPromotionData = {name, oldRank, newRank};
        }
        return One(message, dic);
    }

    // Unlike the other membership lines, this text takes no names; who asks is carried in
    // RequestJoinData.
    MessageList ParseJoinRequest(int type, const Velder::Ref<Attributes::AttrDic>& dic) const {
        auto message = Create(type, Localized(SocialFrameworkStrings::ChatJoinRequestKey));
        if (!message) {
            return {};
        }
        message->RequestJoinData.PlayerId = Text(dic, UserIdKey);
        // The hook runs before One, so a time or warning flag that it sets is replaced.
        if (ParseExtraInfo) {
            ParseExtraInfo(message, dic);
        }
        return One(message, dic);
    }
};

} // namespace Tessaro::SocialFramework

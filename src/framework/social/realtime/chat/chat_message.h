#pragma once

#include "engine/core/object.h"
#include "framework/realtime/players/i_player_data.h"
#include "framework/social/realtime/alliances/alliance_data.h"
#include "framework/social/realtime/messaging/message_data.h"

#include <cstdint>
#include <string>

namespace Tessaro::SocialFramework {

/// One line of a chat room: a player's message or a system line. A room's own message class derives from it.
class IChatMessage : public Velder::Object {
public:
    /// Set on the messages that this client sends.
    std::string Uuid;
    /// The notification type; 100 for a player's text.
    int Type = 0;
    /// A system line rather than a player's message.
    bool IsWarning = false;
    /// Waiting for the server to acknowledge it.
    bool IsSending = false;
    std::string Text;
    std::int64_t Timestamp = 0;
    SocialFramework::MessageData MessageData;
    SocialFramework::MemberPromotionData MemberPromotionData;
    SocialFramework::RequestJoinData RequestJoinData;

protected:
    IChatMessage() = default;
};

/// The plain chat message; rooms whose messages can be reported use it or a class derived from it.
class BaseChatMessage : public IChatMessage {};

} // namespace Tessaro::SocialFramework

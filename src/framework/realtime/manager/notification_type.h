/*
 * Names the integer codes that tell one server notification from another; the notification events
 * of the connection manager pass such a code as their first argument. They are plain int
 * constants, so a received number compares directly, and one that has no name here is still a
 * valid int. The server shares these values, so they cannot be renumbered on this side alone.
 */
#pragma once

namespace Tessaro::Connection {

/// The codes that the server puts in the "type" of a notification.
namespace NotificationType {
inline constexpr int NotificationAllianceMemberAccept = 1;
inline constexpr int NotificationAllianceMemberKickoff = 2;
inline constexpr int NotificationAllianceMemberPromote = 3;
inline constexpr int NotificationAllianceJoinRequest = 4;
inline constexpr int ChatWarning = 99;
inline constexpr int TextMessage = 100;
// Not the same as NotificationAllianceMemberAccept, which is 1: the two names differ only in their
// prefix, and each code has to be matched separately.
inline constexpr int BroadcastAllianceMemberAccept = 101;
inline constexpr int BroadcastAllianceJoin = 102;
inline constexpr int BroadcastAllianceMemberKickoff = 103;
inline constexpr int BroadcastAllianceMemberLeave = 104;
inline constexpr int BroadcastAllianceEdit = 105;
inline constexpr int BroadcastAllianceMemberPromote = 106;
inline constexpr int NotificationAlliancePlayerAutoPromote = 109;
inline constexpr int NotificationAlliancePlayerAutoDemote = 110;
inline constexpr int BroadcastAllianceMemberRankChange = 111;
inline constexpr int NotificationUserChatBan = 307;
inline constexpr int BroadcastAllianceOnlineMember = 308;
inline constexpr int MatchmakingSuccessNotification = 502;
inline constexpr int MatchmakingTimeoutNotification = 503;
inline constexpr int MatchmakingWaitingTimeNotification = 504;
inline constexpr int MatchmakingCanceled = 505;
inline constexpr int MessagingSystemNewMessage = 600;
inline constexpr int BroadcastDonationRequest = 700;
inline constexpr int BroadcastDonationContribute = 701;
inline constexpr int BroadcastDonationRemove = 702;
inline constexpr int BroadcastDonationUserRemove = 703;
// Lies above each code listed here, the highest of which is 703.
inline constexpr int MaxValue = 1000;
} // namespace NotificationType

} // namespace Tessaro::Connection

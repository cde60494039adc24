/*
 * Declares the interface through which social code talks to the realtime backend, together with
 * the small types that cross it. Incoming traffic reaches listeners as events, while outgoing
 * traffic goes through Publish and Call, which return a request object and report later through a
 * delegate. Payloads stay generic lists and dictionaries at this level, so a listener turns them
 * into game data itself. The notification codes at the end are the values to compare with the
 * first argument of the notification events.
 */
#pragma once

#include "engine/core/delegate.h"
#include "engine/core/event.h"
#include "framework/core/base/error.h"

#include <cstdint>
#include <string>

namespace Tessaro::Attributes {
class AttrDic;
class AttrList;
} // namespace Tessaro::Attributes

namespace Tessaro::Login {
class ILoginData;
}

namespace Tessaro::SocialFramework {
class IPlayerData;
}

namespace Tessaro::Realtime {

/// A subscription that the server has made, or a publication it has acknowledged.
struct Subscription {
    std::int64_t Id = 0;
    std::string Topic;
};

// Has the same fields as Subscription but is a separate type, so the compiler rejects one where
// the other is expected, for instance in an OnPublished completion.
struct Publication {
    std::int64_t Id = 0;
    std::string Topic;
};

/// A request in flight; disposing of it means its completion is never called.
class WAMPRequest : public virtual Velder::Object {
public:
    virtual void Dispose() = 0;
};

using HandlerCall = Velder::Delegate<void(const Base::Error&, const Velder::Ref<Attributes::AttrList>&,
                                          const Velder::Ref<Attributes::AttrDic>&)>;
using OnPublished = Velder::Delegate<void(const Base::Error&, const Publication&)>;
using HandlerSubscription =
    Velder::Delegate<void(const Velder::Ref<Attributes::AttrList>&, const Velder::Ref<Attributes::AttrDic>&)>;

/// The realtime connection to the social backend as the social managers use it.
class IConnectionManager : public virtual Velder::Object {
public:
    Velder::Event<> OnConnectionStablished;
    Velder::Event<> OnConnected;
    Velder::Event<> OnClosed;
    Velder::Event<const Velder::Ref<Attributes::AttrDic>&> OnProcessServices;
    // OnError and OnRPCError share a signature, so one handler can serve both, but its argument
    // does not say which of the two was raised.
    Velder::Event<const Base::Error&> OnError;
    Velder::Event<const Base::Error&> OnRPCError;
    /// (type, topic, payload)
    Velder::Event<int, const std::string&, const Velder::Ref<Attributes::AttrDic>&> OnNotificationReceived;
    // Takes its arguments in the same order as OnNotificationReceived, so a handler written for
    // one also fits the other.
    Velder::Event<int, const std::string&, const Velder::Ref<Attributes::AttrDic>&> OnPendingNotification;

    virtual Velder::Ref<Login::ILoginData> LoginData() const = 0;
    virtual Velder::Ref<SocialFramework::IPlayerData> PlayerData() const = 0;

    // Returns nothing, unlike Publish and Call, so the caller gets no request to dispose of and no
    // completion to wait for.
    virtual void AutosubscribeToTopic(const std::string& topic, const Subscription& subscription) = 0;
    /// None when refused; the completion has then been called already.
    virtual Velder::Ref<WAMPRequest> Publish(const std::string& topic, const Velder::Ref<Attributes::AttrList>& args,
                                             const Velder::Ref<Attributes::AttrDic>& kwargs,
                                             OnPublished onComplete) = 0;
    // The result delegate gets the error first, then the positional list and the named dictionary;
    // check the error before reading the other two.
    virtual Velder::Ref<WAMPRequest> Call(const std::string& procedure, const Velder::Ref<Attributes::AttrList>& args,
                                          const Velder::Ref<Attributes::AttrDic>& kwargs, HandlerCall onResult) = 0;
};

/// The codes that the server puts in a notification's "type".
namespace NotificationType {
// These numbers are agreed with the server, so changing one here makes the client miss that
// notification or take it for another. The sequence has gaps, such as 106 to 109, so a code cannot
// be worked out from its neighbours.
inline constexpr int NotificationAllianceMemberAccept = 1;
inline constexpr int NotificationAllianceMemberKickoff = 2;
inline constexpr int NotificationAllianceMemberPromote = 3;
inline constexpr int NotificationAllianceJoinRequest = 4;
inline constexpr int ChatWarning = 99;
inline constexpr int TextMessage = 100;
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
inline constexpr int MessagingSystemNewMessage = 600;
inline constexpr int BroadcastDonationRequest = 700;
inline constexpr int BroadcastDonationContribute = 701;
inline constexpr int BroadcastDonationRemove = 702;
inline constexpr int BroadcastDonationUserRemove = 703;
} // namespace NotificationType

} // namespace Tessaro::Realtime

/*
 * Declares the manager through which the game talks to the alliance service, and the actions it
 * reports. An operation returns its pending call and later answers through the callback, while
 * AllianceEvent tells everyone else, including about changes pushed by the server. The public
 * references and the data factory are filled in after construction, before the first operation
 * that needs them.
 */
#pragma once

#include "framework/core/disposable.h"
#include "framework/realtime/manager/i_connection_manager.h"
#include "framework/realtime/manager/notification_type.h"
#include "framework/realtime/wamp/wamp_types.h"
#include "framework/social/realtime/alliances/alliance_data.h"

#include <functional>
#include <string>

namespace Tessaro::Login {
class ILoginData;
}

namespace Tessaro::SocialFramework {

class AllianceDataFactory;
class AlliancePlayerBasic;
class AlliancePlayerPrivate;
class ChatManager;
class IAccessTypeManager;
class IRankManager;
class SocialManager;

// Tells AllianceEvent listeners what happened. Some actions follow a reply to the player's own
// request, others a notification, and a few, such as MateKickedFromPlayerAlliance, can come from
// either, so the attached dictionary may be a reply or a notification.
enum class AllianceAction {
    CreateAlliance = 0,
    ApplyToAlliance = 1,
    // Raised by the reply to the player's own join, whereas JoinPrivateAlliance comes with a
    // notification that an application was accepted.
    JoinPublicAlliance = 2,
    JoinPrivateAlliance = 3,
    LeaveAlliance = 4,
    AllianceDataEdited = 5,
    PlayerChangedRank = 6,
    // Raised for automatic promotions and demotions, which are then acknowledged to the backend;
    // PlayerChangedRank is not acknowledged.
    PlayerAutoChangedRank = 7,
    MateJoinedPlayerAlliance = 8,
    MateLeftPlayerAlliance = 9,
    MateKickedFromPlayerAlliance = 10,
    MateChangedRank = 11,
    UserAppliedToPlayerAlliance = 12,
    KickedFromAlliance = 13,
    OnPlayerAllianceInfoParsed = 14,
    // Precedes LeaveAlliance and KickedFromAlliance, and is the only one of the two raised when
    // LeaveAlliance is called with notifyEvent false.
    OnPlayerAllianceInfoCleared = 15,
};

/// The client of the backend's alliance service. It keeps no alliances of its own: its only state is the local
/// player's membership, which it changes after the server has answered or told it something.
class AlliancesManager final : public Velder::Object, public IDisposable {
public:
    using Callback = Velder::Delegate<void(const Base::Error&)>;
    using AllianceCallback = Velder::Delegate<void(const Base::Error&, const Velder::Ref<Alliance>&)>;
    using RankingCallback = Velder::Delegate<void(const Base::Error&, const Velder::Ref<AlliancesRanking>&)>;
    using SearchCallback = Velder::Delegate<void(const Base::Error&, const Velder::Ref<AlliancesSearchResult>&)>;

    AlliancesManager(Velder::Ref<Connection::IConnectionManager> connection, Velder::Ref<SocialManager> socialManager,
                     Velder::Ref<ChatManager> chatManager);

    const Velder::Ref<AllianceDataFactory>& Factory() const { return _factory; }
    /// Also hands the factory the social manager's player factory.
    void SetFactory(const Velder::Ref<AllianceDataFactory>& factory);

    // Source of the user id in every request.
    Velder::Ref<Login::ILoginData> LoginData;
    // Supplies the founder's rank on creation and the default rank on joining.
    Velder::Ref<IRankManager> Ranks;
    // Consulted only by JoinAlliance, to choose between joining, applying and refusing.
    Velder::Ref<IAccessTypeManager> AccessTypes;
    /// Bounds the local player's queue of join requests from the moment it loads.
    int MaxPendingJoinRequests = 0;

    // Both getters return null while no local player is loaded.
    Velder::Ref<AlliancePlayerBasic> GetLocalBasicData() const;
    Velder::Ref<AlliancePlayerPrivate> GetLocalPrivateData() const;
    Velder::Ref<AllianceBasicData> GetBasicDataFromAlliance(const Velder::Ref<Alliance>& alliance) const;

    // In the three loads, a failure reaches the callback as an error with a null result.
    Velder::Ref<WAMP::CallRequest> LoadAllianceInfo(const std::string& allianceId, AllianceCallback callback);
    /// Adds the request keys to the caller's own dictionary.
    Velder::Ref<WAMP::CallRequest> LoadRanking(const Velder::Ref<Attributes::AttrDic>& extraData,
                                               RankingCallback callback);
    Velder::Ref<WAMP::CallRequest> LoadSearch(const Velder::Ref<AlliancesSearch>& search, SearchCallback callback);
    // The callback runs after the membership is cleared; notifyEvent decides only whether the
    // LeaveAlliance action follows.
    Velder::Ref<WAMP::CallRequest> LeaveAlliance(Callback callback, bool notifyEvent);
    Velder::Ref<WAMP::CallRequest> CreateAlliance(const Velder::Ref<Alliance>& alliance, Callback callback);
    // On success, current is updated in place from data.
    Velder::Ref<WAMP::CallRequest> EditAlliance(const Velder::Ref<Alliance>& current, const Velder::Ref<Alliance>& data,
                                                Callback callback);
    /// Joins a public alliance, or applies to one that takes requests.
    void JoinAlliance(const Velder::Ref<AllianceBasicData>& alliance, Callback callback,
                      const Velder::Ref<JoinExtraData>& data);
    Velder::Ref<WAMP::CallRequest> AcceptCandidate(const std::string& candidateUid, Callback callback);
    // Raises no event, so only the callback learns the outcome.
    Velder::Ref<WAMP::CallRequest> DeclineCandidate(const std::string& candidateUid, Callback callback);
    Velder::Ref<WAMP::CallRequest> KickMember(const std::string& memberUid, Callback callback);
    Velder::Ref<WAMP::CallRequest> PromoteMember(const std::string& memberUid, int rank, Callback callback);
    // Fire and forget: no call is returned and no reply is handled.
    void SendNotificationAck(int typeCode, const std::string& notificationId);

    /// Raised after every change, with the reply or the notification.
    Velder::Event<AllianceAction, const Velder::Ref<Attributes::AttrDic>&> AllianceEvent;

    void Dispose() override;

private:
    std::string UserId() const;
    std::string LocalAllianceId() const;
    // Routes an error to callback and a success to onSuccess, which must then call callback
    // itself.
    Velder::Ref<WAMP::CallRequest> Send(const char* procedure, const Velder::Ref<Attributes::AttrDic>& kwargs,
                                        Callback callback,
                                        std::function<void(const Velder::Ref<Attributes::AttrDic>&)> onSuccess);
    void Raise(AllianceAction action, const Velder::Ref<Attributes::AttrDic>& data);
    void HandServicesToChat(const Velder::Ref<Attributes::AttrDic>& dic);
    void DropAllianceRoom();
    // Raises OnPlayerAllianceInfoCleared after emptying both components.
    void ClearMembership();
    void OnLocalPlayerLoaded(const Velder::Ref<Attributes::AttrDic>& data);
    void OnNotification(int type, const std::string& topic, const Velder::Ref<Attributes::AttrDic>& dic);
    // Also serves as the fallback for types OnNotification does not handle.
    void OnPendingNotification(int type, const std::string& topic, const Velder::Ref<Attributes::AttrDic>& dic);
    void AutoChangeRank(int type, const Velder::Ref<Attributes::AttrDic>& dic);

    Velder::Ref<Connection::IConnectionManager> _connection;
    Velder::Ref<SocialManager> _socialManager;
    // May be null, in which case the chat steps are skipped.
    Velder::Ref<ChatManager> _chatManager;
    // Stays null until SetFactory is called.
    Velder::Ref<AllianceDataFactory> _factory;
};

} // namespace Tessaro::SocialFramework

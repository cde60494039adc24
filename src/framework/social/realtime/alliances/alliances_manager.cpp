/*
 * Turns alliance operations into remote calls and keeps the local player's two alliance components
 * in step with replies and pushed notifications. Most operations that change something go through
 * Send, which gives errors to the caller's callback and successes to a handler that updates the
 * components where needed, runs the callback and then raises AllianceEvent. The loads pass the
 * reply to the data factory instead. OnNotification leaves the types it has no case for to
 * OnPendingNotification, which is also subscribed on its own. The factory, LoginData, Ranks and
 * AccessTypes are supplied after construction and must be set before the operations that use them.
 */
#include "framework/social/realtime/alliances/alliances_manager.h"

#include "framework/backend/login/i_login_data.h"
#include "framework/core/time/time_utils.h"
#include "framework/data/attributes/attr.h"
#include "framework/social/realtime/alliances/alliance_data_factory.h"
#include "framework/social/realtime/alliances/alliance_player_components.h"
#include "framework/social/realtime/alliances/rank_manager.h"
#include "framework/social/realtime/chat/chat_manager.h"
#include "framework/social/realtime/social_manager.h"

namespace Tessaro::SocialFramework {

using Attributes::AttrDic;
using Attributes::AttrList;
using Velder::Make;
using Velder::Ref;
namespace Type = Connection::NotificationType;

namespace {

constexpr const char* ResultKey = "result";
constexpr const char* ServicesKey = "services";

// Takes the payload under "result", from which ids and data objects are built. Events and the chat
// services use the whole reply instead, so the two must not be swapped.
Ref<AttrDic> Result(const Ref<AttrDic>& reply) {
    return reply->Get(ResultKey)->AsDic();
}

} // namespace

// The chat manager may be null, and the helpers that use it test for that. The connection and the
// social manager are used at once and must exist.
AlliancesManager::AlliancesManager(Ref<Connection::IConnectionManager> connection, Ref<SocialManager> socialManager,
                                   Ref<ChatManager> chatManager)
    : _connection(std::move(connection)),
      _socialManager(std::move(socialManager)),
      _chatManager(std::move(chatManager)) {
    // The body works on the members because the parameters have already been moved from.
    _socialManager->OnLocalPlayerLoaded.Add(this, &AlliancesManager::OnLocalPlayerLoaded);
    const Ref<SocialPlayerFactory> players = _socialManager->PlayerFactory();
    // With these registered, the shared player factory can build and serialize the alliance
    // components that GetLocalBasicData and GetLocalPrivateData look up.
    players->AddFactory(Make<AlliancePlayerBasicFactory>());
    players->AddFactory(Make<AlliancePlayerPrivateFactory>());
    players->AddFactory(Make<AllianceJoinRequestComponentFactory>());
    _connection->OnNotificationReceived().Add(this, &AlliancesManager::OnNotification);
    _connection->OnPendingNotification().Add(this, &AlliancesManager::OnPendingNotification);
}

// Null is accepted and just unsets the factory, but loading, searching, creating and editing
// dereference it without a test, so a real one must be in place before them.
void AlliancesManager::SetFactory(const Ref<AllianceDataFactory>& factory) {
    _factory = factory;
    if (_factory) {
        _factory->PlayerFactory = _socialManager->PlayerFactory();
    }
}

// Gives null while there is no local player, so callers test the result before touching it.
Ref<AlliancePlayerBasic> AlliancesManager::GetLocalBasicData() const {
    const Ref<SocialPlayer> local = _socialManager->LocalPlayer();
    return local ? local->GetComponent<AlliancePlayerBasic>() : nullptr;
}

Ref<AlliancePlayerPrivate> AlliancesManager::GetLocalPrivateData() const {
    const Ref<SocialPlayer> local = _socialManager->LocalPlayer();
    return local ? local->GetComponent<AlliancePlayerPrivate>() : nullptr;
}

Ref<AllianceBasicData> AlliancesManager::GetBasicDataFromAlliance(const Ref<Alliance>& alliance) const {
    return _factory->CreateBasicData(alliance);
}

// The numeric login id travels as a string. Every request here carries it, so LoginData must be
// set before the first one.
std::string AlliancesManager::UserId() const {
    return std::to_string(LoginData->UserId());
}

// An empty string stands both for a player without an alliance and for a local player or component
// that is not there yet.
std::string AlliancesManager::LocalAllianceId() const {
    const Ref<AlliancePlayerBasic> basic = GetLocalBasicData();
    return basic ? basic->Id : std::string();
}

// On an error only the callback runs and onSuccess is skipped, so no component changes and no
// event is raised. On success the callback is not called here: each onSuccess has to call it
// itself, once its own updates are done.
Ref<WAMP::CallRequest> AlliancesManager::Send(const char* procedure, const Ref<AttrDic>& kwargs, Callback callback,
                                              std::function<void(const Ref<AttrDic>&)> onSuccess) {
    return _connection->Call(
        procedure, Make<AttrList>(), kwargs,
        WAMP::HandlerCall(this, [callback, onSuccess = std::move(onSuccess)](
                                    const Base::Error& error, const Ref<AttrList>&, const Ref<AttrDic>& reply) {
            if (error.HasError()) {
                callback(error);
                return;
            }
            // A reply without keyword arguments becomes an empty dictionary, so handlers and event
            // listeners get an object rather than null.
            onSuccess(reply ? reply : Make<AttrDic>());
        }));
}

void AlliancesManager::Raise(AllianceAction action, const Ref<AttrDic>& data) {
    AllianceEvent.Raise(action, data);
}

// Expects "services" at the top level of the reply or notification, not inside "result".
void AlliancesManager::HandServicesToChat(const Ref<AttrDic>& dic) {
    if (_chatManager) {
        _chatManager->ProcessChatServices(dic->Get(ServicesKey)->AsDic());
    }
}

void AlliancesManager::DropAllianceRoom() {
    if (_chatManager) {
        _chatManager->DeleteSubscription(_chatManager->AllianceRoom());
    }
}

// Shared by leaving and being kicked. Pending join requests survive, since the private component's
// ClearInfo keeps them.
void AlliancesManager::ClearMembership() {
    if (const auto basic = GetLocalBasicData()) {
        basic->ClearInfo();
    }
    if (const auto data = GetLocalPrivateData()) {
        data->ClearInfo();
    }
    // Raised once both components are cleared, so a listener that asks for the local membership
    // finds none. It comes before the more specific LeaveAlliance or KickedFromAlliance event.
    Raise(AllianceAction::OnPlayerAllianceInfoCleared, Make<AttrDic>());
}

Ref<WAMP::CallRequest> AlliancesManager::LoadAllianceInfo(const std::string& allianceId, AllianceCallback callback) {
    const auto kwargs = AttrDic::Of({{"user_id", UserId()}, {"alliance_id", allianceId}});
    return _connection->Call(
        "alliance.info", Make<AttrList>(), kwargs,
        WAMP::HandlerCall(this, [this, allianceId, callback](const Base::Error& error, const Ref<AttrList>&,
                                                             const Ref<AttrDic>& reply) {
            // The factory runs only on success; after an error the callback gets the error with a
            // null alliance. The requested id is handed to the factory beside the payload.
            callback(error, error.HasError()
                                ? nullptr
                                : _factory->CreateAlliance(allianceId, Result(reply ? reply : Make<AttrDic>())));
        }));
}

Ref<WAMP::CallRequest> AlliancesManager::LoadRanking(const Ref<AttrDic>& extraData, RankingCallback callback) {
    // This is the caller's own dictionary when one was given, so the keys set below remain in it
    // after the call.
    const Ref<AttrDic> kwargs = extraData ? extraData : Make<AttrDic>();
    // Without an alliance the key is not written, and the ranking is requested for the user alone
    // unless the caller put an "alliance_id" in extraData.
    if (const std::string alliance = LocalAllianceId(); !alliance.empty()) {
        kwargs->SetValue("alliance_id", alliance);
    }
    kwargs->SetValue("user_id", UserId());
    return _connection->Call(
        "alliance.ranking", Make<AttrList>(), kwargs,
        WAMP::HandlerCall(this, [this, callback](const Base::Error& error, const Ref<AttrList>&,
                                                 const Ref<AttrDic>& reply) {
            callback(error,
                     error.HasError() ? nullptr : _factory->CreateRankingData(Result(reply ? reply : Make<AttrDic>())));
        }));
}

Ref<WAMP::CallRequest> AlliancesManager::LoadSearch(const Ref<AlliancesSearch>& search, SearchCallback callback) {
    // The factory supplies the search criteria as a dictionary, and the user id is added to that
    // same dictionary before sending.
    const Ref<AttrDic> kwargs = _factory->SerializeSearchData(search);
    kwargs->SetValue("user_id", UserId());
    return _connection->Call("alliance.search", Make<AttrList>(), kwargs,
                             WAMP::HandlerCall(this, [this, callback](const Base::Error& error, const Ref<AttrList>&,
                                                                      const Ref<AttrDic>& reply) {
                                 callback(error, error.HasError() ? nullptr
                                                                  : _factory->CreateSearchResultData(
                                                                        Result(reply ? reply : Make<AttrDic>())));
                             }));
}

Ref<WAMP::CallRequest> AlliancesManager::LeaveAlliance(Callback callback, bool notifyEvent) {
    // The alliance id is read now, while the membership still holds it; the success handler
    // empties it.
    const auto kwargs = AttrDic::Of({{"user_id", UserId()}, {"alliance_id", LocalAllianceId()}});
    return Send("alliance.member.leave", kwargs, callback, [this, callback, notifyEvent](const Ref<AttrDic>& reply) {
        // Membership goes first, then the chat room, then the callback, so the caller finds the
        // player already out of the alliance.
        ClearMembership();
        DropAllianceRoom();
        callback(Base::Error());
        // The flag silences only LeaveAlliance. ClearMembership has raised
        // OnPlayerAllianceInfoCleared by then in either case.
        if (notifyEvent) {
            Raise(AllianceAction::LeaveAlliance, reply);
        }
    });
}

Ref<WAMP::CallRequest> AlliancesManager::CreateAlliance(const Ref<Alliance>& alliance, Callback callback) {
    const Ref<AttrDic> kwargs = _factory->SerializeAlliance(alliance);
    kwargs->SetValue("user_id", UserId());
    return Send("alliance.create", kwargs, callback, [this, alliance, callback](const Ref<AttrDic>& reply) {
        const Ref<AttrDic> result = Result(reply);
        // The new id is accepted under either key, with "alliance_id" preferred when both are
        // present.
        const std::string id = result->ContainsKey("alliance_id") ? result->GetValue("alliance_id")->ToString()
                                                                  : result->GetValue("id")->ToString();
        // The reply is used only for the id. Name and avatar come from the alliance the caller
        // passed in, which must therefore stay unchanged until the reply arrives.
        if (const auto basic = GetLocalBasicData()) {
            basic->Id = id;
            basic->Name = alliance->Name;
            basic->Avatar = alliance->Avatar;
            basic->Rank = Ranks->FounderRank();
        }
        if (const auto data = GetLocalPrivateData()) {
            // The founder is the only member at this point, so the count starts at 1 and later
            // broadcasts move it by one each.
            data->TotalMembers = 1;
            // Taken from the local clock, unlike the accept notification, which brings its own
            // "join_ts".
            data->JoinTimestamp = Utils::TimeUtils::Timestamp();
            // Once in an alliance, the player's outstanding applications no longer matter. Both
            // ways of joining empty the queue as well.
            data->ClearRequests();
        }
        HandServicesToChat(reply);
        callback(Base::Error());
        Raise(AllianceAction::CreateAlliance, reply);
    });
}

// Neither the caller's current alliance nor the local component changes until the server agrees,
// so a refused edit leaves both as they were.
Ref<WAMP::CallRequest> AlliancesManager::EditAlliance(const Ref<Alliance>& current, const Ref<Alliance>& data,
                                                      Callback callback) {
    const auto kwargs =
        AttrDic::Of({{"user_id", UserId()}, {"properties", _factory->SerializeAlliance(current, data)}});
    return Send("alliance.edit", kwargs, callback, [this, current, data, callback](const Ref<AttrDic>& reply) {
        if (const auto basic = GetLocalBasicData()) {
            basic->Name = data->Name;
            basic->Avatar = data->Avatar;
        }
        // Writes the new values into the caller's own object, so whoever shares current sees the
        // edit, and sees it before the callback runs.
        _factory->UpdateAllianceData(current, data);
        callback(Base::Error());
        Raise(AllianceAction::AllianceDataEdited, reply);
    });
}

// Takes one of three paths by access type: a public alliance is joined at once, one that takes
// candidates gets an application, and the rest are refused through the callback without a request.
// The data argument must not be null.
void AlliancesManager::JoinAlliance(const Ref<AllianceBasicData>& alliance, Callback callback,
                                    const Ref<JoinExtraData>& data) {
    const bool isPublic = AccessTypes->IsPublic(alliance->AccessType);
    if (!isPublic && !AccessTypes->AcceptsCandidates(alliance->AccessType)) {
        callback(Base::Error("Cannot join the alliance"));
        return;
    }
    const auto kwargs = AttrDic::Of({{"user_id", UserId()},
                                     {"alliance_id", alliance->Id},
                                     {"timestamp", data->Timestamp},
                                     {"origin", data->Origin.value_or(std::string())},
                                     {"message", data->Message}});
    // An absent origin is sent as an explicit empty attribute in place of the empty string set
    // above, which keeps it distinct from an origin that is given but blank.
    if (!data->Origin) {
        kwargs->Set("origin", Make<Attributes::AttrEmpty>());
    }
    if (isPublic) {
        // The join takes effect with this reply, so the components are filled here from the data
        // the caller already holds and from the timestamp that was sent.
        Send("alliance.join", kwargs, callback, [this, alliance, data, callback](const Ref<AttrDic>& reply) {
            if (const auto basic = GetLocalBasicData()) {
                basic->Id = alliance->Id;
                basic->Name = alliance->Name;
                basic->Avatar = alliance->Avatar;
                basic->Rank = Ranks->DefaultRank();
            }
            if (const auto own = GetLocalPrivateData()) {
                own->TotalMembers = alliance->Members;
                own->JoinTimestamp = data->Timestamp;
                own->ClearRequests();
            }
            // Chat learns of its services before the callback and the event, so both can count on
            // the membership and the chat hand-over being done.
            HandServicesToChat(reply);
            callback(Base::Error());
            Raise(AllianceAction::JoinPublicAlliance, reply);
        });
        return;
    }
    // Applying changes no membership; the id is only queued so that HasRequest can report it. If
    // the application is accepted, the membership arrives later with
    // NotificationAllianceMemberAccept.
    Send("alliance.request.join", kwargs, callback, [this, alliance, callback](const Ref<AttrDic>& reply) {
        if (const auto own = GetLocalPrivateData()) {
            own->AddRequest(alliance->Id);
        }
        callback(Base::Error());
        Raise(AllianceAction::ApplyToAlliance, reply);
    });
}

Ref<WAMP::CallRequest> AlliancesManager::AcceptCandidate(const std::string& candidateUid, Callback callback) {
    const auto kwargs = AttrDic::Of({{"user_id", UserId()}, {"new_member_id", candidateUid}});
    return Send("alliance.member.accept", kwargs, callback, [this, callback](const Ref<AttrDic>& reply) {
        callback(Base::Error());
        Raise(AllianceAction::MateChangedRank, reply);
    });
}

// Calls the connection directly rather than through Send because success and failure are treated
// alike: the callback gets the error object either way, and no event is raised.
Ref<WAMP::CallRequest> AlliancesManager::DeclineCandidate(const std::string& candidateUid, Callback callback) {
    const auto kwargs = AttrDic::Of({{"user_id", UserId()}, {"denied_user_id", candidateUid}});
    return _connection->Call("alliance.member.decline", Make<AttrList>(), kwargs,
                             WAMP::HandlerCall(this, [callback](const Base::Error& error, const Ref<AttrList>&,
                                                                const Ref<AttrDic>&) { callback(error); }));
}

// The member count is not touched here. It goes down when OnNotification handles the kickoff
// broadcast.
Ref<WAMP::CallRequest> AlliancesManager::KickMember(const std::string& memberUid, Callback callback) {
    const auto kwargs =
        AttrDic::Of({{"user_id", UserId()}, {"kicked_user_id", memberUid}, {"alliance_id", LocalAllianceId()}});
    return Send("alliance.member.kickoff", kwargs, callback, [this, callback](const Ref<AttrDic>& reply) {
        callback(Base::Error());
        Raise(AllianceAction::MateKickedFromPlayerAlliance, reply);
    });
}

Ref<WAMP::CallRequest> AlliancesManager::PromoteMember(const std::string& memberUid, int rank, Callback callback) {
    const auto kwargs = AttrDic::Of({{"user_id", UserId()}, {"promoted_user_id", memberUid}, {"new_role", rank}});
    return Send("alliance.member.promote", kwargs, callback, [this, callback](const Ref<AttrDic>& reply) {
        callback(Base::Error());
        Raise(AllianceAction::MateChangedRank, reply);
    });
}

// Sent without a handler, so a failed acknowledgement goes unnoticed here.
void AlliancesManager::SendNotificationAck(int typeCode, const std::string& notificationId) {
    const auto kwargs = AttrDic::Of({{"user_id", UserId()}, {"type", typeCode}, {"notification_id", notificationId}});
    _connection->Call("notification.received", Make<AttrList>(), kwargs, nullptr);
}

void AlliancesManager::OnLocalPlayerLoaded(const Ref<AttrDic>& data) {
    // Replaces the component's default of 20 with the configured bound, before listeners hear that
    // the data is loaded. MaxPendingJoinRequests starts at 0, so it has to be set before the local
    // player loads.
    if (const auto own = GetLocalPrivateData()) {
        own->MaxRequests = MaxPendingJoinRequests;
    }
    Raise(AllianceAction::OnPlayerAllianceInfoParsed, data);
}

// Handles a rank change the backend made by itself, whether it arrives live or after waiting.
void AlliancesManager::AutoChangeRank(int type, const Ref<AttrDic>& dic) {
    const std::string notificationId = dic->GetValue("notification_id")->ToString();
    if (const auto basic = GetLocalBasicData()) {
        basic->Rank = dic->GetValue("new_role")->ToInt();
    }
    Raise(AllianceAction::PlayerAutoChangedRank, dic);
    // Acknowledged last, after the new rank is stored and listeners have been told. The type is
    // echoed so that the acknowledgement matches the notification.
    SendNotificationAck(type, notificationId);
}

// Each case updates the components first and raises its event afterwards, so listeners read the
// new state. Both components may be null, in which case the update is skipped but the event is
// still raised.
void AlliancesManager::OnNotification(int type, const std::string& topic, const Ref<AttrDic>& dic) {
    const auto basic = GetLocalBasicData();
    const auto own = GetLocalPrivateData();
    // Shifts the known count by a difference, since these broadcasts are not read for a total:
    // with 12 members, a join gives 13 and a later leave gives 12 again.
    const auto moveMembers = [&](int by) {
        if (own) {
            own->TotalMembers += by;
        }
    };
    switch (type) {
    // Completes an application made through JoinAlliance. Unlike a public join, all values except
    // the rank come from the server's message.
    case Type::NotificationAllianceMemberAccept:
        if (basic) {
            basic->Id = dic->GetValue("alliance_id")->ToString();
            basic->Name = dic->GetValue("alliance_name")->ToString();
            basic->Avatar = dic->GetValue("alliance_symbol")->ToInt();
            basic->Rank = Ranks->DefaultRank();
        }
        if (own) {
            own->TotalMembers = dic->GetValue("total_members")->ToInt();
            own->JoinTimestamp = dic->GetValue("join_ts")->ToLong();
            own->ClearRequests();
        }
        HandServicesToChat(dic);
        Raise(AllianceAction::JoinPrivateAlliance, dic);
        break;
    case Type::NotificationAllianceMemberKickoff:
        // Same order as in LeaveAlliance: membership, chat room, then the specific event.
        ClearMembership();
        DropAllianceRoom();
        Raise(AllianceAction::KickedFromAlliance, dic);
        break;
    case Type::NotificationAllianceMemberPromote:
        if (basic) {
            basic->Rank = dic->GetValue("new_role")->ToInt();
        }
        Raise(AllianceAction::PlayerChangedRank, dic);
        break;
    case Type::NotificationAllianceJoinRequest:
        Raise(AllianceAction::UserAppliedToPlayerAlliance, dic);
        break;
    case Type::BroadcastAllianceMemberAccept:
    case Type::BroadcastAllianceJoin:
        // Both ways in, by acceptance or by a direct join, add exactly one member.
        moveMembers(1);
        Raise(AllianceAction::MateJoinedPlayerAlliance, dic);
        break;
    case Type::BroadcastAllianceMemberKickoff:
        moveMembers(-1);
        Raise(AllianceAction::MateKickedFromPlayerAlliance, dic);
        break;
    case Type::BroadcastAllianceMemberLeave:
        moveMembers(-1);
        Raise(AllianceAction::MateLeftPlayerAlliance, dic);
        break;
    case Type::BroadcastAllianceEdit:
        // The component is tested before the properties are searched, and an edit that leaves the
        // avatar out keeps the old one. Listeners get the whole message in either case.
        if (const auto properties = dic->Get("properties")->AsDic(); basic && properties->ContainsKey("avatar")) {
            basic->Avatar = properties->GetValue("avatar")->ToInt();
        }
        Raise(AllianceAction::AllianceDataEdited, dic);
        break;
    default:
        // The changes of rank, which are also delivered when they waited while the player was away.
        OnPendingNotification(type, topic, dic);
        break;
    }
}

// Reached from the pending event and from the default case of OnNotification, so a type handled
// here works for both deliveries. Types unknown to both are ignored.
void AlliancesManager::OnPendingNotification(int type, const std::string&, const Ref<AttrDic>& dic) {
    switch (type) {
    case Type::BroadcastAllianceMemberPromote:
    case Type::BroadcastAllianceMemberRankChange:
        // No ranks of other members are stored here, so the message is only passed on to
        // listeners.
        Raise(AllianceAction::MateChangedRank, dic);
        break;
    case Type::NotificationAlliancePlayerAutoPromote:
    case Type::NotificationAlliancePlayerAutoDemote:
        AutoChangeRank(type, dic);
        break;
    default:
        break;
    }
}

// Removes exactly the three subscriptions made in the constructor. The component factories stay
// registered with the player factory.
void AlliancesManager::Dispose() {
    _socialManager->OnLocalPlayerLoaded.Remove(this, &AlliancesManager::OnLocalPlayerLoaded);
    _connection->OnNotificationReceived().Remove(this, &AlliancesManager::OnNotification);
    _connection->OnPendingNotification().Remove(this, &AlliancesManager::OnPendingNotification);
}

} // namespace Tessaro::SocialFramework

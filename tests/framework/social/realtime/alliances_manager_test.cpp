/*
 * Drives the alliances manager against a scripted connection and watches what it does to the local
 * player. A test starts an operation, inspects the recorded call, then lets the connection answer,
 * fail or send a notification, and finally reads the player's two membership components. Events
 * and callback outcomes are collected in two lists, so their order can be checked as well. The
 * chat manager shares the connection and the social manager, which lets one answer change both the
 * membership and the chat subscription. Local state is expected to move on the answer, not on the
 * request.
 */
#include "framework/social/realtime/alliances/alliance_data_factory.h"
#include "framework/social/realtime/alliances/alliance_player_components.h"
#include "framework/social/realtime/alliances/alliances_manager.h"
#include "framework/social/realtime/alliances/rank_manager.h"
#include "framework/social/realtime/chat/chat_manager.h"
#include "framework/social/realtime/chat/chat_room.h"
#include "framework/social/realtime/social_manager.h"

#include "scripted_connection.h"
#include "support/json.h"

#include <gtest/gtest.h>

using namespace Tessaro::SocialFramework;
using SocialTests::ScriptedConnection;
using Tessaro::Attributes::AttrDic;
using Tessaro::Base::Error;
using Velder::Make;
using Velder::Ref;

namespace {

using Testing::Json;

// Builds a manager with a loaded local player, "42". The flag exists for the derived fixture: when
// it is false, chat stays an empty reference and the manager has to work without it.
struct AlliancesManagerTest : testing::Test {
    explicit AlliancesManagerTest(bool withChat = true) {
        if (withChat) {
            // The chat manager goes into the alliances manager's constructor, so it has to be made
            // first.
            chat = Make<ChatManager>(connection, social);
            chat->Register(Ref<IChatRoom>(room));
        }
        alliances = Make<AlliancesManager>(connection, social, chat);
        // The factory is installed before the next line reaches through Factory() to set its
        // ranks.
        alliances->SetFactory(Make<AllianceDataFactory>());
        alliances->Factory()->Ranks = Make<DefaultRankManager>();
        alliances->LoginData = connection->Login;
        alliances->Ranks = Make<DefaultRankManager>();
        alliances->AccessTypes = Make<DefaultAccessTypeManager>();
        // The bound is set before the player loads, because a change takes effect on the request
        // queue at loading; the last test relies on this.
        alliances->MaxPendingJoinRequests = 20;
        alliances->AllianceEvent.Add(&listener,
                                     [this](AllianceAction action, const Ref<AttrDic>&) { actions.push_back(action); });
        social->SetLocalPlayerData(Json(R"({"id": "42", "name": "Mira"})"));
        // Whatever loading the player raised is dropped, so each test starts with an empty list.
        actions.clear();
    }

    // Asks the manager anew each time instead of keeping the component, since a test may load the
    // player again.
    Ref<AlliancePlayerBasic> Basic() const { return alliances->GetLocalBasicData(); }
    Ref<AlliancePlayerPrivate> Own() const { return alliances->GetLocalPrivateData(); }

    // Makes the short form of an alliance that a join starts from. The access type decides what
    // the join does, and the member count ends up in the player's own data.
    Ref<AllianceBasicData> Summary(int accessType, int members = 7) {
        const auto data = Make<AllianceBasicData>();
        data->Id = "a1";
        data->Name = "Embers";
        data->Avatar = 4;
        data->AccessType = accessType;
        data->Members = members;
        return data;
    }

    // Notes "ok" or the error text for each finished operation, so the list shows how many
    // callbacks ran, in which order and with what result.
    AlliancesManager::Callback Record() {
        return {&listener, [this](const Error& e) { errors.push_back(e.HasError() ? e.Msg : "ok"); }};
    }

    // Handlers are registered under this object's address. It is declared first and so destroyed
    // last, after the managers declared below it.
    Velder::Object listener;
    std::vector<AllianceAction> actions;
    std::vector<std::string> errors;
    Ref<ScriptedConnection> connection = Make<ScriptedConnection>();
    Ref<SocialManager> social = Make<SocialManager>();
    Ref<ChatRoom<BaseChatMessage>> room = Make<ChatRoom<BaseChatMessage>>("alliance");
    Ref<ChatManager> chat;
    Ref<AlliancesManager> alliances;
};

// Same set-up with an empty chat reference.
struct AlliancesWithoutChatTest : AlliancesManagerTest {
    AlliancesWithoutChatTest() : AlliancesManagerTest(false) {}
};

// Service details as they accompany an answer. The topic's type, "alliance", matches the type of
// the fixture's room, which is how the room gets its subscription.
const char* AllianceServices = R"({"services": {"chat": {"topics": [
    {"type": "alliance", "subscription_id": 5, "id": "alliance.a1"}]}}})";

} // namespace

TEST_F(AlliancesManagerTest, JoiningAPublicAllianceMakesThePlayerASoldierAndAttachesTheAllianceChat) {
    // An earlier request that a successful join has to sweep away.
    Own()->AddRequest("old");
    alliances->JoinAlliance(Summary(0), Record(), Make<JoinExtraData>("search"));
    // A copy, because the call leaves the connection's list once it is answered.
    const auto call = connection->Calls.front();
    EXPECT_EQ(call.Procedure, "alliance.join");
    EXPECT_EQ(call.Kwargs->Keys(),
              (std::vector<std::string>{"user_id", "alliance_id", "timestamp", "origin", "message"}));
    EXPECT_EQ(call.Kwargs->GetValue("user_id")->ToString(), "42");
    EXPECT_EQ(call.Kwargs->GetValue("origin")->ToString(), "search");
    // The call is out but unanswered, and the player is not a member yet.
    EXPECT_TRUE(Basic()->Id.empty());

    connection->Answer(nullptr, Json(AllianceServices));
    EXPECT_EQ(Basic()->Id, "a1");
    EXPECT_EQ(Basic()->Rank, 2);
    // The count is taken from the summary as it stands, 7, without adding the player who just
    // joined.
    EXPECT_EQ(Own()->TotalMembers, 7);
    EXPECT_TRUE(Own()->GetRequests().empty());
    EXPECT_TRUE(chat->IsSubscribedToChat(Ref<IChatRoom>(room)));
    EXPECT_EQ(errors, std::vector<std::string>{"ok"});
    EXPECT_EQ(actions, std::vector<AllianceAction>{AllianceAction::JoinPublicAlliance});

    // A notification about another player joining raises the count by one, from 7 to 8.
    connection->Notify(102, Json(R"({"user_name": "Bo"})"));
    EXPECT_EQ(Own()->TotalMembers, 8);
}

// The access type selects the path: 1 sends a request to join, 2 refuses through the callback
// without a call, and 3 is outside the known values and throws.
TEST_F(AlliancesManagerTest, ByRequestAlliancesAreAppliedToAndClosedOnesRefuseWithoutACall) {
    alliances->JoinAlliance(Summary(1), Record(), Make<JoinExtraData>());
    EXPECT_EQ(connection->Calls.front().Procedure, "alliance.request.join");
    // The origin key is sent even when the extra data names none.
    EXPECT_TRUE(connection->Calls.front().Kwargs->Get("origin")->IsValue());
    connection->Answer();
    // A request leaves the player outside the alliance; just the id is remembered as pending.
    EXPECT_TRUE(Own()->HasRequest("a1"));
    EXPECT_FALSE(Basic()->IsInAlliance());

    alliances->JoinAlliance(Summary(2), Record(), Make<JoinExtraData>());
    EXPECT_TRUE(connection->Calls.empty());
    EXPECT_THROW(alliances->JoinAlliance(Summary(3), Record(), Make<JoinExtraData>()), InvalidAccessTypeException);
    // Two entries for three attempts: the one that throws does not run its callback.
    EXPECT_EQ(errors, (std::vector<std::string>{"ok", "Cannot join the alliance"}));
    EXPECT_EQ(actions, std::vector<AllianceAction>{AllianceAction::ApplyToAlliance});
}

TEST_F(AlliancesManagerTest, CreatingMakesThePlayerFounderAndAFailedCallChangesNothing) {
    const auto alliance = Make<Alliance>();
    alliance->Name = "Embers";
    alliance->Avatar = 3;
    alliances->CreateAlliance(alliance, Record());
    // A failed call passes the server's text to the callback and must leave membership and event
    // list as they were.
    connection->Fail(5, "name taken");
    EXPECT_FALSE(Basic()->IsInAlliance());
    EXPECT_EQ(errors, std::vector<std::string>{"name taken"});
    EXPECT_TRUE(actions.empty());

    alliances->CreateAlliance(alliance, Record());
    EXPECT_EQ(connection->Calls.front().Kwargs->GetValue("name")->ToString(), "Embers");
    connection->Answer(Json(R"({"alliance_id": "new"})"), Json(AllianceServices));
    // The id comes from the server's answer, while the name is taken from the alliance given to
    // the call.
    EXPECT_EQ(Basic()->Id, "new");
    EXPECT_EQ(Basic()->Name, "Embers");
    EXPECT_EQ(Basic()->Rank, 0);
    // A founder starts as the one member, with rank 0.
    EXPECT_EQ(Own()->TotalMembers, 1);
    EXPECT_EQ(actions, std::vector<AllianceAction>{AllianceAction::CreateAlliance});
}

// Notification 1 makes the player a member and 2 removes them again. The general "cleared" event
// comes before the specific one, so a listener to the latter already finds the membership empty.
TEST_F(AlliancesManagerTest, KickedOrLeavingClearsTheMembershipAndDropsTheAllianceChat) {
    connection->Notify(1, Json(R"({"alliance_id": "a1", "alliance_name": "Embers", "alliance_symbol": 4,
        "total_members": 3, "join_ts": 99, "services": {"chat": {"topics": [
        {"type": "alliance", "subscription_id": 5, "id": "alliance.a1"}]}}})"));
    EXPECT_EQ(Basic()->Id, "a1");
    EXPECT_EQ(Own()->JoinTimestamp, 99);
    EXPECT_TRUE(chat->IsSubscribedToChat(Ref<IChatRoom>(room)));

    connection->Notify(2, Json("{}"));
    EXPECT_FALSE(Basic()->IsInAlliance());
    EXPECT_EQ(Own()->TotalMembers, 0);
    EXPECT_FALSE(chat->IsSubscribedToChat(Ref<IChatRoom>(room)));
    EXPECT_EQ(actions, (std::vector<AllianceAction>{AllianceAction::JoinPrivateAlliance,
                                                    AllianceAction::OnPlayerAllianceInfoCleared,
                                                    AllianceAction::KickedFromAlliance}));

    actions.clear();
    // The flag decides whether LeaveAlliance is raised on top of the clearing event. The first
    // call adds one action and the second adds two, which makes the three below.
    alliances->LeaveAlliance(Record(), false);
    connection->Answer();
    alliances->LeaveAlliance(Record(), true);
    connection->Answer();
    EXPECT_EQ(actions, (std::vector<AllianceAction>{AllianceAction::OnPlayerAllianceInfoCleared,
                                                    AllianceAction::OnPlayerAllianceInfoCleared,
                                                    AllianceAction::LeaveAlliance}));
}

// Rank changes 109 and 110 are each answered with a "notification.received" call that repeats the
// type and the notification id.
TEST_F(AlliancesManagerTest, ServerRankChangesAreAcknowledgedAndOnlySomePendingNotificationsCount) {
    connection->Notify(109, Json(R"({"new_role": 1, "notification_id": "abc"})"));
    EXPECT_EQ(Basic()->Rank, 1);
    const auto ack = connection->TakeCall();
    EXPECT_EQ(ack.Procedure, "notification.received");
    EXPECT_EQ(ack.Kwargs->GetValue("type")->ToInt(), 109);
    EXPECT_EQ(ack.Kwargs->GetValue("notification_id")->ToString(), "abc");

    // A pending 101 is skipped, so the member count stays at 0 and no action is recorded, whereas
    // the pending 110 below is handled like a live one.
    connection->OnPendingNotification().Raise(101, "notification", Json("{}"));
    EXPECT_EQ(Own()->TotalMembers, 0);
    connection->OnPendingNotification().Raise(110, "notification", Json(R"({"new_role": 2, "notification_id": "d"})"));
    EXPECT_EQ(Basic()->Rank, 2);
    EXPECT_EQ(connection->TakeCall().Kwargs->GetValue("type")->ToInt(), 110);
    connection->Notify(105, Json(R"({"properties": {"avatar": 9, "name": "Other"}})"));
    EXPECT_EQ(Basic()->Avatar, 9);
    EXPECT_EQ(actions,
              (std::vector<AllianceAction>{AllianceAction::PlayerAutoChangedRank, AllianceAction::PlayerAutoChangedRank,
                                           AllianceAction::AllianceDataEdited}));
}

// Three operations leave a single action, yet each of the three callbacks has run, the last one
// with the server's refusal.
TEST_F(AlliancesManagerTest, MemberManagementCallsChangeNoLocalStateAndDeclineRaisesNothing) {
    alliances->AcceptCandidate("7", Record());
    connection->Answer();
    alliances->DeclineCandidate("8", Record());
    EXPECT_EQ(connection->Calls.front().Kwargs->GetValue("denied_user_id")->ToString(), "8");
    connection->Answer();
    alliances->PromoteMember("7", 1, Record());
    EXPECT_EQ(connection->Calls.front().Kwargs->GetValue("new_role")->ToInt(), 1);
    connection->Fail(3, "not allowed");
    EXPECT_EQ(actions, std::vector<AllianceAction>{AllianceAction::MateChangedRank});
    EXPECT_EQ(errors, (std::vector<std::string>{"ok", "ok", "not allowed"}));
}

TEST_F(AlliancesManagerTest, LoadsSendTheCallersDictionaryAndReadTheirResult) {
    const auto extra = AttrDic::Of({{"page", 2}});
    Ref<AlliancesRanking> ranking;
    alliances->LoadRanking(extra, {&listener, [&](const Error&, const Ref<AlliancesRanking>& r) { ranking = r; }});
    // The caller's dictionary is what gets sent, and the manager adds user_id to it. A caller that
    // uses the dictionary again will find that key in it.
    EXPECT_EQ(connection->Calls.front().Kwargs, extra);
    EXPECT_EQ(extra->Keys(), (std::vector<std::string>{"page", "user_id"}));
    connection->Answer(Json(R"({"ranking": {"1": {"id": "z"}}})"));
    EXPECT_EQ(ranking->GetList()[0]->Id, "z");

    Ref<Alliance> loaded;
    alliances->LoadAllianceInfo("a9", {&listener, [&](const Error&, const Ref<Alliance>& a) { loaded = a; }});
    connection->Answer(Json(R"({"alliance_info": {"name": "N"}, "members": [{"id": "1", "name": "A"}]})"));
    // The reply carries no alliance id. The one asked for is given to the alliance and also to the
    // membership component of its members.
    EXPECT_EQ(loaded->Id, "a9");
    EXPECT_EQ(loaded->GetMembers()[0]->GetComponent<AlliancePlayerBasic>()->Id, "a9");

    const auto search = Make<AlliancesSearch>();
    search->Filter = "Emb";
    // The call stays unanswered; what matters is how the filter was written, so the callback is
    // empty.
    alliances->LoadSearch(search, {&listener, [](const Error&, const Ref<AlliancesSearchResult>&) {}});
    EXPECT_EQ(connection->Calls.front().Kwargs->GetValue("filter_name")->ToString(), "Emb");
}

// The answer still carries chat services, which must be passed over when there is no chat manager
// to attach them to.
TEST_F(AlliancesWithoutChatTest, JoiningAndBeingKickedWorkWithoutChat) {
    alliances->JoinAlliance(Summary(0), Record(), Make<JoinExtraData>());
    connection->Answer(nullptr, Json(AllianceServices));
    EXPECT_EQ(Basic()->Id, "a1");
    connection->Notify(2, Json("{}"));
    EXPECT_FALSE(Basic()->IsInAlliance());
}

// The queue holds one more than its bound, so a bound of 0 leaves room for one id: "y" pushes out
// "x".
TEST_F(AlliancesManagerTest, WithNoBoundTheQueueKeepsOnlyTheNewestRequestOnceThePlayerHasLoaded) {
    alliances->MaxPendingJoinRequests = 0;
    // Loading the player again brings the new bound to the queue, which the fixture had set up
    // with 20.
    social->SetLocalPlayerData(Json(R"({"id": "42"})"));
    for (const char* id : {"x", "y"}) {
        auto summary = Summary(1);
        summary->Id = id;
        alliances->JoinAlliance(summary, Record(), Make<JoinExtraData>());
        connection->Answer();
    }
    EXPECT_EQ(Own()->GetRequests(), (std::deque<std::string>{"y"}));
}

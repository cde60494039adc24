/*
 * Checks how the message inbox and the players manager turn server data into local objects, again
 * with a scripted connection in place of a server. Inbox tests deliver whole message lists through
 * Services and single messages through Notify, then make calls and compare the local copy before
 * and after the reply. Ranking tests answer a load call with JSON and look at the list handed to
 * the callback. Replies are consumed in the order the calls were made. A recurring rule is that an
 * inbox call changes the local copy on a successful reply, and then only if a callback was given.
 */
#include "framework/social/realtime/alliances/alliance_data_factory.h"
#include "framework/social/realtime/alliances/alliances_manager.h"
#include "framework/social/realtime/messaging/messaging_system_manager.h"
#include "framework/social/realtime/players/players_manager.h"
#include "framework/social/realtime/players/players_ranking.h"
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

// Builds the JSON of one message. The origin_data is the same for each origin kind, so "Embers" is
// read as a player name for "user" and as an alliance name for "alliance". The message starts out
// with the property "read". Both arguments are pasted in unescaped, so they must not contain
// quotes.
std::string Entry(const std::string& id, const std::string& origin) {
    return R"({"id": ")" + id + R"(", "timestamp": 5, "origin_type": ")" + origin +
           R"(", "origin_data": {"id": "o", "name": "Embers"}, "payload_type": "plain_text",
               "payload_data": {"title": "T", "text": "hello"}, "properties": ["read"]})";
}

struct InboxTest : testing::Test {
    InboxTest() { inbox->SetSocialManager(social); }

    // Takes entries already joined by commas; an empty string gives a valid, empty message list.
    void Deliver(const std::string& entries) {
        connection->Services(Json(R"({"message_system": {"msgs": [)" + entries + "]}}"));
    }

    // A callback that ignores its result. What counts is that it is not null, since the inbox
    // updates its copy only when one is given. It is also used for calls that fail.
    MessagingSystemManager::Callback Ok() {
        return {&listener, [](const Error&, const Ref<AttrDic>&) {}};
    }

    Velder::Object listener;
    // Members are initialised in declaration order, so connection must stay above inbox, which is
    // built from it.
    Ref<ScriptedConnection> connection = Make<ScriptedConnection>();
    Ref<SocialManager> social = Make<SocialManager>();
    Ref<MessagingSystemManager> inbox = Make<MessagingSystemManager>(connection);
};

/// A players manager for the local player "42".
struct PlayersManagerTest : testing::Test {
    PlayersManagerTest() {
        // This id is what the manager later sends as user_id in ranking calls.
        social->SetLocalPlayerData(Json(R"({"id": "42"})"));
        players->SetFactory(Make<PlayersDataFactory>());
    }

    Velder::Object listener;
    Ref<ScriptedConnection> connection = Make<ScriptedConnection>();
    Ref<SocialManager> social = Make<SocialManager>();
    Ref<PlayersManager> players = Make<PlayersManager>(connection, social);
};

} // namespace

TEST_F(InboxTest, TheInboxKeepsOnlyMessagesWhoseKindsItKnowsAndIsReplacedByEachDelivery) {
    int historic = 0;
    inbox->OnHistoricReceived.Add(&listener, [&] { ++historic; });
    // No alliances manager is set yet, so the "alliance" message is dropped while the others keep
    // their order: "3" ends up at index 1.
    Deliver(Entry("1", "user") + "," + Entry("2", "alliance") + "," + Entry("3", "system"));
    ASSERT_EQ(inbox->GetMessages().size(), 2u);
    EXPECT_EQ(inbox->GetMessages()[1]->Id, "3");
    EXPECT_EQ(inbox->GetMessages()[0]->Origin<MessageOriginUser>()->Player->Name(), "Embers");
    EXPECT_EQ(inbox->GetMessages()[0]->Payload<MessagePayloadPlainText>()->Text(), "hello");
    EXPECT_TRUE(inbox->GetMessages()[0]->HasProperty("read"));
    EXPECT_TRUE(inbox->IsReady());
    EXPECT_EQ(historic, 1);

    // A connection of its own keeps the alliances manager's traffic apart from the inbox's.
    const auto connection2 = Make<ScriptedConnection>();
    const auto alliances = Make<AlliancesManager>(connection2, social, nullptr);
    alliances->SetFactory(Make<AllianceDataFactory>());
    inbox->SetAlliancesManager(alliances);
    // With the alliances manager set, the same kind of message is now accepted. The size is 1
    // rather than 3 because a delivery replaces the earlier list.
    Deliver(Entry("2", "alliance"));
    ASSERT_EQ(inbox->GetMessages().size(), 1u);
    EXPECT_EQ(inbox->GetMessages()[0]->Origin<MessageOriginAlliance>()->Alliance->Name, "Embers");
    EXPECT_EQ(inbox->GetMessages()[0]->Origin<MessageOriginAlliance>()->ToString(),
              "[MessageOriginAlliance: Alliance=Embers (o)]");
    EXPECT_THROW(inbox->AddOriginFactory("alliance", nullptr), Velder::ArgumentException);
}

TEST_F(InboxTest, NewMessagesArriveByNotificationAndCallsChangeTheCopyOnlyWithACallbackAndSuccess) {
    std::vector<std::string> arrived;
    inbox->OnNewMessageEvent.Add(&listener, [&](const Ref<Social::Message>& m) { arrived.push_back(m->Id); });
    // Starts from an empty inbox, so message "9" can only come from the notification.
    Deliver("");
    connection->Notify(600, Json(R"({"msg": )" + Entry("9", "system") + "}"));
    // Notification 601 carries a well-formed message too, but only 600 adds one.
    connection->Notify(601, Json(R"({"msg": )" + Entry("8", "system") + "}"));
    EXPECT_EQ(arrived, std::vector<std::string>{"9"});
    const auto message = inbox->GetMessageFromID("9");

    // The message already has "read", and properties form a set, so success leaves a single entry.
    // The failed call after it must not leave "starred" behind.
    inbox->AddMessageProperty("read", message, Ok());
    EXPECT_EQ(connection->Calls.front().Procedure, "messaging_system.add_properties");
    connection->Answer();
    inbox->AddMessageProperty("starred", message, Ok());
    connection->Fail(1, "no");
    EXPECT_EQ(message->GetProperties(), std::set<std::string>{"read"});

    // Without a callback the delete is still sent and answered, but the local message stays until
    // it is deleted again with one.
    inbox->DeleteMessage(message, nullptr);
    connection->Answer();
    EXPECT_TRUE(inbox->GetMessageFromID("9"));
    inbox->DeleteMessage(message, Ok());
    EXPECT_EQ(connection->Calls.front().Kwargs->GetValue("msg_id")->ToString(), "9");
    connection->Answer();
    EXPECT_FALSE(inbox->GetMessageFromID("9"));

    inbox->SendMessage("user", AttrDic::Of({{"id", "7"}}), Make<MessagePayloadPlainText>("Hi", "there"), Ok());
    const auto sent = connection->TakeCall();
    EXPECT_EQ(sent.Procedure, "messaging_system.send");
    EXPECT_EQ(sent.Kwargs->Get("payload_data")->AsDic()->GetValue("title")->ToString(), "Hi");
}

TEST_F(InboxTest, PropertiesAreTakenOffOnlyWithACallbackAndSuccessAndADisposedInboxKeepsItsMessagesButHearsNoMore) {
    Deliver(Entry("4", "system"));
    const auto message = inbox->GetMessageFromID("4");
    // Changes the local message alone; no call is queued, as the next check of the front call
    // shows. The text form lists properties in sorted order, with a comma and space after each
    // one, the last included.
    message->AddProperty("starred");
    EXPECT_EQ(message->ToString(), "Ori: system - Payld: plain_text - Prop: read, starred, ");

    inbox->RemoveMessageProperties({"read", "starred"}, message, nullptr);
    EXPECT_EQ(connection->Calls.front().Procedure, "messaging_system.remove_properties");
    connection->Answer();
    EXPECT_EQ(message->GetProperties(), (std::set<std::string>{"read", "starred"}));
    inbox->RemoveMessageProperty("read", message, Ok());
    // A reference into the queue, usable only until Fail below consumes the call.
    const auto& call = connection->Calls.front();
    EXPECT_EQ(call.Kwargs->GetValue("msg_id")->ToString(), "4");
    // Removing a single property goes out as a list of one.
    ASSERT_EQ(call.Kwargs->Get("properties")->AsList()->Count(), 1);
    connection->Fail(1, "no");
    EXPECT_TRUE(message->HasProperty("read"));
    // Naming a property the message lacks does no harm: "read" goes, "missing" is ignored and
    // "starred" stays.
    inbox->RemoveMessageProperties({"read", "missing"}, message, Ok());
    connection->Answer();
    EXPECT_EQ(message->GetProperties(), std::set<std::string>{"starred"});

    inbox->Dispose();
    EXPECT_FALSE(inbox->IsReady());
    connection->Notify(600, Json(R"({"msg": )" + Entry("5", "system") + "}"));
    // If the disposed inbox were still listening, this empty delivery would clear it and make it
    // ready again. It keeps message "4" and stays not ready.
    Deliver("");
    EXPECT_EQ(inbox->GetMessages().size(), 1u);
    EXPECT_FALSE(inbox->IsReady());
}

TEST_F(PlayersManagerTest, TheRankingPutsTheLocalPlayerAtItsRankClampedToTheList) {
    // Loads a ranking with the given answer and returns the player ids joined in list order,
    // together with the reported position. The callback runs inside Answer, while the local
    // variable it writes to is still alive.
    const auto order = [&](const std::string& answer) {
        Ref<PlayersRanking> ranking;
        players->LoadPlayersRanking(nullptr,
                                    {&listener, [&](const Error&, const Ref<PlayersRanking>& r) { ranking = r; }});
        EXPECT_EQ(connection->Calls.front().Kwargs->Keys(), std::vector<std::string>{"user_id"});
        connection->Answer(Json(answer));
        std::string ids;
        for (const auto& player : *ranking) {
            ids += player->Uid();
        }
        return std::make_pair(ids, ranking->PlayerPosition);
    };
    const std::string ranked = R"("ranking": {"x": {"id": "a"}, "y": {"id": "b"}})";
    // With no local player in the answer the position is -1.
    EXPECT_EQ(order("{" + ranked + "}"), std::make_pair(std::string("ab"), -1));
    EXPECT_EQ(order("{" + ranked + R"(, "me": {"id": "m"}, "my_rank": 0})"), std::make_pair(std::string("mab"), 0));
    // Only the place in the list is clamped, not the reported rank. With two others, rank 5
    // inserts at the end ("abm") and rank -3 at the front ("mab"), yet PlayerPosition stays 5 and
    // -3.
    EXPECT_EQ(order("{" + ranked + R"(, "me": {"id": "m"}, "my_rank": 5})"), std::make_pair(std::string("abm"), 5));
    EXPECT_EQ(order("{" + ranked + R"(, "me": {"id": "m"}, "my_rank": -3})"), std::make_pair(std::string("mab"), -3));

    Ref<SocialPlayer> info;
    Error failure;
    // Extra data adds the extra_data key; with null, as in the next test, the call carries
    // player_id alone.
    players->LoadUserInfo("7", AttrDic::Of({{"why", 1}}), {&listener, [&](const Error& e, const Ref<SocialPlayer>& p) {
                                                               failure = e;
                                                               info = p;
                                                           }});
    EXPECT_EQ(connection->Calls.front().Procedure, "alliance.member.info");
    EXPECT_TRUE(connection->Calls.front().Kwargs->ContainsKey("extra_data"));
    connection->Fail(9, "gone");
    EXPECT_FALSE(info);
    EXPECT_EQ(failure.Code, 9);
}

TEST_F(PlayersManagerTest, AnAnswerWithoutARankOrAPlayerLeavesTheLocalPlayerOutAndAMissingCallbackDropsTheResult) {
    Ref<PlayersRanking> ranking;
    const auto load = [&](const std::string& answer) {
        // Cleared before each load, so a result from an earlier answer cannot satisfy the checks.
        ranking = nullptr;
        players->LoadPlayersRanking(nullptr,
                                    {&listener, [&](const Error&, const Ref<PlayersRanking>& r) { ranking = r; }});
        EXPECT_EQ(connection->Calls.front().Procedure, "players.ranking");
        EXPECT_EQ(connection->Calls.front().Kwargs->GetValue("user_id")->ToString(), "42");
        connection->Answer(Json(answer));
        return ranking;
    };
    // The local player needs both "me" and "my_rank". With either one missing, the list holds just
    // "a".
    for (const char* partial : {R"({"ranking": {"x": {"id": "a"}}, "me": {"id": "m"}})",
                                R"({"ranking": {"x": {"id": "a"}}, "my_rank": 0})"}) {
        ASSERT_TRUE(load(partial)) << partial;
        EXPECT_EQ(ranking->PlayerPosition, -1) << partial;
        EXPECT_FALSE(ranking->LocalPlayer) << partial;
        EXPECT_EQ(ranking->Players().size(), 1u) << partial;
    }
    // Rank 5 in an empty list inserts at index 0, and the list entry is the same object as
    // LocalPlayer.
    ASSERT_TRUE(load(R"({"ranking": {}, "me": {"id": "m"}, "my_rank": 5})"));
    ASSERT_EQ(ranking->Players().size(), 1u);
    EXPECT_EQ(ranking->Players().front(), ranking->LocalPlayer);
    EXPECT_EQ(ranking->LocalPlayer->Uid(), "m");
    EXPECT_EQ(ranking->PlayerPosition, 5);

    Ref<SocialPlayer> info;
    players->LoadUserInfo("7", nullptr, {&listener, [&](const Error&, const Ref<SocialPlayer>& p) { info = p; }});
    EXPECT_EQ(connection->Calls.front().Kwargs->Keys(), std::vector<std::string>{"player_id"});
    connection->Answer(Json(R"({"id": "7", "name": "Wren"})"));
    ASSERT_TRUE(info);
    EXPECT_EQ(info->Uid(), "7");

    // Null callbacks are allowed: both calls are still sent, and their answers are consumed with
    // no one to receive them.
    players->LoadUserInfo("8", nullptr, nullptr);
    players->LoadPlayersRanking(nullptr, nullptr);
    connection->Answer(Json(R"({"id": "8"})"));
    connection->Answer(Json(R"({"ranking": {}})"));
    EXPECT_TRUE(connection->Calls.empty());
}

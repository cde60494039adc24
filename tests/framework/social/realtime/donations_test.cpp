/*
 * Drives a DonationsManager over a scripted connection, so the tests supply the server's side
 * themselves. A test logs in through Services, starts an operation, inspects the queued call, then
 * uses Answer or Fail to consume that call and run the callback, while Notify plays broadcasts 700
 * to 703. Outcomes are read from the manager's requests, the texts in errors and the action
 * numbers in signals. Order matters: operations need a login first, and a reply goes to the call
 * at the front of the queue.
 */
#include "framework/social/realtime/donations/donations_manager.h"

#include "scripted_connection.h"
#include "support/json.h"

#include <gtest/gtest.h>

using namespace Tessaro::SocialFramework;
using SocialTests::ScriptedConnection;
using Tessaro::Attributes::AttrDic;
using Tessaro::Attributes::AttrValueType;
using Tessaro::Base::Error;
using Velder::Make;
using Velder::Ref;

namespace {

using Testing::Json;

struct DonationsTest : testing::Test {
    DonationsTest() {
        donations->Setup(connection);
        donations->DonationsSignal.Add(&listener, [this](DonationsManager::ActionType action, const Ref<AttrDic>&) {
            signals.push_back(static_cast<int>(action));
        });
    }

    // Logs in by delivering a services block, with no login call. Request r1 belongs to user 42,
    // who is also the local user in these tests, and has two contributions; r2 belongs to user 9
    // and has none. On r1, contributor 7 has given 6 with 4 collected, so 2 are still open.
    void LogIn() {
        connection->Services(Json(R"({"donations": {"stats": {"end_cooldown_ts": 1234}, "donations": [
            {"requester_id": 42, "donation_id": "r1", "item_id": 3, "amount": 10, "type": "gems", "created_at": 50,
             "metadata": {"k": 1}, "contributions": [
                {"contributor_id": 7, "amount_contributed": 6, "amount_collected": 4},
                {"contributor_id": 8, "amount_contributed": 2, "amount_collected": 1}]},
            {"requester_id": 9, "donation_id": "r2", "item_id": 3, "amount": 5, "type": "gold"}]}})"));
    }

    // A success is recorded as an empty string, so errors counts the replies as well as the
    // failures.
    DonationsManager::Callback Record() {
        return {&listener, [this](const Error& e) { errors.push_back(e.Msg); }};
    }

    Velder::Object listener;
    std::vector<int> signals;
    std::vector<std::string> errors;
    Ref<ScriptedConnection> connection = Make<ScriptedConnection>();
    Ref<DonationsManager> donations = Make<DonationsManager>();
};

} // namespace

TEST_F(DonationsTest, ServicesBringTheRequestsWithWhatWasGivenAndCollected) {
    LogIn();
    EXPECT_TRUE(donations->IsLoggedIn());
    EXPECT_EQ(donations->NumRequests(), 2);
    // Counts contributions, not requests: both are on r1, from contributors 7 and 8.
    EXPECT_EQ(donations->NumDonations(), 2);
    EXPECT_EQ(donations->EndCooldownTs().count(), 1234);
    const auto first = donations->GetItemRequest(42, "r1");
    EXPECT_EQ(first->TotalCollectedAmount(), 5);
    EXPECT_EQ(first->TotalReceivedAmount(), 8);
    EXPECT_EQ(first->Timestamp.count(), 50);

    // Collecting is capped at what was given: asking for 10 moves the collected amount from 4 to
    // 6, not to 14.
    first->CollectContribution(7, 10);
    EXPECT_EQ(first->GetCollectedBy(7), 6);

    // A services block without donations logs the manager out and drops the requests it held.
    connection->Services(Json("{}"));
    EXPECT_FALSE(donations->IsLoggedIn());
    EXPECT_FALSE(donations->GetItemRequest(42, "r1"));
}

TEST_F(DonationsTest, LoggedOutOperationsFailAtOnceAndASecondLoginNeedsNoCall) {
    donations->ContributeItem(9, "r2", 1, "gold", Record());
    donations->CollectItem(7, "r1", "gems", Record());
    donations->RemoveRequest("r1", "gems", Record());
    // Starts as a real object, so the null check below proves that the callback ran and passed no
    // request.
    Ref<ItemRequest> made = Make<ItemRequest>(0, "", 0, 0, "", std::chrono::seconds(0), nullptr);
    donations->RequestItem(1, 1, "gems", nullptr, {&listener, [&](const Error& e, const Ref<ItemRequest>& r) {
                                                       errors.push_back(e.Msg);
                                                       made = r;
                                                   }});
    EXPECT_TRUE(connection->Calls.empty());
    EXPECT_FALSE(made);
    EXPECT_EQ(errors, (std::vector<std::string>{"[DonationsManager] Trying to contribute to an item when not logged in",
                                                "[DonationsManager] Trying to collect an item when not logged in",
                                                "[DonationsManager] Trying to remove an item when not logged in",
                                                "[DonationsManager] Trying to request an item when not logged in"}));

    errors.clear();
    donations->Login(Record());
    // Login sends user_id as a string, whereas donation.request sends it as a long.
    EXPECT_EQ(connection->Calls.front().Kwargs->GetValue("user_id")->AttrValueType, AttrValueType::STRING);
    connection->Answer(Json(R"({"donations": {}})"));
    // No reply is given to this second login, so its empty error comes from the manager itself,
    // which is already logged in.
    donations->Login(Record());
    connection->Calls.clear();
    EXPECT_EQ(errors, (std::vector<std::string>{"", ""}));
}

TEST_F(DonationsTest, RequestingContributingCollectingAndRemovingFollowTheReplies) {
    LogIn();
    Ref<ItemRequest> made;
    donations->RequestItem(5, 3, "gems", AttrDic::Of({{"note", "pls"}}),
                           {&listener, [&](const Error&, const Ref<ItemRequest>& r) { made = r; }});
    const auto request = connection->Calls.front();
    EXPECT_EQ(request.Kwargs->GetValue("user_id")->AttrValueType, AttrValueType::LONG);
    // The donation_id is created on this side and sent with the call. Answer is given no payload,
    // yet the new request appears under the same id, so the manager builds it from what it sent.
    const std::string uuid = request.Kwargs->GetValue("donation_id")->ToString();
    connection->Answer();
    EXPECT_EQ(made->RequestUuid, uuid);
    EXPECT_EQ(made->RequesterId, 42);
    EXPECT_EQ(donations->NumRequests(), 3);

    donations->ContributeItem(9, "r2", 2, "gold", Record());
    connection->Answer();
    EXPECT_EQ(donations->GetItemRequest(9, "r2")->GetContributedBy(42), 2);

    donations->CollectItem(7, "r1", "gems", Record());
    // CollectItem is given no amount and works it out: 6 contributed less 4 already collected
    // leaves 2.
    EXPECT_EQ(connection->Calls.front().Kwargs->GetValue("amount")->ToInt(), 2);
    connection->Answer();
    EXPECT_EQ(donations->GetItemRequest(42, "r1")->GetCollectedBy(7), 6);

    donations->RemoveRequest("r1", "gems", Record());
    connection->Answer();
    EXPECT_FALSE(donations->GetItemRequest(42, "r1"));
    EXPECT_EQ(donations->NumRequests(), 2);
    EXPECT_EQ(errors, (std::vector<std::string>{"", "", ""}));
}

TEST_F(DonationsTest, AContributionToARequestRemovedMeanwhileIsReportedAndChangesNothing) {
    LogIn();
    donations->ContributeItem(9, "r2", 2, "gold", Record());
    // The removal arrives between the contribute call and its reply. The reply is a success, but
    // r2 is gone by then, so the callback receives an error text.
    connection->Notify(702, Json(R"({"user_id": 9, "donation_id": "r2"})"));
    connection->Answer();
    // A contribution to a request no longer held raises no signal, so signals keeps just the 2
    // from broadcast 702.
    connection->Notify(701, Json(R"({"user_id": 5, "requester_id": 9, "donation_id": "r2", "amount": 1})"));
    // An unknown id fails without queuing a call, even while logged in.
    donations->CollectItem(7, "gone", "gems", Record());
    EXPECT_TRUE(connection->Calls.empty());
    EXPECT_EQ(errors.size(), 2u);
    EXPECT_FALSE(errors[0].empty());
    EXPECT_FALSE(errors[1].empty());
    EXPECT_EQ(donations->NumDonations(), 2);
    EXPECT_EQ(signals, std::vector<int>{2});
}

TEST_F(DonationsTest, BroadcastsAddAndRemoveRequestsByRequesterAndType) {
    LogIn();
    // Repeats the requester and id of a request already held and is still added as a third one.
    // Broadcasts also name fields differently from the login data: donation_type and ts instead of
    // type and created_at.
    connection->Notify(700, Json(R"({"user_id": 9, "donation_id": "r2", "item_id": 1, "amount": 1,
                                     "donation_type": "gold", "ts": 70})"));
    EXPECT_EQ(donations->NumRequests(), 3);
    connection->Notify(701, Json(R"({"user_id": 5, "requester_id": 42, "donation_id": "r1", "amount": 3})"));
    EXPECT_EQ(donations->GetItemRequest(42, "r1")->GetContributedBy(5), 3);

    // Requester and type must both match. User 9 has gold requests only, so gems removes none, and
    // gold then removes both, taking the count from 3 to 1.
    connection->Notify(703, Json(R"({"user_id": 9, "donation_type": "gems"})"));
    EXPECT_EQ(donations->NumRequests(), 3);
    connection->Notify(703, Json(R"({"user_id": 9, "donation_type": "gold"})"));
    EXPECT_EQ(donations->NumRequests(), 1);
    connection->Notify(703, Json(R"({"user_id": 42, "donation_type": "gems"})"));
    EXPECT_EQ(donations->NumRequests(), 0);
    // The gems broadcast that matched nothing is signalled too, hence three 3s.
    EXPECT_EQ(signals, (std::vector<int>{0, 1, 3, 3, 3}));
}

TEST_F(DonationsTest, EachCallNamesItsProcedureAndItsKeysInTheServicesOrder) {
    LogIn();
    // Takes the pending call without answering it and flattens it to text, such as
    // "donation.remove user_id,donation_id,type". Key order is part of the comparison, so
    // reordering the arguments in the manager fails this test.
    const auto sent = [&] {
        const auto call = connection->TakeCall();
        std::string keys;
        for (const auto& [key, value] : call.Kwargs) {
            keys += (keys.empty() ? "" : ",") + key;
        }
        return call.Procedure + " " + keys;
    };
    donations->RequestItem(5, 3, "gems", nullptr, {});
    EXPECT_EQ(sent(), "donation.request user_id,item_id,amount,donation_id,type,metadata");
    donations->ContributeItem(9, "r2", 2, "gold", {});
    EXPECT_EQ(sent(), "donation.contribute user_id,requester_id,donation_id,amount,type");
    donations->CollectItem(7, "r1", "gems", {});
    EXPECT_EQ(sent(), "donation.collect user_id,contributor_id,donation_id,amount,type");
    donations->RemoveRequest("r1", "gems", {});
    EXPECT_EQ(sent(), "donation.remove user_id,donation_id,type");
    // A login while logged in succeeds at once, so the manager is logged out first to get a call
    // to inspect.
    connection->Services(Json("{}"));
    donations->Login({});
    EXPECT_EQ(sent(), "donation.login user_id");
}

TEST_F(DonationsTest, AFailedCallChangesNothingAndALoginWithoutDonationsIsAFailure) {
    LogIn();
    // Shows that the callback ran; without it, the check inside the lambda could be skipped
    // unnoticed.
    bool answered = false;
    donations->RequestItem(5, 3, "gems", nullptr, {&listener, [&](const Error& e, const Ref<ItemRequest>& r) {
                                                       answered = true;
                                                       errors.push_back(e.Msg);
                                                       EXPECT_FALSE(r);
                                                   }});
    connection->Fail(1, "refused");
    EXPECT_TRUE(answered);
    EXPECT_EQ(donations->NumRequests(), 2);

    connection->Services(Json("{}"));
    donations->Login(Record());
    // A successful reply with no donations key counts as a failed login, whereas an empty
    // donations object is enough to log in.
    connection->Answer(Json(R"({"stats": {}})"));
    EXPECT_FALSE(donations->IsLoggedIn());
    EXPECT_EQ(errors,
              (std::vector<std::string>{"refused", "[DonationsManager] Failed to process services while Login"}));
}

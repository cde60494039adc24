/*
 * Runs the social procedures end to end by passing WAMP messages, as JSON text, to a router that
 * stands on a backend built anew for each test. A `Session` plays one player: it logs in when
 * constructed, sends calls and publishes, and queues the frames the router hands back. Answers are
 * taken off that queue at once, while events stay until a test asks for them, so each test can
 * check both what a caller is told and what the other players hear. Nothing waits: an answer must
 * have arrived by the time `Receive` returns. State that should outlive a connection is checked by
 * opening another session and reading its welcome.
 */
#include "server/backend.h"
#include "server/realtime/wamp_router.h"
#include "server/social/social_procedures.h"

#include <gtest/gtest.h>

#include <deque>
#include <limits>
#include <memory>
#include <optional>

namespace LocalServer {
namespace {

// Lies above the signed 64-bit maximum of about 9.22e18 and is odd, so the id becomes negative as
// an `int64_t` and cannot be held exactly in a `double`. Ids that pass through either type
// carelessly show up in these tests.
constexpr std::uint64_t Ana = 18'000'000'000'000'000'001ULL;
constexpr std::uint64_t Bo = 7;
constexpr std::uint64_t Cy = 8;

/// One session on the router, whose frames arrive as they are sent.
class Session {
public:
    Session(Router& router, std::uint64_t user) : _router(router), _user(user) {
        // The callback captures `this`, so a session must stay at one address while its connection
        // is open; `Connect` therefore returns it by `unique_ptr`. An empty optional means that
        // the router closed the connection.
        _connection = router.Open([this](std::optional<std::string> frame) {
            if (frame) {
                _frames.push_back(Json::parse(*frame));
            } else {
                closed = true;
            }
        });
        // HELLO is code 1. The token must match the one the fixture allowed for this user,
        // "token-7" for user 7 for example.
        Send(Json::array({1, "", {{"user_id", user}, {"security_token", "token-" + std::to_string(user)}}}));
        welcome = Next();
    }
    ~Session() { _router.Close(_connection); }

    // WELCOME is [2, session, details], so index 2 holds the details in which the router lists its
    // services.
    Json Services() const { return welcome.at(2).at("services"); }

    /// The RESULT's keyword arguments; fails the test on an ERROR.
    Json Call(const std::string& procedure, Json kwargs = Json::object()) {
        const Json answer = Request(procedure, std::move(kwargs));
        EXPECT_EQ(answer.at(0), 50) << procedure << ": " << answer.dump();
        // RESULT is [50, request, details, args, kwargs], and its trailing parts may be left out,
        // so a shorter answer counts as empty keyword arguments.
        return answer.size() > 4 ? answer[4] : Json::object();
    }
    /// The ERROR's message; fails the test on a RESULT.
    std::string Refused(const std::string& procedure, Json kwargs = Json::object()) {
        const Json answer = Request(procedure, std::move(kwargs));
        EXPECT_EQ(answer.at(0), 8) << procedure << ": " << answer.dump();
        // ERROR is [8, request type, request, details, ...]; the readable message is looked up in
        // the details at index 3.
        return answer.size() > 3 ? answer[3].value("message", "") : "";
    }
    // Asks for an acknowledgement, because a WAMP publish without one gets no reply and `Next`
    // would find nothing. The caller tells PUBLISHED (17) from ERROR (8) by the first element.
    Json Publish(const std::string& topic, const Json& kwargs) {
        Send(Json::array({16, ++_request, {{"acknowledge", true}}, topic, Json::array(), kwargs}));
        return Next();
    }

    /// The keyword arguments of every EVENT received since the last look.
    std::vector<Json> Events() {
        std::vector<Json> events;
        for (const Json& frame : _frames) {
            if (frame.at(0) == 36) {
                events.push_back(frame.at(5));
            }
        }
        // Drops the whole queue. No answer is lost, since each send is followed by `Next`, which
        // has already removed it. A second look straight afterwards is empty, so use either this
        // or `EventTypes` for one batch, not both.
        _frames.clear();
        return events;
    }
    std::vector<int> EventTypes() {
        std::vector<int> types;
        for (const Json& event : Events()) {
            types.push_back(event.value("type", 0));
        }
        return types;
    }

    Json welcome;
    bool closed = false;

private:
    void Send(const Json& message) { _router.Receive(_connection, message.dump()); }
    Json Request(const std::string& procedure, Json kwargs) {
        // Fills in the session's own id unless the test names one, which lets a test try to act
        // for someone else.
        if (!kwargs.contains("user_id")) {
            kwargs["user_id"] = std::to_string(_user);
        }
        Send(Json::array({48, ++_request, Json::object(), procedure, Json::array(), kwargs}));
        return Next();
    }
    /// The next frame that is not an EVENT; events wait for `Events`.
    Json Next() {
        for (auto it = _frames.begin(); it != _frames.end(); ++it) {
            if (it->at(0) != 36) {
                Json frame = *it;
                _frames.erase(it);
                return frame;
            }
        }
        ADD_FAILURE() << "No answer came";
        // A one-element array keeps `at(0)` valid and matches no expected code, so the caller's
        // own check fails too instead of throwing.
        return Json::array({0});
    }

    Router& _router;
    std::uint64_t _user;
    std::uint64_t _connection = 0;
    std::uint64_t _request = 0;
    std::deque<Json> _frames;
};

// Gives each test three registered players and a clock that it moves by hand. The router refers to
// the backend and is declared after it, so it is destroyed first; sessions are locals of the test
// body and close before either.
class SocialProceduresTest : public testing::Test {
protected:
    SocialProceduresTest() {
        // Reads `now` at each call, so a test passes time simply by changing the field.
        options.clock = [this] { return now; };
        backend = std::make_unique<Backend>(options);
        router = std::make_unique<Router>(*backend);
        InstallSocialProcedures(*router);
        backend->With([](Services& services) {
            for (const std::uint64_t user : {Ana, Bo, Cy}) {
                services.accounts.Register(user);
                services.accounts.AllowToken(user, "token-" + std::to_string(user));
            }
        });
    }

    std::unique_ptr<Session> Connect(std::uint64_t user) { return std::make_unique<Session>(*router, user); }

    /// Ana leads "Embers", of the given access type; Bo is in it when it is open.
    std::string Found(Session& ana, int type) {
        // Type 0 can be joined directly with "alliance.join"; type 1 refuses that and takes a
        // request which a member of rank must accept.
        return ana.Call("alliance.create",
                        {{"name", "Embers"}, {"type", type}, {"avatar", 3}})["result"]["alliance_id"];
    }

    std::int64_t now = 1'000'000;
    Options options;
    std::unique_ptr<Backend> backend;
    std::unique_ptr<Router> router;
};

} // namespace

TEST_F(SocialProceduresTest, TheWelcomeListsTheSocialServicesInOrder) {
    const auto ana = Connect(Ana);
    std::vector<std::string> names;
    // Kept in a named variable because `items()` only refers to the object, and a temporary would
    // be gone before the loop body ran.
    const Json services = ana->Services();
    for (const auto& [name, value] : services.items()) {
        names.push_back(name);
    }
    // This is not alphabetical order, so the check holds only while the JSON type keeps insertion
    // order.
    EXPECT_EQ(names, (std::vector<std::string>{"notification", "chat", "message_system", "donations"}));
    EXPECT_TRUE(ana->Services()["chat"]["topics"].empty());
}

TEST_F(SocialProceduresTest, CreateSearchApplyAcceptPromoteAndKickFollowRanks) {
    const auto ana = Connect(Ana);
    const auto bo = Connect(Bo);
    const auto cy = Connect(Cy);
    const std::string id = Found(*ana, 1);
    EXPECT_EQ(ana->Call("alliance.search", {{"filter_name", "emb"}})["result"]["search"].size(), 1u);
    EXPECT_EQ(bo->Refused("alliance.join", {{"alliance_id", id}}), "The alliance does not take players that way.");

    bo->Call("alliance.request.join", {{"alliance_id", id}});
    EXPECT_EQ(ana->EventTypes(), std::vector<int>{4});
    // Cy fails on membership before rank is considered, hence a different message from the one Bo
    // gets below.
    EXPECT_EQ(cy->Refused("alliance.member.accept", {{"new_member_id", std::to_string(Bo)}}),
              "The player is in no alliance.");
    ana->Call("alliance.member.accept", {{"new_member_id", std::to_string(Bo)}});
    EXPECT_EQ(ana->EventTypes(), std::vector<int>{101});
    const auto accepted = bo->Events();
    ASSERT_EQ(accepted.size(), 1u);
    EXPECT_EQ(accepted[0]["type"], 1);
    EXPECT_EQ(accepted[0]["total_members"], 2);
    // The acceptance event carries the services again, so Bo learns of the alliance's chat topic
    // without reconnecting.
    EXPECT_EQ(accepted[0]["services"]["chat"]["topics"][0]["id"], "alliance." + id);

    const Json info = ana->Call("alliance.info", {{"alliance_id", id}})["result"];
    EXPECT_EQ(info["members"].size(), 2u);
    // An accepted player starts with role 2; a smaller number is a higher rank.
    EXPECT_EQ(info["members"][1]["alliance"]["role"], 2);

    EXPECT_EQ(bo->Refused("alliance.member.kickoff", {{"kicked_user_id", std::to_string(Ana)}}),
              "Only leaders and co-leaders may do that.");
    ana->Call("alliance.member.promote", {{"promoted_user_id", std::to_string(Bo)}, {"new_role", 1}});
    EXPECT_EQ(bo->EventTypes(), (std::vector<int>{3, 106}));
    // With role 1 Bo now passes the first check that stopped him above, and is stopped by the
    // comparison with his target's rank instead.
    EXPECT_EQ(bo->Refused("alliance.member.kickoff", {{"kicked_user_id", std::to_string(Ana)}}),
              "A member acts only on members of a lower rank.");
    // Nobody ranks below himself, so Bo cannot raise himself to role 0.
    EXPECT_EQ(bo->Refused("alliance.member.promote", {{"promoted_user_id", std::to_string(Bo)}, {"new_role", 0}}),
              "A member acts only on members of a lower rank.");

    // Empties what the promotion may have left, so that the kick's event is judged alone.
    ana->Events();
    ana->Call("alliance.member.kickoff", {{"kicked_user_id", std::to_string(Bo)}});
    // The kicked player gets only his own event of type 2; the 103 goes to those who remain.
    EXPECT_EQ(bo->EventTypes(), std::vector<int>{2});
    EXPECT_EQ(ana->EventTypes(), std::vector<int>{103});
    EXPECT_EQ(ana->Call("alliance.info", {{"alliance_id", id}})["result"]["members"].size(), 1u);
}

TEST_F(SocialProceduresTest, ChatTakesOnlyTextFromMembersStampsTheAuthorAndDoesNotEchoIt) {
    const auto ana = Connect(Ana);
    const auto bo = Connect(Bo);
    const auto cy = Connect(Cy);
    const std::string id = Found(*ana, 0);
    bo->Call("alliance.join", {{"alliance_id", id}});
    ana->Events();
    const std::string topic = "alliance." + id;
    // Claims Cy's uid on purpose and gives no role. The router must replace the uid with Bo's and
    // add his `ally_role`.
    const Json text = {{"type", 100},
                       {"message_info", {{"uid", std::to_string(Cy)}, {"uname", "Bo"}, {"msg", "hi"}, {"lvl", 4}}}};

    EXPECT_EQ(bo->Publish(topic, text).at(0), 17);
    // Bo's queue has not been emptied since he connected, so this also shows that his own join
    // sent him no event.
    EXPECT_TRUE(bo->Events().empty());
    const auto received = ana->Events();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0]["message_info"]["uid"], std::to_string(Bo));
    EXPECT_EQ(received[0]["message_info"]["ally_role"], 2);

    // Three refusals follow: a member publishing something other than chat text, an outsider
    // writing to the alliance topic, and a player writing to another's notifications. The checks
    // after them prove that none reached Ana or changed the membership.
    EXPECT_EQ(bo->Publish(topic, {{"type", 103}, {"kicked_user_name", "Ana"}}).at(0), 8);
    EXPECT_EQ(cy->Publish(topic, text).at(0), 8);
    EXPECT_EQ(bo->Publish("notifications." + std::to_string(Ana), {{"type", 2}}).at(0), 8);
    EXPECT_TRUE(ana->Events().empty());
    EXPECT_EQ(ana->Call("alliance.info", {{"alliance_id", id}})["result"]["members"].size(), 2u);

    const auto again = Connect(Ana);
    const Json history = again->Services()["chat"]["topics"][0]["history"];
    // The history holds Bo's join and his one accepted text; refused publishes leave no trace in
    // it.
    ASSERT_EQ(history.size(), 2u);
    EXPECT_EQ(history[0]["type"], 102);
    EXPECT_EQ(history[1]["message_info"]["msg"], "hi");
}

TEST_F(SocialProceduresTest, ReportsAndTheBanTheyBringSurviveReconnecting) {
    const auto ana = Connect(Ana);
    const std::string id = Found(*ana, 0);
    const auto bo = Connect(Bo);
    bo->Call("alliance.join", {{"alliance_id", id}});
    const auto cy = Connect(Cy);
    cy->Call("alliance.join", {{"alliance_id", id}});
    const Json report = {{"reported_id", std::to_string(Bo)}, {"message", {{"id", "m"}, {"text", "rude"}}}};
    ana->Call("chat.report.user", report);
    cy->Call("chat.report.user", report);
    EXPECT_EQ(ana->Refused("chat.report.user", {{"reported_id", std::to_string(Ana)}}), "No other player named.");

    const auto anaAgain = Connect(Ana);
    const Json reports = anaAgain->Services()["chat"]["reports"];
    // Two reports exist by now, but the welcome lists only the one Ana made herself.
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0]["message"]["text"], "rude");
    // Two different reporters are not yet enough for a ban.
    EXPECT_FALSE(Connect(Bo)->Services()["chat"].contains("banEndTimestamp"));

    backend->With([](Services& services) {
        services.accounts.Register(9);
        services.accounts.AllowToken(9, "token-9");
    });
    // The third reporter tips it, although player 9 is not in the alliance.
    Connect(9)->Call("chat.report.user", report);
    bo->Events();
    const auto boAgain = Connect(Bo);
    // The clock stands still, so the end is exactly 1'000'000 + 3600 = 1'003'600. Adding 3601
    // below puts the clock one past it, and the same publish is accepted.
    EXPECT_EQ(boAgain->Services()["chat"]["banEndTimestamp"], now + 3600);
    const Json text = {{"type", 100}, {"message_info", {{"msg", "hi"}}}};
    EXPECT_EQ(boAgain->Publish("alliance." + id, text).at(0), 8);
    now += 3601;
    EXPECT_EQ(boAgain->Publish("alliance." + id, text).at(0), 17);
}

TEST_F(SocialProceduresTest, DonationsGoToMatesOnlyAndFollowContributionsAndCollections) {
    const auto ana = Connect(Ana);
    const std::string id = Found(*ana, 0);
    const auto bo = Connect(Bo);
    bo->Call("alliance.join", {{"alliance_id", id}});
    const auto cy = Connect(Cy);
    ana->Events();

    ana->Call("donation.request", {{"item_id", 3}, {"amount", 5}, {"donation_id", "r1"}, {"type", "gems"}});
    EXPECT_TRUE(ana->Events().empty());
    EXPECT_EQ(bo->EventTypes(), std::vector<int>{700});
    EXPECT_TRUE(cy->Events().empty());
    EXPECT_EQ(cy->Refused("donation.contribute",
                          {{"requester_id", std::to_string(Ana)}, {"donation_id", "r1"}, {"amount", 1}}),
              "The player is in no alliance.");
    EXPECT_EQ(bo->Refused("donation.contribute", {{"requester_id", Ana}, {"donation_id", "r1"}, {"amount", 6}}),
              "The request does not take that amount.");
    // The same id as a signed number, here -446744073709551615, must still find Ana's request.
    // Other calls in this test send it as a string or an unsigned number.
    bo->Call("donation.contribute",
             {{"requester_id", static_cast<std::int64_t>(Ana)}, {"donation_id", "r1"}, {"amount", 2}});
    EXPECT_EQ(ana->EventTypes(), std::vector<int>{701});
    // Amounts at or beyond the ends of the range are too much, however the sum would come out.
    for (const Json& amount : {Json(std::numeric_limits<int>::max()), Json(1e20), Json(-1e20)}) {
        EXPECT_EQ(
            bo->Refused("donation.contribute", {{"requester_id", Ana}, {"donation_id", "r1"}, {"amount", amount}}),
            "The request does not take that amount.")
            << amount.dump();
    }
    // Only 2 were contributed, so 3 is refused although the request was for 5.
    EXPECT_EQ(ana->Refused("donation.collect", {{"contributor_id", Bo}, {"donation_id", "r1"}, {"amount", 3}}),
              "There is not so much to collect.");
    ana->Call("donation.collect", {{"contributor_id", Bo}, {"donation_id", "r1"}, {"amount", 2}});

    const Json state = Connect(Bo)->Services()["donations"]["donations"];
    ASSERT_EQ(state.size(), 1u);
    // Collecting raises its own counter and leaves the contributed amount as it was.
    EXPECT_EQ(state[0]["contributions"][0]["amount_contributed"], 2);
    EXPECT_EQ(state[0]["contributions"][0]["amount_collected"], 2);
    EXPECT_EQ(state[0]["requester_id"], static_cast<std::int64_t>(Ana));

    // Bo gets the answer for an unknown request, since only the requester can remove it.
    EXPECT_EQ(bo->Refused("donation.remove", {{"donation_id", "r1"}}), "No such request.");
    ana->Call("donation.remove", {{"donation_id", "r1"}});
    // Bo last looked after the 700, so neither his contribution nor Ana's collecting sent him an
    // event.
    EXPECT_EQ(bo->EventTypes(), std::vector<int>{702});
    EXPECT_TRUE(ana->Call("donation.login")["result"]["donations"]["donations"].empty());
}

TEST_F(SocialProceduresTest, InboxMessagesAreSentFlaggedAndDeletedByTheirOwner) {
    const auto ana = Connect(Ana);
    const auto bo = Connect(Bo);
    ana->Call("messaging_system.send", {{"destination_type", "user"},
                                        {"destination_data", {{"user_id", std::to_string(Bo)}}},
                                        {"payload_type", "plain_text"},
                                        {"payload_data", {{"title", "Hi"}, {"text", "there"}}}});
    const auto arrived = bo->Events();
    ASSERT_EQ(arrived.size(), 1u);
    EXPECT_EQ(arrived[0]["type"], 600);
    const std::string id = arrived[0]["msg"]["id"];
    EXPECT_EQ(arrived[0]["msg"]["origin_data"]["id"], std::to_string(Ana));

    // Even the sender cannot flag the message once it is in Bo's inbox.
    EXPECT_EQ(ana->Refused("messaging_system.add_properties", {{"msg_id", id}, {"properties", {"read"}}}),
              "No such message.");
    // The flag is sent twice but must be stored once; the next session's welcome shows the stored
    // state.
    bo->Call("messaging_system.add_properties", {{"msg_id", id}, {"properties", {"read", "read"}}});
    EXPECT_EQ(Connect(Bo)->Services()["message_system"]["msgs"][0]["properties"], Json::array({"read"}));
    EXPECT_EQ(ana->Refused("messaging_system.delete", {{"msg_id", id}}), "No such message.");
    bo->Call("messaging_system.delete", {{"msg_id", id}});
    EXPECT_TRUE(Connect(Bo)->Services()["message_system"]["msgs"].empty());
}

TEST_F(SocialProceduresTest, ASessionActsOnlyForItsOwnAccount) {
    const auto ana = Connect(Ana);
    // Id 7 is a registered player, so the refusal comes from the mismatch with the session and not
    // from an unknown account.
    EXPECT_EQ(ana->Refused("players.ranking", {{"user_id", "7"}}), "A session acts only for its own account.");
    EXPECT_EQ(ana->Call("players.ranking", {{"user_id", Ana}})["result"]["me"]["id"], std::to_string(Ana));
}

} // namespace LocalServer

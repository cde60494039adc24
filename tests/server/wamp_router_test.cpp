/*
 * Runs a local server inside the test process and talks to it over real loopback HTTP and
 * websocket connections. A test usually logs a user in over HTTP, connects to the endpoint the
 * login names, and sends a HELLO with the same user's token. From then on it trades JSON frames
 * whose first element is the message type. The fixture registers one answering procedure, one
 * refusing procedure and one topic rule, and the tests check how frames, sessions and
 * subscriptions behave around them. Some steps go straight to the server's router object, so a
 * test can act as the server and as a client at once.
 */
#include "server/http/json.h"
#include "server/realtime/wamp_router.h"
#include "server/server.h"

#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <optional>
#include <thread>

namespace LocalServer {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using asio::ip::tcp;

// This id is above the largest signed 64-bit value, about 9.22e18, and a double would round off
// its final 1. A signed or floating-point conversion anywhere on the way would therefore show up
// in the expected strings.
constexpr std::uint64_t Ana = 18'000'000'000'000'000'001ULL;
constexpr std::uint64_t Bo = 7;

/// A websocket peer that speaks WAMP frames as JSON and gives up on an answer after a few seconds.
class Peer {
public:
    explicit Peer(const std::string& url) {
        const auto hostStart = url.find("//") + 2;
        const auto portStart = url.find(':', hostStart) + 1;
        const auto pathStart = url.find('/', portStart);
        const std::string host = url.substr(hostStart, portStart - 1 - hostStart);
        const std::string port = url.substr(portStart, pathStart - portStart);
        tcp::resolver resolver(_io);
        beast::get_lowest_layer(_ws).connect(resolver.resolve(host, port));
        // The decorator edits the upgrade request, so it must be set before the handshake sends
        // it.
        _ws.set_option(websocket::stream_base::decorator([](websocket::request_type& request) {
            request.set(beast::http::field::sec_websocket_protocol, "wamp.2.json");
        }));
        websocket::response_type response;
        _ws.handshake(response, host, url.substr(pathStart));
        subprotocol = std::string(response[beast::http::field::sec_websocket_protocol]);
        _ws.text(true);
    }

    void Send(const Json& message) { SendText(message.dump()); }
    void SendText(const std::string& text) { _ws.write(asio::buffer(text)); }

    /// The next frame, or none when the peer closed or nothing came.
    std::optional<Json> Receive(std::chrono::milliseconds wait = std::chrono::seconds(5)) {
        beast::flat_buffer buffer;
        // Stays empty until the read completes, which tells a timeout apart from a read that
        // finished, with or without an error.
        std::optional<beast::error_code> result;
        _ws.async_read(buffer, [&](beast::error_code ec, std::size_t) { result = ec; });
        // An io_context that has run out of work counts as stopped, and without the restart the
        // next run would return at once.
        _io.restart();
        _io.run_for(wait);
        if (!result) {
            // The pending read refers to `buffer` and `result` on this stack frame. It has to be
            // cancelled and its handler run to the end before returning, or it would later write
            // to dead locals.
            beast::get_lowest_layer(_ws).cancel();
            _io.restart();
            _io.run();
            return std::nullopt;
        }
        if (*result) {
            return std::nullopt;
        }
        return Json::parse(beast::buffers_to_string(buffer.data()));
    }

    std::string subprotocol;

private:
    // Declared before the stream that uses it, so it is built first and destroyed last.
    asio::io_context _io;
    websocket::stream<beast::tcp_stream> _ws{_io};
};

class WampRouterTest : public testing::Test {
protected:
    void SetUp() override {
        options.clock = [] { return 1000; };
        server.emplace(options);
        server->Realtime().Register("echo", [](WampContext& context) {
            return Json{{"result", context.kwargs}, {"user", std::to_string(context.caller.userId)}};
        });
        server->Realtime().Register(
            "refuse", [](WampContext&) -> Json { throw WampError("app.error.refused", "Not today.", 42); });
        server->Realtime().RegisterTopic("room.", [](WampContext& context, const std::string&) -> std::optional<Json> {
            // A publication without a type counts as type 0 and is refused too.
            if (context.kwargs.value("type", 0) != 100) {
                throw WampError("wamp.error.not_authorized", "Only text.");
            }
            // The rule returns what subscribers will get, so an author supplied by the sender is
            // overwritten here.
            Json delivered = context.kwargs;
            delivered["author"] = std::to_string(context.caller.userId);
            return delivered;
        });
    }

    /// Logs in over HTTP and returns the endpoint that the login names.
    std::string LogIn(std::uint64_t user) {
        httplib::Client client(server->Origin());
        const std::string path = "/api/v3/" + std::to_string(user) + "/device/user/login";
        const Json answer = Parse(client.Post(path, httplib::Params{{"security_token", Token(user)}}).value().body);
        return answer["generic_data"]["social"]["websocket_endpoints"][0];
    }

    static std::string Token(std::uint64_t user) { return "token-" + std::to_string(user); }

    static Json Hello(std::uint64_t user, const std::string& token) {
        return Json::array(
            {1, "", {{"roles", {{"caller", Json::object()}}}, {"user_id", user}, {"security_token", token}}});
    }

    /// A peer that has joined as the user; its WELCOME in `welcome`.
    std::unique_ptr<Peer> Join(std::uint64_t user, Json* welcome = nullptr) {
        auto peer = std::make_unique<Peer>(LogIn(user));
        peer->Send(Hello(user, Token(user)));
        const std::optional<Json> answer = peer->Receive();
        // An ASSERT cannot be used in a function that returns a value, so after a failure here the
        // peer is still returned and the test goes on.
        EXPECT_TRUE(answer && (*answer)[0] == 2) << (answer ? answer->dump() : "nothing");
        if (welcome && answer) {
            *welcome = *answer;
        }
        return peer;
    }

    /// Whether the next frame that a joined peer receives answers a call made now, so nothing came before it.
    static bool NothingElseFor(Peer& peer) {
        // Frames arrive in order on one connection, so a stray event would be read before the
        // result of call 99 and make this false. This also avoids waiting out the receive timeout
        // to show silence.
        peer.Send(Json::array({48, 99, Json::object(), "echo"}));
        const std::optional<Json> next = peer.Receive();
        return next && (*next)[0] == 50 && (*next)[1] == 99;
    }

    Options options;
    std::optional<Server> server;
};

TEST_F(WampRouterTest, TheLoginNamesTheWebsocketAndAWelcomeAnnouncesAStableNotificationSubscription) {
    const std::string url = LogIn(Bo);
    EXPECT_EQ(url, server->WebSocketUrl());
    EXPECT_TRUE(url.starts_with("ws://127.0.0.1:"));

    Json first;
    Json second;
    {
        auto peer = Join(Bo, &first);
        EXPECT_EQ(peer->subprotocol, "wamp.2.json");
    }
    server->Stop();
    server->Start();
    // The returned peer is dropped at once, as only its welcome is needed for the comparison.
    Join(Bo, &second);
    const Json& topics = first[2]["services"]["notification"]["topics"];
    ASSERT_EQ(topics.size(), 1U);
    EXPECT_EQ(topics[0]["subscription_id"], Router::SubscriptionId(Router::NotificationTopic(Bo)));
    EXPECT_EQ(second[2]["services"]["notification"]["topics"], topics);
    EXPECT_NE(first[1], second[1]) << "each join is a new session";
}

TEST_F(WampRouterTest, AHelloWithoutTheAccountsTokenIsAborted) {
    Peer peer(LogIn(Bo));
    // The three cases are a wrong token, a valid token presented for another user's id, and no
    // credentials. All go over one socket, so an ABORT must leave the connection open.
    for (const Json& hello : {Hello(Bo, "guess"), Hello(Ana, Token(Bo)), Json::array({1, "", Json::object()})}) {
        peer.Send(hello);
        const std::optional<Json> answer = peer.Receive();
        ASSERT_TRUE(answer);
        EXPECT_EQ((*answer)[0], 3);
        EXPECT_EQ((*answer)[2], "wamp.error.authentication_failed");
    }
    peer.Send(Json::array({48, 0, Json::object(), "echo", Json::array()}));
    EXPECT_EQ((*peer.Receive())[2], "wamp.error.protocol_violation") << "no session, no calls";
}

TEST_F(WampRouterTest, CallsAreAnsweredByTheirProcedureOrRefusedWithItsError) {
    auto peer = Join(Ana);
    peer->Send(Json::array({48, 0, Json::object(), "echo", Json::array(), {{"a", 1}}}));
    EXPECT_EQ(*peer->Receive(), Json::parse(R"([50,0,{},[],{"result":{"a":1},"user":"18000000000000000001"}])"));

    peer->Send(Json::array({48, 1, Json::object(), "refuse", Json::array()}));
    // An ERROR frame holds the refused message's type in slot 1, its request id in slot 2, the
    // details in slot 3 and the error name in slot 4, which is why later checks read index 4.
    EXPECT_EQ(*peer->Receive(), Json::parse(R"([8,48,1,{"message":"Not today.","code":42},"app.error.refused"])"));

    peer->Send(Json::array({48, 2, Json::object(), "nothing.here"}));
    const Json missing = *peer->Receive();
    EXPECT_EQ(missing[2], 2);
    EXPECT_EQ(missing[4], "wamp.error.no_such_procedure");
}

TEST_F(WampRouterTest, PublicationsFollowTheirTopicRuleNeverReturnToTheirSenderAndStopAtAnUnsubscribe) {
    auto ana = Join(Ana);
    auto bo = Join(Bo);
    std::uint64_t sessions[] = {0, 0};
    for (int i = 0; i < 2; ++i) {
        sessions[i] = server->Realtime().SessionsOf(i == 0 ? Ana : Bo).front();
    }
    const std::uint64_t room = server->Realtime().Subscribe(sessions[0], "room.1");
    EXPECT_EQ(server->Realtime().Subscribe(sessions[1], "room.1"), room);

    // The acknowledgement gives Ana a frame to wait for, and the false author "9" must not survive
    // the topic rule.
    ana->Send(Json::array({16, 0, {{"acknowledge", true}}, "room.1", Json::array(), {{"type", 100}, {"author", "9"}}}));
    EXPECT_EQ((*ana->Receive())[0], 17);
    const Json event = *bo->Receive();
    EXPECT_EQ(event[0], 36);
    EXPECT_EQ(event[1], room);
    EXPECT_EQ(event[5]["author"], "18000000000000000001") << "the router names the author";
    EXPECT_TRUE(NothingElseFor(*ana)) << "no echo";

    ana->Send(Json::array({16, 1, {{"acknowledge", true}}, "room.1", Json::array(), {{"type", 103}}}));
    EXPECT_EQ((*ana->Receive())[4], "wamp.error.not_authorized");
    // No registered rule covers this topic, and that alone is enough for a refusal.
    ana->Send(Json::array({16, 2, {{"acknowledge", true}}, "elsewhere", Json::array(), Json::object()}));
    EXPECT_EQ((*ana->Receive())[4], "wamp.error.not_authorized");
    ana->Send(Json::array({32, 3, Json::object(), Router::NotificationTopic(Bo)}));
    EXPECT_EQ((*ana->Receive())[4], "wamp.error.not_authorized") << "subscriptions are the router's";
    EXPECT_TRUE(NothingElseFor(*bo));

    bo->Send(Json::array({34, 4, room}));
    EXPECT_EQ(*bo->Receive(), Json::array({35, 4}));
    ana->Send(Json::array({16, 5, Json::object(), "room.1", Json::array(), {{"type", 100}}}));
    EXPECT_TRUE(NothingElseFor(*bo)) << "an unsubscribed session hears the topic no more";
    // The subscription is already gone, so repeating the unsubscribe yields an error that names
    // message type 34.
    bo->Send(Json::array({34, 6, room}));
    const Json again = *bo->Receive();
    EXPECT_EQ(again[0], 8);
    EXPECT_EQ(again[1], 34);
    EXPECT_EQ(again[4], "wamp.error.no_such_subscription");
}

TEST_F(WampRouterTest, NotificationsReachTheUsersSessionsOrWaitForItsNextWelcome) {
    LogIn(Bo);
    // Bo has logged in but not joined, so this one is held. In the welcome it appears under key
    // "0", with the type lifted out and the remaining fields under "payload".
    server->Realtime().Notify(Bo, {{"type", 600}, {"message_id", "m"}});
    Json welcome;
    auto bo = Join(Bo, &welcome);
    EXPECT_EQ(welcome[2]["services"]["notification"]["pending"],
              Json::parse(R"({"0":{"type":600,"payload":{"message_id":"m"}}})"));

    server->Realtime().Notify(Bo, {{"type", 4}});
    const Json event = *bo->Receive();
    EXPECT_EQ(event[1], Router::SubscriptionId(Router::NotificationTopic(Bo)));
    // A live notification arrives flat, exactly as given to Notify, unlike the pending form in the
    // welcome.
    EXPECT_EQ(event[5], Json::parse(R"({"type":4})"));
}

TEST_F(WampRouterTest, ServicesJoinTheWelcomeAndAGoodbyeEndsOnlyTheSession) {
    // Registered before the join, because the service's answer is placed in the WELCOME under its
    // name.
    server->Realtime().RegisterService(
        "chat", [](WampContext& context) { return Json{{"user", std::to_string(context.caller.userId)}}; });
    Json welcome;
    auto bo = Join(Bo, &welcome);
    EXPECT_EQ(welcome[2]["services"]["chat"]["user"], "7");

    bo->Send(Json::array({6, Json::object(), "wamp.close.normal"}));
    EXPECT_EQ(*bo->Receive(), Json::parse(R"([6,{},"wamp.close.goodbye_and_out"])"));
    EXPECT_TRUE(server->Realtime().SessionsOf(Bo).empty());
    bo->Send(Hello(Bo, Token(Bo)));
    EXPECT_EQ((*bo->Receive())[0], 2) << "the same socket may join again";
}

TEST_F(WampRouterTest, AFrameThatIsNotWampClosesTheConnectionAndStoppingTheServerClosesEveryOne) {
    auto broken = Join(Bo);
    broken->SendText("{not json");
    // The peer gets an ABORT with the reason first, and only then does the connection end.
    EXPECT_EQ((*broken->Receive())[2], "wamp.error.protocol_violation");
    EXPECT_FALSE(broken->Receive());

    auto peer = Join(Ana);
    server->Stop();
    EXPECT_FALSE(peer->Receive());
    EXPECT_TRUE(server->Realtime().SessionsOf(Ana).empty());
}

} // namespace
} // namespace LocalServer

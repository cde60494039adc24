/*
 * Runs the connection manager against a local server's WAMP router, over the native and the
 * managed transport in turn. A player logs in over HTTP first; the manager takes its endpoint and
 * user from that login, joins a session, and then carries calls and notifications. Nothing moves
 * on the client side unless a test steps the frame loop, so tests act, step until a condition
 * holds, and compare what the callbacks noted. Where something must not happen, they step for a
 * fixed time instead and check that nothing was noted.
 */
#include "realtime_kit.h"

#include "backend_support/backend_test.h"
#include "framework/backend/login/tessaro_login.h"
#include "framework/data/attributes/attr.h"
#include "framework/data/storage/player_prefs_attr_storage.h"
#include "framework/device/hardware/empty_device_info.h"
#include "framework/realtime/installer/connection_installer.h"
#include "framework/realtime/manager/connection_manager.h"
#include "framework/realtime/wamp/wamp_connection.h"
#include "server/realtime/wamp_router.h"

#include <mutex>

namespace Testing {
namespace {

using Tessaro::Attributes::AttrDic;
using Tessaro::Connection::ConnectionInstaller;
using Tessaro::Connection::ConnectionManager;
using Tessaro::Connection::ConnectionManagerConfig;
using Velder::Make;
using Velder::Ref;
namespace WAMP = Tessaro::WAMP;

/// A player who has logged in over HTTP, and the connection manager over one of the two transports, against the
/// local server's router.
class ConnectionManagerTest : public BackendTest, public testing::WithParamInterface<Transport> {
protected:
    // The login has to be settled before the manager is given it, since the manager reads the
    // endpoint and the user from there. The scheduler, login and device are set before any test
    // calls Connect.
    ConnectionManagerTest() {
        Tessaro::Login::TessaroLogin::LoginConfig config;
        config.BaseUrl = server.BaseUrl();
        login = Make<Tessaro::Login::TessaroLogin>(client, config);
        login->SetStorage(Make<Tessaro::Attributes::PlayerPrefsAttrStorage>());
        login->DeviceInfo = device;
        login->Login();
        Settle();

        // Notes the number that arrived and sends the same fields back. The lock is needed because
        // the server may run this outside the test's thread; a call without n is noted as -1.
        server.Realtime().Register("test.echo", [this](LocalServer::WampContext& context) {
            const std::scoped_lock lock(_mutex);
            arrived.push_back(context.kwargs.value("n", -1));
            return context.kwargs;
        });
        // A held call gets no reply, which leaves it pending on the client until the connection
        // ends. Tests use it to have a call in flight at a moment of their choosing.
        server.Realtime().Register("test.hold", [](LocalServer::WampContext& context) {
            context.hold = true;
            return LocalServer::Json::object();
        });

        // Intervals are in seconds: a retry after 100 ms and a ping every 50 ms, so that
        // reconnects and pings fall within the short spans the tests step through.
        ConnectionManagerConfig fast;
        fast.ReconnectInterval = 0.1f;
        fast.PingInterval = 0.05f;
        // The default endpoint is a placeholder: the first test expects the login's address in its
        // place after joining.
        socket = MakeClient(GetParam(), {ConnectionInstaller::DefaultEndpoint}, loop);
        manager = Make<ConnectionManager>(socket, fast);
        manager->SetScheduler(loop.scheduler);
        manager->SetLoginData(login);
        manager->SetDeviceInfo(device);
        manager->OnClosed().Add(&owner, [this] { ++closed; });
        manager->OnConnected().Add(&owner, [this] { ++connected; });
        manager->OnProcessServices().Add(&owner, [this](const WAMP::KwargsRef& services) { lastServices = services; });
    }

    ~ConnectionManagerTest() override {
        // The manager goes first, while the socket that it listens to still exists.
        manager->Dispose();
        socket->Dispose();
    }

    // Connect merely starts the attempt. The frames stepped here carry the socket's opening and
    // the session's welcome, and the result tells whether the welcome came.
    bool Join() {
        manager->Connect();
        return loop.StepUntil([&] { return manager->IsConnected(); });
    }

    /// Calls the echo with `n`, noting its outcome in `outcomes`.
    Ref<WAMP::CallRequest> Echo(int n) {
        // The returned Ref is empty when the manager refuses the call, and set when the call is
        // sent or queued.
        return manager->Call(
            "test.echo", nullptr, AttrDic::Of({{"n", n}}),
            {&owner, [this, n](const Tessaro::Base::Error& error, const WAMP::ArgsRef&, const WAMP::KwargsRef& kwargs) {
                 // The fields are read only when there is no error, as a failed call need not
                 // carry any. A reply to 7 is noted as "7", a failure as "error " and its code.
                 outcomes.push_back(error.HasError() ? "error " + std::to_string(error.Code)
                                                     : std::to_string(kwargs->GetValue("n")->ToInt()));
                 (void)n;
             }});
    }

    // Returns a copy made under the lock, so the caller can compare it while the server goes on
    // adding.
    std::vector<int> Arrived() {
        const std::scoped_lock lock(_mutex);
        return arrived;
    }

    Ref<Tessaro::Hardware::EmptyDeviceInfo> device = Make<Tessaro::Hardware::EmptyDeviceInfo>();
    Ref<Tessaro::Login::TessaroLogin> login;
    FrameLoop loop;
    Ref<Tessaro::Connection::IWebSocketClient> socket;
    Ref<ConnectionManager> manager;
    int closed = 0;
    int connected = 0;
    WAMP::KwargsRef lastServices;
    std::vector<std::string> outcomes;
    std::vector<int> arrived;

private:
    std::mutex _mutex;
};

TEST_P(ConnectionManagerTest, TheLoginNamesTheEndpointAndThePlayerJoinsCallsAndStaysPinged) {
    ASSERT_TRUE(Join());
    EXPECT_EQ(manager->Urls(), std::vector<std::string>{server.WebSocketUrl()});
    ASSERT_TRUE(lastServices);
    EXPECT_TRUE(lastServices->ContainsKey("notification"));
    EXPECT_EQ(server.Realtime().SessionsOf(login->UserId()).size(), 1U);

    Echo(7);
    ASSERT_TRUE(loop.StepUntil([&] { return !outcomes.empty(); }));
    EXPECT_EQ(outcomes, std::vector<std::string>{"7"});

    // A ping every 200 ms, each answered: a peer that never answered would have been dropped after the fourth. The
    // server has 600 ms to answer, which a loaded machine gives it.
    ConnectionManagerConfig pinging;
    pinging.ReconnectInterval = 0.1f;
    pinging.PingInterval = 0.2f;
    manager->SetConfig(pinging);
    // 1.2 s at 0.2 s a ping is about six pings, well past the fourth, at which an unanswered
    // connection would be gone.
    loop.StepFor(1.2);
    EXPECT_TRUE(manager->IsConnected());
    EXPECT_EQ(closed, 0);
    // The streamed part is evaluated only when the expectation fails, so front() is not reached on
    // an empty list.
    EXPECT_TRUE(loop.failures.empty()) << loop.failures.front();
}

// A frame held up for longer than many ping intervals, as on a loaded machine, is followed by one ping: the pings that
// it missed are not sent one a frame in the frames after it, faster than any peer answers, which would drop the
// connection as one whose peer had answered none of them.
TEST_P(ConnectionManagerTest, AFrameHeldUpSendsOnePingAfterItAndTheConnectionStays) {
    ASSERT_TRUE(Join());
    // One frame of a whole second spans twenty ping intervals of 0.05 s. The eight frames after it
    // take no time; a backlog sent one a frame would put eight pings out before an answer could be
    // read.
    loop.scheduler->Update(1, 1);
    for (int frame = 0; frame < 8; ++frame) {
        loop.scheduler->Update(0, 0);
    }
    loop.StepFor(0.1);
    EXPECT_TRUE(manager->IsConnected());
    EXPECT_EQ(closed, 0);
}

TEST_P(ConnectionManagerTest, NotificationsReachTheirListenersWithAnObjectEvenWhenTheyCarryNoFields) {
    // Sent before the player has joined, so the server keeps it and it arrives as a pending
    // notification, not a live one.
    server.Realtime().Notify(login->UserId(), {{"type", 600}, {"message_id", "m1"}});
    std::vector<std::string> seen;
    manager->OnPendingNotification().Add(&owner, [&](int type, const std::string& topic, const WAMP::KwargsRef& p) {
        seen.push_back("pending " + std::to_string(type) + " " + topic + " " + p->GetValue("message_id")->ToString());
    });
    manager->OnNotificationReceived().Add(&owner, [&](int type, const std::string& topic, const WAMP::KwargsRef& p) {
        seen.push_back("live " + std::to_string(type) + " " + topic + " " + std::to_string(p->Count()));
    });
    ASSERT_TRUE(Join());
    const std::string topic = LocalServer::Router::NotificationTopic(login->UserId());
    // A WAMP event with a subscription, the publication 1 and empty details, but no arguments at
    // all. The listener must still get an object, with the type 0 and a count of 0; the next event
    // carries one field, hence "live 4 notification 1".
    server.Realtime().SendRaw(login->UserId(),
                              "[36," + std::to_string(LocalServer::Router::SubscriptionId(topic)) + ",1,{}]");
    server.Realtime().Notify(login->UserId(), {{"type", 4}});
    ASSERT_TRUE(loop.StepUntil([&] { return seen.size() == 3; }));
    EXPECT_EQ(seen, (std::vector<std::string>{"pending 600 notification m1", "live 0 notification 0",
                                              "live 4 notification 1"}));
}

TEST_P(ConnectionManagerTest, AWrongTokenNeverConnects) {
    // The forced user takes the place of the login's own, with the right id and a wrong token.
    manager->SetForcedUser(ConnectionManager::UserData(login->UserId(), "not-the-token"));
    manager->Connect();
    // Waiting for the socket first shows that the transport did open, so what keeps the player out
    // afterwards is the refused token. The second that follows leaves room for several retries at
    // 0.1 s.
    ASSERT_TRUE(loop.StepUntil([&] { return manager->IsSocketConnected(); }));
    loop.StepFor(1);
    EXPECT_FALSE(manager->IsConnected());
    EXPECT_EQ(connected, 0);
    EXPECT_TRUE(server.Realtime().SessionsOf(login->UserId()).empty());
}

TEST_P(ConnectionManagerTest, KillingTheBackendMidCallFailsItOnceAndCallsMadeMeanwhileLeaveInOrderAfterTheWelcome) {
    ASSERT_TRUE(Join());
    std::vector<int> heldCodes;
    manager->Call("test.hold", nullptr, nullptr,
                  {&owner, [&](const Tessaro::Base::Error& error, const WAMP::ArgsRef&, const WAMP::KwargsRef&) {
                       heldCodes.push_back(error.Code);
                   }});
    // The server must have the call before it is stopped; otherwise the call could still be in the
    // queue and would not fail with the connection.
    ASSERT_TRUE(loop.StepUntil([&] { return server.Realtime().CallsReceived() == 1; }));
    // No new attempt before the drop has been told in full.
    manager->SetConfig(ConnectionManagerConfig{});

    server.Stop();
    ASSERT_TRUE(loop.StepUntil([&] { return closed > 0; }));
    // Further frames after the first closing, so that a second closing or a second answer to the
    // held call would show up in the counts below.
    loop.StepFor(0.3);
    EXPECT_EQ(heldCodes, std::vector<int>{WAMP::ErrorCodes::ConnectionClosed});
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(manager->IsConnected());

    // Unlike before the first welcome, calls made after a drop are accepted and wait in a queue,
    // so the request is not empty.
    EXPECT_TRUE(Echo(1));
    EXPECT_TRUE(Echo(2));
    loop.StepFor(0.5);
    EXPECT_TRUE(Arrived().empty());
    EXPECT_TRUE(outcomes.empty());

    const int connectedBefore = connected;
    // Brings the short retry back, so that the manager finds the restarted server. Designated
    // initialisers have to follow the order in which the fields are declared.
    manager->SetConfig(ConnectionManagerConfig{.PingInterval = 10, .ReconnectInterval = 0.1f});
    server.Start();
    ASSERT_TRUE(loop.StepUntil([&] { return outcomes.size() == 2; }));
    EXPECT_EQ(connected, connectedBefore + 1);
    EXPECT_EQ(Arrived(), (std::vector<int>{1, 2}));
    EXPECT_EQ(outcomes, (std::vector<std::string>{"1", "2"}));
    // The new session must not answer the held call a second time.
    EXPECT_EQ(heldCodes.size(), 1U);
}

TEST_P(ConnectionManagerTest, AMalformedFrameIsReportedAndTheNextValidOneWorks) {
    ASSERT_TRUE(Join());
    // The scheduler reports what a frame's handlers threw, and goes on.
    ExpectLoggedError("Error reading data");
    // The broken frame leaves before the echo's reply on the same connection, so a reply that
    // arrives proves that reading went on past it.
    server.Realtime().SendRaw(login->UserId(), "[50, oops");
    Echo(3);
    ASSERT_TRUE(loop.StepUntil([&] { return !outcomes.empty(); }));
    EXPECT_EQ(outcomes, std::vector<std::string>{"3"});
    EXPECT_TRUE(manager->IsConnected());
}

TEST_P(ConnectionManagerTest, DisconnectingWhileConnectingCancelsTheJoin) {
    manager->Connect();
    // No frame is stepped between the two calls, so the join is cancelled before it could get
    // anywhere. The second after it would be enough for a forgotten attempt to finish.
    manager->Disconnect();
    loop.StepFor(1);
    EXPECT_FALSE(manager->IsConnected());
    EXPECT_EQ(connected, 0);
    EXPECT_TRUE(server.Realtime().SessionsOf(login->UserId()).empty());
}

TEST_P(ConnectionManagerTest, ConnectingAgainLeavesALiveSessionAloneAndAfterADisconnectAnswersWhatWasPending) {
    ASSERT_TRUE(Join());
    EXPECT_FALSE(manager->Connect()) << "already connected";
    EXPECT_TRUE(manager->IsConnected());

    std::vector<int> heldCodes;
    manager->Call("test.hold", nullptr, nullptr,
                  {&owner, [&](const Tessaro::Base::Error& error, const WAMP::ArgsRef&, const WAMP::KwargsRef&) {
                       heldCodes.push_back(error.Code);
                   }});
    ASSERT_TRUE(loop.StepUntil([&] { return server.Realtime().CallsReceived() == 1; }));
    manager->Disconnect();
    EXPECT_FALSE(manager->IsConnected());
    loop.StepFor(0.2);

    ASSERT_TRUE(manager->Connect());
    // No frame has run since Connect, so the held call must have been answered by the time Connect
    // returns, before the new session exists.
    EXPECT_EQ(heldCodes, std::vector<int>{WAMP::ErrorCodes::ConnectionClosed});
    ASSERT_TRUE(loop.StepUntil([&] { return manager->IsConnected(); }));
    Echo(4);
    ASSERT_TRUE(loop.StepUntil([&] { return !outcomes.empty(); }));
    EXPECT_EQ(outcomes, std::vector<std::string>{"4"});
    EXPECT_EQ(heldCodes.size(), 1U);
}

// A call that no session can carry yet is refused at once, and the listeners of call errors hear of it too.
TEST_P(ConnectionManagerTest, ACallBeforeTheFirstWelcomeIsRefusedAtOnceReportedAndNeverSent) {
    std::vector<int> reported;
    manager->OnRPCError().Add(&owner, [&](const Tessaro::Base::Error& error) { reported.push_back(error.Code); });
    // The callback runs inside the call itself: the outcome and the report are checked without a
    // single frame in between.
    EXPECT_FALSE(Echo(1));
    EXPECT_EQ(outcomes, std::vector<std::string>{"error " + std::to_string(WAMP::ErrorCodes::NoSession)});
    EXPECT_EQ(reported, std::vector<int>{WAMP::ErrorCodes::NoSession});

    // Joining afterwards must not bring the refused call back. The extra frames give it time to
    // reach the server if it had been queued.
    ASSERT_TRUE(Join());
    loop.StepFor(0.3);
    EXPECT_TRUE(Arrived().empty());
    EXPECT_EQ(outcomes.size(), 1U);
}

// While the application is in the background the socket stands by: what is called meanwhile waits, and leaves in
// order once the application is back.
TEST_P(ConnectionManagerTest, NothingLeavesWhileTheSocketStandsByAndTheQueueLeavesWhenItWakes) {
    if (GetParam() == Transport::Managed) {
        GTEST_SKIP() << "the managed client never stands by";
    }
    manager->SetAppEvents(appEvents);
    ASSERT_TRUE(Join());
    appEvents->TriggerWillGoBackground();
    // Standby begins within the trigger, with no frame needed, so both echoes below are certain to
    // be made during it.
    ASSERT_TRUE(manager->IsSocketInStandby());

    Echo(1);
    Echo(2);
    loop.StepFor(0.5);
    EXPECT_TRUE(Arrived().empty());
    EXPECT_TRUE(outcomes.empty());

    appEvents->TriggerWasOnBackground();
    ASSERT_TRUE(loop.StepUntil([&] { return outcomes.size() == 2; }));
    EXPECT_EQ(Arrived(), (std::vector<int>{1, 2}));
    EXPECT_EQ(outcomes, (std::vector<std::string>{"1", "2"}));
}

// Runs each test above once for each transport, with the transport's name as the suffix of the
// test's name.
INSTANTIATE_TEST_SUITE_P(Transports, ConnectionManagerTest, testing::Values(Transport::Native, Transport::Managed),
                         [](const auto& info) { return Name(info.param); });

} // namespace
} // namespace Testing

/*
 * Plays a Velwire server and client against each other and reads the outcome from text journals
 * that recording delegates write. The fixture starts the server before each test, and Join
 * connects the client. A test then typically sends something, steps the kit until an expected line
 * shows up, and compares the journals. Delivery takes steps, so a line that must be absent is
 * looked for only after a later event has arrived. The last test does without the fixture and gets
 * both ends from factories bound in a dependency container.
 */
#include "network_recorder.h"
#include "transport_kits.h"

#include "engine/core/exception.h"
#include "framework/core/dependency/dependency_container.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace Tessaro::Network;
using Testing::NetworkRecorder;
using Velder::Make;
using Velder::Ref;
using Journal = std::vector<std::string>;

namespace {

// The recorder is attached to the server before Start, so it also hears the start itself. The
// client is made only in Join, so a test that never joins has a null _client and the destructor
// must check for it.
class VelwireNetwork : public ::testing::Test {
protected:
    VelwireNetwork() {
        _kit.Server()->AddDelegate(_serverLog);
        _kit.Server()->RegisterReceiver(_serverLog);
        _kit.Server()->Start();
    }
    ~VelwireNetwork() override {
        if (_client) {
            _client->Dispose();
        }
        _kit.Server()->Dispose();
    }

    // Steps until both ends agree on the connection: the client may count as connected before the
    // server has logged client 1, and tests rely on that id right away.
    Ref<INetworkClient> Join() {
        _client = _kit.NewClient();
        _client->AddDelegate(_clientLog);
        _client->RegisterReceiver(_clientLog);
        _client->Connect();
        EXPECT_TRUE(_kit.StepUntil([&] { return _client->Connected() && Has(_serverLog, "server connected 1"); }));
        return _client;
    }

    Testing::VelwireKit _kit;
    Ref<NetworkRecorder> _serverLog = Make<NetworkRecorder>("server");
    Ref<NetworkRecorder> _clientLog = Make<NetworkRecorder>("client");
    Ref<INetworkClient> _client;
};

TEST_F(VelwireNetwork, TheWholeTypeRangeTravelsAndTheFlagPicksTheChannel) {
    const auto client = Join();
    // 0 and 205 are the two ends of the range used here. Only 205 is waited for below; 0 was sent
    // first and must be in the journal by then.
    for (const std::uint8_t type : {0, 205}) {
        NetworkMessageSenderExtensions::SendMessage(*client, NetworkMessageData{type, true, nullptr},
                                                    std::vector<std::uint8_t>{type});
    }
    ASSERT_TRUE(_kit.StepUntil([&] { return Has(_serverLog, "server message 205 [1;]:205,"); }));
    EXPECT_TRUE(Has(_serverLog, "server message 0 [1;]:0,"));

    // The receiver hears first, and a client's header names no one.
    NetworkMessageSenderExtensions::SendMessage(*_kit.Server(), NetworkMessageData{3, false, nullptr},
                                                std::vector<std::uint8_t>{7});
    ASSERT_TRUE(_kit.StepUntil([&] { return Has(_clientLog, "client header 3"); }));
    const Journal& journal = _clientLog->Journal();
    // Both lines are in one journal, so the position after the message must be exactly the
    // position of the header, with nothing between them.
    EXPECT_EQ(std::ranges::find(journal, "client message 3:7,") + 1, std::ranges::find(journal, "client header 3"));

    const auto unreliable =
        Make<VelwireNetworkMessage>(NetworkMessageData{1, true, nullptr}, std::vector<Ref<Velwire::Connection>>{});
    const auto reliable =
        Make<VelwireNetworkMessage>(NetworkMessageData{1, false, nullptr}, std::vector<Ref<Velwire::Connection>>{});
    // The second field of the data selects the channel: true gives 1, false gives 0.
    EXPECT_EQ(unreliable->ChannelId(), 1);
    EXPECT_EQ(reliable->ChannelId(), 0);
    reliable->Send();
    // Sending gives up the writer even with an empty connection list, so a message cannot be
    // written to after Send.
    EXPECT_FALSE(reliable->Writer());
}

TEST_F(VelwireNetwork, TypesBeyondTheEnginesRangeAreRefused) {
    // 207 is the last type accepted and 208 the first refused, and the refusal comes from
    // CreateMessage, before anything is sent.
    EXPECT_NO_THROW(_kit.Server()->CreateMessage(NetworkMessageData{207, false, nullptr}));
    try {
        _kit.Server()->CreateMessage(NetworkMessageData{208, false, nullptr});
        FAIL();
    } catch (const Velder::ArgumentException& e) {
        EXPECT_STREQ(e.what(), "Message type is too big.");
    }
}

TEST_F(VelwireNetwork, AServerFailureReachesTheClientAsAnErrorAndEndsItsConnection) {
    const auto client = Join();
    // Empties the journal of the connection's lines, so what is found later stems from the
    // failure.
    _serverLog->Take();
    _kit.Server()->Fail(Tessaro::Base::Error(7, "Match over"));
    ASSERT_TRUE(_kit.StepUntil([&] { return Has(_clientLog, "client error Match over"); }));
    EXPECT_FALSE(client->Connected());
    EXPECT_TRUE(Has(_clientLog, "client disconnected"));
    ASSERT_TRUE(_kit.StepUntil([&] { return Has(_serverLog, "server disconnected 1"); }));
    // The server's own delegates are not told of the failure.
    EXPECT_EQ(std::ranges::count_if(_serverLog->Journal(),
                                    [](const std::string& line) { return line.starts_with("server error"); }),
              0);
}

TEST_F(VelwireNetwork, ADelegateAddedToAConnectedClientHearsSoAtOnce) {
    const auto client = Join();
    const auto late = Make<NetworkRecorder>("late");
    client->AddDelegate(late);
    // The client is already connected, so the newcomer gets the connected call straight after its
    // registration, without a step of the kit.
    EXPECT_EQ(late->Take(), (Journal{"late registered", "late connected"}));
    EXPECT_EQ(client->ClientId(), 1);
}

TEST_F(VelwireNetwork, MessagesToClientsWithoutAConnectionGoNowhere) {
    Join();
    _clientLog->Take();
    // Id 9 belongs to no connection, while 1 is the joined client. Message 4 goes out before
    // message 5 on the same channel, so once 5 has arrived, 4 would have been seen too.
    NetworkMessageSenderExtensions::SendMessage(
        *_kit.Server(), NetworkMessageData{4, false, NetworkMessageData::Ids({9})}, std::vector<std::uint8_t>{1});
    NetworkMessageSenderExtensions::SendMessage(
        *_kit.Server(), NetworkMessageData{5, false, NetworkMessageData::Ids({1})}, std::vector<std::uint8_t>{2});
    ASSERT_TRUE(_kit.StepUntil([&] { return Has(_clientLog, "client message 5:2,"); }));
    EXPECT_FALSE(Has(_clientLog, "client message 4:1,"));
}

TEST_F(VelwireNetwork, TheClientMeasuresDelayOnTheServersClock) {
    const auto client = Join();
    const int stamp = _kit.Server()->GetTimestamp();
    const int delay = client->GetDelay(stamp);
    // The stamp is taken from the server and measured by the client, so the two clocks may differ
    // a little: down to -50 is accepted, and 1000 is already too much.
    EXPECT_GE(delay, -50);
    EXPECT_LT(delay, 1000);
}

TEST_F(VelwireNetwork, APortInUseFailsToStartAndTellsNoDelegate) {
    // Takes the port that the fixture's running server already listens on, which makes the start
    // fail.
    const auto other = Make<VelwireNetworkServer>(_kit.scheduler, _kit.Velwire()->LocalPort());
    const auto log = Make<NetworkRecorder>("other");
    other->AddDelegate(log);
    try {
        other->Start();
        FAIL();
    } catch (const Velder::InvalidOperationException& e) {
        EXPECT_STREQ(e.what(), "Failed to start.");
    }
    EXPECT_FALSE(other->Running());
    EXPECT_EQ(log->Take(), Journal{});
    other->Dispose();
}

// The installer's factories make ends with its settings and the bound delegates; an empty address means this machine.
TEST(VelwireNetworkInstallerTest, TheFactoriesMakeConfiguredEndsWithTheBoundDelegates) {
    Tessaro::Dependency::DependencyContainer container;
    const auto scheduler = Make<Tessaro::Utils::UpdateScheduler>();
    const auto watcher = Make<NetworkRecorder>("bound");
    container.Bind<Tessaro::Utils::IUpdateScheduler>().ToInstance(scheduler);
    container.Bind<INetworkServerDelegate>().ToInstance(watcher);
    container.Bind<INetworkClientDelegate>().ToInstance(watcher);
    const auto installer = Make<VelwireNetworkInstaller>();
    EXPECT_EQ(installer->Settings.Config.ServerAddress, "localhost");
    EXPECT_EQ(installer->Settings.Config.ServerPort, 8888);
    // Must come before InstallBindings, so that the factories work with these values instead of
    // the defaults checked above.
    installer->Settings.Config = {"", 0};
    installer->InstallBindings(container);

    const auto server = container.Resolve<INetworkServerFactory>()->Create().As<VelwireNetworkServer>();
    ASSERT_TRUE(server);
    // Players on other machines can reach it.
    EXPECT_EQ(server->Address, "0.0.0.0");
    server->Start();
    // Take empties the journal, and nothing but the start is in it: creating the server tells its
    // delegate nothing, whereas creating the client below reports a registration.
    EXPECT_EQ(watcher->Take(), Journal{"bound started"});
    const auto client = container.Resolve<INetworkClientFactory>()->Create().As<VelwireNetworkClient>();
    ASSERT_TRUE(client);
    EXPECT_EQ(client->ServerAddr(), "localhost");
    EXPECT_EQ(client->ServerPort(), 0);
    EXPECT_EQ(watcher->Take(), Journal{"bound registered"});
    client->Dispose();
    server->Dispose();

    // A factory made directly from a default config, without the container, gives the same address
    // and port as the installer's defaults.
    const auto defaults = VelwireNetworkClientFactory(VelwireNetworkConfig{}).Create().As<VelwireNetworkClient>();
    EXPECT_EQ(defaults->ServerAddr(), "localhost");
    EXPECT_EQ(defaults->ServerPort(), 8888);
    defaults->Dispose();
}

} // namespace

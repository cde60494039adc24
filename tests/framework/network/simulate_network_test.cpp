/*
 * Exercises the decorators that add delays and blocking to an in-process transport, and the
 * installer that binds factories for them. The fixture puts one decorator on the server and one on
 * the client and records what each end reports in a journal. Tests send one-byte messages, move a
 * simulated clock by hand and compare the journals. Taking a journal also empties it, so each
 * expectation covers only what happened since the previous take.
 */
#include "framework/core/dependency/dependency_container.h"
#include "framework/core/scheduling/update_scheduler.h"
#include "framework/network/simulated/local_network_installer.h"
#include "network_recorder.h"

#include <gtest/gtest.h>

using namespace Tessaro::Network;
using Testing::NetworkRecorder;
using Velder::Make;
using Velder::Ref;
using Journal = std::vector<std::string>;

namespace {

// The payload is a single byte equal to the type, which is why type 5 shows up in a journal as
// "message 5:5,".
void Send(INetworkMessageSender& sender, std::uint8_t type, bool unreliable = false) {
    NetworkMessageSenderExtensions::SendMessage(sender, NetworkMessageData{type, unreliable, nullptr, 0},
                                                std::vector<std::uint8_t>{type});
}

/// A server and one client, each behind a simulated network; the client's clock is the scheduler's.
class SimulatedNetwork : public ::testing::Test {
protected:
    // The recorders are attached before starting and connecting, and the entries from that setup
    // are then thrown away, so every test begins connected and with empty journals.
    SimulatedNetwork() {
        _server->AddDelegate(_serverLog);
        _server->RegisterReceiver(_serverLog);
        _client->AddDelegate(_clientLog);
        _client->RegisterReceiver(_clientLog);
        _server->Start();
        _client->Connect();
        _serverLog->Take();
        _clientLog->Take();
    }

    // The decorators, the transport and the scheduler hold each other until they are disposed.
    ~SimulatedNetwork() override {
        _client->Dispose();
        _server->Dispose();
        _local->Dispose();
        Frame(0);
    }

    void Frame(float dt) { _scheduler->Update(dt, dt); }

    // Members are initialized in declaration order, and the decorators below take the scheduler
    // and the local server as arguments, so those two must stay declared first.
    Ref<Tessaro::Utils::UpdateScheduler> _scheduler = Make<Tessaro::Utils::UpdateScheduler>();
    Ref<LocalNetworkServer> _local = Make<LocalNetworkServer>();
    Ref<SimulateNetworkServer> _server = Make<SimulateNetworkServer>(_local);
    Ref<SimulateNetworkClient> _client = Make<SimulateNetworkClient>(_local, _scheduler);
    Ref<NetworkRecorder> _serverLog = Make<NetworkRecorder>("server");
    Ref<NetworkRecorder> _clientLog = Make<NetworkRecorder>("client");
};

TEST_F(SimulatedNetwork, WithoutDelaysMessagesAndEventsPassStraightThrough) {
    EXPECT_TRUE(_client->Connected());
    EXPECT_EQ(_client->ClientId(), 1);
    EXPECT_EQ(_server->Id(), _local->Id());
    Send(*_client, 4);
    // Each delivered message leaves two entries, a message and a header. The brackets hold the id
    // of the sending client, here 1.
    EXPECT_EQ(_serverLog->Take(), (Journal{"server message 4 [1;]:4,", "server header 4 [1;]"}));
    Send(*_server, 5);
    EXPECT_EQ(_clientLog->Take(), (Journal{"client message 5:5,", "client header 5"}));

    // A delegate added to the decorator is registered with the decorator itself, and not told it is connected.
    struct Registered final : Velder::Object, NetworkRecorder::INetworkClientDelegate {
        void OnClientRegistered(INetworkClient& client) override { seen = &client; }
        void OnClientConnected() override { connected = true; }
        void OnClientDisconnected() override {}
        void OnMessageReceived(const NetworkMessageData&) override {}
        void OnNetworkError(const Tessaro::Base::Error&) override {}
        INetworkClient* seen = nullptr;
        bool connected = false;
    };
    const auto registered = Make<Registered>();
    _client->AddDelegate(registered);
    EXPECT_EQ(registered->seen, static_cast<INetworkClient*>(_client.Get()));
    EXPECT_FALSE(registered->connected);

    // Failing through the decorator reaches both ends: the client hears the error before its
    // disconnection, and the server reports losing client 1 before it reports stopping.
    _server->Fail(Tessaro::Base::Error("down"));
    EXPECT_EQ(_clientLog->Take(), (Journal{"client error down", "client disconnected"}));
    EXPECT_EQ(_serverLog->Take(), (Journal{"server disconnected 1", "server stopped"}));
}

TEST_F(SimulatedNetwork, ReceptionDelayHoldsReliableMessagesAndReleasesThemInOrder) {
    _client->ReceptionDelay = 0.1f;
    Send(*_server, 1);
    Send(*_server, 2);
    Send(*_server, 3);
    EXPECT_TRUE(_clientLog->Take().empty());
    EXPECT_EQ(_client->PendingReceived(), 3u);
    // After 0.06 the 0.1 delay has not passed. The second frame brings the clock to 0.12, and all
    // three messages come out in that one update.
    Frame(0.06f);
    EXPECT_TRUE(_clientLog->Take().empty());
    Frame(0.06f);
    EXPECT_EQ(_clientLog->Take(), (Journal{"client message 1:1,", "client header 1", "client message 2:2,",
                                           "client header 2", "client message 3:3,", "client header 3"}));
}

TEST_F(SimulatedNetwork, BlockedEmissionHoldsMessagesUntilUnblocked) {
    _client->SetBlockEmission(true);
    Send(*_client, 1);
    Send(*_client, 2);
    // A whole second passes to show that blocking does not wear off with time. Unblocking then
    // delivers both messages within the call, with no frame needed.
    Frame(1);
    EXPECT_TRUE(_serverLog->Take().empty());
    _client->SetBlockEmission(false);
    EXPECT_EQ(_serverLog->Take(), (Journal{"server message 1 [1;]:1,", "server header 1 [1;]",
                                           "server message 2 [1;]:2,", "server header 2 [1;]"}));

    // The server decorator has no scheduler: its clock moves only when updated.
    _server->EmissionDelay = 0.5f;
    _server->SetBlockEmission(true);
    Send(*_server, 7);
    // Lifting the block does not cancel the delay. At 0.4 the message is still held, and at 0.6 it
    // is past its 0.5.
    _server->SetBlockEmission(false);
    EXPECT_TRUE(_clientLog->Take().empty());
    _server->Update(0.4f);
    EXPECT_TRUE(_clientLog->Take().empty());
    _server->Update(0.2f);
    EXPECT_EQ(_clientLog->Take(), (Journal{"client message 7:7,", "client header 7"}));
}

TEST_F(SimulatedNetwork, BlockedReceptionKeepsReliableOrderWhileUnreliableMessagesMayOvertake) {
    _server->SetBlockReception(true);
    Send(*_client, 1);
    Send(*_client, 2, true);
    Send(*_client, 3);
    EXPECT_TRUE(_serverLog->Take().empty());
    _server->SetBlockReception(false);
    // Three messages with two entries each make six. Only the count is checked, because the
    // unreliable one may come out ahead of the others.
    EXPECT_EQ(_serverLog->Take().size(), 6u);

    // A reliable message waits behind a delayed one; an unreliable one that draws no delay goes at once.
    _client->ReceptionDelay = 0.2f;
    Send(*_server, 1);
    // The delay is drawn when a message arrives, so clearing it now leaves message 1 due at 0.2.
    // Message 2 draws none but is reliable, so it queues behind message 1 until the 0.25 frame.
    _client->ReceptionDelay = 0;
    Send(*_server, 2);
    Send(*_server, 3, true);
    EXPECT_EQ(_clientLog->Take(), (Journal{"client message 3:3,", "client header 3"}));
    Frame(0.25f);
    EXPECT_EQ(_clientLog->Take(),
              (Journal{"client message 1:1,", "client header 1", "client message 2:2,", "client header 2"}));
}

TEST_F(SimulatedNetwork, NegativeDrawsCountAsNoDelay) {
    _client->ReceptionDelay = -1;
    EXPECT_EQ(_client->RandomReceptionDelay(), 0);
    _client->ReceptionDelay = 0.05f;
    _client->ReceptionDelayVariance = 0.1f;
    int atOnce = 0;
    for (int i = 0; i < 2000; ++i) {
        // Unreliable messages are used because a reliable one would wait behind any delayed one
        // before it. No frame runs in the loop, so only messages that drew no delay are counted,
        // and halving turns journal entries into messages.
        Send(*_server, 1, true);
        atOnce += static_cast<int>(_clientLog->Take().size()) / 2;
    }
    // A uniform draw between -0.05 and 0.15 falls below zero a quarter of the time, or 500 of
    // 2000, which is the middle of this band.
    EXPECT_GT(atOnce, 350);
    EXPECT_LT(atOnce, 650);
    EXPECT_GE(_client->RandomReceptionDelay(), 0);
}

TEST_F(SimulatedNetwork, ConnectingDiscardsHeldMessagesAndTheNextStepsIgnoreDueTimes) {
    _client->ReceptionDelay = 5;
    Send(*_server, 1);
    Send(*_server, 2);
    // Stepping by hand delivers one message per call, even though its delay of 5 has not passed.
    // Message 2 stays held, so the reconnection below has something to discard.
    EXPECT_TRUE(_client->ReceiveNextMessage());
    EXPECT_EQ(_clientLog->Take(), (Journal{"client message 1:1,", "client header 1"}));
    _client->Disconnect();
    _client->Connect();
    EXPECT_EQ(_client->PendingReceived(), 0u);
    EXPECT_FALSE(_client->ReceiveNextMessage());
    EXPECT_FALSE(_client->SendNextMessage());

    // Once disposed, the scheduler no longer drives it.
    Send(*_server, 3);
    _client->Dispose();
    // Ten seconds exceed the delay of 5, so a decorator still being updated would have released
    // message 3.
    Frame(10);
    EXPECT_EQ(_client->PendingReceived(), 1u);
}

TEST(LocalNetworkInstaller, BindsSimulatedFactoriesOverOneInProcessServer) {
    Tessaro::Dependency::DependencyContainer container;
    const auto scheduler = Make<Tessaro::Utils::UpdateScheduler>();
    container.Bind<Tessaro::Utils::IUpdateScheduler>().ToInstance(scheduler);
    const auto watcher = Make<NetworkRecorder>("bound");
    // One recorder serves as the delegate of both server and clients, so a single journal shows
    // how their events interleave.
    container.Bind<INetworkServerDelegate>().ToInstance(watcher);
    container.Bind<INetworkClientDelegate>().ToInstance(watcher);
    const auto installer = Make<LocalNetworkInstaller>();
    // Each pair is a delay followed by its variance, as the server's 0.2 and 0.1 below confirm.
    installer->Settings.Client.ReceptionDelay = {0.3f, 0};
    installer->Settings.Server.EmissionDelay = {0.2f, 0.1f};
    installer->InstallBindings(container);

    const auto server = container.Resolve<INetworkServerFactory>()->Create();
    const auto client = container.Resolve<INetworkClientFactory>()->Create();
    const auto second = container.Resolve<INetworkClientFactory>()->Create();
    ASSERT_TRUE(server.Is<SimulateNetworkServer>());
    ASSERT_TRUE(client.Is<SimulateNetworkClient>());
    EXPECT_EQ(client.As<SimulateNetworkClient>()->ReceptionDelay, 0.3f);
    EXPECT_EQ(server.As<SimulateNetworkServer>()->EmissionDelay, 0.2f);
    EXPECT_EQ(server.As<SimulateNetworkServer>()->EmissionDelayVariance, 0.1f);

    server->Start();
    client->Connect();
    second->Connect();
    EXPECT_EQ(second->ClientId(), 2);
    // The two registrations come from creating the clients; the server adds none. For each
    // connection the client's own event comes first, then the server's with the id. Ids 1 and 2
    // show that both clients reached the same server.
    EXPECT_EQ(watcher->Take(), (Journal{"bound registered", "bound registered", "bound started", "bound connected",
                                        "bound connected 1", "bound connected", "bound connected 2"}));
    for (const auto& each : {client, second}) {
        each->Dispose();
    }
    server->Dispose();
    container.Resolve<LocalNetworkServerFactory>()->CreateTyped()->Dispose();
    scheduler->Update(0, 0);
}

} // namespace

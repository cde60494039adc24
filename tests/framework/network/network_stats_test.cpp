/*
 * Checks the decorators that count traffic and sample latency around a network client or server.
 * Calls go through the decorator to the in-process transport, directly or with the simulated
 * network between them, while the scheduler's updates stand in for passing time. Latency comes by
 * two ways: the server sends stamped messages that clients sample, or a client polls a transport
 * that measures it itself. The installer tests then build the same layers from a container.
 * Everything created must be disposed and the scheduler run once more, since these objects hold
 * each other.
 */
#include "framework/core/dependency/dependency_container.h"
#include "framework/core/scheduling/update_scheduler.h"
#include "framework/network/simulated/local_network_installer.h"
#include "framework/network/stats/network_stats.h"
#include "network_recorder.h"

#include <gtest/gtest.h>

using namespace Tessaro::Network;
using Testing::NetworkRecorder;
using Velder::Make;
using Velder::Ref;
using Journal = std::vector<std::string>;

namespace {

/// An in-process client whose transport claims to measure its own latency.
class MeasuringClient final : public Velder::Object, public INetworkClient {
public:
    // Wraps an in-process client and forwards the connection and message calls to it. Only the
    // delay and latency answers are its own: saying that latency is supported makes the decorator
    // poll Latency instead of relying on stamped messages.
    explicit MeasuringClient(Ref<LocalNetworkServer> server) : _client(Make<LocalNetworkClient>(std::move(server))) {}

    std::uint8_t ClientId() const override { return _client->ClientId(); }
    bool Connected() const override { return _client->Connected(); }
    void Connect() override { _client->Connect(); }
    void Disconnect() override { _client->Disconnect(); }
    void AddDelegate(const Ref<INetworkClientDelegate>& dlg) override { _client->AddDelegate(dlg); }
    void RemoveDelegate(const Ref<INetworkClientDelegate>& dlg) override { _client->RemoveDelegate(dlg); }
    void RegisterReceiver(const Ref<INetworkMessageReceiver>& receiver) override {
        _client->RegisterReceiver(receiver);
    }
    int GetDelay(int /*networkTimestamp*/) const override { return 0; }
    bool LatencySupported() const override { return true; }
    int Latency() const override { return latency; }
    void Dispose() override { _client->Dispose(); }
    Ref<INetworkMessage> CreateMessage(const NetworkMessageData& data) override { return _client->CreateMessage(data); }

    // Set by the test before each time step, so that the next sample has a known value.
    int latency = 0;

private:
    Ref<LocalNetworkClient> _client;
};

class NetworkStats : public ::testing::Test {
protected:
    // The decorators, their transports and the scheduler hold each other until each is disposed; the scheduler lets
    // go of what left it at its next pass.
    ~NetworkStats() override {
        for (const Ref<NetworkStatsClient>& client : _clients) {
            client->Dispose();
        }
        _server->Dispose();
        // A step of zero length lets the scheduler drop the disposed objects without moving time
        // towards another ping.
        Seconds(0);
    }

    void Seconds(float dt) { _scheduler->Update(dt, dt); }
    // Clients made here are also kept in the fixture, so its destructor disposes them even when a
    // test ends early.
    Ref<NetworkStatsClient> NewClient(const Ref<INetworkClient>& transport) {
        return _clients.emplace_back(Make<NetworkStatsClient>(transport, _scheduler));
    }

    Ref<Tessaro::Utils::UpdateScheduler> _scheduler = Make<Tessaro::Utils::UpdateScheduler>();
    Ref<LocalNetworkServer> _local = Make<LocalNetworkServer>();
    Ref<NetworkStatsServer> _server = Make<NetworkStatsServer>(_local, _scheduler);
    std::vector<Ref<NetworkStatsClient>> _clients;
};

TEST_F(NetworkStats, UploadCountsTheEstimatedPayloadAndDownloadWhatTheTransportReports) {
    const auto client = NewClient(Make<LocalNetworkClient>(_local));
    const auto log = Make<NetworkRecorder>("server");
    _server->RegisterReceiver(log);
    _server->Start();
    client->Connect();

    const auto message = client->CreateMessage({});
    message->Writer()->Write(std::int32_t{7});
    message->Writer()->Write("abc");
    message->Send();
    // The estimate is 4 for the integer, 4 for the text's length and 2 for each of its three
    // characters: 14. The bytes that really arrive are fewer, 8, because the text travels as one
    // length byte and three single-byte characters.
    EXPECT_EQ(client->UploadBandwith(), 14);
    EXPECT_EQ(log->Take(), Journal{"server message 0 [1;]:7,0,0,0,3,97,98,99,"});

    struct Case {
        std::function<void(Tessaro::IO::IWriter&)> write;
        int bytes;
    };
    const std::vector<std::uint8_t> bytes{1, 2, 3, 4, 5};
    // Text and byte ranges are charged 4 for a length besides their content. The character outside
    // the basic plane thus costs 4 + 4 = 8, and three bytes taken from position 1 cost 4 + 3 = 7.
    // Plain values cost just their own size.
    const Case cases[] = {
        {[](auto& w) { w.Write(true); }, 1},
        {[](auto& w) { w.Write(std::uint64_t{1}); }, 8},
        {[](auto& w) { w.Write(2.5); }, 8},
        {[](auto& w) { w.Write(char16_t{'x'}); }, 2},
        {[](auto& w) { w.WriteShortFloat(1.5f); }, 2},
        // Text is counted as UTF-16: "é" is one unit, a character beyond the basic plane two.
        {[](auto& w) { w.Write("\xC3\xA9"); }, 6},
        {[](auto& w) { w.Write("\xF0\x9F\x90\x89"); }, 8},
        {[&](auto& w) { w.Write(bytes, 1, 3); }, 7},
        {[&](auto& w) { w.Write(bytes, 2); }, 6},
    };
    for (const auto& c : cases) {
        // The counter is a running total over the connection, so each case is measured as a
        // difference.
        const int before = client->UploadBandwith();
        const auto msg = client->CreateMessage({});
        c.write(*msg->Writer());
        msg->Send();
        EXPECT_EQ(client->UploadBandwith() - before, c.bytes);
    }

    // The in-process transport reports no length to a receiver, so download stays 0.
    NetworkMessageSenderExtensions::SendMessage(*_server, std::vector<std::uint8_t>{1, 2, 3});
    EXPECT_EQ(client->DownloadBandwith(), 0);
    // Three bytes and 4 for the length.
    EXPECT_EQ(_server->UploadBandwith(), 7);
    // Connects once while still connected and once after a disconnect; the upload total must then
    // be back at 0.
    client->Connect();
    client->Disconnect();
    client->Connect();
    EXPECT_EQ(client->UploadBandwith(), 0);
}

TEST_F(NetworkStats, WithoutLatencyOfItsOwnTheServerStampsMessagesThatClientsSample) {
    const auto client = NewClient(Make<LocalNetworkClient>(_local));
    const auto log = Make<NetworkRecorder>("client");
    client->AddDelegate(log);
    client->RegisterReceiver(log);
    _server->Start();
    client->Connect();
    // Drops the lines about registration and connection, so that the journal later holds only what
    // the stamped message causes.
    log->Take();
    // With no samples yet, all three figures are -1, which keeps them apart from a measured
    // latency of 0.
    EXPECT_EQ(client->LowestLatency(), -1);
    EXPECT_EQ(client->HighestLatency(), -1);
    EXPECT_EQ(client->AverageLatency(), -1);

    // Five seconds are too few for a stamp; the next step brings the total to eleven, and exactly
    // one has gone out by then.
    Seconds(5);
    EXPECT_TRUE(log->Take().empty());
    Seconds(6);
    // The in-process clock is shared, so the sampled delay is 0; the message still reaches receiver and delegates.
    const Journal journal = log->Take();
    ASSERT_EQ(journal.size(), 2u);
    // Only the first 18 characters, up to the colon, are compared: the body holds the time stamp,
    // which differs from run to run.
    EXPECT_EQ(journal[0].substr(0, 18), "client message 99:");
    EXPECT_EQ(journal[1], "client header 99");
    EXPECT_EQ(client->Latencies(), std::vector<int>{0});
    // The stamped messages are the decorator's own traffic and are left out of the upload count.
    EXPECT_EQ(_server->UploadBandwith(), 0);

    // Twenty more seconds would be enough for another stamp, but a stopped server sends none. The
    // sample already taken stays.
    _server->Stop();
    Seconds(20);
    EXPECT_EQ(client->Latencies().size(), 1u);
}

TEST_F(NetworkStats, ATransportThatMeasuresLatencyIsSampledAtThePingInterval) {
    const auto measuring = Make<MeasuringClient>(_local);
    const auto client = NewClient(measuring);
    client->PingInterval = 2;
    // Started underneath the decorator, which therefore stamps no messages of its own.
    _local->Start();
    client->Connect();
    // Each step is slightly longer than the interval of 2, so each update takes one sample.
    for (const int latency : {30, 10, 20}) {
        measuring->latency = latency;
        Seconds(2.01f);
    }
    // Samples are kept in ascending order, not in the order taken, so the lowest and highest are
    // the two ends. The average is 60 / 3 = 20.
    EXPECT_EQ(client->Latencies(), (std::vector<int>{10, 20, 30}));
    EXPECT_EQ(client->LowestLatency(), 10);
    EXPECT_EQ(client->HighestLatency(), 30);
    EXPECT_EQ(client->AverageLatency(), 20);

    // Connecting starts the samples afresh; an average truncates.
    client->Connect();
    EXPECT_EQ(client->AverageLatency(), -1);
    for (const int latency : {2, 1}) {
        measuring->latency = latency;
        Seconds(2.01f);
    }
    // 3 / 2 is 1.5, cut to 1.
    EXPECT_EQ(client->AverageLatency(), 1);
    // Disconnecting ends the sampling but keeps the list, so the figures can still be read
    // afterwards; only a new connection clears it.
    client->Disconnect();
    Seconds(10);
    EXPECT_EQ(client->Latencies(), (std::vector<int>{1, 2}));
}

TEST(NetworkStatsInstaller, DecoratesTheBoundFactoriesUnlessToldNotTo) {
    for (const bool rebind : {false, true}) {
        Tessaro::Dependency::DependencyContainer container;
        const auto scheduler = Make<Tessaro::Utils::UpdateScheduler>();
        container.Bind<Tessaro::Utils::IUpdateScheduler>().ToInstance(scheduler);
        // The local bindings must come first, because the statistics installer decorates factories
        // that are already bound.
        Make<LocalNetworkInstaller>()->InstallBindings(container);
        const auto stats = Make<NetworkStatsInstaller>();
        stats->Settings.Rebind = rebind;
        stats->Settings.PingInterval = 3;
        stats->InstallBindings(container);

        const auto server = container.Resolve<INetworkServerFactory>()->Create();
        const auto client = container.Resolve<INetworkClientFactory>()->Create();
        EXPECT_EQ(server.Is<NetworkStatsServer>(), rebind);
        EXPECT_EQ(client.Is<NetworkStatsClient>(), rebind);
        if (rebind) {
            EXPECT_EQ(client.As<NetworkStatsClient>()->PingInterval, 3);
            // The layers are statistics on the outside, then the simulated network, then the
            // in-process server.
            EXPECT_TRUE(server.As<NetworkStatsServer>()->Server().Is<SimulateNetworkServer>());
        }
        // Runs in both rounds: with or without the decorators, a client must be able to connect
        // and get its id.
        server->Start();
        client->Connect();
        EXPECT_EQ(client->ClientId(), 1);
        client->Dispose();
        server->Dispose();
        // The decorators leave the in-process server that they wrap open.
        container.Resolve<LocalNetworkServerFactory>()->CreateTyped()->Dispose();
        scheduler->Update(0, 0);
    }
}

TEST(NetworkStatsInstaller, OverTheSimulatedNetworkBlockedMessagesWaitAndLeaveInOrderWhileTheCountersGrow) {
    Tessaro::Dependency::DependencyContainer container;
    const auto scheduler = Make<Tessaro::Utils::UpdateScheduler>();
    container.Bind<Tessaro::Utils::IUpdateScheduler>().ToInstance(scheduler);
    const auto local = Make<LocalNetworkInstaller>();
    // The delay applies to what clients receive. Messages to the server are not held back, as the
    // last exchange shows.
    local->Settings.Client.ReceptionDelay = {0.1f, 0};
    local->InstallBindings(container);
    Make<NetworkStatsInstaller>()->InstallBindings(container);
    const auto server = container.Resolve<INetworkServerFactory>()->Create().As<NetworkStatsServer>();
    const auto client = container.Resolve<INetworkClientFactory>()->Create().As<NetworkStatsClient>();
    // As gives null for an object of another type, so this stops the test before either is used.
    ASSERT_TRUE(server && client);
    const auto atClient = Make<NetworkRecorder>("client");
    const auto atServer = Make<NetworkRecorder>("server");
    client->RegisterReceiver(atClient);
    server->RegisterReceiver(atServer);
    server->Start();
    client->Connect();

    const auto simulated = server->Server().As<SimulateNetworkServer>();
    // While emission is blocked the simulated server keeps messages back, but the decorator above
    // it has already counted them.
    simulated->SetBlockEmission(true);
    for (std::uint8_t i = 1; i <= 3; ++i) {
        NetworkMessageSenderExtensions::SendMessage(*server, NetworkMessageData{i}, std::vector<std::uint8_t>{i});
    }
    // One second is far beyond the reception delay of 0.1, so an empty journal shows that the
    // block, not the delay, holds the messages.
    scheduler->Update(1, 1);
    EXPECT_TRUE(atClient->Take().empty());
    // Each counts its byte and a length.
    EXPECT_EQ(server->UploadBandwith(), 15);

    // Released at once; the client then holds them for its reception delay.
    simulated->SetBlockEmission(false);
    EXPECT_TRUE(atClient->Take().empty());
    // Longer than the delay, so all three are due in this one update and must still come out in
    // the order sent.
    scheduler->Update(0.2f, 0.2f);
    EXPECT_EQ(atClient->Take(), (Journal{"client message 1:1,", "client message 2:2,", "client message 3:3,"}));

    NetworkMessageSenderExtensions::SendMessage(*client, NetworkMessageData{4}, std::vector<std::uint8_t>{4, 4});
    // No update is needed between sending and this check: the message reaches the server's
    // receiver during the send.
    EXPECT_EQ(atServer->Take(), (Journal{"server message 4 [1;]:4,4,"}));
    // Two bytes and 4 for the length.
    EXPECT_EQ(client->UploadBandwith(), 6);
    client->Dispose();
    server->Dispose();
    container.Resolve<LocalNetworkServerFactory>()->CreateTyped()->Dispose();
    scheduler->Update(0, 0);
}

} // namespace

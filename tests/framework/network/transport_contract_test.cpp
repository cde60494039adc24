#include "network_recorder.h"
#include "transport_kits.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace Tessaro::Network;
using Testing::NetworkRecorder;
using Testing::Send;
using Testing::TransportKit;
using Velder::Make;
using Velder::Ref;
using Journal = std::vector<std::string>;

namespace {

/// Every transport behaves alike to the layers above: these are the promises they build on.
class TransportContract : public ::testing::TestWithParam<std::size_t> {
protected:
    TransportContract() : _kit(Testing::AllTransports()[GetParam()].second()) {}
    ~TransportContract() override {
        for (const auto& client : _clients) {
            client->Dispose();
        }
        _kit->Server()->Dispose();
    }

    void StartServer() {
        const auto server = _kit->Server();
        server->AddDelegate(_serverLog);
        server->RegisterReceiver(_serverLog);
        server->Start();
        ASSERT_TRUE(_kit->StepUntil([&] { return server->Running(); })) << _kit->Name();
    }

    std::string Id(std::size_t n) const { return std::to_string(_kit->IdOf(n)); }

    /// Connects one more client and waits until both ends agree; the server numbers them in this order.
    Ref<INetworkClient> Join() {
        const auto client = _kit->NewClient();
        const auto log = Make<NetworkRecorder>("c" + std::to_string(_clients.size() + 1));
        client->AddDelegate(log);
        client->RegisterReceiver(log);
        _clients.push_back(client);
        _clientLogs.push_back(log);
        client->Connect();
        const std::string announced = "server connected " + Id(_clients.size());
        EXPECT_TRUE(_kit->StepUntil([&] { return client->Connected() && Has(_serverLog, announced); }))
            << _kit->Name() << ": " << announced;
        EXPECT_TRUE(Has(log, log->Journal().front().substr(0, 3) + "connected"));
        return client;
    }

    std::unique_ptr<TransportKit> _kit;
    Ref<NetworkRecorder> _serverLog = Make<NetworkRecorder>("server");
    std::vector<Ref<INetworkClient>> _clients;
    std::vector<Ref<NetworkRecorder>> _clientLogs;
};

TEST_P(TransportContract, ClientsConnectAndMessagesReachWhomTheyName) {
    StartServer();
    EXPECT_EQ(_serverLog->Take(), Journal{"server started"});
    const auto first = Join();
    const auto second = Join();
    if (_kit->ClientsKnowTheirId()) {
        EXPECT_EQ(first->ClientId(), _kit->IdOf(1));
        EXPECT_EQ(second->ClientId(), _kit->IdOf(2));
    }
    _serverLog->Take();

    // A client's message carries its sender's id, and the payload arrives whole, the empty one included.
    Send(*second, 5, {1, 2, 3});
    Send(*first, 6, {});
    ASSERT_TRUE(_kit->StepUntil([&] { return _serverLog->Journal().size() >= 4; })) << _kit->Name();
    Journal fromClients = _serverLog->Take();
    std::ranges::sort(fromClients);
    EXPECT_EQ(fromClients, (Journal{"server header 5 [" + Id(2) + ";]", "server header 6 [" + Id(1) + ";]",
                                    "server message 5 [" + Id(2) + ";]:1,2,3,", "server message 6 [" + Id(1) + ";]:"}));

    // Targeted: only the second client hears it.
    Send(*_kit->Server(), 7, {9}, NetworkMessageData::Ids({_kit->IdOf(2)}));
    ASSERT_TRUE(_kit->StepUntil([&] { return Has(_clientLogs[1], "c2 message 7" + _kit->ClientSideIds() + ":9,"); }))
        << _kit->Name();
    // Broadcast: with no list and with an empty one, both clients hear it.
    Send(*_kit->Server(), 8, {4});
    Send(*_kit->Server(), 10, {5}, NetworkMessageData::Ids({}));
    ASSERT_TRUE(_kit->StepUntil([&] {
        return Has(_clientLogs[0], "c1 message 10" + _kit->ClientSideIds() + ":5,") &&
               Has(_clientLogs[1], "c2 message 10" + _kit->ClientSideIds() + ":5,");
    })) << _kit->Name();
    EXPECT_TRUE(Has(_clientLogs[0], "c1 message 8" + _kit->ClientSideIds() + ":4,"));
    EXPECT_TRUE(Has(_clientLogs[1], "c2 message 8" + _kit->ClientSideIds() + ":4,"));
    EXPECT_FALSE(Has(_clientLogs[0], "c1 message 7" + _kit->ClientSideIds() + ":9,")) << _kit->Name();
}

TEST_P(TransportContract, DisconnectingIsSeenByBothEndsAndFreesTheClient) {
    StartServer();
    const auto first = Join();
    const auto second = Join();
    _serverLog->Take();
    first->Disconnect();
    ASSERT_TRUE(_kit->StepUntil([&] { return Has(_serverLog, "server disconnected " + Id(1)); })) << _kit->Name();
    ASSERT_TRUE(_kit->StepUntil([&] { return !first->Connected() && Has(_clientLogs[0], "c1 disconnected"); }))
        << _kit->Name();

    // The one who left hears no more broadcasts; the other still does.
    Send(*_kit->Server(), 8, {4});
    ASSERT_TRUE(_kit->StepUntil([&] { return Has(_clientLogs[1], "c2 message 8" + _kit->ClientSideIds() + ":4,"); }))
        << _kit->Name();
    EXPECT_FALSE(Has(_clientLogs[0], "c1 message 8" + _kit->ClientSideIds() + ":4,"));

    _kit->Server()->Stop();
    if (!_kit->StopEndsClients()) {
        // Sides of a shared room: the server leaves it, and its clients stay.
        EXPECT_TRUE(_kit->StepUntil([&] { return Has(_serverLog, "server stopped"); })) << _kit->Name();
        EXPECT_FALSE(_kit->Server()->Running());
        return;
    }
    // Stopping the server ends every connection at both ends.
    EXPECT_TRUE(Has(_serverLog, "server disconnected " + Id(2)));
    EXPECT_TRUE(Has(_serverLog, "server stopped"));
    EXPECT_TRUE(_kit->StepUntil([&] { return !second->Connected(); })) << _kit->Name();
}

TEST_P(TransportContract, ADelegateAddedToARunningServerHearsThatItRuns) {
    const auto late = Make<NetworkRecorder>("late");
    _kit->Server()->AddDelegate(late);
    EXPECT_EQ(late->Take(), Journal{});
    StartServer();
    const auto later = Make<NetworkRecorder>("later");
    _kit->Server()->AddDelegate(later);
    EXPECT_EQ(later->Take(), _kit->TellsLateDelegates() ? Journal{"later started"} : Journal{});
    // A client tells a new delegate at once that it is registered.
    const auto client = _kit->NewClient();
    _clients.push_back(client);
    client->AddDelegate(late);
    EXPECT_EQ(late->Take(), (Journal{"late started", "late registered"}));
}

/// Hangs up on the first message it gets, from inside its delivery.
class HangUp final : public Velder::Object, public INetworkMessageReceiver {
public:
    explicit HangUp(const Ref<INetworkClient>& client) : _client(client) {}
    void OnMessageReceived(const NetworkMessageData& data, Tessaro::IO::IReader& /*reader*/) override {
        received.push_back(data.MessageType);
        if (const Ref<INetworkClient> client = _client) {
            _client = nullptr;
            client->Disconnect();
        }
    }
    std::vector<int> received;

private:
    Velder::Weak<INetworkClient> _client;
};

TEST_P(TransportContract, AReceiverMayHangUpFromInsideADelivery) {
    StartServer();
    const auto client = Join();
    const auto hangUp = Make<HangUp>(client);
    client->RegisterReceiver(hangUp);
    // Sent together, so that stream transports deliver them in one go.
    Send(*_kit->Server(), 1, {1});
    Send(*_kit->Server(), 2, {2});
    ASSERT_TRUE(_kit->StepUntil([&] { return Has(_serverLog, "server disconnected " + Id(1)); })) << _kit->Name();
    ASSERT_TRUE(_kit->StepUntil([&] { return !client->Connected(); })) << _kit->Name();
    ASSERT_FALSE(hangUp->received.empty());
    EXPECT_EQ(hangUp->received.front(), 1);
}

INSTANTIATE_TEST_SUITE_P(Transports, TransportContract,
                         ::testing::Range<std::size_t>(0, Testing::AllTransports().size()),
                         [](const auto& info) { return Testing::AllTransports()[info.param].first; });

} // namespace

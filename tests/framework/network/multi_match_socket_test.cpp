/*
 * Plays two matches over one socket server, once on each listed transport, and checks that what is
 * said in one match stays there. A client joins by sending a match id under the connect type; the
 * controller then gets a match from the factory and passes that client's later messages to it. The
 * match answers through the sender it was given, which reaches its own clients. Socket traffic
 * takes time, so the test steps the transports until each stage is complete before it begins the
 * next.
 */
#include "framework/network/matches/multi_match_controller.h"
#include "network_recorder.h"
#include "transport_kits.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace Tessaro::Network;
using Testing::NetworkRecorder;
using Velder::Make;
using Velder::Ref;
using Journal = std::vector<std::string>;

namespace {

// Joining and playing share one connection, so the type used for play, 3 below, must differ from
// this one, or the message would be taken as a request to join.
constexpr std::uint8_t ConnectType = 60;

/// A match that answers every message to everyone in it, naming the match.
class EchoMatch final : public Velder::Object, public INetworkServerDelegate, public INetworkMessageReceiver {
public:
    EchoMatch(std::string id, Ref<INetworkMessageSender> sender) : _id(std::move(id)), _sender(std::move(sender)) {}

    void OnServerStarted() override {}
    void OnServerStopped() override {}
    void OnClientConnected(std::uint8_t /*clientId*/) override {}
    void OnClientDisconnected(std::uint8_t /*clientId*/) override {}
    void OnMessageReceived(const NetworkMessageData& /*data*/) override {}
    void OnNetworkError(const Tessaro::Base::Error& /*err*/) override {}
    // The answer carries no client list, which is what makes the sender address the whole match.
    // Its body is the match id's bytes followed by the byte received: 1 sent in "a" comes back as
    // 97,1.
    void OnMessageReceived(const NetworkMessageData& data, Tessaro::IO::IReader& reader) override {
        const std::uint8_t value = reader.ReadByte();
        std::vector<std::uint8_t> body(_id.begin(), _id.end());
        body.push_back(value);
        NetworkMessageSenderExtensions::SendMessage(*_sender, NetworkMessageData{data.MessageType}, body);
    }

private:
    std::string _id;
    Ref<INetworkMessageSender> _sender;
};

class EchoMatches final : public Velder::Object, public INetworkMatchDelegateFactory {
public:
    Ref<INetworkServerDelegate> Create(const std::string& matchId, const Ref<INetworkMessageSender>& sender) override {
        return Make<EchoMatch>(matchId, sender);
    }
};

/// Matches on one socket server: the socket transports list here as they come.
class MatchesOnASocketServer : public ::testing::TestWithParam<std::size_t> {};

TEST_P(MatchesOnASocketServer, TwoMatchesShareOneServerWithoutCrossTalk) {
    const auto kit = Testing::AllTransports()[GetParam()].second();
    const auto server = kit->Server();
    const auto controller = Make<MultiMatchController>(server, Make<EchoMatches>(), ConnectType);
    server->Start();

    std::vector<Ref<INetworkClient>> clients;
    std::vector<Ref<NetworkRecorder>> logs;
    for (int i = 0; i < 4; ++i) {
        clients.push_back(kit->NewClient());
        logs.push_back(Make<NetworkRecorder>("c" + std::to_string(i)));
        clients.back()->RegisterReceiver(logs.back());
        clients.back()->Connect();
    }
    // Connecting completes only as the kit steps, and a join needs a connected client.
    ASSERT_TRUE(kit->StepUntil([&] { return std::ranges::all_of(clients, [](auto& c) { return c->Connected(); }); }));
    // Clients 0 and 2 play in "a", 1 and 3 in "b".
    for (int i = 0; i < 4; ++i) {
        NetworkMessageSenderExtensions::SendMessage(*clients[i], NetworkMessageData{ConnectType},
                                                    MatchConnectMessage(i % 2 == 0 ? "a" : "b"));
    }
    // A message from a client that is in no match is dropped, so play must wait for all four
    // joins. The check holds whichever match was created first.
    ASSERT_TRUE(kit->StepUntil([&] {
        return controller->Matches().size() == 2 && controller->Matches()[0]->ClientIds.size() == 2 &&
               controller->Matches()[1]->ClientIds.size() == 2;
    }));

    NetworkMessageSenderExtensions::SendMessage(*clients[0], NetworkMessageData{3}, std::vector<std::uint8_t>{1});
    NetworkMessageSenderExtensions::SendMessage(*clients[3], NetworkMessageData{3}, std::vector<std::uint8_t>{2});
    // "a" is 97, "b" is 98.
    ASSERT_TRUE(kit->StepUntil([&] {
        return Has(logs[0], "c0 message 3:97,1,") && Has(logs[2], "c2 message 3:97,1,") &&
               Has(logs[1], "c1 message 3:98,2,") && Has(logs[3], "c3 message 3:98,2,");
    }));
    // Has leaves the journals as they are, so one line each means that no client got the other
    // match's answer or a second copy of its own.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(logs[i]->Journal().size(), 1u) << kit->Name() << " client " << i;
    }
    controller->Dispose();
    for (const auto& client : clients) {
        client->Dispose();
    }
    server->Dispose();
}

// The same list of transports gives both the index that a test runs with and the name it is shown
// under.
INSTANTIATE_TEST_SUITE_P(Transports, MatchesOnASocketServer,
                         ::testing::Values(Testing::TransportIndex("Tcp"), Testing::TransportIndex("Udp")),
                         [](const auto& info) { return Testing::AllTransports()[info.param].first; });

} // namespace

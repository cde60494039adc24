#include "network_recorder.h"
#include "transport_kits.h"

#include "engine/assets/resources.h"
#include "engine/scene/frame_loop.h"
#include "framework/backend/http/http_encoding.h"
#include "framework/core/dependency/dependency_container.h"
#include "framework/data/attributes/attr.h"
#include "framework/network/local/local_network.h"
#include "framework/network/matchmaking/match.h"
#include "framework/network/matchmaking/matchmaking.h"
#include "framework/network/rooms/orvex_matchmaking_client_delegate.h"

#include <enet/enet.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using namespace Tessaro::Network;
using Host::OrvexDisconnectCause;
using Testing::NetworkRecorder;
using Testing::Send;
using Velder::Make;
using Velder::Ref;
using Journal = std::vector<std::string>;

namespace {

/// Writes down what a side hears of the service itself.
class RoomsRecorder final : public Velder::Object, public IOrvexNetworkDelegate {
public:
    void OnCreatedRoom() override { journal.push_back("created room"); }
    void OnOrvexCustomRoomPropertiesChanged(const Host::OrvexProperties& changed) override {
        for (const auto& [key, value] : changed) {
            journal.push_back("property " + key);
        }
    }
    void OnAutoReconnected() override { journal.push_back("reconnected"); }
    void OnConnectingError(OrvexDisconnectCause cause) override {
        journal.push_back("connecting error " + std::string(Host::CauseName(cause)));
    }
    void OnTryReconnect(int attempt, OrvexDisconnectCause cause) override {
        journal.push_back("try " + std::to_string(attempt) + " " + std::string(Host::CauseName(cause)));
    }
    bool Has(const std::string& line) const { return std::ranges::find(journal, line) != journal.end(); }

    Journal journal;
};

/// Keeps the codes of the errors that a client reports.
class ErrorCodes final : public Velder::Object, public INetworkClientDelegate {
public:
    void OnClientRegistered(INetworkClient& /*client*/) override {}
    void OnClientConnected() override {}
    void OnClientDisconnected() override {}
    void OnMessageReceived(const NetworkMessageData& /*data*/) override {}
    void OnNetworkError(const Tessaro::Base::Error& err) override { codes.push_back(err.Code); }

    std::vector<int> codes;
};

class OrvexNetwork : public ::testing::Test {
protected:
    ~OrvexNetwork() override {
        for (const auto& client : _clients) {
            client->Dispose();
        }
        _kit.OrvexServer()->Dispose();
    }

    void StartServer() {
        const auto server = _kit.OrvexServer();
        server->AddDelegate(_serverLog);
        server->RegisterReceiver(_serverLog);
        server->AddOrvexDelegate(_serverRooms);
        server->Start();
        ASSERT_TRUE(_kit.StepUntil([&] { return server->Running(); }));
    }

    Ref<OrvexNetworkClient> NewClient() {
        const auto client = _kit.Orvex();
        const auto log = Make<NetworkRecorder>("c" + std::to_string(_clients.size() + 1));
        const auto rooms = Make<RoomsRecorder>();
        client->AddDelegate(log);
        client->RegisterReceiver(log);
        client->AddOrvexDelegate(rooms);
        _clients.push_back(client);
        _clientLogs.push_back(log);
        _clientRooms.push_back(rooms);
        return client;
    }

    Ref<OrvexNetworkClient> Join() {
        const auto client = NewClient();
        client->Connect();
        EXPECT_TRUE(_kit.StepUntil([&] {
            return client->Connected() && Has(_serverLog, "server connected " + std::to_string(client->ClientId()));
        }));
        return client;
    }

    Testing::RoomsKit _kit;
    Ref<NetworkRecorder> _serverLog = Make<NetworkRecorder>("server");
    Ref<RoomsRecorder> _serverRooms = Make<RoomsRecorder>();
    std::vector<Ref<OrvexNetworkClient>> _clients;
    std::vector<Ref<NetworkRecorder>> _clientLogs;
    std::vector<Ref<RoomsRecorder>> _clientRooms;
};

TEST_F(OrvexNetwork, TheServerClaimsItsRoomAndASecondServerIsRefused) {
    StartServer();
    EXPECT_TRUE(_serverRooms->Has("created room"));
    EXPECT_EQ(_kit.OrvexServer()->Id(), "match");
    EXPECT_EQ(_kit.OrvexServer()->OrvexPlayerId(), 1);

    const auto second = _kit.NewSide<OrvexNetworkServer>("Second server");
    const auto log = Make<NetworkRecorder>("second");
    second->AddDelegate(log);
    second->Start();
    ASSERT_TRUE(_kit.StepUntil([&] { return Has(log, "second stopped"); }));
    EXPECT_EQ(log->Take(), (Journal{"second error There is already a server in the room.", "second stopped"}));
    EXPECT_FALSE(second->Running());
    ASSERT_TRUE(_kit.StepUntil([&] { return _kit.service.Actors("match").size() == 1; }));
    // The first one keeps its role.
    EXPECT_TRUE(_kit.OrvexServer()->Running());
    EXPECT_EQ(_kit.OrvexServer()->OrvexPlayerId(), 1);
    second->Dispose();
}

// A server is a component on the services' object from the moment it is made, and the engine starts components
// before their first frame: that start is not the network's.
TEST_F(OrvexNetwork, AServerDoesNotConnectUntilItIsStartedHoweverManyFramesPass) {
    const auto server = _kit.OrvexServer();
    const auto waiting = Make<NetworkRecorder>("waiting");
    server->AddDelegate(waiting);
    for (int frame = 0; frame < 20; ++frame) {
        _kit.Step();
    }
    EXPECT_EQ(server->State(), OrvexNetworkBase::ConnState::Disconnected);
    EXPECT_FALSE(server->ServiceClient().IsConnected());
    EXPECT_TRUE(waiting->Take().empty());

    StartServer();
    _kit.Step();
    EXPECT_EQ(waiting->Take(), Journal{"waiting started"});
}

TEST_F(OrvexNetwork, MatchmakingDirectsClientsIntoTheMatchsRoom) {
    /// Reports one match as soon as it starts.
    class OneMatch final : public Tessaro::Matchmaking::BaseMatchmakingClient {
    public:
        explicit OneMatch(Ref<Tessaro::Matchmaking::Match> match) : _match(std::move(match)) {}
        void Start() override {
            TriggerOnStart();
            TriggerOnMatched(_match);
        }
        int stops = 0;
        void Stop() override { ++stops; }

    private:
        Ref<Tessaro::Matchmaking::Match> _match;
    };
    auto match = Make<Tessaro::Matchmaking::Match>();
    match->Id = "m-7";
    auto info = Make<Tessaro::Attributes::AttrDic>();
    info->SetValue("region", std::string("US"));
    info->SetValue("addr", "127.0.0.1:" + std::to_string(_kit.service.Port()));
    info->SetValue("app_id", std::string("zarn"));
    match->ServerInfo = info;

    // The server follows the same match; it was made before the match arrives.
    auto server = _kit.OrvexServer();
    server->Config->RoomName.clear();
    server->Config->ForceServer.clear();
    const auto serverMatchmaking = Make<OneMatch>(match);
    const auto serverLink = Make<OrvexMatchmakingClientDelegate>(serverMatchmaking);
    serverMatchmaking->AddDelegate(serverLink);
    // A server shares the settings of its installer's client; here the link moves the server's directly.
    const auto proxy = _kit.Orvex();
    proxy->Config = server->Config;
    proxy->AddDelegate(serverLink);
    serverMatchmaking->Start();
    EXPECT_EQ(server->Config->RoomName, "m-7");
    EXPECT_TRUE(server->Config->CreateRoom);
    EXPECT_EQ(server->Config->ForceRegion, Host::OrvexRegion::us);
    StartServer();
    EXPECT_EQ(server->Id(), "m-7");

    // A client that registers after the match was reported takes it at once.
    match->Running = true;
    const auto matchmaking = Make<OneMatch>(match);
    const auto link = Make<OrvexMatchmakingClientDelegate>(matchmaking);
    matchmaking->AddDelegate(link);
    matchmaking->Start();
    const auto client = NewClient();
    client->Config->RoomName.clear();
    client->AddDelegate(link);
    EXPECT_EQ(client->Config->RoomName, "m-7");
    EXPECT_FALSE(client->Config->CreateRoom);
    client->Connect();
    ASSERT_TRUE(_kit.StepUntil([&] { return client->Connected(); }));
    EXPECT_EQ(_kit.service.Actors("m-7"), (std::vector<std::int32_t>{1, 2}));
    // Given a master server and an application, the client goes there directly, in no region.
    EXPECT_EQ(client->Config->ForceRegion, Host::OrvexRegion::us);
    EXPECT_EQ(client->Region(), "");

    // A network error stops the matchmaking.
    link->OnNetworkError(Tessaro::Base::Error(1, "lost"));
    EXPECT_EQ(matchmaking->stops, 1);
    link->Dispose();
    serverLink->Dispose();
    proxy->Dispose();
}

// What a match leaves out comes from a fresh configuration all the same: with no region, or one the service does
// not know, the client goes to the first region, and its other settings stay its own.
TEST_F(OrvexNetwork, AMatchSetsTheWholeRoomAndServerChoiceAndNothingElse) {
    const auto link = Make<OrvexMatchmakingClientDelegate>(Make<Tessaro::Matchmaking::BaseMatchmakingClient>());
    const auto client = _kit.Orvex();
    client->AddDelegate(link);
    const std::string version = client->Config->GameVersion;
    const struct {
        Ref<Tessaro::Attributes::Attr> info;
        Host::OrvexRegion region;
        const char* server;
        const char* app;
    } cases[] = {
        {Tessaro::Attributes::AttrDic::Of({{"region", "Asia"}, {"addr", "h:1"}}), Host::OrvexRegion::asia, "h:1", ""},
        {Tessaro::Attributes::AttrDic::Of({{"region", "mars"}, {"app_id", "z"}}), Host::OrvexRegion::eu, "", "z"},
        {Make<Tessaro::Attributes::AttrList>(), Host::OrvexRegion::eu, "", ""},
        {nullptr, Host::OrvexRegion::eu, "", ""},
    };
    for (const auto& [info, region, server, app] : cases) {
        client->Config->ForceRegion = Host::OrvexRegion::jp;
        client->Config->ForceServer = "old:2";
        client->Config->ForceAppId = "old";
        auto match = Make<Tessaro::Matchmaking::Match>();
        match->Id = "m-8";
        match->ServerInfo = info;
        link->OnMatched(match);
        EXPECT_EQ(client->Config->RoomName, "m-8");
        EXPECT_TRUE(client->Config->CreateRoom);
        EXPECT_EQ(client->Config->ForceRegion, region) << server << app;
        EXPECT_EQ(client->Config->ForceServer, server);
        EXPECT_EQ(client->Config->ForceAppId, app);
        EXPECT_EQ(client->Config->GameVersion, version);
    }
    // Only the room service's client can take a match.
    const auto local = Make<LocalNetworkClient>(Make<LocalNetworkServer>());
    EXPECT_THROW(local->AddDelegate(link), Velder::InvalidCastException);
    link->Dispose();
    client->Dispose();
}

TEST_F(OrvexNetwork, ACutClientReconnectsAndSaysSoInsteadOfConnectingAgain) {
    StartServer();
    const auto client = Join();
    const std::uint8_t before = client->ClientId();
    _clientLogs[0]->Take();
    _kit.service.CutConnection("match", before);
    ASSERT_TRUE(_kit.StepUntil([&] { return _clientRooms[0]->Has("reconnected"); }));
    EXPECT_TRUE(_clientRooms[0]->Has("try 1 ConnectionLost"));
    EXPECT_TRUE(client->Connected());
    // Its delegates heard neither an end nor a new start.
    EXPECT_EQ(_clientLogs[0]->Take(), Journal{});
    // The server saw a player go and a new one come, under the new actor number.
    EXPECT_TRUE(Has(_serverLog, "server disconnected " + std::to_string(before)));
    ASSERT_TRUE(
        _kit.StepUntil([&] { return Has(_serverLog, "server connected " + std::to_string(client->ClientId())); }));
    EXPECT_NE(client->ClientId(), before);
    Send(*client, 3, {1});
    ASSERT_TRUE(_kit.StepUntil(
        [&] { return Has(_serverLog, "server message 3 [" + std::to_string(client->ClientId()) + ";]:1,"); }));
}

TEST_F(OrvexNetwork, WithoutMidGameReconnectionACutReportsTheLossAtOnce) {
    StartServer();
    const auto client = NewClient();
    client->Config->TroubleshootingConfig.ReconnectMidGameEnabled = false;
    client->Connect();
    ASSERT_TRUE(_kit.StepUntil([&] { return client->Connected(); }));
    _clientLogs[0]->Take();
    _kit.service.CutConnection("match", client->ClientId());
    ASSERT_TRUE(_kit.StepUntil([&] { return Has(_clientLogs[0], "c1 disconnected"); }));
    EXPECT_EQ(_clientLogs[0]->Take(), (Journal{"c1 error Failed to connect: ConnectionLost", "c1 disconnected"}));
    EXPECT_EQ(_clientRooms[0]->journal, Journal{"connecting error ConnectionLost"});
    EXPECT_FALSE(client->Connected());
}

TEST_F(OrvexNetwork, ACutServerReportsTheLossAndStops) {
    StartServer();
    _serverLog->Take();
    _kit.service.CutConnection("match", 1);
    ASSERT_TRUE(_kit.StepUntil([&] { return Has(_serverLog, "server stopped"); }));
    EXPECT_EQ(_serverLog->Take(), (Journal{"server error Failed to connect: ConnectionLost", "server stopped"}));
    EXPECT_FALSE(_kit.OrvexServer()->Running());
}

TEST_F(OrvexNetwork, OnlyTheServerMaySendFailuresAndMessagesToClients) {
    StartServer();
    const auto target = Join();
    const auto intruder = Join();
    _clientLogs[0]->Take();
    // Another player raises, straight through its service client, what only the server or the service may send.
    Host::OrvexClient& raw = intruder->ServiceClient();
    const std::string text = Tessaro::Base::Error(5, "You lost").ToString();
    const std::vector<std::uint8_t> failure(text.begin(), text.end());
    const Host::OrvexRaiseEventOptions toTarget{Host::OrvexReceiverGroup::Targets, {target->ClientId()}};
    raw.RaiseEvent(OrvexMsgType::Fail, failure, toTarget, true);
    raw.RaiseEvent(Host::ServiceErrorEventCode, failure, toTarget, true);
    raw.RaiseEvent(4, HttpEncoding::Encode(std::vector<std::uint8_t>{1}, HttpEncoding::LZ4), toTarget, true);
    raw.SendOutgoingCommands();
    // Then the server's own message, and content that is not a payload at all, from the server.
    Host::OrvexClient& serverRaw = _kit.OrvexServer()->ServiceClient();
    serverRaw.RaiseEvent(6, std::vector<std::uint8_t>{0xFF, 0x00, 0x13}, toTarget, true);
    serverRaw.SendOutgoingCommands();
    Send(*_kit.OrvexServer(), 5, {2}, NetworkMessageData::Ids({target->ClientId()}));
    ASSERT_TRUE(_kit.StepUntil([&] { return Has(_clientLogs[0], "c1 message 5 [0;]:2,"); }));
    EXPECT_EQ(_clientLogs[0]->Take(), (Journal{"c1 header 5 [0;]", "c1 message 5 [0;]:2,"}));
    EXPECT_TRUE(target->Connected());

    // The server's failure ends the connection of every client.
    _kit.OrvexServer()->Fail(Tessaro::Base::Error(9, "Match cancelled"));
    ASSERT_TRUE(_kit.StepUntil([&] { return !target->Connected() && !intruder->Connected(); }));
    EXPECT_TRUE(Has(_clientLogs[0], "c1 error Match cancelled"));
    EXPECT_TRUE(Has(_clientLogs[1], "c2 error Match cancelled"));
}

TEST_F(OrvexNetwork, MessagesGoReliablyUnlessTheSenderAllowsLoss) {
    StartServer();
    const auto client = Join();
    ASSERT_EQ(client->Config->Protocol, Host::OrvexProtocol::Udp);
    Send(*client, 1, {1});
    Send(*client, 2, {2}, nullptr, true);
    Send(*_kit.OrvexServer(), 3, {3});
    ASSERT_TRUE(_kit.StepUntil([&] { return _kit.service.RaisedEvents().size() >= 3; }));
    std::vector<std::pair<int, bool>> seen;
    for (const auto& event : _kit.service.RaisedEvents()) {
        seen.emplace_back(event.code, event.reliable);
    }
    std::ranges::sort(seen);
    EXPECT_EQ(seen, (std::vector<std::pair<int, bool>>{{1, true}, {2, false}, {3, true}}));
}

TEST_F(OrvexNetwork, AServerMessageToAPlayerWhoLeftGoesToNoOne) {
    StartServer();
    const auto first = Join();
    const auto second = Join();
    const std::uint8_t gone = first->ClientId();
    first->Disconnect();
    ASSERT_TRUE(_kit.StepUntil([&] { return Has(_serverLog, "server disconnected " + std::to_string(gone)); }));
    const std::size_t raised = _kit.service.RaisedEvents().size();
    Send(*_kit.OrvexServer(), 7, {1}, NetworkMessageData::Ids({second->ClientId(), gone}));
    Send(*_kit.OrvexServer(), 8, {1}, NetworkMessageData::Ids({second->ClientId()}));
    ASSERT_TRUE(_kit.StepUntil([&] { return Has(_clientLogs[1], "c2 message 8 [0;]:1,"); }));
    EXPECT_FALSE(Has(_clientLogs[1], "c2 message 7 [0;]:1,"));
    EXPECT_EQ(_kit.service.RaisedEvents().size(), raised + 1);
}

TEST_F(OrvexNetwork, ARefusedAuthenticationIsReportedWhileConnectingAndInARoom) {
    LocalServer::RoomService::Options options;
    options.CustomAuthentication = true;
    options.AcceptedTokens = {"good"};
    // A service of its own, in place of the kit's.
    _kit.service.Stop();
    LocalServer::RoomService service(options);
    service.Start();
    const auto port = std::to_string(service.Port());
    const auto step = [&] {
        service.Poll();
        _kit.Step();
    };
    const auto until = [&](const std::function<bool()>& done) {
        return _kit.StepUntil([&] {
            service.Poll();
            return done();
        });
    };

    const auto refused = NewClient();
    refused->Config->ForceServer = "127.0.0.1:" + port;
    refused->ServiceClient().AppSettings.AuthToken = "bad";
    refused->Connect();
    ASSERT_TRUE(until([&] { return Has(_clientLogs[0], "c1 disconnected"); }));
    EXPECT_EQ(_clientLogs[0]->Take(),
              (Journal{"c1 registered", "c1 error Custom Authentication failed: The token is not accepted.",
                       "c1 disconnected"}));
    EXPECT_EQ(_clientRooms[0]->journal, Journal{});

    const auto accepted = NewClient();
    accepted->Config->ForceServer = "127.0.0.1:" + port;
    accepted->ServiceClient().AppSettings.AuthToken = "good";
    accepted->Connect();
    ASSERT_TRUE(until([&] { return accepted->Connected(); }));
    _clientLogs[1]->Take();
    service.RejectToken("good");
    ASSERT_TRUE(until([&] { return Has(_clientLogs[1], "c2 disconnected"); }));
    EXPECT_EQ(_clientLogs[1]->Take(),
              (Journal{"c2 error Custom Authentication failed: The token was taken back.", "c2 disconnected"}));
    for (int i = 0; i < 20; ++i) {
        step();
    }
    // Nobody else was there: it made the room, and it tries no reconnection after a refusal.
    EXPECT_EQ(_clientRooms[1]->journal, Journal{"created room"});
    EXPECT_FALSE(accepted->Connected());
}

TEST_F(OrvexNetwork, AnUnrecoverableRefusalIsNotRetried) {
    LocalServer::RoomService::Options options;
    options.AppId = "zarn";
    _kit.service.Stop();
    LocalServer::RoomService service(options);
    service.Start();
    const auto client = NewClient();
    client->Config->ForceServer = "127.0.0.1:" + std::to_string(service.Port());
    client->Config->ForceAppId = "elsewhere";
    client->Connect();
    ASSERT_TRUE(_kit.StepUntil([&] {
        service.Poll();
        return Has(_clientLogs[0], "c1 disconnected");
    }));
    EXPECT_EQ(_clientLogs[0]->Take(),
              (Journal{"c1 registered", "c1 error Failed to connect: InvalidAuthentication", "c1 disconnected"}));
    EXPECT_EQ(_clientRooms[0]->journal, Journal{"connecting error InvalidAuthentication"});
}

TEST_F(OrvexNetwork, GarbageFromOnePeerCostsOnlyThatPeer) {
    StartServer();
    const auto client = Join();
    ENetHost* host = enet_host_create(nullptr, 1, 2, 0, 0);
    ASSERT_NE(host, nullptr);
    host->checksum = enet_crc32;
    ENetAddress address{};
    enet_address_set_host_ip(&address, "127.0.0.1");
    address.port = static_cast<enet_uint16>(_kit.service.Port());
    ENetPeer* peer = enet_host_connect(host, &address, 2, 0);
    std::vector<std::uint8_t> received;
    enet_uint32 cause = 0;
    bool connected = false;
    bool gone = false;
    for (int i = 0; i < 3000 && !gone; ++i) {
        ENetEvent event;
        while (enet_host_service(host, &event, 0) > 0) {
            if (event.type == ENET_EVENT_TYPE_CONNECT) {
                connected = true;
                const std::uint8_t garbage[] = {8, 0xFF, 0xFF, 0xFF};
                enet_peer_send(peer, 0, enet_packet_create(garbage, sizeof garbage, ENET_PACKET_FLAG_RELIABLE));
            } else if (event.type == ENET_EVENT_TYPE_RECEIVE) {
                received.assign(event.packet->data, event.packet->data + event.packet->dataLength);
                enet_packet_destroy(event.packet);
            } else if (event.type == ENET_EVENT_TYPE_DISCONNECT) {
                cause = event.data;
                gone = true;
            }
        }
        enet_host_flush(host);
        _kit.Step();
    }
    enet_host_destroy(host);
    ASSERT_TRUE(connected);
    ASSERT_TRUE(gone);
    EXPECT_EQ(cause, static_cast<enet_uint32>(OrvexDisconnectCause::DisconnectByServerLogic));
    // It was told why, as the service's own error event.
    ASSERT_GE(received.size(), 2U);
    EXPECT_EQ(received[1], Host::ServiceErrorEventCode);

    // Everyone else goes on as before.
    Send(*client, 2, {5});
    ASSERT_TRUE(_kit.StepUntil([&] { return Has(_serverLog, "server message 2 [2;]:5,"); }));
    EXPECT_TRUE(client->Connected());
}

TEST_F(OrvexNetwork, TheClientSharesTheServicesClockAndCountsItsTraffic) {
    StartServer();
    const auto client = Join();
    const int stamp = _kit.OrvexServer()->GetTimestamp();
    EXPECT_GE(client->GetDelay(stamp), -100);
    EXPECT_LT(client->GetDelay(stamp), 1000);
    EXPECT_GT(client->TotalUploadedBytes(), 0U);
    EXPECT_GT(client->TotalDownloadedBytes(), 0U);
    EXPECT_TRUE(client->LatencySupported());
}

TEST(OrvexNetworkConfig, ACopyTakesTheRoomAndConnectionButNotTheProtocolOrTroubleshooting) {
    OrvexNetworkConfig source;
    source.RoomName = "r";
    source.CreateRoom = true;
    source.ForceServer = "h:1";
    source.Protocol = Host::OrvexProtocol::Tcp;
    source.TroubleshootingConfig.MaxReconnectAttempts = 1;
    source.CustomConfig.Enabled = true;
    source.RoomOptions.emplace();
    source.RoomOptions->SetBackendEnv("qa");
    const OrvexNetworkConfig copy(source);
    EXPECT_EQ(copy.RoomName, "r");
    EXPECT_TRUE(copy.CreateRoom);
    EXPECT_EQ(copy.ForceServer, "h:1");
    EXPECT_EQ(copy.Protocol, Host::OrvexProtocol::Udp);
    EXPECT_EQ(copy.TroubleshootingConfig.MaxReconnectAttempts, 6);
    EXPECT_TRUE(copy.CustomConfig.Enabled);
    EXPECT_EQ(copy.RoomOptions->BackendEnv(), "qa");
    EXPECT_FALSE(OrvexNetworkConfig().CreateRoom);
    OrvexNetworkRoomConfig room;
    EXPECT_EQ(room.BackendEnv(), "");
    room.CustomProperties["be_env"] = 3;
    EXPECT_EQ(room.BackendEnv(), std::nullopt);
    room.ForcedPlugins = std::vector<std::string>{"forced"};
    room.Plugins = std::vector<std::string>{"plain"};
    EXPECT_EQ(room.ToOrvex().Plugins, std::vector<std::string>{"forced"});
}

TEST(OrvexNetworkInstaller, ItsDataSetsEveryConnectionSettingIncludingRegionAndProtocol) {
    const auto installer = Velder::Resources::Parse(R"(
type: OrvexNetworkInstaller
Settings:
  Config:
    GameVersion: "1.2"
    RoomName: match
    CreateRoom: true
    ForceRegion: usw
    ForceAppId: zarn
    ForceServer: "127.0.0.1:5055"
    Protocol: Tcp
    TroubleshootingConfig:
      MaxReconnectAttempts: 2
)")
                               .As<OrvexNetworkInstaller>();
    ASSERT_TRUE(installer);
    const Ref<OrvexNetworkConfig> config = installer->Settings.Config;
    EXPECT_EQ(config->GameVersion, "1.2");
    EXPECT_EQ(config->RoomName, "match");
    EXPECT_TRUE(config->CreateRoom);
    EXPECT_EQ(config->ForceRegion, Host::OrvexRegion::usw);
    EXPECT_EQ(config->ForceAppId, "zarn");
    EXPECT_EQ(config->ForceServer, "127.0.0.1:5055");
    EXPECT_EQ(config->Protocol, Host::OrvexProtocol::Tcp);
    EXPECT_EQ(config->TroubleshootingConfig.MaxReconnectAttempts, 2);
}

TEST(OrvexNetworkInstaller, BindsBothFactoriesOnTheServicesObjectWithTheirDelegatesAndOneConfiguration) {
    const auto services = Velder::VelderEntity::Create("Services");
    const auto clientLog = Make<NetworkRecorder>("client");
    Tessaro::Dependency::DependencyContainer container;
    container.Bind<Velder::Transform>().ToInstance(services->GetTransform());
    container.Bind<INetworkClientDelegate>().ToInstance(clientLog);
    const auto installer = Make<OrvexNetworkInstaller>();
    container.Install(installer);

    const Ref<INetworkClient> client = container.Resolve<INetworkClientFactory>()->Create();
    const Ref<INetworkServer> server = container.Resolve<INetworkServerFactory>()->Create();
    ASSERT_TRUE(client);
    ASSERT_TRUE(server);
    EXPECT_EQ(services->GetComponent<OrvexNetworkClient>(), client);
    EXPECT_EQ(services->GetComponent<OrvexNetworkServer>(), server);
    EXPECT_EQ(services->GetComponent<OrvexNetworkClient>()->Config, installer->Settings.Config);
    EXPECT_EQ(services->GetComponent<OrvexNetworkServer>()->Config, installer->Settings.Config);
    EXPECT_EQ(clientLog->Take(), (Journal{"client registered"}));
    container.Dispose();
    Velder::DestroyImmediate(services);
}

/// A server and a client paired on one scene object, sharing one service client and no room.
class OrvexNetworkPair : public ::testing::Test {
protected:
    OrvexNetworkPair() {
        for (const Ref<OrvexNetworkBase>& side : {server.As<OrvexNetworkBase>(), client.As<OrvexNetworkBase>()}) {
            side->Init(config);
            side->UseServiceClient(shared);
        }
        server->LocalOrvexClient = client;
        client->LocalOrvexServer = server;
    }
    ~OrvexNetworkPair() override {
        client->Dispose();
        server->Dispose();
        Velder::DestroyImmediate(entity);
    }

    const Ref<Velder::VelderEntity> entity = Velder::VelderEntity::Create("Services");
    const Ref<OrvexNetworkConfig> config = Make<OrvexNetworkConfig>();
    const Ref<Host::OrvexClient> shared = Make<Host::OrvexClient>();
    const Ref<OrvexNetworkServer> server = entity->AddComponent<OrvexNetworkServer>();
    const Ref<OrvexNetworkClient> client = entity->AddComponent<OrvexNetworkClient>();
};

/// Writes what it hears into a journal that the test shares, and may answer it.
class Listener final : public Velder::Object, public INetworkMessageReceiver {
public:
    Listener(std::string name, Journal& journal, std::function<void(std::uint8_t)> answer = {})
        : _name(std::move(name)), _journal(journal), _answer(std::move(answer)) {}
    void OnMessageReceived(const NetworkMessageData& data, Tessaro::IO::IReader& /*reader*/) override {
        _journal.push_back(_name + " heard " + std::to_string(data.MessageType));
        if (_answer) {
            _answer(data.MessageType);
        }
    }

private:
    std::string _name;
    Journal& _journal;
    std::function<void(std::uint8_t)> _answer;
};

TEST_F(OrvexNetworkPair, AServerAndAClientInOneProcessTalkWithoutTheService) {
    const auto serverLog = Make<NetworkRecorder>("server");
    const auto clientLog = Make<NetworkRecorder>("client");
    server->AddDelegate(serverLog);
    server->RegisterReceiver(serverLog);
    client->AddDelegate(clientLog);
    client->RegisterReceiver(clientLog);

    server->Start();
    ASSERT_TRUE(server->Running());
    const auto late = Make<NetworkRecorder>("late");
    server->AddDelegate(late);
    client->Connect();
    ASSERT_TRUE(client->Connected());
    EXPECT_EQ(serverLog->Take(), (Journal{"server started", "server connected 0", "server connected 0"}));
    EXPECT_EQ(late->Take(), (Journal{"late connected 0"}));
    EXPECT_EQ(clientLog->Take(), (Journal{"client registered", "client connected"}));

    Send(*client, 4, {1, 2});
    Velder::FrameLoop::RunFrame(0.01f);
    EXPECT_EQ(serverLog->Take(), (Journal{"server header 4 [0;]", "server message 4 [0;]:1,2,"}));
    Send(*server, 5, {3});
    Velder::FrameLoop::RunFrame(0.01f);
    EXPECT_EQ(clientLog->Take(), (Journal{"client header 5 [0;]", "client message 5 [0;]:3,"}));
    server->Fail(Tessaro::Base::Error(9, "Match cancelled"));
    EXPECT_EQ(clientLog->Take(), (Journal{"client error Match cancelled"}));
    EXPECT_TRUE(serverLog->Take().empty());
}

// As through the service, what one side sends is heard in a later frame: an answer that the server sends the moment
// it hears a message cannot reach the client inside the send that asked for it, before the client has gone on.
TEST_F(OrvexNetworkPair, AnAnswerComesAfterTheSendThatAskedForItAndInTheOrderSent) {
    Journal journal;
    server->RegisterReceiver(
        Make<Listener>("server", journal, [this](std::uint8_t type) { Send(*server, type + 10, {}); }));
    client->RegisterReceiver(Make<Listener>("client", journal));
    server->Start();
    client->Connect();
    ASSERT_TRUE(client->Connected());

    Send(*client, 1, {});
    journal.emplace_back("sent 1");
    Send(*client, 2, {});
    journal.emplace_back("sent 2");
    for (int frame = 0; frame < 3; ++frame) {
        Velder::FrameLoop::RunFrame(0.01f);
    }
    EXPECT_EQ(journal,
              (Journal{"sent 1", "sent 2", "server heard 1", "server heard 2", "client heard 11", "client heard 12"}));

    // A side that has left hears nothing of what was handed to it before.
    Send(*server, 3, {});
    client->Disconnect();
    journal.clear();
    Velder::FrameLoop::RunFrame(0.01f);
    EXPECT_TRUE(journal.empty()) << journal.front();
}

TEST(OrvexNetworkMessage, TypesFromTheTransportsOwnCodesOnAreRefused) {
    Testing::RoomsKit kit;
    const auto client = kit.Orvex();
    EXPECT_NO_THROW(client->CreateMessage(NetworkMessageData{198, false, nullptr}));
    EXPECT_THROW(client->CreateMessage(NetworkMessageData{199, false, nullptr}), Velder::ArgumentException);
    client->Dispose();
}

} // namespace

namespace {

TEST_F(OrvexNetwork, AReconnectionThatRunsOutOfAttemptsReportsTheLostConnection) {
    StartServer();
    const auto client = NewClient();
    client->Config->TroubleshootingConfig.MaxReconnectAttempts = 2;
    client->ServiceClient().DisconnectTimeout = 300;
    client->Connect();
    ASSERT_TRUE(_kit.StepUntil([&] { return client->Connected(); }));
    _clientLogs[0]->Take();
    const auto codes = Make<ErrorCodes>();
    client->AddDelegate(codes);
    const std::uint8_t actor = client->ClientId();
    // Nobody answers at the service's address any more.
    _kit.service.CutConnection("match", actor);
    _kit.service.Stop();
    ASSERT_TRUE(_kit.StepUntil([&] { return Has(_clientLogs[0], "c1 disconnected"); }));
    EXPECT_TRUE(_clientRooms[0]->Has("try 1 ConnectionLost"));
    EXPECT_TRUE(_clientRooms[0]->Has("try 2 ConnectionLost"));
    EXPECT_FALSE(_clientRooms[0]->Has("try 3 ConnectionLost"));
    EXPECT_FALSE(_clientRooms[0]->Has("reconnected"));
    const Journal journal = _clientLogs[0]->Take();
    ASSERT_EQ(journal.size(), 2U);
    EXPECT_TRUE(journal[0].starts_with("c1 error Failed to connect: ")) << journal[0];
    EXPECT_EQ(journal[1], "c1 disconnected");
    EXPECT_EQ(codes->codes, std::vector<int>{OrvexNetworkBase::ConnectionLostError});
}

TEST_F(OrvexNetwork, AFirstConnectionThatKeepsFailingIsRetriedAndThenReportsAConnectionError) {
    const auto client = NewClient();
    const auto codes = Make<ErrorCodes>();
    client->AddDelegate(codes);
    // A delegate listed twice would hear everything twice.
    client->AddOrvexDelegate(_clientRooms[0]);
    client->Config->TroubleshootingConfig.MaxReconnectAttempts = 2;
    client->ServiceClient().DisconnectTimeout = 300;
    _kit.service.Stop();
    client->Connect();
    ASSERT_TRUE(_kit.StepUntil([&] { return Has(_clientLogs[0], "c1 disconnected"); }));
    const Journal tries = {_clientRooms[0]->journal.begin(), _clientRooms[0]->journal.end() - 1};
    ASSERT_EQ(tries.size(), 2U) << _clientRooms[0]->journal.size();
    EXPECT_TRUE(tries[0].starts_with("try 1 ")) << tries[0];
    EXPECT_TRUE(tries[1].starts_with("try 2 ")) << tries[1];
    EXPECT_TRUE(_clientRooms[0]->journal.back().starts_with("connecting error ")) << _clientRooms[0]->journal.back();
    EXPECT_EQ(codes->codes, std::vector<int>{OrvexNetworkBase::ConnectionError});
    EXPECT_FALSE(client->Connected());
}

TEST_F(OrvexNetwork, EnabledSendTimingHoldsWhileInARoomAndTheServicesOwnComesBackAfter) {
    StartServer();
    const auto client = NewClient();
    Host::OrvexClient& service = client->ServiceClient();
    const int ownInterval = service.SendInterval;
    const int ownSerialization = service.SerializationInterval;
    const int ownUnit = service.MaximumTransferUnit;
    const int ownAllowance = service.SentCountAllowance;
    CustomOrvexConfig& timing = client->Config->CustomConfig;
    timing.Enabled = true;
    timing.UpdateInterval = 40;
    timing.UpdateIntervalOnSerialize = 60;
    timing.MaximumTransferUnit = 1000;
    timing.SentCountAllowance = 3;
    timing.QuickResendAttempts = 2;
    client->Connect();
    EXPECT_EQ(service.MaximumTransferUnit, 1000);
    EXPECT_EQ(service.SendInterval, ownInterval);
    ASSERT_TRUE(_kit.StepUntil([&] { return client->Connected(); }));
    EXPECT_EQ(service.SendInterval, 40);
    EXPECT_EQ(service.SerializationInterval, 60);
    EXPECT_EQ(service.SentCountAllowance, 3);
    EXPECT_EQ(service.QuickResends, 2);
    // A raised event is flushed by the next frame.
    Send(*client, 3, {1});
    EXPECT_TRUE(timing.PendingFlush());
    _kit.Step();
    EXPECT_FALSE(timing.PendingFlush());
    client->Disconnect();
    ASSERT_TRUE(_kit.StepUntil([&] { return Has(_clientLogs[0], "c1 disconnected"); }));
    EXPECT_EQ(service.SendInterval, ownInterval);
    EXPECT_EQ(service.SerializationInterval, ownSerialization);
    EXPECT_EQ(service.MaximumTransferUnit, ownUnit);
    EXPECT_EQ(service.SentCountAllowance, ownAllowance);
    EXPECT_EQ(service.QuickResends, 0);
}

TEST(OrvexSendTiming, DisabledLeavesTheServiceAloneButStillFlushesRaisedEvents) {
    const auto service = Make<Host::OrvexClient>();
    CustomOrvexConfig timing;
    timing.SetConfigBeforeConnection(*service);
    timing.SetConfigOnJoinedRoom(*service);
    EXPECT_EQ(service->MaximumTransferUnit, 1200);
    EXPECT_EQ(service->SendInterval, 50);
    timing.RegisterOnGoingCommand();
    EXPECT_TRUE(timing.PendingFlush());
    timing.SendOutgoingCommands(*service);
    EXPECT_FALSE(timing.PendingFlush());
}

TEST(OrvexNetworkFactories, HandOutOneComponentPerSceneObjectAndShareTheirSettings) {
    const auto services = Velder::VelderEntity::Create("Services");
    const auto config = Make<OrvexNetworkConfig>();
    const auto log = Make<NetworkRecorder>("log");
    OrvexNetworkClientFactory clients(config, services->GetTransform(), {log});
    OrvexNetworkServerFactory servers(config, services->GetTransform());
    const auto first = clients.CreateTyped();
    const auto again = clients.CreateTyped();
    EXPECT_EQ(first, again);
    EXPECT_EQ(first->Config, config);
    EXPECT_EQ(servers.CreateTyped()->Config, config);
    EXPECT_EQ(servers.CreateTyped(), servers.CreateTyped());
    // Each hand-out adds the factory's delegates again.
    EXPECT_EQ(log->Take(), (Journal{"log registered", "log registered"}));
    Velder::DestroyImmediate(services);
}

} // namespace

#include "framework/multiplayer/controllers/network_server_sync_controller.h"
#include "framework/multiplayer/controllers/scene_protocol.h"
#include "framework/multiplayer/scene/network_scene_context.h"
#include "framework/multiplayer/transform/transform.h"
#include "framework/network/local/local_network.h"
#include "multiplayer_test_support.h"

using namespace Tessaro::Multiplayer;
using namespace MultiplayerTest;
using Tessaro::Network::LocalNetworkClient;
using Tessaro::Network::LocalNetworkServer;
using Tessaro::Network::LocalNetworkServerFactory;
using Tessaro::Network::NetworkMessageData;
using testing::ElementsAre;
using Velder::Make;
using Velder::Ref;

namespace {

constexpr std::uint8_t ScoreAction = 12;

/// Adds points; its wire form is the number alone.
class Score final : public Velder::Object, public Tessaro::IO::INetworkShareable {
public:
    Score() = default;
    explicit Score(int points) : Points(points) {}

    void Serialize(Tessaro::IO::IWriter& writer) const override { writer.Write(static_cast<std::int32_t>(Points)); }
    void Deserialize(Tessaro::IO::IReader& reader) override { Points = reader.ReadInt32(); }

    int Points = 0;
};

/// Keeps every message that reaches one client, whole.
class Recorder final : public Velder::Object, public Tessaro::Network::INetworkMessageReceiver {
public:
    void OnMessageReceived(const NetworkMessageData& data, Tessaro::IO::IReader& reader) override {
        Bytes payload;
        while (!reader.Finished()) {
            payload.push_back(reader.ReadByte());
        }
        Types.push_back(data.MessageType);
        Payloads.push_back(std::move(payload));
    }

    void OnScore(const Ref<NetworkSceneMemento>&, const Ref<Score>& score) { Points += score->Points; }

    std::vector<std::uint8_t> Types;
    std::vector<Bytes> Payloads;
    int Points = 0;
};

/// A sync loop over the in-process transport: two clients it knows of and a third that is connected but not one of
/// its recipients.
class ServerSyncTest : public ContextTest {
protected:
    ServerSyncTest() {
        Server->Start();
        for (int index = 0; index < 3; ++index) {
            const auto client = Make<LocalNetworkClient>(Server);
            const auto recorder = Make<Recorder>();
            client->RegisterReceiver(recorder);
            client->Connect();
            Clients.push_back(client);
            Recorders.push_back(recorder);
        }
        for (const int index : {0, 1}) {
            const auto data = Make<Tessaro::Multiplayer::ClientData>();
            data->LastReceivedAction = 3 + index * 2;
            Known->Add(Clients[index]->ClientId(), data);
        }
        Actions->RegisterAction<Score>(ScoreAction, {Recorders[0], &Recorder::OnScore});
        Scene->AddObject(MakeObject(2));
    }

    ~ServerSyncTest() override {
        if (Sync) {
            Sync->Dispose();
        }
        for (const auto& client : Clients) {
            client->Dispose();
            client->RegisterReceiver(nullptr);
        }
        Server->Dispose();
    }

    Ref<NetworkServerSyncController> MakeSync(bool prediction) {
        Sync = Make<NetworkServerSyncController>(
            NetworkServerSyncController::ServerControllerData{.Server = Server,
                                                              .ClientData = Known,
                                                              .Serializer = Serializer,
                                                              .Scene = Scene,
                                                              .PrevScene = PrevScene,
                                                              .Actions = Actions,
                                                              .PendingActions = PendingActions,
                                                              .EnablePrediction = prediction});
        return Sync;
    }

    /// What the sync loop must write after the diff for a period of `seconds`.
    static Bytes Tail(float seconds, int lastAction, std::initializer_list<int> scores) {
        return Written([&](Tessaro::IO::IWriter& writer) {
            writer.Write(seconds);
            writer.Write(static_cast<std::int32_t>(lastAction));
            writer.Write(static_cast<std::int32_t>(scores.size()));
            for (const int points : scores) {
                writer.Write(ScoreAction);
                writer.Write(static_cast<std::int32_t>(points));
            }
        });
    }

    Bytes CurrentDiff() {
        return Written([&](auto& writer) {
            Tessaro::IO::DiffWriteSerializerExtensions::Serialize(*Serializer, Scene, PrevScene, writer);
        });
    }

    Ref<LocalNetworkServer> Server = Make<LocalNetworkServerFactory>()->CreateTyped();
    std::vector<Ref<LocalNetworkClient>> Clients;
    std::vector<Ref<Recorder>> Recorders;
    std::shared_ptr<ClientDataMap> Known = std::make_shared<ClientDataMap>();
    Ref<NetworkSceneSerializer> Serializer = Make<NetworkSceneSerializer>(Context);
    Ref<NetworkScene> Scene = Make<NetworkScene>(Context);
    Ref<NetworkScene> PrevScene = Make<NetworkScene>(Context);
    Ref<NetworkActionProcessor> Actions = Make<NetworkActionProcessor>(Scene, nullptr);
    std::shared_ptr<std::vector<ActionInfo>> PendingActions = std::make_shared<std::vector<ActionInfo>>();
    Ref<NetworkServerSyncController> Sync;
};

TEST_F(ServerSyncTest, WithPredictionEachClientGetsTheSameDiffAndActionsAndItsOwnCount) {
    const auto sync = MakeSync(true);
    PendingActions->push_back({.Action = Make<Score>(7)});
    PendingActions->push_back({.Action = Make<Score>(-2)});
    const Bytes diff = CurrentDiff();

    std::vector<bool> sent;
    for (int frame = 1; frame <= 4; ++frame) {
        sent.push_back(sync->Update(0.02f * static_cast<float>(frame), 0.02f));
    }
    EXPECT_THAT(sent, ElementsAre(false, false, false, true));
    const float period = 0.02f + 0.02f + 0.02f + 0.02f;
    EXPECT_THAT(Recorders[0]->Types, ElementsAre(SceneMsgType::UpdateSceneEvent));
    EXPECT_THAT(Recorders[0]->Payloads, ElementsAre(Concat({diff, Tail(period, 3, {7, -2})})));
    EXPECT_THAT(Recorders[1]->Payloads, ElementsAre(Concat({diff, Tail(period, 5, {7, -2})})));
    EXPECT_TRUE(Recorders[2]->Payloads.empty()) << "only the known clients are addressed";

    // The queue is spent and the scene as sent is the scene, so an unchanged scene differs in nothing.
    EXPECT_TRUE(PendingActions->empty());
    EXPECT_TRUE(NetworkScene::Compare(PrevScene.Get(), Scene.Get()));
    EXPECT_NE(PrevScene->FindObject(2), Scene->FindObject(2));
    EXPECT_EQ(CurrentDiff(),
              Concat({Int32(0), Int32(1), Int32(2), {0, 1}, Int32(0), Int32(0), Int32(0), Int32(0), Int32(0)}));
    EXPECT_NEAR(sync->LastUpdateTimestamp(), 0.08f, 1e-6f);
    EXPECT_FALSE(sync->Update(0.11f, 0.03f));
    EXPECT_NEAR(sync->LastUpdateTimestamp(), 0.08f, 1e-6f);
}

TEST_F(ServerSyncTest, WithoutPredictionOneUpdateGoesToAllKnownClientsWithNoActionCount) {
    const auto sync = MakeSync(false);
    PendingActions->push_back({.Action = Make<Score>(4)});
    const Bytes diff = CurrentDiff();

    // A long frame sends at once, and the time beyond the interval is not carried over.
    EXPECT_TRUE(sync->Update(0.1f, 0.1f));
    EXPECT_TRUE(sync->Update(0.2f, 0.1f));
    const Bytes unchanged = CurrentDiff();
    EXPECT_THAT(Recorders[0]->Payloads,
                ElementsAre(Concat({diff, Tail(0.1f, -1, {4})}), Concat({unchanged, Tail(0.1f, -1, {})})));
    EXPECT_EQ(Recorders[1]->Payloads, Recorders[0]->Payloads);
    EXPECT_TRUE(Recorders[2]->Payloads.empty());
}

TEST_F(ServerSyncTest, WithNoClientsTheSceneAndQueueStillMoveOn) {
    Known->Clear();
    for (const bool prediction : {true, false}) {
        const auto sync = MakeSync(prediction);
        PendingActions->push_back({.Action = Make<Score>(1)});
        Scene->AddObject(MakeObject(prediction ? 5 : 6));
        sync->SendScene();
        EXPECT_TRUE(PendingActions->empty()) << prediction;
        EXPECT_TRUE(NetworkScene::Compare(PrevScene.Get(), Scene.Get())) << prediction;
        if (prediction) {
            EXPECT_TRUE(Recorders[0]->Payloads.empty() && Recorders[2]->Payloads.empty());
        }
        sync->Dispose();
    }
    Sync = nullptr;
}

} // namespace

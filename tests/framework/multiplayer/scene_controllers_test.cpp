/*
 * Runs a server scene controller together with client controllers over an in-process transport and
 * checks that the scenes agree, that predictions hold until they are confirmed, and that bad input
 * stays harmless to the match. The fixture owns the server, Join adds a client, and Step moves
 * them on by frames of 0.02 s. The server sends a scene update every 0.08 s, which is why so many
 * tests step four frames at a time. Healers count the actions applied on each side, and plain
 * listeners, which have no scene, record the raw messages for the later server tests.
 */
#include "framework/multiplayer/controllers/network_client_scene_controller.h"
#include "framework/multiplayer/controllers/network_server_scene_controller.h"
#include "framework/multiplayer/scene/network_scene_context.h"
#include "framework/multiplayer/transform/transform.h"
#include "framework/network/local/local_network.h"
#include "framework/network/simulated/simulate_network.h"
#include "multiplayer_test_support.h"

#include <deque>
#include <limits>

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

// An action's code is also the type of the message that carries it, so server and clients have to
// register the same code for the same action.
constexpr std::uint8_t HealAction = 10;
constexpr std::uint8_t PushAction = 11;
// Marks Health inside the scene data: the server writes under this code and the clients choose
// their parser by it.
constexpr std::uint8_t HealthCode = 3;

/// Adds to the health of one object.
class Heal final : public Velder::Object, public Tessaro::IO::INetworkShareable {
public:
    Heal() = default;
    Heal(int target, int amount) : Target(target), Amount(amount) {}

    void Serialize(Tessaro::IO::IWriter& writer) const override {
        // Deserialize reads in this same order. The payload is eight bytes, four for the target
        // and four for the amount, which the tests on raw payloads rely on.
        writer.Write(static_cast<std::int32_t>(Target));
        writer.Write(static_cast<std::int32_t>(Amount));
    }
    void Deserialize(Tessaro::IO::IReader& reader) override {
        Target = reader.ReadInt32();
        Amount = reader.ReadInt32();
    }

    int Target = 0;
    int Amount = 0;
};

/// Moves one object along x.
class Push final : public Velder::Object, public Tessaro::IO::INetworkShareable {
public:
    Push() = default;
    Push(int target, float distance) : Target(target), Distance(distance) {}

    void Serialize(Tessaro::IO::IWriter& writer) const override {
        writer.Write(static_cast<std::int32_t>(Target));
        writer.Write(Distance);
    }
    void Deserialize(Tessaro::IO::IReader& reader) override {
        Target = reader.ReadInt32();
        Distance = reader.ReadSingle();
    }

    int Target = 0;
    float Distance = 0;
};

/// Counts the actions that each side applies.
class Healer final : public Velder::Object {
public:
    void OnPush(const Ref<NetworkSceneMemento>& memento, const Ref<Push>& push) {
        // Counted before the lookup, so a push at an object that is not in the scene counts as
        // well.
        ++Pushed;
        if (const auto go = memento->CurrentScene->FindObject(push->Target)) {
            go->Transform->Position.X += push->Distance;
        }
    }

    void OnHeal(const Ref<NetworkSceneMemento>& memento, const Ref<Heal>& heal) {
        ++Applied;
        if (const auto go = memento->CurrentScene->FindObject(heal->Target)) {
            // An object that is found has to carry a Health. One that is not found, such as the id
            // 99 used below, just adds to the count.
            go->GetBehaviour<Health>()->Value += heal->Amount;
        }
    }

    int Applied = 0;
    int Pushed = 0;
};

/// Counts the late updates that it gets.
class LateCounter final : public NetworkBehaviour, public ILateUpdateable {
public:
    // A clone begins with zero calls, so its count tells nothing of what its prototype received.
    Ref<Velder::Object> Clone() override { return Make<LateCounter>(); }
    void LateUpdate(float) override { ++Calls; }

    int Calls = 0;
};

/// Keeps the server transforms it is handed in place of moving its object.
class Glide final : public NetworkBehaviour, public INetworkInterpolate {
public:
    Ref<Velder::Object> Clone() override { return Make<Glide>(); }
    bool Enable() const override { return true; }
    void SetEnable(bool) override {}
    void OnServerTransform(const Ref<Transform>& t, float serverTimestamp) override {
        // The position is noted and not applied, so a test can tell what the server sent from
        // where the object stands.
        Heard.push_back(t->Position.X);
        LastTimestamp = serverTimestamp;
    }
    void OnNewObject(const Ref<Transform>& t) override { New.push_back(t->Position.X); }
    Host::JVector ServerPosition() const override { return {}; }
    Host::JQuaternion ServerRotation() const override { return {}; }

    std::vector<float> Heard;
    std::vector<float> New;
    float LastTimestamp = 0;
};

/// Notes when it is ended and when it is disposed. Its clones keep no diary.
class Diary final : public NetworkBehaviour {
public:
    // The list is borrowed and has to outlive the behaviour that writes to it. Null means that
    // nothing is noted, which is how the clones stay silent.
    Diary(std::vector<std::string>* entries = nullptr, std::string name = {})
        : _entries(entries), _name(std::move(name)) {}

    Ref<Velder::Object> Clone() override { return Make<Diary>(); }
    void OnDestroy() override { Note("end "); }
    void Dispose() override {
        Note("dispose ");
        NetworkBehaviour::Dispose();
    }

private:
    void Note(const std::string& what) {
        if (_entries) {
            _entries->push_back(what + _name);
        }
    }

    std::vector<std::string>* _entries;
    std::string _name;
};

/// A server and two clients over the in-process transport, each with its own context as separate processes have.
class SceneControllersTest : public testing::Test {
protected:
    SceneControllersTest() {
        // Journal() is not a member of the fixture, so notes that an earlier test left there are
        // dropped first.
        Journal().clear();
        Server->Start();
        server = Make<NetworkServerSceneController>(Server, Make<NetworkSceneContext>());
        server->ServerConfig.EnablePrediction = true;
        server->Restart(Server);
        server->RegisterObjectSerializer<Health>(HealthCode, Make<HealthCoder<Health>>());
        server->RegisterAction<Heal>(HealAction, {ServerHealer, &Healer::OnHeal});
        server->RegisterAction<Push>(PushAction, {ServerHealer, &Healer::OnPush});
    }

    ~SceneControllersTest() override {
        // The controllers are disposed before the transports under them, and the clients before
        // the server that they talk to.
        for (const auto& client : clients) {
            client->Dispose();
        }
        for (const auto& simulated : Simulated) {
            simulated->Dispose();
        }
        // A transport keeps its receiver after it is disposed, and a simulated client is its wrapped client's.
        for (const auto& transport : Transports) {
            transport->Dispose();
            transport->RegisterReceiver(nullptr);
        }
        server->Dispose();
        Server->Dispose();
        Server->RegisterReceiver(nullptr);
    }

    /// With a delay, what the server sends reaches the client that much later.
    Ref<NetworkClientSceneController> Join(float roundTrip = 0) {
        const auto local = Make<LocalNetworkClient>(Server);
        Ref<Tessaro::Network::INetworkClient> transport = local;
        // Without a delay the bare transport delivers within the call that sends. With one, a
        // simulated client wraps it and holds messages back until its own Update lets them
        // through.
        if (roundTrip > 0) {
            const auto simulated = Make<Tessaro::Network::SimulateNetworkClient>(local);
            simulated->ReceptionDelay = roundTrip;
            Simulated.push_back(simulated);
            transport = simulated;
        }
        const auto client = Make<NetworkClientSceneController>(transport, Make<NetworkSceneContext>());
        client->RegisterObjectParser<Health>(HealthCode, Make<HealthCoder<Health>>());
        client->RegisterAction<Heal>(HealAction, {ClientHealer, &Healer::OnHeal});
        client->RegisterAction<Push>(PushAction, {ClientHealer, &Healer::OnPush});
        // Connecting makes the server send its whole scene, and without a delay it arrives within
        // this call, so the parser and the actions have to be registered by now.
        transport->Connect();
        // Both lists grow together in the order of joining, so Transports[1] belongs to
        // clients[1]. The list holds the bare transport even for a delayed client.
        Transports.push_back(local);
        clients.push_back(client);
        return client;
    }

    /// Server and clients step together.
    void Step(int frames, float dt = 0.02f) {
        for (int frame = 0; frame < frames; ++frame) {
            // The order gives a message the shortest way: what the server sends in a frame passes
            // the simulated transports next and is there when the clients update in that same
            // frame.
            server->Update(dt);
            for (const auto& simulated : Simulated) {
                simulated->Update(dt);
            }
            for (const auto& client : clients) {
                client->Update(dt);
            }
        }
    }

    // The object enters the scene with the server's next update, not here, so the Health added
    // after Instantiate is in place when it enters.
    Ref<NetworkVelderEntity> Spawn(Host::JVector position, int health) {
        const auto go = server->Instantiate(1, Make<Transform>(position), false, 0);
        go->AddBehaviour(Make<Health>(health));
        return go;
    }

    static Ref<NetworkVelderEntity> On(const Ref<NetworkClientSceneController>& client, int id) {
        // Null when the client's scene has no such object, which the tests use to see that it has
        // gone.
        return client->Scene()->FindObject(id);
    }

    Ref<LocalNetworkServer> Server = Make<LocalNetworkServerFactory>()->CreateTyped();
    std::vector<Ref<LocalNetworkClient>> Transports;
    std::vector<Ref<Tessaro::Network::SimulateNetworkClient>> Simulated;
    // The controller; the member Server, with a capital letter, is the transport under it.
    Ref<NetworkServerSceneController> server;
    std::vector<Ref<NetworkClientSceneController>> clients;
    Ref<Healer> ServerHealer = Make<Healer>();
    // Shared by all clients that join, so with two clients its counts are the sum of both.
    Ref<Healer> ClientHealer = Make<Healer>();
};

} // namespace

TEST_F(SceneControllersTest, ClientsFollowTheServerAndALateJoinerSeesTheSameScene) {
    const auto early = Join();
    const auto go = Spawn({0, 0, 0}, 50);
    Step(1);
    EXPECT_EQ(server->Scene()->FindObject(go->Id), go);
    // Five frames in total since the spawn: the object enters in the first and goes out with the
    // update of the fourth.
    Step(4);
    ASSERT_TRUE(On(early, go->Id));
    EXPECT_EQ(On(early, go->Id)->GetBehaviour<Health>()->Value, 50);
    EXPECT_FALSE(On(early, go->Id)->IsServerVelderEntity);

    go->Transform->Position = {3, 0, 1};
    go->GetBehaviour<Health>()->Value = 40;
    Step(4);
    EXPECT_TRUE(early->Equals(server->Scene()));
    EXPECT_TRUE(early->PredictionEquals(server->Scene()));
    EXPECT_EQ(On(early, go->Id)->GetBehaviour<Health>()->Value, 40);

    // No step follows the join: the whole scene comes with the connection, so the late client
    // agrees at once, with the changed position and health.
    const auto late = Join();
    EXPECT_TRUE(late->Equals(server->Scene()));
    EXPECT_EQ(On(late, go->Id)->GetBehaviour<Health>()->Value, 40);

    server->Destroy(go->Id);
    Step(4);
    EXPECT_EQ(On(early, go->Id), nullptr);
    EXPECT_EQ(On(late, go->Id), nullptr);
    EXPECT_EQ(server->ClientCount(), 2);
}

TEST_F(SceneControllersTest, APredictedActionShowsAtOnceAndIsAppliedOnceOnTheServer) {
    const auto client = Join();
    const auto go = Spawn({0, 0, 0}, 10);
    Step(5);

    client->ApplyAction(Make<Heal>(go->Id, 5));
    EXPECT_EQ(On(client, go->Id)->GetBehaviour<Health>()->Value, 15);
    // The transport delivers within the call, so the server has applied the heal before any step
    // is made.
    EXPECT_EQ(ServerHealer->Applied, 1);
    EXPECT_EQ(go->GetBehaviour<Health>()->Value, 15);

    // The next update confirms the action: the client shows the server's value and applies nothing again.
    Step(4);
    EXPECT_EQ(On(client, go->Id)->GetBehaviour<Health>()->Value, 15);
    // Taken after the confirming update, because applying predictions again on top of an update
    // may raise the count until then.
    const int clientApplications = ClientHealer->Applied;
    Step(4);
    EXPECT_EQ(ClientHealer->Applied, clientApplications);
    EXPECT_EQ(ServerHealer->Applied, 1);
}

TEST_F(SceneControllersTest, ActionsStayPendingUntilTheServerCountsThem) {
    const auto client = Join();
    const auto go = Spawn({0, 0, 0}, 0);
    Step(5);
    // The server does not hear these: they stay the client's prediction.
    const auto heal = Make<Heal>(go->Id, 1);
    // With no handler on the server the heals are never counted there, so no update can confirm
    // them and clear the list.
    server->UnregisterAction<Heal>();
    for (int count = 0; count < 3; ++count) {
        client->ApplyAction(heal);
    }
    // Two of the three pending heals are dropped as counted by the server, so applying the rest
    // raises the count by 1. The count is reset just before, since the predictions themselves had
    // raised it.
    client->RemoveOldPendingActions(2);
    ClientHealer->Applied = 0;
    client->ApplyAllPendingActions();
    EXPECT_EQ(ClientHealer->Applied, 1);

    client->OnActionFromServer(-1);
    // Reset after the call with -1, so that the last expectation judges the call with 0 alone.
    ClientHealer->Applied = 0;
    client->OnActionFromServer(0);
    EXPECT_EQ(ClientHealer->Applied, 0);
}

TEST_F(SceneControllersTest, ASlowlyMovingObjectAlsoReachesTheClients) {
    const auto client = Join();
    const auto go = Spawn({0, 0, 0}, 1);
    Step(5);
    // 0.01 units per update: every single step is within the tolerance that is not sent.
    for (int update = 0; update < 50; ++update) {
        go->Transform->Position.X += 0.01f;
        Step(4);
    }
    // Fifty moves of 0.01 add up to 0.5. If each update compared just with the one before it, no
    // move would ever be large enough to send and the client would stay at 0.
    EXPECT_NEAR(On(client, go->Id)->Transform->Position.X, 0.5f, Transform::Tolerance);
}

TEST_F(SceneControllersTest, UpdatesGoOutOncePerIntervalAndCarrySyncedActions) {
    Join();
    const auto sync = server->SyncController();
    std::vector<bool> sent;
    for (int frame = 0; frame < 8; ++frame) {
        server->ApplyAction(Make<Heal>(99, 1));
        // Drives the sync controller directly, without server->Update. With 0.02 s a call, the
        // fourth call reaches 0.08 s and the eighth 0.16 s, and these two report a sent update.
        sent.push_back(sync->Update(0.02f * static_cast<float>(frame + 1), 0.02f));
    }
    EXPECT_THAT(sent, ElementsAre(false, false, false, true, false, false, false, true));
    EXPECT_NEAR(sync->LastUpdateTimestamp(), 0.16f, 1e-5f);
    // Every synced action reached the client inside an update, after the scene.
    EXPECT_EQ(ClientHealer->Applied, 8);
}

TEST_F(SceneControllersTest, KeptScenesAnswerForRecentTimes) {
    // Before any update has gone out, the time -5 is answered with the live scene; once scenes are
    // kept, -1e30 below gets null.
    EXPECT_EQ(server->GetSceneForTimestamp(-5), server->Scene());
    server->BufferSize = 3;
    // Twenty frames give updates at 0.08, 0.16, 0.24, 0.32 and 0.40 s, of which the last three are
    // kept. So 0.32 is found, while 0.10, which is last - 0.3, is too old.
    Step(5 * 4);
    const float last = server->SyncController()->LastUpdateTimestamp();
    EXPECT_NE(server->GetSceneForTimestamp(last), nullptr);
    EXPECT_NE(server->GetSceneForTimestamp(last - 0.08f), server->GetSceneForTimestamp(last));
    EXPECT_EQ(server->GetSceneForTimestamp(last - 0.3f), nullptr);
    // What a client acknowledges may be anything.
    for (const float odd : {std::numeric_limits<float>::quiet_NaN(), 1e30f, -1e30f}) {
        EXPECT_EQ(server->GetSceneForTimestamp(odd), nullptr) << odd;
    }
}

TEST_F(SceneControllersTest, AnObjectDestroyedBeforeItEntersNeverEnters) {
    const auto go = Spawn({0, 0, 0}, 1);
    // Comes before the first step, while the object is still waiting to enter, so its Health is
    // neither woken nor ended and the journal stays empty.
    server->DestroyObject(go->Id);
    Step(1);
    EXPECT_EQ(server->Scene()->FindObject(go->Id), nullptr);
    EXPECT_TRUE(Journal().empty());
}

namespace {

/// Keeps what reaches it past the actions.
class Inbox final : public Velder::Object, public Tessaro::Network::INetworkMessageReceiver {
public:
    void OnMessageReceived(const NetworkMessageData& data, Tessaro::IO::IReader& reader) override {
        Types.push_back(data.MessageType);
        // 64 is just an upper bound: a heal has eight bytes, and the read gives back the eight
        // that are there.
        Payloads.push_back(reader.ReadBytes(64));
    }

    std::vector<std::uint8_t> Types;
    std::vector<Bytes> Payloads;
};

} // namespace

TEST_F(SceneControllersTest, AnActionThatTheServerDoesNotKnowReachesItsReceiverUnread) {
    const auto client = Join();
    const auto inbox = Make<Inbox>();
    server->RegisterReceiver(inbox);
    // From here the server has no handler for the code, so the message passes the actions by. The
    // receiver then gets the payload from its first byte.
    server->UnregisterAction<Heal>();
    client->ApplyAction(Make<Heal>(7, 9));
    EXPECT_THAT(inbox->Types, ElementsAre(HealAction));
    EXPECT_THAT(inbox->Payloads, ElementsAre(Concat({Int32(7), Int32(9)})));

    // The local memento judges an action against the live scene itself.
    NetworkActionProcessor processor(client->Scene(), nullptr);
    const auto memento = processor.LocalMemento();
    EXPECT_EQ(memento->OldScene, memento->CurrentScene);
    EXPECT_EQ(memento->Threshold, 1);
    EXPECT_EQ(memento->Delta, 0);
    // This processor was given null as its second argument and has no actions registered; sending
    // answers false instead of throwing.
    EXPECT_FALSE(processor.SendAction(Make<Heal>(), false));
}

TEST_F(SceneControllersTest, AnActionIsKnownByItsExactTypeAndEmbeddedAsItsCodeThenItsPayload) {
    NetworkActionProcessor processor(server->Scene(), nullptr);
    processor.RegisterAction<Heal>(HealAction, {ServerHealer, &Healer::OnHeal});
    const auto record = [&processor](const Ref<Velder::Object>& action) {
        return Written([&](Tessaro::IO::IWriter& writer) { processor.SerializeAction(action, writer); });
    };
    // One byte of code and two four-byte integers: nine bytes, with no length in between.
    EXPECT_EQ(record(Make<Heal>(7, 9)), Concat({{HealAction}, Int32(7), Int32(9)}));
    // Push is registered with the server but not with this separate processor, so there is no code
    // to write for it.
    EXPECT_ANY_THROW(record(Make<Push>(1, 2)));

    // A later registration of the type gives it the new code.
    processor.RegisterAction<Heal>(PushAction, {ServerHealer, &Healer::OnHeal});
    EXPECT_EQ(record(Make<Heal>(1, 2)), Concat({{PushAction}, Int32(1), Int32(2)}));
    EXPECT_TRUE(processor.ApplyAction(Make<Heal>()));
    // Both registrations share one healer, so a count of 2 would mean that the earlier handler was
    // still being called.
    EXPECT_EQ(ServerHealer->Applied, 1) << "the handler of the earlier registration is gone";

    // Only a handler registered for its own type would hear it, and none is.
    struct SelfApplying final : Velder::Object, IStateAppliable<NetworkSceneMemento> {
        void Apply(const Tessaro::Held<NetworkSceneMemento>&) override { ++applied; }
        int applied = 0;
    };
    const auto self = Make<SelfApplying>();
    // The type has an Apply method of its own, but the processor goes by registered handlers, so
    // it reports false and leaves the object untouched.
    EXPECT_FALSE(processor.ApplyAction(self));
    EXPECT_EQ(self->applied, 0);
}

TEST_F(SceneControllersTest, AGarbledMessageIsDroppedAndReportedWhileTheMatchGoesOn) {
    const auto honest = Join();
    Join();
    const auto go = Spawn({0, 0, 0}, 0);
    Step(5);
    std::vector<std::string> reported;
    server->ExceptionHandled = [&reported](const std::exception& e) { reported.push_back(e.what()); };

    // Three bytes are too short for the four-byte target that a heal starts with, and too short
    // for the acknowledgement too, so both reads run past the end.
    const Bytes garbled{1, 2, 3};
    for (const std::uint8_t type : {HealAction, SceneMsgType::UpdateSceneAckEvent}) {
        Tessaro::Network::NetworkMessageSenderExtensions::SendMessage(*Transports[1],
                                                                      NetworkMessageData{.MessageType = type}, garbled);
    }
    // The reports come in the order of sending. The failed action is named by its code, 10, while
    // the acknowledgement reports the reader's own message.
    EXPECT_THAT(reported,
                ElementsAre("Failed reading the action with code: 10", "Cannot read past the end of the stream."));

    // Another client's action still goes through, and the client whose transport sent the garbled
    // bytes still receives updates.
    honest->ApplyAction(Make<Heal>(go->Id, 2));
    Step(4);
    EXPECT_EQ(go->GetBehaviour<Health>()->Value, 2);
    EXPECT_EQ(On(clients[1], go->Id)->GetBehaviour<Health>()->Value, 2);
}

TEST_F(SceneControllersTest, UnderDelayThePredictionHoldsUntilTheServerConfirmsAndSlowMovesStillArrive) {
    const auto client = Join(0.2f);
    const auto go = Spawn({0, 0, 0}, 10);
    // 0.6 s is well beyond the delay of 0.2 s, so the connection and the first updates have
    // arrived before anything is predicted.
    Step(30);
    ASSERT_TRUE(On(client, go->Id));

    client->ApplyAction(Make<Push>(go->Id, 2));
    EXPECT_FLOAT_EQ(On(client, go->Id)->Transform->Position.X, 2);
    // Updates sent before and after the server applied it arrive over the next 0.2 s; the object stays put.
    for (int frame = 0; frame < 30; ++frame) {
        Step(1);
        // Checked after each frame, because a jump back to 0 or on to 4 might last for just one
        // update and be gone by the end of the loop.
        ASSERT_FLOAT_EQ(On(client, go->Id)->Transform->Position.X, 2) << "frame " << frame;
    }
    EXPECT_EQ(ServerHealer->Pushed, 1);
    EXPECT_FLOAT_EQ(go->Transform->Position.X, 2);

    for (int update = 0; update < 50; ++update) {
        go->Transform->Position.Z -= 0.01f;
        Step(4);
    }
    // The last move needs up to 0.08 s to be sent and 0.2 s to arrive; 15 frames are 0.3 s.
    Step(15);
    EXPECT_NEAR(On(client, go->Id)->Transform->Position.Z, -0.5f, Transform::Tolerance);
}

TEST_F(SceneControllersTest, AnObjectThatAJoinerGetsTwiceKeepsFollowingTheServersValues) {
    Join();
    Step(4);
    // Made after the last update, so that a joiner's whole scene and the next update both bring it.
    const auto go = Spawn({0, 0, 0}, 50);
    Step(1);
    // One frame after the last update: the object has entered the server's scene but has not been
    // sent in an update yet. The join brings it, and the update three frames later brings it
    // again.
    const auto late = Join();
    Step(3);
    ASSERT_TRUE(On(late, go->Id));
    go->GetBehaviour<Health>()->Value = 30;
    Step(4);
    // The scene as the server sent it and the scene shown to the player are checked apart, since a
    // value could be right in one and stale in the other.
    EXPECT_EQ(late->ServerScene()->FindObject(go->Id)->GetBehaviour<Health>()->Value, 30);
    EXPECT_EQ(On(late, go->Id)->GetBehaviour<Health>()->Value, 30);
}

TEST_F(SceneControllersTest, BehavioursGetLateUpdatesWhileTheyBelongToAnObjectOfTheScene) {
    // Registered without a type, the prototype goes to objects of any type, so the object spawned
    // next gets a clone of it.
    server->RegisterBehaviour(Make<NetworkVelderEntity>(server->Context()), Make<LateCounter>());
    const auto go = Spawn({0, 0, 0}, 1);
    const auto added = Make<LateCounter>();
    go->AddBehaviour(added);
    Step(2);
    const auto cloned = go->GetBehaviour<LateCounter>();
    // The first LateCounter on the object is the clone of the prototype, not the one added by
    // hand, and each of them gets one call per frame.
    ASSERT_TRUE(cloned && cloned != added);
    EXPECT_EQ(cloned->Calls, 2);
    EXPECT_EQ(added->Calls, 2);

    // Taking a behaviour off its object ends its late updates at once, while the clone, which
    // stays, goes on to 3.
    go->TypedBehaviours->Remove(added);
    Step(1);
    EXPECT_EQ(added->Calls, 2);
    EXPECT_EQ(cloned->Calls, 3);
    server->Destroy(go->Id);
    Step(1);
    EXPECT_EQ(cloned->Calls, 3);
}

TEST_F(SceneControllersTest, UnderDelayAPredictedChangeOfABehaviourShowsOnceUntilTheServerConfirmsIt) {
    const auto client = Join(0.2f);
    const auto go = Spawn({0, 0, 0}, 10);
    Step(30);

    client->ApplyAction(Make<Heal>(go->Id, 5));
    // Several updates that the server sent before it heard of the heal arrive meanwhile; each is read as the server
    // sent it, and the heal is applied on top of it once.
    for (int frame = 0; frame < 30; ++frame) {
        Step(1);
        ASSERT_EQ(On(client, go->Id)->GetBehaviour<Health>()->Value, 15) << "frame " << frame;
    }
    EXPECT_EQ(ServerHealer->Applied, 1);
    // The server's scene shows 15 as well by now, so the value comes from the server and no longer
    // from the prediction.
    EXPECT_EQ(client->ServerScene()->FindObject(go->Id)->GetBehaviour<Health>()->Value, 15);
}

TEST_F(SceneControllersTest, AValueKeptForAPredictionIsNotPutBackIntoABehaviourThatLeftMeanwhile) {
    const auto client = Join();
    const auto go = Spawn({0, 0, 0}, 10);
    Step(5);
    // Applied on the client alone, so the object carries a predicted change when the next update
    // comes in.
    client->ApplyActionLocal(Make<Push>(go->Id, 1));
    const auto health = On(client, go->Id)->GetBehaviour<Health>();
    On(client, go->Id)->TypedBehaviours->Remove(health);
    // Back in the pool, it serves something else.
    const auto reused = client->Context()->Pool()->Get<Health>();
    ASSERT_EQ(reused, health);
    reused->Value = 99;
    Step(4);
    // Health was 10 before the prediction. Had the update written that value back through the
    // removed behaviour, the instance now used elsewhere would read 10 and not 99.
    EXPECT_EQ(reused->Value, 99);
}

TEST_F(SceneControllersTest, AnInterpolatedObjectHearsTheServerAndALocalOneOutlivesEveryUpdate) {
    const auto client = Join();
    // Registered for type 1, the type that Spawn uses. The local object below has type 2 and gets
    // no Glide.
    client->RegisterBehaviour(1, Make<NetworkVelderEntity>(client->Context()), Make<Glide>());
    const auto glided = Spawn({1, 0, 0}, 1);
    Step(5);
    const auto local = client->Instantiate(2, Make<Transform>(Host::JVector{5, 0, 0}));
    EXPECT_TRUE(local->Local);
    glided->Transform->Position.X = 3;
    Step(8);

    const auto shown = On(client, glided->Id);
    ASSERT_TRUE(shown);
    const auto glide = shown->GetBehaviour<Glide>();
    ASSERT_TRUE(glide);
    // The object is announced as new just once, with its first position; later positions arrive
    // through OnServerTransform.
    EXPECT_THAT(glide->New, ElementsAre(1));
    EXPECT_FLOAT_EQ(glide->Heard.back(), 3);
    EXPECT_FLOAT_EQ(glide->LastTimestamp, client->ServerTimestamp());
    // The interpolation moves it, not the update.
    EXPECT_FLOAT_EQ(shown->Transform->Position.X, 1);
    EXPECT_EQ(On(client, local->Id), local);
    // A local object is in the client's own scene and not in the copy of the server's, so an
    // update that lacks it does not take it away.
    EXPECT_EQ(client->ServerScene()->FindObject(local->Id), nullptr);
}

TEST_F(SceneControllersTest, AClientThatIgnoresUpdatesKeepsItsScenesAndItsPredictions) {
    const auto client = Join();
    const auto go = Spawn({0, 0, 0}, 10);
    Step(5);
    client->ReceiveUpdateSceneEvents = false;
    // Keeps the server from counting the heal, so that it is still pending when the client listens
    // again.
    server->UnregisterAction<Heal>();
    client->ApplyAction(Make<Heal>(go->Id, 1));
    go->Transform->Position.X = 4;
    // Reset after the heal, which was already counted once as a prediction.
    ClientHealer->Applied = 0;
    for (int frame = 0; frame < 8; ++frame) {
        // A push of 0 moves nothing but is an action, so the two updates within these eight frames
        // have something to carry.
        server->ApplyAction(Make<Push>(go->Id, 0));
        Step(1);
    }
    EXPECT_FLOAT_EQ(On(client, go->Id)->Transform->Position.X, 0);
    EXPECT_FLOAT_EQ(client->ServerScene()->FindObject(go->Id)->Transform->Position.X, 0);
    // Neither the pending heal nor the pushes that the updates carry were applied.
    EXPECT_EQ(ClientHealer->Applied, 0);
    EXPECT_EQ(ClientHealer->Pushed, 0);

    client->ReceiveUpdateSceneEvents = true;
    go->GetBehaviour<Health>()->Value = 20;
    Step(4);
    // The server never counted the heal, so it is still pending and is applied again on top of the update.
    EXPECT_EQ(On(client, go->Id)->GetBehaviour<Health>()->Value, 21);
}

TEST_F(SceneControllersTest, PrototypesGoToObjectsOfTheirTypeAndAreEndedBeforeAnyIsDisposed) {
    std::vector<std::string> diary;
    const auto owner = Make<NetworkVelderEntity>(server->Context());
    server->RegisterBehaviours(1, owner, {Make<Diary>(&diary, "a"), Make<Diary>(&diary, "b")});
    server->RegisterBehaviours(2, owner, {});
    // Without a type, so it goes to both objects: the first gets a, b and every, the second has
    // none for type 2 and gets every alone.
    server->RegisterBehaviour(owner, Make<Diary>(&diary, "every"));
    const auto first = Spawn({0, 0, 0}, 1);
    const auto second = server->Instantiate(2, Make<Transform>(Host::JVector{1, 0, 0}), false, 0);
    std::vector<std::string> afterUpdates;
    const auto listening = Make<Velder::Object>();
    // The subscription is tied to the object listening, which stays alive to the end of the test.
    // Both callbacks run once a frame, in the order in which they were added.
    server->OnAfterSceneUpdated.Add({listening, [&] { afterUpdates.emplace_back("one"); }});
    server->OnAfterSceneUpdated.Add({listening, [&] { afterUpdates.emplace_back("two"); }});
    Step(1);
    EXPECT_THAT(afterUpdates, ElementsAre("one", "two"));

    const auto diaries = [](const Ref<NetworkVelderEntity>& go) {
        int count = 0;
        for (const auto& behaviour : go->TypedBehaviours->Behaviours()) {
            // The callback runs just for behaviours that really are a Diary, so the Health of the
            // spawned object is not counted.
            NetworkSceneController<NetworkVelderEntity>::ApplyIfCast<Diary>(behaviour, [&count](auto) { ++count; });
        }
        return count;
    };
    EXPECT_EQ(diaries(first), 3);
    EXPECT_EQ(diaries(second), 1);

    server->UnregisterAllBehaviours();
    // The order holds within each registration: a and b are both ended before either is disposed,
    // and the one for any type follows as a group of its own. The clones write nothing, so these
    // notes come from the prototypes.
    EXPECT_THAT(diary, ElementsAre("end a", "end b", "dispose a", "dispose b", "end every", "dispose every"));
    const auto third = Spawn({2, 0, 0}, 1);
    Step(1);
    EXPECT_EQ(diaries(third), 0);
}

namespace {

/// Keeps each message whole.
class Recorder final : public Velder::Object, public Tessaro::Network::INetworkMessageReceiver {
public:
    void OnMessageReceived(const NetworkMessageData& data, Tessaro::IO::IReader& reader) override {
        Types.push_back(data.MessageType);
        // The in-process transport tells a receiver no length: the payload ends where the stream does.
        Bytes& payload = Payloads.emplace_back();
        try {
            for (;;) {
                payload.push_back(reader.ReadByte());
            }
        } catch (const Velder::EndOfStreamException&) {
        }
    }

    std::vector<std::uint8_t> Types;
    std::vector<Bytes> Payloads;
};

/// A client without a scene: it keeps what the server sends it.
struct Listener {
    Ref<LocalNetworkClient> Transport;
    Ref<Recorder> Received = Make<Recorder>();
};

} // namespace

class ServerSceneControllerTest : public SceneControllersTest {
protected:
    // Runs before the base destructor, so the listeners leave while the server and its controller
    // are still there.
    ~ServerSceneControllerTest() override {
        for (const auto& listener : Listeners) {
            listener.Transport->Dispose();
            listener.Transport->RegisterReceiver(nullptr);
        }
    }

    Listener& Listen() {
        Listener& listener = Listeners.emplace_back(Listener{Make<LocalNetworkClient>(Server)});
        // Has to come before Connect, since the server answers a connection right away and the
        // first messages would otherwise find no receiver.
        listener.Transport->RegisterReceiver(listener.Received);
        listener.Transport->Connect();
        return listener;
    }

    // A deque keeps references to its elements valid when more are added at the end. Listen hands
    // out such references, and tests hold on to them while further listeners join.
    std::deque<Listener> Listeners;
};

TEST_F(ServerSceneControllerTest, ANewcomerHearsTheClockThenTheWholeSceneAndEveryoneHearsOfLaterArrivals) {
    std::vector<std::uint8_t> arrivals;
    const auto listening = Make<Velder::Object>();
    server->ClientConnected.Add(listening, [&arrivals](std::uint8_t id) { arrivals.push_back(id); });
    Spawn({0, 0, 0}, 7);
    Step(3);
    const Listener& first = Listen();
    ASSERT_THAT(first.Received->Types, ElementsAre(SceneMsgType::ConnectEvent, SceneMsgType::UpdateSceneEvent));
    // The clock that the newcomer starts from is the server's scene clock.
    Tessaro::IO::SystemBinaryReader clock(first.Received->Payloads[0]);
    // Three frames of 0.02 s. No update has gone out yet, so the clock follows the frames and not
    // the sent updates.
    EXPECT_FLOAT_EQ(clock.ReadSingle(), 0.06f);
    // The whole scene, then the period since the last update, no count of the newcomer's actions and no actions.
    // A copy: the first listener's payloads grow when the second one arrives.
    const Bytes whole = first.Received->Payloads[1];
    // The period, the count and the number of actions close the message with four bytes each,
    // twelve in total; the last eight are compared below.
    ASSERT_GE(whole.size(), 12U);
    EXPECT_EQ(Bytes(whole.end() - 8, whole.end()), Concat({Int32(0), Int32(0)}));

    const Listener& second = Listen();
    EXPECT_THAT(first.Received->Types,
                ElementsAre(SceneMsgType::ConnectEvent, SceneMsgType::UpdateSceneEvent, SceneMsgType::ConnectEvent));
    EXPECT_THAT(second.Received->Types, ElementsAre(SceneMsgType::ConnectEvent, SceneMsgType::UpdateSceneEvent));
    // No step lies between the two arrivals, so both get the same scene and the same period, byte
    // for byte.
    EXPECT_EQ(second.Received->Payloads[1], whole);
    EXPECT_THAT(arrivals, ElementsAre(first.Transport->ClientId(), second.Transport->ClientId()));
}

TEST_F(ServerSceneControllerTest, TheControllerCountsItsClientsAndIsFullAtTheConfiguredNumberWithoutRefusingMore) {
    std::vector<std::uint8_t> departures;
    // Gone with the test body, before the listeners leave.
    const auto listening = Make<Velder::Object>();
    server->ClientDisconnected.Add(listening, [&departures](std::uint8_t id) { departures.push_back(id); });
    for (int count = 0; count < 5; ++count) {
        Listen();
    }
    // Five clients are not yet full and the sixth makes it so. The seventh is still let in, so a
    // host that wants a limit has to ask Full() itself.
    EXPECT_FALSE(server->Full());
    Listen();
    EXPECT_TRUE(server->Full());
    Listen();
    EXPECT_EQ(server->ClientCount(), 7);
    EXPECT_EQ(server->PlayerCount(), 7);

    const std::uint8_t leaving = Listeners[2].Transport->ClientId();
    Listeners[2].Transport->Disconnect();
    EXPECT_THAT(departures, ElementsAre(leaving));
    EXPECT_EQ(server->ClientCount(), 6);
    // A client that has left has no memento any more, and the lookup answers null.
    EXPECT_EQ(server->FindSceneMemento(leaving), nullptr);
}

TEST_F(ServerSceneControllerTest, AnUnsyncedActionReachesTheClientsAtOnceAndASyncedOneOnlyWithTheNextUpdate) {
    Join();
    const auto go = Spawn({0, 0, 0}, 0);
    Step(4);
    const int before = ClientHealer->Applied;
    // Goes out as a message of its own within the call, so the client's count rises before any
    // step.
    server->ApplyAction({.Synced = false}, Make<Heal>(go->Id, 1));
    EXPECT_EQ(ClientHealer->Applied, before + 1);
    // Applied on the server now, which is why the health is already 2, but kept back for the next
    // update on its way to the clients.
    server->ApplyActionSync(Make<Heal>(go->Id, 1));
    EXPECT_EQ(ClientHealer->Applied, before + 1);
    EXPECT_EQ(go->GetBehaviour<Health>()->Value, 2);
    Step(4);
    EXPECT_EQ(ClientHealer->Applied, before + 2);

    // Applied here only.
    server->ApplyActionLocal(Make<Heal>(go->Id, 1));
    Step(4);
    EXPECT_EQ(ClientHealer->Applied, before + 2);
    // Unsynced, synced and local actions each ran once on the server, while the client saw just
    // the first two.
    EXPECT_EQ(ServerHealer->Applied, 3);
}

TEST_F(ServerSceneControllerTest, AFinishedMatchPausesTheControllerAndItsClockUntilTheHostGoesOnOrRestarts) {
    const auto go = Spawn({0, 0, 0}, 0);
    bool finished = false;
    server->HasMatchFinished = [&finished] { return finished; };
    Step(2);
    EXPECT_FALSE(server->Paused);
    const int updates = go->GetBehaviour<Health>()->Updates;
    finished = true;
    Step(1);
    EXPECT_TRUE(server->Paused);
    EXPECT_FALSE(server->Running());
    const float time = server->GameTime()->Time();
    Step(5);
    EXPECT_FLOAT_EQ(server->GameTime()->Time(), time);
    // The frame that finds the match finished still updates the objects; the five frames after it
    // do not.
    EXPECT_EQ(go->GetBehaviour<Health>()->Updates, updates + 1);

    // Cleared before the pause is lifted, or the next step would find the match finished again and
    // pause once more.
    finished = false;
    server->Paused = false;
    Step(1);
    EXPECT_GT(server->GameTime()->Time(), time);
    server->Paused = true;
    // A restart lifts the pause on its own and leaves an empty scene behind.
    server->Restart(Server);
    EXPECT_FALSE(server->Paused);
    EXPECT_EQ(server->Scene()->ObjectsCount(), 0);
}

TEST_F(ServerSceneControllerTest, AnAcknowledgementPicksTheKeptSceneOfItsTimeAndReachesNoReceiver) {
    const auto inbox = Make<Inbox>();
    server->RegisterReceiver(inbox);
    server->BufferSize = 3;
    const Listener& client = Listen();
    const std::uint8_t id = client.Transport->ClientId();
    Step(5 * 4);
    // A client that has not acknowledged anything has no scene picked for it, even though scenes
    // are kept.
    EXPECT_EQ(server->FindSceneMemento(id), nullptr);

    const float last = server->SyncController()->LastUpdateTimestamp();
    UpdateSceneAckEvent ack;
    // The last update was at 0.40 s, so this asks for 0.33 s, which is answered with an older
    // scene than the last one.
    ack.Timestamp = last - 0.07f;
    Tessaro::Network::NetworkMessageSenderExtensions::SendMessage(
        *client.Transport, NetworkMessageData{.MessageType = SceneMsgType::UpdateSceneAckEvent}, ack);
    EXPECT_EQ(server->FindSceneMemento(id), server->GetSceneForTimestamp(last - 0.07f));
    EXPECT_NE(server->FindSceneMemento(id), nullptr);
    EXPECT_NE(server->FindSceneMemento(id), server->GetSceneForTimestamp(last));
    EXPECT_TRUE(inbox->Types.empty());
}

TEST_F(ServerSceneControllerTest, AStoppedServerTakesEveryObjectAwayAndAStartedOneBeginsTheClockAgain) {
    Spawn({0, 0, 0}, 1);
    Spawn({1, 0, 0}, 2);
    Listen();
    Step(4);
    // Drops the notes made when the objects were woken and started, so that what follows holds
    // just their ends.
    Journal().clear();
    Server->Stop();
    EXPECT_EQ(server->Scene()->ObjectsCount(), 0);
    // Both behaviours have to be ended, but no order between the two objects is asked for.
    EXPECT_THAT(Journal(), testing::UnorderedElementsAre("destroy 1", "destroy 2"));

    Server->Start();
    // One frame after the new start no update has been sent yet, so its time is 0, while the
    // newcomer below is told the clock of 0.02 s.
    Step(1);
    EXPECT_NEAR(server->SyncController()->LastUpdateTimestamp(), 0, 1e-6f);
    const Listener& newcomer = Listen();
    Tessaro::IO::SystemBinaryReader clock(newcomer.Received->Payloads.at(0));
    EXPECT_FLOAT_EQ(clock.ReadSingle(), 0.02f);
}

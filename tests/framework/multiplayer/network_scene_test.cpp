/*
 * Tests the replicated scene from its bookkeeping up to its wire form. The first half covers ids,
 * removal, copies and the order in which scene behaviours start and meet objects, which
 * UpdatePendingLogic drives and the journal records. The second half pairs a serializer with a
 * parser over one context and carries a server's scene to a client as differences or in full.
 * Local objects run through both halves: they live in a scene under negative ids and are left out
 * of what is copied deeply or sent.
 */
#include "framework/multiplayer/scene/network_scene_coders.h"
#include "framework/multiplayer/transform/transform.h"
#include "multiplayer_test_support.h"

using namespace Tessaro::Multiplayer;
using namespace MultiplayerTest;
using testing::ElementsAre;
using Velder::Make;
using Velder::Ref;

namespace {

/// Hears what the scene tells its behaviours.
class Watcher final : public NetworkSceneBehaviour, public Tessaro::IO::ICopyable {
public:
    void OnStart() override { Journal().push_back("scene start"); }
    void OnInstantiateObject(const Ref<NetworkVelderEntity>& go) override {
        Journal().push_back("instantiate " + std::to_string(go->Id));
    }
    void OnDestroyObject(int id) override { Journal().push_back("destroy object " + std::to_string(id)); }
    void Update(float) override { ++Updates; }
    // Copies nothing, so the Updates counter of the target stays as it was.
    void Copy(const ICopyable&) override {}

    int Updates = 0;
};

/// Puts its companion into the scene when it meets the first object.
class Spawner final : public NetworkSceneBehaviour {
public:
    void OnInstantiateObject(const Ref<NetworkVelderEntity>&) override {
        // The exchange empties Companion before AddObject runs, so the companion is added once,
        // however many objects are met afterwards.
        if (Companion) {
            Scene()->AddObject(std::exchange(Companion, nullptr));
        }
    }

    Ref<NetworkVelderEntity> Companion;
};

/// Brings a watcher into the scene when it meets its first object.
class Recruiter final : public NetworkSceneBehaviour {
public:
    void OnInstantiateObject(const Ref<NetworkVelderEntity>&) override {
        // Recruits once only, at the first object met; for later objects the reference is already
        // empty.
        if (Recruit) {
            Scene()->AddBehaviour(std::exchange(Recruit, nullptr));
        }
    }

    Ref<Watcher> Recruit = Make<Watcher>();
};

class NetworkSceneTest : public ContextTest {
protected:
    // The ids must differ, since AddObject throws on one that is taken. No pending logic has run
    // on the returned scene, so nothing has been announced to behaviours yet.
    Ref<NetworkScene> SceneWith(std::initializer_list<int> ids) {
        const auto scene = Make<NetworkScene>(Context);
        for (const int id : ids) {
            scene->AddObject(MakeObject(id));
        }
        return scene;
    }

    // Lists the ids in the scene's own order of enumeration, so comparing with ElementsAre pins
    // the order too.
    static std::vector<int> Ids(const NetworkScene& scene) {
        std::vector<int> ids;
        for (const auto& entry : scene.GetObjectEnumerator()) {
            ids.push_back(entry.first);
        }
        return ids;
    }
};

} // namespace

TEST_F(NetworkSceneTest, IdsAreHandedOutPastEveryObjectAdded) {
    const auto scene = Make<NetworkScene>(Context);
    EXPECT_EQ(scene->ProvideObjectId(), 2);
    scene->AddObject(MakeObject(2));
    // The two calls do not answer alike: with 2 as the highest id added, FreeObjectId gives 3 and
    // the ProvideObjectId right after it gives 4.
    EXPECT_EQ(scene->FreeObjectId(), 3);
    EXPECT_EQ(scene->ProvideObjectId(), 4);

    // A local object does not count as a synced one, yet its number 7 still pushes the free id on
    // to 8.
    scene->AddObject(MakeObject(7, true));
    EXPECT_EQ(scene->FreeObjectId(), 8);
    EXPECT_EQ(scene->SyncObjectsCount(), 1);
    EXPECT_EQ(scene->ObjectsCount(), 2);
    // A taken id throws and leaves the scene as it was, as the unchanged count below confirms.
    EXPECT_THROW(scene->AddObject(MakeObject(2)), Velder::ArgumentException);
    EXPECT_EQ(scene->ObjectsCount(), 2);

    scene->Clear();
    EXPECT_EQ(scene->ProvideObjectId(), 2);
}

TEST_F(NetworkSceneTest, SceneBehavioursStartAndMeetOnlyObjectsThatStayed) {
    const auto scene = Make<NetworkScene>(Context);
    const auto watcher = Make<Watcher>();
    scene->AddBehaviour(watcher);
    const auto stays = MakeObject(2);
    scene->AddObject(stays);
    scene->AddObject(MakeObject(3));
    EXPECT_FALSE(scene->RemoveObject(9));
    EXPECT_TRUE(scene->RemoveObject(3));
    EXPECT_FALSE(scene->RemoveObject(3));
    scene->UpdatePendingLogic();
    scene->Update(0.1f);
    // Removal is told at once, even before the watcher has started, while meeting objects waits
    // for the pending pass. Object 3 was gone by then, so it is never announced as instantiated.
    EXPECT_THAT(Journal(), ElementsAre("destroy object 3", "scene start", "instantiate 2"));
    EXPECT_EQ(watcher->Scene(), scene);
    EXPECT_EQ(watcher->Updates, 1);
}

TEST_F(NetworkSceneTest, AnObjectAddedWhileTheBehavioursMeetOthersIsMetAtTheNextPass) {
    const auto scene = Make<NetworkScene>(Context);
    const auto spawner = Make<Spawner>();
    spawner->Companion = MakeObject(5);
    scene->AddBehaviour(spawner);
    // The watcher comes after the spawner, so when its turn comes object 5 is already in the
    // scene. It must still hear of 2 alone in the first pass.
    scene->AddBehaviour(Make<Watcher>());
    scene->AddObject(MakeObject(2));
    scene->UpdatePendingLogic();
    scene->UpdatePendingLogic();
    EXPECT_THAT(Journal(), ElementsAre("scene start", "instantiate 2", "instantiate 5"));
}

TEST_F(NetworkSceneTest, ABehaviourAddedWhileObjectsAreMetStartsBeforeItMeetsAny) {
    const auto scene = Make<NetworkScene>(Context);
    scene->AddBehaviour(Make<Recruiter>());
    scene->AddObject(MakeObject(2));
    scene->AddObject(MakeObject(3));
    scene->UpdatePendingLogic();
    // The recruited watcher hears nothing in the pass that brought it in, not even object 3, which
    // the recruiter meets after adding it.
    EXPECT_THAT(Journal(), testing::IsEmpty());
    scene->UpdatePendingLogic();
    // Objects met before the watcher started are not announced again for its sake.
    EXPECT_THAT(Journal(), ElementsAre("scene start"));
}

TEST_F(NetworkSceneTest, AShallowCloneSharesTheSceneBehavioursAndADeepCloneHasItsOwn) {
    const auto scene = SceneWith({2});
    scene->AddObject(MakeObject(4, true));
    scene->AddBehaviour(Make<Watcher>());
    const auto clone = scene->Clone();
    EXPECT_EQ(clone->ObjectsCount(), 2);
    EXPECT_EQ(clone->SyncObjectsCount(), 1);
    EXPECT_NE(clone->FindObject(2), scene->FindObject(2));
    EXPECT_EQ(clone->Behaviours(), scene->Behaviours());
    // The clone's own pending logic hears nothing of the container that it shares.
    clone->UpdatePendingLogic();
    // There is no "scene start", because the clone does not start the shared behaviours, but it
    // does announce its own objects to them. The local object made as 4 appears as -4.
    EXPECT_THAT(Journal(), ElementsAre("instantiate 2", "instantiate -4"));

    const auto deep = scene->DeepClone();
    EXPECT_NE(deep->Behaviours(), scene->Behaviours());
    EXPECT_TRUE(NetworkScene::Compare(deep.Get(), scene.Get()));
}

TEST_F(NetworkSceneTest, DisposingASceneDisposesItsObjectsAndForgetsItsListenersAndIds) {
    const auto scene = SceneWith({2, 5});
    // Holds a reference of its own, so that the object can still be looked at once the scene has
    // let go of it.
    const auto object = scene->FindObject(2);
    // The listeners do nothing. They are attached so that the HasListeners checks at the end have
    // something to lose.
    scene->OnObjectAdded.Add(Owner, [](const Ref<NetworkVelderEntity>&) {});
    scene->OnObjectRemoved.Add(Owner, [](const Ref<NetworkVelderEntity>&) {});
    scene->AddBehaviour(Make<Watcher>());
    scene->Dispose();
    EXPECT_FALSE(object->Transform) << "the object's transform went back to the pool";
    EXPECT_EQ(scene->ObjectsCount(), 0);
    EXPECT_EQ(scene->FreeObjectId(), NetworkScene::InitialObjectId);
    EXPECT_FALSE(scene->TypedBehaviours);
    EXPECT_FALSE(scene->OnObjectAdded.HasListeners());
    EXPECT_FALSE(scene->OnObjectRemoved.HasListeners());
}

TEST_F(NetworkSceneTest, ASyncGroupMaySyncOnceItsIntervalHasPassed) {
    SyncGroup group;
    EXPECT_TRUE(group.CanSync()) << "no interval configured";
    group.Settings.SyncInterval = 0.5f;
    EXPECT_FALSE(group.CanSync());
    group.Update(0.3f);
    EXPECT_FALSE(group.CanSync());
    // 0.3 and 0.2 together reach the interval of 0.5, and reaching it is enough: it need not be
    // exceeded.
    group.Update(0.2f);
    EXPECT_TRUE(group.CanSync());
    group.ResetTimer();
    EXPECT_FALSE(group.CanSync());

    const auto object = MakeObject(2);
    group.AddObject(object);
    // A second object with the same id does not throw here, unlike in a scene. The group keeps one
    // entry per id, so a single removal empties it.
    group.AddObject(MakeObject(2));
    EXPECT_TRUE(group.RemoveObject(2));
    EXPECT_FALSE(group.RemoveObject(2));
}

TEST_F(NetworkSceneTest, CopiesFollowTheSourceAndDropWhatItLacks) {
    const auto source = SceneWith({2, 3});
    source->AddObject(MakeObject(4, true));
    source->FindObject(2)->Transform->Position = {5, 0, 0};

    const auto copy = Make<NetworkScene>(Context);
    copy->DeepCopy(source);
    // The source holds three objects, but the local one is not copied, so two arrive.
    EXPECT_EQ(copy->ObjectsCount(), 2);
    EXPECT_NE(copy->FindObject(2), source->FindObject(2));
    EXPECT_FALSE(NetworkScene::Compare(copy.Get(), source.Get()));
    // Local objects are addressed by their negative id. While this one existed, the source had an
    // object that the copy lacked, and the two compared unequal.
    source->RemoveObject(-4);
    EXPECT_TRUE(NetworkScene::Compare(copy.Get(), source.Get()));

    source->RemoveObject(3);
    source->AddObject(MakeObject(6));
    std::vector<int> removed;
    std::vector<int> added;
    copy->OnObjectRemoved.Add(Owner, [&removed](const Ref<NetworkVelderEntity>& go) { removed.push_back(go->Id); });
    // Object 3 is dropped through the removal event, and 6 is reported to the callback as a pair
    // of source and clone. Object 2, known to both sides, causes neither.
    copy->Copy(source,
               NetworkVelderEntity::PairOperation(
                   Owner, [&added](const Ref<NetworkVelderEntity>&,
                                   const Ref<NetworkVelderEntity>& clone) { added.push_back(clone->Id); }),
               nullptr);
    EXPECT_THAT(removed, ElementsAre(3));
    EXPECT_THAT(added, ElementsAre(6));
    EXPECT_THAT(Ids(*copy), ElementsAre(2, 6));
    // A shallow copy shares the behaviours of the object it came from.
    EXPECT_EQ(copy->FindObject(6)->Behaviours(), source->FindObject(6)->Behaviours());
}

TEST_F(NetworkSceneTest, ScenesDifferingOnlyInBehavioursCompareEqual) {
    const auto a = SceneWith({2});
    const auto b = SceneWith({2});
    b->FindObject(2)->AddBehaviour(Make<Health>(1));
    b->AddBehaviour(Make<Watcher>());
    // Compare looks at the objects and their state but passes over behaviours, those of objects as
    // well as those of the scene. A test that cares about a behaviour's value has to check it
    // separately.
    EXPECT_TRUE(NetworkScene::Compare(a.Get(), b.Get()));
    // The temporary scene lives until the end of the full expression, so the bare pointer from Get
    // stays valid during the call.
    EXPECT_FALSE(NetworkScene::Compare(a.Get(), SceneWith({2, 3}).Get()));
}

namespace {

class SceneWireTest : public NetworkSceneTest {
protected:
    // Both sides must register a behaviour under the same code, here 3, with coders that agree on
    // its bytes, or the parser could not tell what it is reading.
    SceneWireTest() {
        Serializer->RegisterObjectBehaviour<Health>(3, Make<HealthCoder<Health>>());
        Parser->RegisterObjectBehaviour<Health>(3, Make<HealthCoder<Health>>());
    }

    // The newer scene goes first, and the result describes how to get from the old one to it.
    Bytes Difference(const Ref<NetworkScene>& newScene, const Ref<NetworkScene>& oldScene) {
        return Written([&](auto& writer) { Serializer->Serialize(newScene, oldScene, writer, nullptr); });
    }

    // Changes the scene in place. The check that the reader is finished catches a parser that
    // stops short of what the serializer wrote, even when the scene happens to look right.
    void Apply(const Ref<NetworkScene>& scene, const Bytes& bytes) {
        auto reader = ReaderOf(bytes);
        Parser->Parse(scene, reader, nullptr);
        EXPECT_TRUE(reader.Finished());
    }

    Ref<NetworkSceneSerializer> Serializer = Make<NetworkSceneSerializer>(Context);
    Ref<NetworkSceneParser> Parser = Make<NetworkSceneParser>(Context, nullptr, nullptr);
};

} // namespace

TEST_F(SceneWireTest, EmptyAndUnchangedScenesTakeTheirFixedSizes) {
    const auto empty = Make<NetworkScene>(Context);
    EXPECT_EQ(Written([&](auto& writer) { Serializer->Serialize(empty, writer); }), Concat({Int32(0), Int32(0)}));
    // The 20 bytes equal five 32-bit numbers, the fixed cost of a difference. In the case below,
    // one unchanged object raises this to 34 bytes, so each kept object costs 14 even when it has
    // nothing new.
    EXPECT_EQ(Difference(empty, Make<NetworkScene>(Context)).size(), 20u);

    const auto scene = SceneWith({2});
    EXPECT_EQ(Difference(scene, scene->DeepClone()),
              Concat({Int32(0), Int32(1), Int32(2), {0, 1}, Int32(0), Int32(0), Int32(0), Int32(0), Int32(0)}));
}

TEST_F(SceneWireTest, AClientBuildsTheServerSceneFromDifferences) {
    const auto server = SceneWith({2, 3});
    server->AddObject(MakeObject(5, true));
    server->FindObject(2)->AddBehaviour(Make<Health>(10));
    server->FindObject(3)->Transform->Position = {1, 2, 3};

    const auto client = Parser->CreateScene();
    // A difference from an empty scene carries every synced object, which is how a new client gets
    // its first state. The local object 5 is not in it.
    Apply(client, Difference(server, Make<NetworkScene>(Context)));
    EXPECT_THAT(Ids(*client), ElementsAre(2, 3));
    EXPECT_TRUE(NetworkVelderEntity::Compare(client->FindObject(3).Get(), server->FindObject(3).Get()));
    EXPECT_EQ(client->FindObject(2)->GetBehaviour<Health>()->Value, 10);
    EXPECT_FALSE(client->FindObject(2)->IsServerVelderEntity);

    // Remembers what the client has been sent, as the base for the next difference. It has to be a
    // deep clone taken before the changes: a shallow one would share the behaviours, and the new
    // Health value would show up on both sides.
    const auto sent = server->DeepClone();
    server->FindObject(2)->GetBehaviour<Health>()->Value = 11;
    server->FindObject(3)->Transform->Position = {4, 2, 3};
    // Object 2 was changed just before its removal. The removal wins, and the client simply loses
    // it.
    server->RemoveObject(2);
    server->AddObject(MakeObject(8));
    Apply(client, Difference(server, sent));
    EXPECT_THAT(Ids(*client), ElementsAre(3, 8));
    EXPECT_FLOAT_EQ(client->FindObject(3)->Transform->Position.X, 4);
}

TEST_F(SceneWireTest, UnknownKeptIdsAreSkippedAndKnownAddedIdsReplace) {
    const auto server = SceneWith({2, 3});
    server->FindObject(2)->AddBehaviour(Make<Health>(1));
    const auto old = server->DeepClone();
    server->FindObject(2)->GetBehaviour<Health>()->Value = 2;
    server->FindObject(3)->Transform->Position = {9, 9, 9};

    // The client lacks object 2 and holds an older object 3.
    const auto client = SceneWith({3});
    // The client has to read past the changes to object 2 without applying them, or the bytes for
    // object 3 would be read from the wrong place.
    Apply(client, Difference(server, old));
    EXPECT_THAT(Ids(*client), ElementsAre(3));
    EXPECT_FLOAT_EQ(client->FindObject(3)->Transform->Position.Y, 9);

    const auto stale = client->FindObject(3);
    std::vector<std::string> events;
    client->OnObjectRemoved.Add(Owner, [&events](const Ref<NetworkVelderEntity>& go) {
        events.push_back("removed " + std::to_string(go->Id));
    });
    client->OnObjectAdded.Add(
        Owner, [&events](const Ref<NetworkVelderEntity>& go) { events.push_back("added " + std::to_string(go->Id)); });
    Apply(client, Difference(server, Make<NetworkScene>(Context)));
    // Object 3 is listed as added though the client has it, so the old instance is removed and a
    // new one takes its place. The removal comes first, as an id can be held only once.
    EXPECT_THAT(events, ElementsAre("added 2", "removed 3", "added 3"));
    EXPECT_NE(client->FindObject(3), stale);
    EXPECT_TRUE(stale->Invalid);
    EXPECT_EQ(client->ObjectsCount(), 2);
}

TEST_F(SceneWireTest, FullFormReadsBackAsAnEqualScene) {
    const auto server = SceneWith({2, 4});
    // An x of -3 and a z of 0.5, which is 32/64, fit the 1/64 steps in which positions travel, so
    // nothing is lost to rounding.
    server->FindObject(4)->Transform->Position = {-3, 1, 0.5f};
    server->FindObject(4)->AddBehaviour(Make<Health>(3));
    auto reader = ReaderOf(Written([&](auto& writer) { Serializer->Serialize(server, writer); }));
    const auto received = Parser->Parse(reader);
    EXPECT_TRUE(reader.Finished());
    EXPECT_TRUE(NetworkScene::Compare(received.Get(), server.Get()));
    // Needs its own check, because Compare would pass even if the behaviour had been lost on the
    // way.
    EXPECT_EQ(received->FindObject(4)->GetBehaviour<Health>()->Value, 3);
}

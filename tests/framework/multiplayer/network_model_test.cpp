/*
 * Checks the fixed-point scene model in two halves: transforms on their own, and scenes watched
 * through the journal. The scene tests share a fixture that clears the journal, registers a
 * delegate which writes down the scene's events, and disposes the scene at the end. A typical test
 * instantiates objects, calls Update to let them join or leave, and then compares the whole
 * journal, so both the order and the number of events count. Every object keeps its events apart
 * by its id.
 */
#include "framework/multiplayer/networkmodel/network_scene.h"
#include "multiplayer_test_support.h"

using namespace MultiplayerTest;
using namespace Tessaro::NetworkModel;
using Tessaro::FixedMath::Fix64;
using Tessaro::FixedMath::Fix64Vector;
using testing::ElementsAre;
using Velder::Make;
using Velder::Ref;

namespace {

// Both numbers become fixed point before the division, so 1 over 1000 does not truncate to 0 as an
// integer division would.
Fix64 Fraction(int numerator, int denominator) {
    return Fix64(numerator) / Fix64(denominator);
}

/// Writes every call it hears into the journal.
class SceneLog final : public Velder::Object, public INetworkSceneDelegate {
public:
    void OnObjectInstantiated(const Ref<NetworkVelderEntity>& ngo) override { Log("instantiated", ngo); }
    void OnObjectAdded(const Ref<NetworkVelderEntity>& ngo) override { Log("added", ngo); }
    void OnObjectDestroyed(const Ref<NetworkVelderEntity>& ngo) override { Log("destroyed", ngo); }
    void OnObjectRemoved(const Ref<NetworkVelderEntity>& ngo) override { Log("removed", ngo); }
    void Update(int) override {}

private:
    static void Log(const std::string& what, const Ref<NetworkVelderEntity>& ngo) {
        Journal().push_back(what + " " + std::to_string(ngo->Id));
    }
};

// A component that journals its life. OnAdded reads Owner, so the entity must have been set by
// then. Ticks sums the elapsed time instead of counting calls.
class Engine final : public Velder::Object, public INetworkBehaviour {
public:
    void SetVelderEntity(const Ref<NetworkVelderEntity>& go) override { Owner = go; }
    void OnAdded() override { Journal().push_back("engine on " + std::to_string(Owner->Id)); }
    void OnRemoved() override { Journal().push_back("engine off"); }
    void OnObjectDestroyed() override { Journal().push_back("engine gone"); }
    void Update(int elapsed) override { Ticks += elapsed; }
    void Dispose() override {}

    Ref<NetworkVelderEntity> Owner;
    int Ticks = 0;
};

class NetworkModelSceneTest : public testing::Test {
protected:
    NetworkModelSceneTest() {
        Journal().clear();
        Scene->RegisterDelegate(Log);
        // The same delegate goes in a second time, yet the expected journals hold each event once:
        // a repeated registration must not double the calls.
        Scene->RegisterDelegate(Log);
    }
    ~NetworkModelSceneTest() override { Scene->Dispose(); }

    Ref<NetworkScene> Scene = Make<NetworkScene>();
    Ref<SceneLog> Log = Make<SceneLog>();
};

} // namespace

TEST(NetworkModelTransform, MovesTurnsAndArrivesInFixedPoint) {
    Transform transform;
    // A step of 5 * 1 is longer than the distance of 1, so the move has to stop exactly on the
    // target. The second call starts on the target, where there is no direction left to normalise,
    // and must stay put.
    transform.MoveTowards({0, 0, 1}, 5, 1);
    EXPECT_EQ(transform.Position, Fix64Vector(0, 0, 1));
    transform.MoveTowards({0, 0, 1}, 5, 1);
    EXPECT_EQ(transform.Position, Fix64Vector(0, 0, 1));

    transform.LookAt({0, 0, 5});
    EXPECT_EQ(transform.Rotation.y, Fix64::Zero);
    // From {0, 0, 1} this target lies straight along x, so the forward vector should come out
    // close to {1, 0, 0}.
    transform.LookAt({4, 0, 1});
    EXPECT_LT(Fix64::Abs(transform.Forward().x - Fix64(1)), Fraction(1, 1000));
    const auto facing = transform.Rotation;
    // A target only 1/1000 away is too close to give a direction, so the earlier facing stays.
    transform.LookAt({0, 0, Fix64(1) + Fraction(1, 1000)});
    EXPECT_EQ(transform.Rotation.y, facing.y);

    // Without the doubled scale the bare 0.0625 would lie under the limit of 0.1, so the answer
    // hangs on the scale.
    transform.Scale = {2, 1, 1};
    // Squared distance 0.0625: twice that is beyond a tenth.
    EXPECT_FALSE(transform.IsNear({0, 0, Fix64(1) + Fraction(1, 4)}, Fraction(1, 10)));
    transform.Scale = Fix64Vector::One;
    // The squared distance is 0.05 * 0.05 = 0.0025, which counts as arrived: the call answers
    // false and leaves the position alone.
    EXPECT_FALSE(transform.MoveLookTowards({0, 0, Fix64(1) + Fraction(1, 20)}, 1, 1, 0));
    EXPECT_EQ(transform.Position, Fix64Vector(0, 0, 1));

    const Bytes bytes =
        Written([&](auto& writer) { TransformSerializer::Instance.Serialize(Ref<Transform>(&transform), writer); });
    // Pins the size of the wire form, so a field added or dropped shows up here even if writer and
    // parser still agree.
    EXPECT_EQ(bytes.size(), 80u);
    auto reader = ReaderOf(bytes);
    EXPECT_EQ(*TransformParser::Instance.Parse(reader), transform);
}

TEST(NetworkModelTransform, StepsFallShortOfAFarTargetAndTheTwoArrivalsHaveTheirOwnDefaults) {
    Transform transform;
    // Normalising leaves a few raw units of rounding.
    const auto about = [](const Fix64Vector& a, const Fix64Vector& b) {
        // The limit applies to the squared distance, so points up to about 1/1000 apart pass.
        return (a - b).SqrMagnitude() < Fraction(1, 1000000);
    };
    // Speed 2 for half a unit of time gives a displacement of 1. Asking for it does not move the
    // transform: the next step still starts from the origin and ends at 2.
    EXPECT_TRUE(about(transform.GetLinearMovementVector({0, 0, 10}, 2, Fraction(1, 2)), {0, 0, 1}));
    transform.MoveTowards({0, 0, 10}, 2, 1);
    EXPECT_TRUE(about(transform.Position, {0, 0, 2}));

    // A squared distance of 0.04: near by the tenth that stands for 0 when asking, not by the hundredth when moving.
    const Fix64Vector close{0, 0, Fix64(2) + Fraction(1, 5)};
    EXPECT_TRUE(transform.IsNear(close, 0));
    EXPECT_FALSE(transform.IsNear({0, 0, Fix64(2) + Fraction(2, 5)}, 0));
    // True means that it moved: 0.04 is beyond the limit for moving, and the step of 1 * 0.1 ends
    // at 2.1.
    EXPECT_TRUE(transform.MoveLookTowards(close, 1, Fraction(1, 10), 0));
    EXPECT_TRUE(about(transform.Position, {0, 0, Fix64(2) + Fraction(1, 10)}));
}

// Instantiating is announced at once, but the object cannot be found until Update. In that pass
// its component starts before the object is announced as added, and already receives the full 16.
TEST_F(NetworkModelSceneTest, ObjectsJoinAtTheNextUpdateWithTheirComponentsStarted) {
    const auto first = Scene->InstantiateObject(3);
    const auto engine = Make<Engine>();
    first->Components().Add(engine, Velder::TypeOf<Engine>());
    const auto second = Scene->InstantiateObject(3);
    EXPECT_EQ(first->Id, 1);
    EXPECT_EQ(second->Id, 2);
    EXPECT_EQ(Scene->FindObject(1), nullptr);

    Scene->Update(16);
    EXPECT_EQ(Scene->FindObject(1), first);
    EXPECT_EQ(engine->Owner, first);
    EXPECT_EQ(engine->Ticks, 16);
    EXPECT_THAT(Journal(), ElementsAre("instantiated 1", "instantiated 2", "engine on 1", "added 1", "added 2"));
}

TEST_F(NetworkModelSceneTest, DestroyingTellsAtOnceAndRemovesAtTheNextUpdate) {
    // One destroyed before it joins is removed at once and never added.
    const auto pending = Scene->InstantiateObject(0);
    // No Update is needed here, because the object never joined. Its id is still used up, so the
    // next object is number 2.
    EXPECT_TRUE(Scene->DestroyObject(pending->Id));
    EXPECT_FALSE(Scene->DestroyObject(99));
    EXPECT_THAT(Journal(), ElementsAre("instantiated 1", "destroyed 1", "removed 1"));
    EXPECT_TRUE(pending->Invalid);
    const auto live = Scene->InstantiateObject(0);
    live->Components().Add(Make<Engine>(), Velder::TypeOf<Engine>());
    Scene->Update(1);
    Journal().clear();

    EXPECT_TRUE(Scene->DestroyObject(live->Id));
    // An object already on its way out refuses a second destruction, although it can still be
    // found until the next Update.
    EXPECT_FALSE(Scene->DestroyObject(live->Id));
    EXPECT_EQ(Scene->FindObject(live->Id), live);
    EXPECT_THAT(Journal(), ElementsAre("destroyed 2"));
    Scene->Update(1);
    // The delegate hears of the removal before the object's component is switched off.
    EXPECT_THAT(Journal(), ElementsAre("destroyed 2", "removed 2", "engine off", "engine gone"));
    EXPECT_TRUE(live->Invalid);
    EXPECT_EQ(Scene->FindObject(live->Id), nullptr);
}

TEST_F(NetworkModelSceneTest, AnObjectBackFromThePoolStartsAfresh) {
    const auto first = Scene->InstantiateObject(1);
    first->Transform->Position = {5, 5, 5};
    Scene->Update(1);
    Scene->DestroyObject(first->Id);
    // Destroying twice must not put the object into the pool twice, or the two instantiations
    // below would receive the same instance.
    Scene->DestroyObject(first->Id);
    Scene->Update(1);

    const auto reused = Scene->InstantiateObject(2);
    const auto other = Scene->InstantiateObject(2);
    EXPECT_EQ(reused, first);
    EXPECT_NE(other, first);
    EXPECT_EQ(reused->Id, 2);
    EXPECT_FALSE(reused->Invalid);
    EXPECT_EQ(reused->Transform->Position, Fix64Vector::Zero);
    try {
        // An object in use refuses another Init. The reused one could be initialised only because
        // its trip through the pool had reset it.
        reused->Init(7, 0);
        ADD_FAILURE() << "initialised twice";
    } catch (const Velder::InvalidOperationException& e) {
        EXPECT_STREQ(e.what(), "NetworkVelderEntity already initialized.");
    }

    Scene->Update(1);
    EXPECT_EQ(Scene->Objects().size(), 2u);
}

// Disposing does not wait for an Update: each live object is destroyed and removed before the next
// one's turn. The pending third object gets no event and is not even marked invalid.
TEST_F(NetworkModelSceneTest, DisposingEndsEachLiveObjectInTurnAndDropsThePendingOnesUnheard) {
    Scene->InstantiateObject(0);
    Scene->InstantiateObject(0);
    Scene->Update(1);
    const auto pending = Scene->InstantiateObject(0);
    Journal().clear();
    Scene->Dispose();
    EXPECT_THAT(Journal(), ElementsAre("destroyed 1", "removed 1", "destroyed 2", "removed 2"));
    EXPECT_FALSE(pending->Invalid);
    // Gives the fixture's destructor a fresh scene to dispose.
    Scene = Make<NetworkScene>();
}

TEST_F(NetworkModelSceneTest, ScenesWithTheSameObjectsInAnyOrderAreEqual) {
    const auto pool = Make<Tessaro::Pooling::ObjectPool>();
    const auto other = Make<NetworkScene>(pool);
    // The same calls on both scenes hand out the same ids, 1 and 2, so each object has a
    // counterpart to be compared with.
    for (const auto& scene : {Scene, other}) {
        scene->InstantiateObject(0);
        scene->InstantiateObject(0);
        scene->Update(1);
    }
    EXPECT_TRUE(*Scene == *other);
    EXPECT_EQ(Scene->GetHashCode(), other->GetHashCode());
    // One raw unit is the smallest step of the fixed-point number, so equality and hash are shown
    // to work without a tolerance.
    other->FindObject(2)->Transform->Position.y = Fix64::FromRaw(1);
    EXPECT_FALSE(*Scene == *other);
    EXPECT_NE(Scene->GetHashCode(), other->GetHashCode());
    other->Dispose();
    // The pool is the test's, which empties it as its owner: the scene leaves it as it is.
    pool->Clear();
}

TEST(NetworkModelScene, DisposingLeavesAPoolThatItWasGivenToItsOwner) {
    const auto shared = Make<Tessaro::Pooling::ObjectPool>();
    Make<NetworkScene>(shared)->Dispose();

    const auto kept = Make<SceneLog>();
    shared->Return(kept);
    // Getting back the very instance that was just returned shows that the pool still works after
    // the scene is gone.
    EXPECT_EQ(shared->TryGet<SceneLog>(), kept);
}

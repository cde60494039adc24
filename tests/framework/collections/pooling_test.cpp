/*
 * Checks three layers of reuse: an ObjectPool that stacks returned objects by exact class or by
 * number, a ComponentContainer that records additions and removals until ApplyChanges, and the
 * prefab instance pools behind VelderObjectPool and ObjectPoolExtensions. The helper types note
 * what happens to them, as letters or counts, so one comparison shows which callbacks ran and in
 * what order. In a history, S is a spawn, R a recycle, D a disposal, and + and - are the
 * container's delegate hearing of an addition or a removal.
 */
#include "engine/assets/resources.h"
#include "engine/core/reflection/type_builder.h"
#include "engine/render/camera.h"
#include "framework/collections/containers/component_container.h"
#include "framework/collections/pooling/object_pool_extensions.h"
#include "support/engine_test.h"

#include <gmock/gmock.h>

using namespace Velder;
using namespace Tessaro;
using namespace Tessaro::Pooling;
using namespace Tessaro::Utils;

namespace {

struct Part : Object, IRecyclable, IDisposable {
    void OnSpawn() override { history += "S"; }
    void OnRecycle() override { history += "R"; }
    void Dispose() override { history += "D"; }

    std::string history;
};

struct Wheel final : Part {};

TEST(ObjectPoolTest, HandsOutTheLastReturnedOfTheExactClass) {
    ObjectPool pool;
    const auto first = pool.Get<Part>();
    const auto second = pool.Get<Part>();
    const Ref<Part> wheel = Make<Wheel>();
    // The wheel is held as a Ref<Part> but is filed under its runtime class, so the Part stack
    // holds just first and second, with second on top.
    for (const auto& part : {first, second, wheel}) {
        pool.Return(part);
    }
    EXPECT_EQ(pool.Get<Part>(), second);
    EXPECT_EQ(pool.TryGet<Part>(), first);
    EXPECT_FALSE(pool.TryGet<Part>());
    EXPECT_EQ(pool.Get<Wheel>(), wheel);
    EXPECT_EQ(first->history, "SRS");

    // An object returned under a number is not found by its class. With null as the second
    // argument an unused number gives an empty result, while a number that holds the wrong class
    // throws.
    pool.Return(7, first);
    EXPECT_FALSE(pool.Get<Part>(8, nullptr));
    EXPECT_THROW(pool.Get<Wheel>(7), InvalidCastException);

    // The Part stack is empty by now, so Get has to create an object and uses the delegate, which
    // may answer with a subclass.
    pool.RegisterCreationDelegate([](const Type&) -> Ref<Object> { return Make<Wheel>(); });
    EXPECT_TRUE(pool.Get<Part>().Is<Wheel>());
}

TEST(ObjectPoolTest, EmptiesCollectionsUntilItIsDisposed) {
    ObjectPool pool;
    const auto list = pool.Get<PooledList<int>>();
    list->Items = {1, 2, 3};
    pool.Return(list);
    EXPECT_EQ(pool.Get<PooledList<int>>(), list);
    EXPECT_TRUE(list->Items.empty());

    const auto part = Make<Part>();
    pool.Return(part);
    pool.Dispose();
    EXPECT_EQ(part->history, "RD");
    // The list was taken out again above, so disposing the pool did not touch it. A disposed pool
    // ignores returns: the item stays in the list and TryGet finds nothing.
    list->Items = {1};
    pool.Return(list);
    EXPECT_EQ(list->Items.size(), 1u);
    EXPECT_FALSE(pool.TryGet<PooledList<int>>());
}

struct Logged : Object, IDisposable {
    void Dispose() override { *log += name; }

    std::string* log = nullptr;
    char name = 0;
};

// Each number gives a distinct class, and with it a separate stack in the pool.
template <int>
struct LoggedKind final : Logged {};

TEST(ObjectPoolTest, DisposesStacksInTheOrderTheyWereMadeEachFromItsTop) {
    std::string log;
    ObjectPool pool;
    const auto make = [&](Ref<Logged> held, char name) {
        held->log = &log;
        held->name = name;
        return held;
    };
    // The class stacks come into being in the order 3, 1, 2, 4, since the second LoggedKind<1>
    // joins a stack that exists. Disposal follows that order and empties each from its top: c,
    // then A before a, then b and d. The stack for number 7 was made before the one for b, yet e
    // comes last because numbered stacks follow the class stacks.
    pool.Return(make(Make<LoggedKind<3>>(), 'c'));
    pool.Return(make(Make<LoggedKind<1>>(), 'a'));
    pool.Return(7, make(Make<LoggedKind<5>>(), 'e'));
    pool.Return(make(Make<LoggedKind<2>>(), 'b'));
    pool.Return(make(Make<LoggedKind<1>>(), 'A'));
    pool.Return(make(Make<LoggedKind<4>>(), 'd'));
    pool.Dispose();
    EXPECT_EQ(log, "cAabde");
}

struct Ledger final : PooledDictionary<std::string, int>, IRecyclable {
    void OnSpawn() override {}
    // Reads the size during the callback: 2 means the items were still there, 0 would mean that
    // emptying came first.
    void OnRecycle() override { seen = Items.size(); }

    size_t seen = 0;
};

TEST(ObjectPoolTest, ARecyclableCollectionHearsOfItsReturnBeforeItIsEmptied) {
    ObjectPool pool;
    const auto ledger = Make<Ledger>();
    ledger->Items = {{"coins", 3}, {"lives", 5}};
    pool.Return(ledger);
    EXPECT_EQ(ledger->seen, 2u);
    EXPECT_TRUE(ledger->Items.empty());
    EXPECT_EQ(pool.Get<Ledger>(), ledger);
}

// Holds a part that it gives back by id when it is disposed.
struct Lender final : Object, IDisposable {
    void Dispose() override { pool->Return(7, lent); }

    ObjectPool* pool = nullptr;
    Ref<Part> lent;
};

TEST(ObjectPoolTest, ClearingDropsTheClassStacksBeforeTheIdStacks) {
    ObjectPool pool;
    const auto lender = Make<Lender>();
    lender->pool = &pool;
    lender->lent = Make<Part>();
    pool.Return(lender);
    // Disposing the lender returns its part under number 7, which adds the R. The numbered stacks
    // are dropped afterwards, so the part gets its D as well; in the other order it would stay in
    // the pool with R alone.
    pool.Clear();
    EXPECT_EQ(lender->lent->history, "RD");

    const auto late = Make<Part>();
    // After Clear the pool takes nothing back, by number or by class: late hears no OnRecycle and
    // Get makes a different Part.
    pool.Return(7, late);
    pool.Return(late);
    EXPECT_EQ(late->history, "");
    EXPECT_NE(pool.Get<Part>(), late);
    EXPECT_FALSE(pool.TryGet<Part>(7));
}

struct Owner final : Object, IComponentContainerDelegate<Part> {
    // Members are built in declaration order, so reaction does not exist yet when parts receives
    // this pointer. The container may keep the pointer but must not call OnAdded from its
    // constructor.
    explicit Owner(Ref<ObjectPool> pool = nullptr) : parts(std::move(pool), this) {}

    void OnAdded(const Ref<Part>& part) override {
        part->history += "+";
        if (reaction) {
            // The reaction is cleared before it runs, so a part that it adds itself cannot set it
            // off again.
            std::exchange(reaction, nullptr)(part);
        }
    }
    void OnRemoved(const Ref<Part>& part) override { part->history += "-"; }

    ComponentContainer<Part> parts;
    std::function<void(const Ref<Part>&)> reaction;
};

TEST(ComponentContainerTest, ChangesWaitUntilTheyAreApplied) {
    Owner owner;
    auto& parts = owner.parts;
    const auto cancelled = parts.Add<Part>();
    const auto wheel = parts.Add<Wheel>();
    // The addition is still waiting, so removing the part cancels it: the delegate hears nothing,
    // and the part is disposed because there is no pool to take it.
    EXPECT_TRUE(parts.Remove(cancelled));
    EXPECT_FALSE(parts.Get<Wheel>());
    parts.ApplyChanges();
    EXPECT_EQ(cancelled->history, "D");
    EXPECT_EQ(parts.Get<Part>(), wheel);
    EXPECT_THAT(parts.ToString(), testing::EndsWith("Part>:1]"));

    parts.Add<Part>();
    for (const Ref<Part>& part : parts) {
        // Counts the applied wheel and the part still waiting, hence 2. The removal is only
        // recorded, so the loop can go on and Contains stays true until ApplyChanges.
        EXPECT_EQ(parts.RemoveAll<Part>(), 2);
        EXPECT_TRUE(parts.Contains(part));
    }
    parts.ApplyChanges();
    EXPECT_EQ(parts.Count(), 0);
    EXPECT_EQ(wheel->history, "+-D");
    EXPECT_FALSE(parts.Remove(wheel));
}

TEST(ComponentContainerTest, TheDelegatesChangesApplyInTheSamePass) {
    ComponentContainer<Part>::AddCommonType(0, TypeOf<Wheel>());
    Owner owner;
    const auto first = owner.parts.Add<Part>();
    // Runs from OnAdded, inside ApplyChanges. The removal and the new wheel are both handled
    // before that call returns, which leaves the wheel as the one element.
    owner.reaction = [&](const Ref<Part>& part) {
        owner.parts.Remove(part);
        owner.parts.Add<Wheel>();
    };
    owner.parts.ApplyChanges();
    EXPECT_EQ(first->history, "+-D");
    ASSERT_EQ(owner.parts.Count(), 1);
    EXPECT_EQ(owner.parts.Get<Wheel>(0), owner.parts[0]);
}

TEST(ComponentContainerTest, ClearingDropsTheAppliedQuietlyAndKeepsWhatIsRecorded) {
    Owner owner;
    auto& parts = owner.parts;
    const auto first = parts.Add<Part>();
    const auto wheel = parts.Add<Wheel>();
    const auto last = parts.Add<Part>();
    parts.ApplyChanges();
    ComponentContainer<Part> reversed;
    reversed.Add(last, TypeOf<Part>());
    reversed.Add(wheel, TypeOf<Wheel>());
    reversed.Add(first, TypeOf<Part>());
    reversed.ApplyChanges();
    EXPECT_TRUE(parts == reversed) << "the order does not matter";
    reversed.Add<Part>();
    reversed.ApplyChanges();
    EXPECT_FALSE(parts == reversed);

    // Records removals for the three applied parts. Clear then disposes the parts but keeps the
    // records, so the next ApplyChanges passes over the removals and still adds the pending wheel.
    EXPECT_EQ(parts.RemoveAll<Part>(), 3) << "a wheel is a part too";
    const auto pending = parts.Add<Wheel>();
    parts.Clear();
    EXPECT_EQ(parts.Count(), 0);
    EXPECT_EQ(first->history, "+D") << "the delegate hears nothing of a clear";
    parts.ApplyChanges();
    ASSERT_EQ(parts.Count(), 1);
    EXPECT_EQ(parts[0], pending);
    EXPECT_EQ(first->history, "+D") << "a removal of what is gone does nothing";
}

TEST(ComponentContainerTest, DisposingGivesEverythingBackOnce) {
    const auto pool = Make<ObjectPool>();
    Owner owner(pool);
    const auto applied = owner.parts.Add<Part>();
    owner.parts.ApplyChanges();
    const auto pending = owner.parts.Add<Wheel>();
    owner.parts.Remove(applied);
    // Disposal sends the applied and the waiting part back to the pool without a call to the
    // delegate, so no - appears despite the recorded removal. The second call must add nothing, or
    // a second R would show and the pool would hold the container's list twice.
    owner.parts.Dispose();
    owner.parts.Dispose();
    EXPECT_EQ(applied->history, "S+R");
    EXPECT_EQ(pending->history, "SR");
    EXPECT_TRUE(pool->TryGet<PooledList<Ref<Part>>>());
    EXPECT_FALSE(pool->TryGet<PooledList<Ref<Part>>>());
}

struct Spark final : VelderBehaviour, IRecyclable {
    void OnSpawn() override { ++spawns; }
    void OnRecycle() override { ++recycles; }

    int spawns = 0;
    int recycles = 0;
};
VELDER_REGISTER(Spark);

class InstancePoolTest : public Testing::EngineTest {
protected:
    InstancePoolTest() {
        // The asset has to be written before Load can find it.
        WriteAsset("resources/Glint.yaml", "Spark: {}");
        prefab = Resources::Load<VelderEntity>("Glint");
    }

    Ref<VelderEntity> prefab;
};

TEST_F(InstancePoolTest, ARecycledInstanceIsSpawnedAgain) {
    const Ref<Transform> parent = VelderEntity::Create()->GetTransform();
    const Ref<Spark> spark = ObjectPoolExtensions::Spawn(prefab->GetComponent<Spark>(), parent, {1, 2});
    const Ref<VelderEntity> second = ObjectPoolExtensions::Spawn(prefab);
    EXPECT_TRUE(spark->IsActiveAndEnabled());
    EXPECT_EQ(spark->Name(), "Glint (1)");
    EXPECT_EQ(spark->GetTransform()->LocalPosition(), Vector3(1, 2));
    EXPECT_EQ(second->GetTransform()->Parent()->Name(), "Pool_Glint (2)");

    ObjectPoolExtensions::Recycle(spark);
    // The second call must not file the instance twice: the next spawn gives spark's entity back,
    // and the one after makes Glint (3).
    ObjectPoolExtensions::Recycle(spark);
    EXPECT_FALSE(spark->IsActiveAndEnabled());
    EXPECT_EQ(parent->ChildCount(), 0);
    EXPECT_EQ(VelderObjectPool::Spawn(prefab), spark->Entity());
    EXPECT_EQ(VelderObjectPool::Spawn(prefab)->Name(), "Glint (3)");
    EXPECT_EQ(spark->spawns, 2);
    EXPECT_EQ(spark->recycles, 2);
}

TEST_F(InstancePoolTest, DestroyedInstancesAreSkippedAndStrangersDestroyed) {
    VelderObjectPool::CreatePool(prefab, 2);
    // Destroys both instances, one spawned and one waiting. The pool has to pass over the dead one
    // and make another, whose number goes on from the two already made.
    DestroyImmediate(VelderObjectPool::Spawn(prefab));
    DestroyImmediate(ObjectPoolExtensions::GetInactive(prefab).at(0));
    const Ref<VelderEntity> fresh = VelderObjectPool::Spawn(prefab);
    EXPECT_EQ(fresh->Name(), "Glint (3)");
    VelderObjectPool::RecycleAll();
    EXPECT_EQ(VelderObjectPool::CountSpawned(prefab), 0);
    EXPECT_EQ(VelderObjectPool::CountAllInactive(), 1);

    const Ref<VelderEntity> stranger = VelderEntity::Create();
    VelderObjectPool::Recycle(stranger);
    VelderObjectPool::DestroyPool(prefab);
    // Recycle and DestroyPool leave the destruction to the running frame; afterwards a Ref to a
    // destroyed entity tests false.
    RunFrames(1);
    EXPECT_FALSE(stranger);
    EXPECT_FALSE(fresh);
    EXPECT_EQ(VelderObjectPool::Spawn(prefab)->Name(), "Glint (1)");
}

TEST_F(InstancePoolTest, APoolGrowsOnlyToTheSizeAskedAndListsItsInstancesIntoTheCallersList) {
    const Ref<InstancePool> pool = VelderObjectPool::CreatePool(prefab, 2);
    EXPECT_EQ(VelderObjectPool::CreatePool(prefab, 1), pool);
    EXPECT_EQ(pool->Count(), 2);
    const Ref<VelderEntity> out = VelderObjectPool::Spawn(prefab);
    const Ref<VelderEntity> waiting = ObjectPoolExtensions::GetInactive(prefab).at(0);
    const Ref<VelderEntity> stranger = VelderEntity::Create();
    EXPECT_TRUE(VelderObjectPool::IsSpawned(out));
    EXPECT_FALSE(VelderObjectPool::IsInPoolAndInactive(out));
    EXPECT_TRUE(VelderObjectPool::IsInPoolAndInactive(waiting));
    EXPECT_FALSE(VelderObjectPool::IsSpawned(stranger) || VelderObjectPool::IsInPoolAndInactive(stranger));

    ObjectPoolExtensions::EntityList list{stranger};
    // With true the call appends, so stranger stays in front; without it, the list is emptied
    // before it is filled.
    EXPECT_EQ(ObjectPoolExtensions::GetSpawned(prefab, list, true), (ObjectPoolExtensions::EntityList{stranger, out}));
    EXPECT_EQ(ObjectPoolExtensions::GetInactive(prefab, list), (ObjectPoolExtensions::EntityList{waiting}));

    // The size counts spawned instances too: one is out, so 4 waiting make up 5.
    VelderObjectPool::CreatePool(prefab, 5);
    EXPECT_EQ(VelderObjectPool::CountInactive(prefab), 4);
    EXPECT_EQ(pool->Count(), 5);
}

TEST_F(InstancePoolTest, StartupPoolsWaitForTheirMomentAndPutTheTemplateBack) {
    VelderEntity::Create()->AddComponent<Camera>();
    Spawn("VelderObjectPool: { StartupPoolMode: START, StartupPools: [{ size: 3, prefab: Glint }] }");
    EXPECT_FALSE(VelderObjectPool::IsPoolCreated(prefab));
    RunFrames(3);
    EXPECT_EQ(VelderObjectPool::CountInactive(prefab), 3);
    EXPECT_TRUE(prefab->IsActiveSelf());
    EXPECT_EQ(prefab->GetTransform()->Position(), Vector3::Zero);
}

} // namespace

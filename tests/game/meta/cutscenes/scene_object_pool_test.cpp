/*
 * Exercises the object pool through its entity functions and through the extension functions that
 * take a component as template. A pooled copy is either idle, inactive and parented to a holder
 * named after its template, or out and recorded as spawned. The tests move copies between these
 * two states and compare the counts, the order of reuse and the callbacks. They also cover copies
 * that no pool recorded and copies destroyed while they were out.
 */
#include "engine/core/reflection/type_builder.h"
#include "engine/scene/transform.h"
#include "game/meta/cutscenes/pool/scene_object_pool.h"
#include "game/meta/cutscenes/pool/scene_object_pool_extensions.h"
#include "support/engine_test.h"

using namespace Velder;
using Pool = ObjectPool::ObjectPool;
namespace Extensions = ObjectPool::ObjectPoolExtensions;

namespace {

class SceneObjectPoolTest : public Testing::EngineTest {
protected:
    // GoogleTest builds the fixture anew for each test, so every test has its own template, to
    // which it can add components before it makes a pool.
    Ref<VelderEntity> bubble = VelderEntity::Create("Bubble");
};

TEST_F(SceneObjectPoolTest, AnInstanceIdleLongestIsReusedFirstAndThePoolGrowsWhenEmpty) {
    Pool::CreatePool(bubble, 4);
    // A second request for the same template changes nothing: the count stays 4 and becomes
    // neither 10 nor 14.
    Pool::CreatePool(bubble, 10);
    ASSERT_EQ(Pool::CountPooled(bubble), 4);
    const Ref<Transform> holder = Pool::Instance().GetTransform()->Find("Pool_Bubble");
    ASSERT_TRUE(holder);
    for (const Ref<VelderEntity>& idle : Pool::GetPooled(bubble)) {
        EXPECT_FALSE(idle->IsActiveSelf());
        EXPECT_EQ(idle->GetTransform()->Parent(), holder);
    }
    // Only the copies are switched off; the template itself is left as it was.
    EXPECT_TRUE(bubble->IsActiveSelf());

    std::vector<Ref<VelderEntity>> spawned;
    // Four spawns use up the idle copies and the fifth makes a new one. That one is recorded like
    // the others, so five are out and none is idle.
    for (int count = 0; count < 5; ++count) {
        spawned.push_back(Pool::Spawn(bubble, nullptr, {1, 2, 3}));
        EXPECT_TRUE(spawned.back()->IsActiveSelf());
        EXPECT_TRUE(Pool::IsSpawned(spawned.back()));
    }
    EXPECT_EQ(spawned.back()->GetTransform()->LocalPosition(), (Vector3{1, 2, 3}));
    EXPECT_EQ(Pool::CountPooled(bubble), 0);
    EXPECT_EQ(Pool::CountSpawned(bubble), 5);

    // Number 3 goes back before number 1 and also comes out first, so the idle copies form a
    // queue. A stack would hand out number 1 first.
    Pool::Recycle(spawned[3]);
    Pool::Recycle(spawned[1]);
    EXPECT_FALSE(spawned[3]->IsActiveSelf());
    EXPECT_EQ(spawned[3]->GetTransform()->Parent(), holder);
    EXPECT_EQ(Pool::Spawn(bubble), spawned[3]);
    EXPECT_EQ(Pool::Spawn(bubble), spawned[1]);

    Pool::RecycleAll(bubble);
    // The copy made when the pool ran empty is kept too, so the pool now holds 5 and not the 4 it
    // began with.
    EXPECT_EQ(Pool::CountPooled(bubble), 5);
    EXPECT_EQ(Pool::CountAllPooled(), 5);
    EXPECT_EQ(Pool::CountSpawned(bubble), 0);
}

TEST_F(SceneObjectPoolTest, WhatNoPoolHandedOutIsDestroyedOnRecycling) {
    // No pool was made for this template, so Spawn still returns a copy but keeps no record of it.
    // Recycle then has no pool to put it back in and destroys it.
    const Ref<VelderEntity> copy = Pool::Spawn(bubble);
    ASSERT_TRUE(copy);
    EXPECT_NE(copy, bubble);
    EXPECT_FALSE(Pool::IsSpawned(copy));
    Pool::Recycle(copy);
    // The copy is checked after a frame has run; a Ref to a destroyed entity then tests false.
    RunFrames(1);
    EXPECT_FALSE(copy);
    EXPECT_EQ(Pool::CountPooled(bubble), 0);
}

TEST_F(SceneObjectPoolTest, DestroyingAllLeavesAnEmptyPoolThatStillRecordsItsNextInstance) {
    Pool::CreatePool(bubble, 2);
    const Ref<VelderEntity> live = Pool::Spawn(bubble);
    // This removes the idle copy and the one that is out, but the template stays known to the
    // pool. That is why the next instance counts as spawned, unlike a copy of a template that
    // never had a pool.
    Pool::DestroyAll(bubble);
    RunFrames(1);
    EXPECT_FALSE(live);
    EXPECT_EQ(Pool::CountPooled(bubble), 0);
    const Ref<VelderEntity> fresh = Pool::Spawn(bubble);
    ASSERT_TRUE(fresh);
    EXPECT_TRUE(Pool::IsSpawned(fresh));
}

/// A part that the pool tells when its instance comes and goes.
class PooledGlow final : public VelderBehaviour, public ObjectPool::IRecyclable {
public:
    void OnSpawn() override { ++spawns; }
    void OnRecycle() override { ++recycles; }

    // Each instance counts its own calls, so a test can tell the copy's callbacks from the
    // template's.
    int spawns = 0;
    int recycles = 0;
};
VELDER_REGISTER(PooledGlow);

TEST_F(SceneObjectPoolTest, ATemplateGivenByAComponentAnswersWithTheInstancesComponentAndListsIntoTheCallersList) {
    const Ref<PooledGlow> glow = bubble->AddComponent<PooledGlow>();
    Extensions::CreatePool(glow);
    EXPECT_EQ(Extensions::CountPooled(glow), 0) << "without a size no pool is made";
    // The earlier call without a size does not stand in the way: this one still makes a pool of
    // two.
    Extensions::CreatePool(glow, 2);
    ASSERT_EQ(Extensions::CountPooled(glow), 2);

    const Ref<PooledGlow> spawned = Extensions::Spawn(glow, Vector3{1, 2, 3});
    ASSERT_TRUE(spawned);
    EXPECT_NE(spawned, glow);
    EXPECT_EQ(spawned->spawns, 1);
    // Given only a position, the instance has no parent, so its world position equals the value
    // passed in.
    EXPECT_FALSE(spawned->GetTransform()->Parent());
    EXPECT_EQ(spawned->GetTransform()->Position(), (Vector3{1, 2, 3}));
    EXPECT_EQ(Extensions::GetSpawned(glow), std::vector<Ref<PooledGlow>>{spawned});

    const Ref<PooledGlow> other = VelderEntity::Create("Other")->AddComponent<PooledGlow>();
    std::vector<Ref<PooledGlow>> list{other};
    // One copy is out and one is idle. With true the idle one is appended after other, giving 2
    // entries; without it the list is replaced and holds 1.
    EXPECT_EQ(Extensions::GetPooled(glow, list, true).size(), 2u) << "what the list held stays";
    EXPECT_EQ(list.front(), other);
    EXPECT_EQ(Extensions::GetPooled(glow, list).size(), 1u);
    EXPECT_NE(list.front(), other);

    Extensions::Recycle(spawned);
    EXPECT_EQ(spawned->recycles, 1);
    EXPECT_FALSE(spawned->Entity()->IsActiveSelf());
    EXPECT_EQ(Extensions::CountPooled(glow), 2);
    EXPECT_EQ(Extensions::CountSpawned(glow), 0);
}

// Given by its component, an instance that something destroyed while it was out leaves the pool's record as it does
// given by its object, and stops counting as out.
TEST_F(SceneObjectPoolTest, AnInstanceDestroyedWhileOutIsForgottenWhenItIsRecycledByItsComponent) {
    const Ref<PooledGlow> glow = bubble->AddComponent<PooledGlow>();
    Extensions::CreatePool(glow, 1);
    const Ref<PooledGlow> spawned = Extensions::Spawn(glow);
    ASSERT_EQ(Extensions::CountSpawned(glow), 1);
    // The entity is gone at once, so Recycle gets a component whose object no longer exists and
    // must still clear the matching record.
    DestroyImmediate(spawned->Entity());
    Extensions::Recycle(spawned);
    EXPECT_EQ(Extensions::CountSpawned(glow), 0);
    EXPECT_TRUE(Extensions::GetSpawned(glow).empty());
}

TEST_F(SceneObjectPoolTest, AnInstancePutBackUnderATemplateJoinsItsIdleOnesWithoutBeingTold) {
    const Ref<PooledGlow> glow = bubble->AddComponent<PooledGlow>();
    Pool::CreatePool(bubble, 1);
    const Ref<VelderEntity> spawned = Pool::Spawn(bubble);
    // Naming the template puts the copy back among that template's idle ones without calling
    // OnRecycle, so its counter stays 0. Its parent is the usual holder, not the template passed
    // in.
    Pool::Recycle(spawned, bubble);
    EXPECT_EQ(spawned->GetComponent<PooledGlow>()->recycles, 0);
    EXPECT_FALSE(Pool::IsSpawned(spawned));
    EXPECT_EQ(Pool::GetPooled(bubble), std::vector<Ref<VelderEntity>>{spawned});
    EXPECT_EQ(spawned->GetTransform()->Parent(), Pool::Instance().GetTransform()->Find("Pool_Bubble"));
}

} // namespace

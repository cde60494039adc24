#include "game/meta/cutscenes/pool/scene_object_pool.h"
#include "support/engine_test.h"

using namespace Velder;
using Pool = ObjectPool::ObjectPool;

namespace {

class SceneObjectPoolTest : public Testing::EngineTest {
protected:
    Ref<VelderEntity> bubble = VelderEntity::Create("Bubble");
};

TEST_F(SceneObjectPoolTest, AnInstanceIdleLongestIsReusedFirstAndThePoolGrowsWhenEmpty) {
    Pool::CreatePool(bubble, 4);
    Pool::CreatePool(bubble, 10);
    ASSERT_EQ(Pool::CountPooled(bubble), 4);
    const Ref<Transform> holder = Pool::Instance().GetTransform()->Find("Pool_Bubble");
    ASSERT_TRUE(holder);
    for (const Ref<VelderEntity>& idle : Pool::GetPooled(bubble)) {
        EXPECT_FALSE(idle->IsActiveSelf());
        EXPECT_EQ(idle->GetTransform()->Parent(), holder);
    }
    EXPECT_TRUE(bubble->IsActiveSelf());

    std::vector<Ref<VelderEntity>> spawned;
    for (int count = 0; count < 5; ++count) {
        spawned.push_back(Pool::Spawn(bubble, nullptr, {1, 2, 3}));
        EXPECT_TRUE(spawned.back()->IsActiveSelf());
        EXPECT_TRUE(Pool::IsSpawned(spawned.back()));
    }
    EXPECT_EQ(spawned.back()->GetTransform()->LocalPosition(), (Vector3{1, 2, 3}));
    EXPECT_EQ(Pool::CountPooled(bubble), 0);
    EXPECT_EQ(Pool::CountSpawned(bubble), 5);

    Pool::Recycle(spawned[3]);
    Pool::Recycle(spawned[1]);
    EXPECT_FALSE(spawned[3]->IsActiveSelf());
    EXPECT_EQ(spawned[3]->GetTransform()->Parent(), holder);
    EXPECT_EQ(Pool::Spawn(bubble), spawned[3]);
    EXPECT_EQ(Pool::Spawn(bubble), spawned[1]);

    Pool::RecycleAll(bubble);
    EXPECT_EQ(Pool::CountPooled(bubble), 5);
    EXPECT_EQ(Pool::CountAllPooled(), 5);
    EXPECT_EQ(Pool::CountSpawned(bubble), 0);
}

TEST_F(SceneObjectPoolTest, WhatNoPoolHandedOutIsDestroyedOnRecycling) {
    const Ref<VelderEntity> copy = Pool::Spawn(bubble);
    ASSERT_TRUE(copy);
    EXPECT_NE(copy, bubble);
    EXPECT_FALSE(Pool::IsSpawned(copy));
    Pool::Recycle(copy);
    RunFrames(1);
    EXPECT_FALSE(copy);
    EXPECT_EQ(Pool::CountPooled(bubble), 0);
}

TEST_F(SceneObjectPoolTest, DestroyingAllLeavesAnEmptyPoolThatStillRecordsItsNextInstance) {
    Pool::CreatePool(bubble, 2);
    const Ref<VelderEntity> live = Pool::Spawn(bubble);
    Pool::DestroyAll(bubble);
    RunFrames(1);
    EXPECT_FALSE(live);
    EXPECT_EQ(Pool::CountPooled(bubble), 0);
    const Ref<VelderEntity> fresh = Pool::Spawn(bubble);
    ASSERT_TRUE(fresh);
    EXPECT_TRUE(Pool::IsSpawned(fresh));
}

} // namespace

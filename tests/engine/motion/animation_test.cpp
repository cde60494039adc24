/*
 * Plays clips, an animator's states and a spline follower on entities spawned from inline scene
 * text, and checks what they write to transforms and to Lamp's fields. Frame counts and lengths
 * set the clip time, so an expected value follows from the seconds run before it.
 */
#include "engine/animation/animation_player.h"
#include "engine/animation/animator.h"
#include "engine/animation/spline/spline_follower.h"
#include "engine/assets/resources.h"
#include "engine/scene/transform.h"
#include "lamp.h"
#include "support/engine_test.h"

using namespace Velder;

namespace {

using AnimationTest = Testing::EngineTest;

TEST_F(AnimationTest, AClipDrivesEveryKindOfPropertyAndEndsOnItsLastFrame) {
    const Ref<VelderEntity> entity = Spawn(R"(
Lamp: {}
AnimationPlayer:
  clip:
    length: 1
    ease: Linear
    keys:
      scale: [1, [3, 5]]
      alpha: { 0: 0, 1 InQuad: 1 }
      :Lamp.caption: { 0: one, 0.75: two }
      Arm.position.y+: [0, 2]
      Arm.rotation: [0, 90]
      Arm.active: { 0: true, 0.6: false }
      Absent.scale: 2
    events: { 0: [Hear, a], 1: [Hear, z] }
children:
  Arm: { position: [7, 1] })");
    const Ref<AnimationPlayer> player = entity->GetComponent<AnimationPlayer>();
    const Ref<Lamp> lamp = entity->GetComponent<Lamp>();
    const Ref<Transform> arm = entity->GetTransform()->Find("Arm");
    player->Play();
    EXPECT_TRUE(player->IsPlaying());
    // Half of the one-second clip: scale heads from 1 to 3 and 5, giving 2 and 3, and InQuad makes
    // 0.5 an alpha of 0.25. The y+ track adds to Arm's own 1. Captions and active flags don't
    // blend; they hold until their next key.
    RunFrames(2, 0.25f);
    EXPECT_EQ(entity->GetTransform()->LocalScale(), Vector3(2, 3, 1));
    EXPECT_EQ(lamp->color, Color::White.WithAlpha(0.25f));
    EXPECT_EQ(lamp->caption, "one");
    EXPECT_EQ(arm->LocalPosition(), Vector3(7, 2));
    EXPECT_NEAR(arm->LocalEulerAngles().z, 45, 0.01);
    EXPECT_TRUE(arm->Entity()->IsActiveSelf());

    // Clip time would pass the end, 0.5 + 0.6 = 1.1, yet the last frame's values stay and the
    // event at 1 is still called.
    RunFrames(2, 0.3f);
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_EQ(arm->LocalPosition(), Vector3(7, 3));
    EXPECT_FALSE(arm->Entity()->IsActiveSelf());
    EXPECT_EQ(lamp->caption, "two");
    EXPECT_EQ(lamp->heard, "az");

    // The clock rests once nothing plays, and runs again with the next clip played.
    RunFrames(1, 0.25f);
    player->Play();
    RunFrames(2, 0.25f);
    EXPECT_EQ(entity->GetTransform()->LocalScale(), Vector3(2, 3, 1));
    EXPECT_EQ(lamp->heard, "aza");
}

TEST_F(AnimationTest, APlayerLoopsCrossFadesAndCanBeSampledByHand) {
    const Ref<VelderEntity> entity = Spawn(R"(
Lamp: {}
AnimationPlayer:
  clips:
    Run: { wrap: Loop, ease: Linear, keys: { position.x: { 0: 0, 0.5: 8 } }, events: { 0.5: [Hear, o] } }
    Sit: { wrap: ClampForever, keys: { position.x: 20 } })");
    const Ref<AnimationPlayer> player = entity->GetComponent<AnimationPlayer>();
    EXPECT_FALSE(player->Play("Fly"));
    player->Play("Run");
    // Run's last key is at 0.5 and it gives no length, so 1.75 seconds make three and a half
    // rounds, with three events.
    RunFrames(7, 0.25f);
    EXPECT_EQ(entity->GetComponent<Lamp>()->heard, "ooo");

    player->SetEnabled(false);
    player->State("Run")->time = 0.125f;
    RunFrames(1);
    // The disabled player left time at 0.125, and sampling there gives 8 * 0.125 / 0.5 = 2.
    player->Sample();
    EXPECT_EQ(entity->GetTransform()->Position().x, 2);

    player->SetEnabled(true);
    player->CrossFade("Sit", 0.5f);
    RunFrames(1, 0.25f);
    // Halfway through the fade both clips weigh the same: Run, now at 0.375, gives 6 and Sit gives
    // 20.
    EXPECT_EQ(entity->GetTransform()->Position().x, (6 + 20) / 2);
    RunFrames(1, 0.25f);
    EXPECT_FALSE(player->IsPlaying("Run"));
    entity->SetActive(false);
    EXPECT_FALSE(player->IsPlaying());

    // Made active again after its clock has rested, a player that plays by itself moves its clip anew.
    player->autoPlay = true;
    player->SetDefaultClip(player->GetClip("Run"));
    RunFrames(1, 0.25f);
    entity->SetActive(true);
    RunFrames(1, 0.25f);
    EXPECT_EQ(entity->GetTransform()->Position().x, 4);
}

TEST_F(AnimationTest, MistakesInClipsAreReported) {
    for (const char* keys :
         {"scale: { soon: 1 }", "scale: { 0 Wobble: 1 }", "scale: [0, 1]", "scale: { 0: 1, 1: big }"}) {
        EXPECT_THROW(Resources::Parse(std::string("{ type: AnimationClip, keys: { ") + keys + " } }"), DataException)
            << keys;
    }
    // A misspelt property is logged, not thrown, and the expectation must be set before the clip
    // plays.
    ExpectLoggedError("has no scael");
    Spawn("AnimationPlayer: { autoPlay: true, clip: { keys: { scael: 2 } } }");
    RunFrames(1);
}

TEST_F(AnimationTest, AnAnimatorBlendsByAFloatFollowsTriggersAndReturnsToRest) {
    const Ref<VelderEntity> entity = Spawn(R"(
Animator:
  controller:
    states:
      Idle: { blend: speed, 0: { keys: { position.x: 0 } }, 2: { keys: { position.x: 10 } } }
      Eat: { clip: { length: 1, keys: { scale: 3 } }, next: Idle }
    triggers: { Feed: Eat })");
    const Ref<Animator> animator = entity->GetComponent<Animator>();
    EXPECT_EQ(animator->Parameters().size(), 4u);
    animator->SetFloat("speed", 0.5f);
    animator->SetTrigger("Feed");
    animator->ResetTrigger("Feed");
    RunFrames(1);
    // The trigger was withdrawn before a frame ran, so Idle still blends: 0.5 is a quarter of the
    // way from 0 to 2.
    EXPECT_FLOAT_EQ(entity->GetTransform()->Position().x, 2.5f);

    animator->SetTrigger("Feed");
    RunSeconds(0.5f);
    EXPECT_TRUE(animator->IsInState("Eat"));
    EXPECT_EQ(entity->GetTransform()->LocalScale(), Vector3::One * 3);
    // Now 1.5 seconds after Feed, Eat's one second is over and `next` has led to Idle, which has
    // no scale key of its own.
    RunSeconds(1);
    EXPECT_TRUE(animator->IsInState("Idle"));
    EXPECT_EQ(entity->GetTransform()->LocalScale(), Vector3::One);
}

TEST_F(AnimationTest, AFollowerKeepsItsSpeedAndReportsTheEndOnce) {
    const Ref<VelderEntity> entity = Spawn(R"(
children:
  Path: { Spline: {}, children: { A: {}, B: { position: [2, 0] }, C: { position: [6, 0] } } }
  Walker: { SplineFollower: { spline: /Path, speed: 3 } })");
    const Ref<SplineFollower> follower = entity->GetComponentInChildren<SplineFollower>();
    int arrivals = 0;
    follower->pathFinished.Add(follower, [&](const Ref<Spline>&) { ++arrivals; });
    RunFrames(60);
    // Past B, on a stretch twice as long as the first, the pace is still 3 units a second.
    EXPECT_NEAR(follower->GetTransform()->Position().x, 3, 0.01);
    EXPECT_EQ(arrivals, 0);
    // The path is 6 units long, so the walker reaches C partway through; the remaining time must
    // neither move it nor report again.
    RunSeconds(2);
    EXPECT_EQ(follower->GetTransform()->Position().x, 6);
    EXPECT_EQ(arrivals, 1);
}

} // namespace

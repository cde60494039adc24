/*
 * Checks the board's bursts, beams, flights and score labels by running the engine for set times
 * and looking at what has changed. An effect is emitted by name from a content registry, given its
 * sides or target where it needs them, and played. Its state then shows in two static lists, the
 * live effects and the holders of gravity, which the tests read directly. The first fixture works
 * with small templates of known speeds and locks, the second inside a started level, where the
 * moves left help to decide who holds gravity.
 */
#include "../rules_fixture.h"
#include "engine/assets/resources.h"
#include "engine/core/time.h"
#include "engine/render/renderers/sprite_renderer.h"
#include "engine/render/texture/sprite.h"
#include "engine/scene/instantiate.h"
#include "engine/text/world_label.h"
#include "game/match3/board/contents/i_slot_content.h"
#include "game/match3/effects/bursts/line_explosion_effect.h"
#include "game/match3/effects/bursts/particle_effect.h"
#include "game/match3/effects/bursts/score_effect.h"
#include "game/match3/effects/strikes/collection_effect.h"
#include "game/match3/effects/strikes/node_effect.h"
#include "game/match3/effects/strikes/rocket_effect.h"
#include "game/match3/kit/content/content.h"
#include "game/match3/session/project.h"
#include "support/engine_test.h"

#include <algorithm>
#include <cmath>

using namespace Velder;

namespace {

class BoardEffectsTest : public Testing::EngineTest {
protected:
    BoardEffectsTest() {
        WriteAsset("resources/Effects/Burst.yaml", "ParticleEffect: {}\n");
        WriteAsset("resources/Effects/Beam.yaml", "LineExplosionEffect: {}\n");
        WriteAsset("resources/Effects/Flight.yaml", "NodeEffect: { speed: 2, offsetDistace: [1, 2], yOffset: 1 }\n");
        WriteAsset("resources/Effects/Rocket.yaml", "RocketEffect: { speed: 6 }\n");
        WriteAsset("resources/Effects/Drifter.yaml", "RocketEffect: { speed: 3, gravityLocker: false }\n");
        // The registry lists resource paths, but the tests emit by the last part: Effects/Burst is
        // asked for as "Burst". The assets above are written first because this document refers to
        // them.
        Spawn("Content: { cItems: [Effects/Burst, Effects/Beam, Effects/Flight, Effects/Rocket, Effects/Drifter, "
              "Match3/Content/Effects/LineBeam, Match3/Content/Effects/LineStart, Match3/Content/Effects/Score] }");
    }

    ~BoardEffectsTest() override {
        // Both lists are static and outlive a test, so leftovers would reach the next one. Killing
        // comes first, as a killed flight gives up its own hold; clearing then drops whatever is
        // still listed.
        ILiveContent::KillEverything();
        ISlotContent::gravityLockers.clear();
    }

    template <class T>
    Ref<T> Emit(const std::string& name) {
        return Content::Emit<T>(name);
    }

    // A null effect counts as not live, and the list is not searched for it.
    static bool IsLive(const Ref<ILiveContent>& effect) {
        return effect && std::ranges::find(ILiveContent::all, effect) != ILiveContent::all.end();
    }

    // Looks for this one effect, so a hold kept by another flight does not change the answer.
    static bool LocksGravity(const Ref<ILiveContent>& effect) {
        return std::ranges::find(ISlotContent::gravityLockers, effect) != ISlotContent::gravityLockers.end();
    }
};

TEST_F(BoardEffectsTest, ABurstWithoutParticlesLivesTwoSecondsAndStartsOnce) {
    const Ref<ParticleEffect> burst = Emit<ParticleEffect>("Burst");
    burst->Play(true);
    EXPECT_TRUE(burst->isStarted);
    EXPECT_EQ(burst->deathTime, 2);
    burst->deathTime = 0.5f;
    // A second Play must not start the burst over: that would put deathTime back from 0.5 to 2.
    burst->Play(true);
    EXPECT_EQ(burst->deathTime, 0.5f);

    // With the two seconds restored, the checks fall on both sides of the end: live after 1.9 s,
    // gone after 2.1 s in total.
    burst->deathTime = 2;
    RunSeconds(1.9f);
    EXPECT_TRUE(IsLive(burst));
    RunSeconds(0.2f);
    EXPECT_FALSE(IsLive(burst));
}

TEST_F(BoardEffectsTest, ABurstThatIsAlreadyCompleteIsKilledByItsPlay) {
    const Ref<LineExplosionEffect> beam = Emit<LineExplosionEffect>("Beam");
    // An empty list still counts as sides given. Without this call the beam would be held back by
    // its wait, and Complete would not be what the test measures.
    beam->SetSides({});
    beam->Play(true);
    EXPECT_TRUE(IsLive(beam));
    beam->Complete();
    RunFrames(1);
    EXPECT_FALSE(IsLive(beam));
}

TEST_F(BoardEffectsTest, ABeamWaitsForItsSides) {
    const Ref<LineExplosionEffect> beam = Emit<LineExplosionEffect>("Beam");
    beam->Play(true);
    // Half a second longer than a burst without particles lives, so it is the wait for sides that
    // keeps the beam here.
    RunSeconds(2.5f);
    EXPECT_TRUE(IsLive(beam));
    beam->SetSides({});
    RunFrames(1);
    EXPECT_FALSE(IsLive(beam));
}

TEST_F(BoardEffectsTest, AKilledBurstNoLongerHearsTheBoosters) {
    const Ref<ParticleEffect> burst = Emit<ParticleEffect>("Burst");
    burst->Play(true);
    burst->Kill();
    RunFrames(2);
    // The event is static, so a subscription could outlast the burst that made it. HasListeners
    // asks about listeners of whatever origin, so the test must not add one of its own.
    Project::onBoosterActive.Raise(true);
    EXPECT_FALSE(Project::onBoosterActive.HasListeners());
}

TEST_F(BoardEffectsTest, ANodeFlightArrivesOnTimeAtTheExactTargetAndThenLetsGravityGo) {
    const Ref<NodeEffect> flight = Emit<NodeEffect>("Flight");
    int arrivals = 0;
    // The delegate has no owner and captures a local by reference, so the counter has to outlive
    // the flight's last call. Counting, rather than setting a flag, also shows that the arrival is
    // reported once.
    flight->onReach.Add(Delegate<void()>::Unowned([&arrivals] { ++arrivals; }));
    flight->GetTransform()->SetPosition({0, 0, 0});
    flight->SetTarget(Vector3{3, 4, 0});
    flight->Play(true);
    EXPECT_TRUE(LocksGravity(flight));

    // The speed sets the time of the whole flight, not units per second: at speed 2 it takes 1/2 =
    // 0.5 s, whereas 5 units at 2 units per second would take 2.5 s. The checks stand at 0.45 s
    // and 0.55 s.
    RunSeconds(0.45f);
    EXPECT_EQ(arrivals, 0);
    RunSeconds(0.1f);
    EXPECT_EQ(arrivals, 1);
    EXPECT_EQ(flight->GetTransform()->Position(), (Vector3{3, 4, 0}));
    // Gravity is free as soon as the flight arrives, before the effect itself has left the live
    // list.
    EXPECT_FALSE(LocksGravity(flight));
    RunFrames(2);
    EXPECT_FALSE(IsLive(flight));
}

TEST_F(BoardEffectsTest, ARocketDrawnAboveTheBoardReachesACellOnIt) {
    const Ref<RocketEffect> rocket = Emit<RocketEffect>("Rocket");
    bool arrived = false;
    rocket->onReach.Add(Delegate<void()>::Unowned([&arrived] { arrived = true; }));
    // The start lies 2 away from the target in depth, which must not keep the rocket from
    // arriving. The checks below compare x and y and leave z out.
    rocket->GetTransform()->SetPosition({0, 0, -2});
    rocket->SetTarget(Vector3{3, 0, 0});
    rocket->Play(true);
    EXPECT_TRUE(RunUntil([&] { return arrived; }, 2));
    EXPECT_NEAR(rocket->GetTransform()->Position().x, 3, 1e-4f);
    EXPECT_NEAR(rocket->GetTransform()->Position().y, 0, 1e-4f);
    EXPECT_FALSE(LocksGravity(rocket));
}

TEST_F(BoardEffectsTest, AFlightFollowsAMovingTarget) {
    const Ref<VelderEntity> mark = VelderEntity::Create("Mark");
    mark->GetTransform()->SetPosition({5, 0, 0});
    const Ref<RocketEffect> rocket = Emit<RocketEffect>("Rocket");
    bool arrived = false;
    rocket->onReach.Add(Delegate<void()>::Unowned([&arrived] { arrived = true; }));
    rocket->SetTarget(mark->GetTransform());
    rocket->Play(true);
    RunSeconds(0.3f);
    // The target was given as a transform, so the flight has to keep reading it. Had it kept the
    // first position, it would end near y = 0 instead of 5.
    mark->GetTransform()->SetPosition({0, 5, 0});
    EXPECT_TRUE(RunUntil([&] { return arrived; }, 3));
    EXPECT_NEAR(rocket->GetTransform()->Position().y, 5, 1e-4f);
}

TEST_F(BoardEffectsTest, AFlightThatMayNotDecideTheLevelHoldsNoGravity) {
    // This template sets gravityLocker to false, and no level is started here that could ask for
    // the hold on other grounds.
    const Ref<RocketEffect> drifter = Emit<RocketEffect>("Drifter");
    drifter->SetTarget(Vector3{3, 0, 0});
    drifter->Play(true);
    EXPECT_FALSE(LocksGravity(drifter));
}

TEST_F(BoardEffectsTest, AFlightCutShortReleasesGravity) {
    const Ref<RocketEffect> rocket = Emit<RocketEffect>("Rocket");
    // The target is far off, so the rocket cannot have arrived and released gravity by itself
    // before it is killed.
    rocket->SetTarget(Vector3{30, 0, 0});
    rocket->Play(true);
    ASSERT_TRUE(LocksGravity(rocket));
    ILiveContent::KillEverything();
    EXPECT_TRUE(ISlotContent::gravityLockers.empty());
}

TEST_F(BoardEffectsTest, ACollectedIconTakesThePieceLookForItsColour) {
    const Ref<VelderEntity> item = Spawn(R"(
SpriteRenderer: {}
children:
  Body:
    children:
      IconSprite:
        SpriteRenderer: { sprite: Pieces/chip_blue }
        SetSpriteColor: { action: ChangeSprite, sprites: { Green: Pieces/chip_green } })");
    const Ref<CollectionEffect> icon = Instantiate(Resources::Load<VelderEntity>("Match3/Content/Effects/Collection"))
                                           ->GetComponent<CollectionEffect>();
    // Kept because the first SetItem replaces the shadow's sprite; putting it back lets the second
    // call start from the template's own shadow.
    const Ref<Sprite> shadow = icon->shadow->GetSprite();

    icon->SetItem(item->GetTransform(), ItemColor::Green);
    EXPECT_EQ(icon->icon->GetSprite()->Name(), "chip_green");
    EXPECT_EQ(icon->shadow->GetSprite()->Name(), "chip_green");

    icon->shadow->SetSprite(shadow);
    // The item maps no sprite to Universal. The icon then shows what the item draws at the moment,
    // chip_blue, and the shadow is left alone.
    icon->SetItem(item->GetTransform(), ItemColor::Universal);
    EXPECT_EQ(icon->icon->GetSprite()->Name(), "chip_blue");
    EXPECT_EQ(icon->shadow->GetSprite(), shadow);
}

/// The turn about the view axis, from 0 up to 360 degrees.
float Turn(const Ref<Transform>& transform) {
    // fmod keeps the sign of its input, so a turn of -90 stays -90 here and becomes 270 on the
    // next line.
    const float z = std::fmod(transform->LocalEulerAngles().z, 360.f);
    return std::round(z < 0 ? z + 360 : z);
}

TEST_F(BoardEffectsTest, ABeamTurnsToItsFirstSideAndAClonePerFurtherSide) {
    const Ref<LineExplosionEffect> beam = Emit<LineExplosionEffect>("LineBeam");
    beam->SetSides({Side::Right, Side::Top, Side::Bottom, Side::TopLeft});
    std::vector<float> turns;
    for (const Ref<Transform>& child : beam->GetTransform()->Children()) {
        EXPECT_TRUE(child->Entity()->IsActiveSelf());
        EXPECT_EQ(child->Position(), beam->effector->Position());
        turns.push_back(Turn(child));
    }
    // The effector takes the first side and the clones follow in the order of the sides: Right
    // 270, Top 0, Bottom 180. The diagonal TopLeft gets no turn of its own and stays at 0.
    EXPECT_EQ(turns, (std::vector<float>{270, 0, 180, 0}));

    const Ref<LineExplosionEffect> left = Emit<LineExplosionEffect>("LineBeam");
    left->SetSide(Side::Left);
    EXPECT_EQ(Turn(left->effector), 90);
    // A single side needs no clone, so the effector remains the only child.
    EXPECT_EQ(left->GetTransform()->ChildCount(), 1);
}

TEST_F(BoardEffectsTest, ALineStartLiesAlongARowForTheSidesOfARow) {
    const Ref<LineExplosionStart> start = Emit<LineExplosionStart>("LineStart");
    // One start is reused for the whole list, so Top after Left also shows that the turn goes back
    // from 270 to 0. A diagonal side counts as lying along a column.
    for (const auto& [side, turn] : {std::pair{Side::Right, 270.f},
                                     {Side::Left, 270.f},
                                     {Side::Top, 0.f},
                                     {Side::Bottom, 0.f},
                                     {Side::TopRight, 0.f}}) {
        start->SetSide(side);
        EXPECT_EQ(Turn(start->booster), turn) << static_cast<int>(side);
    }
}

TEST_F(BoardEffectsTest, AScoreShowsItsNumberWhereItWasEarnedAtItsScale) {
    ScoreEffect::Emit({1, 2, 0}, 150, ItemColor::Unknown, 2);
    // The score is looked up by type among the live effects, as the cast gives null for the
    // others. The reference is copied out of the list before time runs, because the effect leaves
    // the list when it ends.
    const auto found = std::ranges::find_if(
        ILiveContent::all, [](const Ref<ILiveContent>& live) { return static_cast<bool>(live.As<ScoreEffect>()); });
    ASSERT_NE(found, ILiveContent::all.end());
    const Ref<ScoreEffect> score = found->As<ScoreEffect>();
    EXPECT_TRUE(score->isStarted);
    EXPECT_EQ(score->label->Text(), "150");
    EXPECT_EQ(score->GetTransform()->Position(), (Vector3{1, 2, 0}));
    EXPECT_EQ(score->GetTransform()->LocalScale(), (Vector3{2, 2, 2}));
    // It goes once its clip has played.
    RunSeconds(1);
    EXPECT_FALSE(IsLive(score));
}

TEST_F(BoardEffectsTest, FacingTurnsByTheAngleOfTheWayLessTheDrawnDirection) {
    const Vector3 angles = NodeEffect::FaceObject({0, 0}, {0, 1}, NodeEffect::FacingDirection::RIGHT).EulerAngles();
    EXPECT_NEAR(angles.z, 90, 1e-3f);
    // The way along x has the angle 0, and the expected 90 fits UP standing for 270: 0 - 270 =
    // -270, which reads as 90.
    const Vector3 up = NodeEffect::FaceObject({0, 0}, {1, 0}, NodeEffect::FacingDirection::UP).EulerAngles();
    EXPECT_NEAR(up.z, 90, 1e-3f);
}

/// Flights over a running level, set free of their templates' own hold on gravity.
class FlightsInALevelTest : public Testing::RulesTest {
protected:
    FlightsInALevelTest() {
        // The level's own content has the collection effect already.
        Content::main->cItems.push_back({Resources::Load<VelderEntity>(kRocket), kRocket});
        // Run again after the push, so that the rocket can be found under its path like the
        // level's own content.
        Content::main->Initialize();
        // The board has no three alike in a line, so it can settle with its single move unspent,
        // and one BurnMove then reaches the limit.
        StartLevel(LevelDocument({"GBYR", "BYRG", "RRGB", "YGBY"}, 1, 99, false));
    }

    template <class T>
    static bool LaunchLocks(const char* name) {
        const Ref<T> flight = Content::Emit<T>(Content::GetPrefab<T>(name));
        // Cleared before Play, which is where the hold is decided. What remains is the level's own
        // reason to hold gravity. The flight is left in the air afterwards, so its hold lasts
        // beyond this call.
        flight->gravityLocker = false;
        flight->SetTarget(Vector3{30, 0, 0});
        flight->Play(true);
        return std::ranges::find(ISlotContent::gravityLockers, Ref<ILiveContent>(flight)) !=
               ISlotContent::gravityLockers.end();
    }

    static constexpr const char* kRocket = "Match3/Content/Effects/Rocket";
    static constexpr const char* kCollection = "Match3/Content/Effects/Collection";
};

TEST_F(FlightsInALevelTest, OnceTheMovesAreSpentOnlyAFlightThatMayStillDecideTheLevelHoldsGravity) {
    ASSERT_TRUE(RunUntilMode(PlayingMode::Wait));
    EXPECT_FALSE(LaunchLocks<RocketEffect>(kRocket)) << "a move is left";
    ASSERT_TRUE(SessionInfo::current->BurnMove(false));
    ASSERT_TRUE(SessionInfo::current->OutOfLimit());
    // The template's lock is off, yet the rocket now holds gravity because no move is left. The
    // collection flight below is refused in the same state; the rocket's lasting hold does not
    // disturb that check, which searches for its own flight.
    EXPECT_TRUE(LaunchLocks<RocketEffect>(kRocket));
    EXPECT_FALSE(LaunchLocks<CollectionEffect>(kCollection));
}

} // namespace

/*
 * Exercises the kit's helpers for tags, waits, timers, transforms and vectors, mostly on an engine
 * fixture. Tests spawn entities from inline text, advance the game clock with RunFrames or
 * RunSeconds and then look at the outcome. The classes registered in the anonymous namespace serve
 * as subjects: SlotTagRendererAttribute::Extract picks up the marked ones, and Waiter hosts the
 * routine being timed. Their registration holds for the whole test program, so a test that
 * extracts tags has to filter the symbols M and P in or out.
 */
#include "engine/assets/scene_manager.h"
#include "engine/core/reflection/type_builder.h"
#include "engine/core/time.h"
#include "engine/scene/velder_behaviour.h"
#include "game/match3/kit/tags/object_tag.h"
#include "game/match3/kit/tags/slot_tag_renderer_attribute.h"
#include "game/match3/kit/utils/delayed_access.h"
#include "game/match3/kit/utils/execution_timer.h"
#include "game/match3/kit/utils/routine_utils.h"
#include "game/match3/kit/utils/transform_utils.h"
#include "support/engine_test.h"
#include "support/log_recorder.h"

#include <gmock/gmock.h>

using namespace Velder;
using namespace Ondrel::GameCore;
using testing::ElementsAre;

namespace {

class KitTools : public Testing::EngineTest {};

// Never reads its argument, so the tag test can pass a null one.
bool Always(const Ref<SlotSettings>&) {
    return true;
}

class Marked : public Object {
public:
    static void Describe(TypeBuilder<Marked>& type) {
        // Background and priority stay at their defaults, which the tag test expects to be black
        // and lower than 100.
        type.Mark(SlotTagRendererAttribute(&Always, 'M', ConsoleColor::Cyan));
    }
};
VELDER_REGISTER(Marked);

class MarkedFirst final : public Object {
public:
    static void Describe(TypeBuilder<MarkedFirst>& type) {
        // With a null condition, Condition has to answer false instead of calling it. The priority
        // of 100 puts P before M.
        type.Mark(SlotTagRendererAttribute(nullptr, 'P', ConsoleColor::DarkYellow, ConsoleColor::Black, 100));
    }
};
VELDER_REGISTER(MarkedFirst);

/// Inherits its base's tag without declaring one.
class MarkedHeir final : public Marked {
public:
    // Declares no mark, so a second M among the extracted symbols would mean that the base's tag
    // had been taken for this class too.
    static void Describe(TypeBuilder<MarkedHeir>&) {}
};
VELDER_REGISTER(MarkedHeir);

// The test flips quiet between frames, and done turns true only after the yielded wait has ended.
class Waiter final : public VelderBehaviour {
public:
    Routine WaitQuiet(float delay) {
        // The lambda captures this and reads quiet afresh on each call, so the component must
        // outlive the wait.
        co_yield Make<WaitWithDelay>([this] { return quiet; }, delay);
        done = true;
    }

    bool quiet = false;
    bool done = false;
};
VELDER_REGISTER(Waiter);

std::vector<std::string> Names(const std::vector<Ref<Transform>>& transforms) {
    std::vector<std::string> names;
    for (const Ref<Transform>& transform : transforms) {
        names.push_back(transform->Entity()->Name());
    }
    return names;
}

} // namespace

TEST_F(KitTools, TagsAreFoundInRegistrationOrderUntilTheirObjectsGo) {
    const Ref<VelderEntity> first = Spawn("{ name: First, ObjectTag: { tag: MovesCounter } }");
    const Ref<VelderEntity> second =
        Spawn("{ name: Second, children: { Deep: { active: false, ObjectTag: { tag: MovesCounter } } } }");
    // Registers the tags that exist at this moment, the one on the inactive Deep included. The
    // entity spawned afterwards is not picked up, which leaves two.
    ObjectTag::Initialize();
    const Ref<VelderEntity> late = Spawn("{ ObjectTag: { tag: MovesCounter } }");

    EXPECT_EQ(ObjectTag::GetFirst("MovesCounter"), first);
    EXPECT_EQ(ObjectTag::Get("MovesCounter").size(), 2u);
    EXPECT_TRUE(ObjectTag::GetFirst<ObjectTag>("MovesCounter"));
    Destroy(first);
    RunFrames(1);
    EXPECT_EQ(ObjectTag::GetFirst("MovesCounter")->Name(), "Deep");
    EXPECT_TRUE(ObjectTag::Get("Unknown").empty());
    EXPECT_FALSE(ObjectTag::GetFirst("Unknown"));
    EXPECT_FALSE(ObjectTag::GetRandom("Unknown"));
}

TEST_F(KitTools, SlotTagsComeHighestPriorityFirstAndOnlyFromTheirOwnClass) {
    std::vector<char> symbols;
    for (const SlotTagRendererAttribute& tag : SlotTagRendererAttribute::Extract()) {
        // Extract also returns the tags of the game's own classes, so only the two symbols
        // registered here are kept.
        if (tag.GetSymbol() == 'M' || tag.GetSymbol() == 'P') {
            symbols.push_back(tag.GetSymbol());
            if (tag.GetSymbol() == 'M') {
                EXPECT_TRUE(tag.Condition(nullptr));
                EXPECT_EQ(tag.GetSymbolColor(), (Color{0, 1, 1, 1}));
                EXPECT_EQ(tag.GetBackgroundColor(), (Color{0, 0, 0, 1}));
            } else {
                EXPECT_FALSE(tag.Condition(nullptr));
                EXPECT_EQ(tag.GetSymbolColor(), (Color{0.5f, 0.46f, 0.008f, 1}));
            }
        }
    }
    EXPECT_THAT(symbols, ElementsAre('P', 'M'));
}

TEST_F(KitTools, GeneratorsIngredientsAndTeleportsMarkTheirCells) {
    std::vector<std::pair<char, Color>> board;
    for (const SlotTagRendererAttribute& tag : SlotTagRendererAttribute::Extract()) {
        if (tag.GetSymbol() != 'M' && tag.GetSymbol() != 'P') {
            board.emplace_back(tag.GetSymbol(), tag.GetSymbolColor());
        }
    }
    const Color white{1, 1, 1, 1}, green{0, 1, 0, 1}, cyan{0, 1, 1, 1}, yellow{1, 0.9215686f, 0.0156863f, 1};
    ASSERT_EQ(board.size(), 5u);
    // The two G tags fill the first two places in either order and the other three follow in any
    // order; only the order of the two groups is fixed.
    EXPECT_THAT(std::vector(board.begin(), board.begin() + 2),
                testing::UnorderedElementsAre(std::pair{'G', white}, std::pair{'G', green}));
    EXPECT_THAT(std::vector(board.begin() + 2, board.end()),
                testing::UnorderedElementsAre(std::pair{'I', cyan}, std::pair{'I', yellow}, std::pair{'T', cyan}));
}

TEST_F(KitTools, AWaitWithDelayNeedsTheConditionToHoldThroughoutTheDelay) {
    const Ref<Waiter> waiter = Spawn("{ Waiter: ~ }")->GetComponent<Waiter>();
    waiter->StartRoutine(waiter->WaitQuiet(0.5f));
    // Twice the delay passes while the condition is false, and none of it counts towards the wait.
    RunSeconds(1);
    EXPECT_FALSE(waiter->done);
    waiter->quiet = true;
    RunSeconds(0.3f);
    waiter->quiet = false;
    // This frame lets the wait see the condition fail. Without it, quiet would be true again
    // before anyone looked, and the delay would not restart.
    RunFrames(1);
    waiter->quiet = true;
    // 0.3 s and 0.4 s add up to more than the delay of 0.5 s, but the break between them discards
    // the first part. The 0.2 s that follow make 0.6 s unbroken.
    RunSeconds(0.4f);
    EXPECT_FALSE(waiter->done);
    RunSeconds(0.2f);
    EXPECT_TRUE(waiter->done);
}

// The board's waits for a settled board last as many frames in a game just started as in one that has run for hours,
// and a delay that is a whole number of frames is waited out in full before the wait ends, at the next frame.
TEST_F(KitTools, AWaitWithDelayLastsAsManyFramesHoweverLongTheGameHasRun) {
    const Ref<Waiter> waiter = Spawn("{ Waiter: ~ }")->GetComponent<Waiter>();
    waiter->quiet = true;
    // The jumps below cover thousands of seconds in one frame. A lower cap would cut them short
    // and leave the clock behind the age being tested.
    Time::SetMaximumDeltaTime(25000);
    // At sixty frames a second 0.1 s is 6 frames, 0.3 s is 18 and 0.5 s is 30; the wait ends one
    // frame later, hence 7, 19 and 31.
    for (const auto [delay, frames] : {std::pair{0.1f, 7}, std::pair{0.3f, 19}, std::pair{0.5f, 31}}) {
        // Near 20000 s neighbouring float values are about 0.002 s apart, against a frame of about
        // 0.017 s, so comparing absolute float times could gain or lose a frame.
        for (const float age : {0.f, 1000.f, 3000.f, 7000.f, 12000.f, 20000.f}) {
            RunFrames(1, age + 1 - Time::Now());
            const float begun = Time::Now();
            waiter->done = false;
            waiter->StartRoutine(waiter->WaitQuiet(delay));
            int count = 0;
            // The limit of 100 turns a wait that never ends into a wrong count instead of a hung
            // test.
            while (!waiter->done && count < 100) {
                RunFrames(1);
                ++count;
            }
            EXPECT_EQ(count, frames) << "a wait of " << delay << " s begun at " << begun << " s";
        }
    }
}

TEST_F(KitTools, AnExecutionTimerReportsTheTotalAndEachCheckpointSinceTheOneBefore) {
    const Testing::LogRecorder log;
    {
        // The report is logged when the timer goes out of scope, so each timer has its own block
        // and the messages are read after both.
        ExecutionTimer timer("Board");
        RunSeconds(0.25f, 0.25f);
        timer.Flash("Slots");
        RunSeconds(0.5f, 0.5f);
        // An unnamed checkpoint gets a numbered name. Its 500 ms count from Slots, while the total
        // is 250 + 500 = 750 ms.
        timer.Flash();
    }
    {
        const ExecutionTimer quick("Quick");
    }
    EXPECT_THAT(log.Messages(),
                ElementsAre("Board:\nTotal: 750 ms.\nSlots: 250 ms.\nCheckpoint1: 500 ms.", "Quick: 0 ms."));
}

TEST_F(KitTools, DelayedAccessGrantsOncePerInterval) {
    DelayedAccess access(2);
    EXPECT_TRUE(access.GetAccess());
    EXPECT_FALSE(access.GetAccess());
    RunSeconds(1);
    EXPECT_FALSE(access.GetAccess());
    // Now 2.1 s have passed since the grant but only 1.1 s since the last refusal, so a refused
    // call must not restart the interval.
    RunSeconds(1.1f);
    EXPECT_TRUE(access.GetAccess());
    access.Break();
    EXPECT_TRUE(access.GetAccess());
    // With true the object starts out waiting, so even the first call is refused.
    DelayedAccess later(1, true);
    EXPECT_FALSE(later.GetAccess());
}

TEST_F(KitTools, ChildrenAreWalkedInPreOrderAndFoundByPath) {
    const Ref<VelderEntity> root = Spawn("{ children: { A: { children: { A1: ~, A2: ~ } }, B: ~ } }");
    const Ref<Transform> top = root->GetTransform();
    EXPECT_THAT(Names(Utils::AllChild(top, false)), ElementsAre("A", "B"));
    EXPECT_THAT(Names(Utils::AllChild(top)), ElementsAre("A", "A1", "A2", "B"));
    // The root itself and its four descendants.
    EXPECT_EQ(Names(Utils::AndAllChild(top)).size(), 5u);
    EXPECT_EQ(Utils::GetChildByPath(top, "A\\A2")->Entity()->Name(), "A2");
    // Either slash separates names, and the empty parts made by leading, doubled or trailing
    // slashes are skipped.
    EXPECT_EQ(Utils::GetChildByPath(top, "/A//A1/")->Entity()->Name(), "A1");
    // B exists, but beside A and not below it.
    EXPECT_FALSE(Utils::GetChildByPath(top, "A/B"));
}

TEST(KitVectorsTest, AnglesTurnsAndPlanes) {
    // Angles are degrees counter-clockwise from the x axis and do not go negative: straight down
    // is 270, not -90.
    EXPECT_NEAR(Utils::Angle({0, -1}), 270, 1e-4f);
    EXPECT_NEAR(Utils::Angle({-1, 1}), 135, 1e-4f);
    const Vector2 turned = Utils::Rotate({1, 0}, 90);
    EXPECT_NEAR(turned.x, 0, 1e-6f);
    EXPECT_NEAR(turned.y, 1, 1e-6f);
    EXPECT_TRUE(Utils::DistanceIsLessThen({0.6f, 0.6f}, 1));
    // The squares sum to 1.28, above 1, although each coordinate alone is below it; for 0.6 the
    // sum is 0.72.
    EXPECT_FALSE(Utils::DistanceIsLessThen({0.8f, 0.8f}, 1));
    // The final true swaps the chosen axes, so x = 1 and z = 3 come back as (3, 1).
    EXPECT_EQ(Utils::To2D({1, 2, 3}, Asix2::XZ, true), (Vector2{3, 1}));
    EXPECT_EQ(Utils::To3D({1, 2}, 5, Asix2::YZ), (Vector3{5, 1, 2}));
}

TEST_F(KitTools, OnlyTheFirstSceneLoadedRegistersItsTags) {
    WriteAsset("scenes/First.yaml", "children: { Counter: { ObjectTag: { tag: MovesCounter } } }");
    WriteAsset("scenes/Second.yaml", "children: { Other: { ObjectTag: { tag: MovesCounter } } }");
    SceneManager::LoadScene("First");
    RunFrames(2);
    ASSERT_TRUE(ObjectTag::GetFirst("MovesCounter"));
    EXPECT_EQ(ObjectTag::GetFirst("MovesCounter")->Name(), "Counter");
    SceneManager::LoadScene("Second");
    RunFrames(2);
    // Counter went with the first scene, and Other was never registered although it carries the
    // same tag.
    EXPECT_TRUE(ObjectTag::Get("MovesCounter").empty());
}

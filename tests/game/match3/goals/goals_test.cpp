/*
 * Tests the goals, their counters and the goal panel without playing whole games. Session draws a
 * board and makes a session from goal XML; Destroy then raises the event that a chip is about to
 * go, and the tests read the goal's count, the session's completion and the widgets. The chip
 * itself stays in its slot, so one cell can be used again. Clock tests set isPlaying and let time
 * run, since a session starts out not playing. Several tests write statics such as
 * SessionInfo::current or the time scale, so the order of set-up and clean-up within them matters.
 */
#include <algorithm>

#include "../rules_fixture.h"
#include "engine/assets/resources.h"
#include "engine/core/application.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/render/renderers/sprite_renderer.h"
#include "engine/scene/layers.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/velder_entity.h"
#include "engine/ui/layout/box_layout_group.h"
#include "framework/ui/control/text/zarn_text_pro.h"
#include "game/match3/board/field_assistant.h"
#include "game/match3/chips/simple_chip.h"
#include "game/match3/effects/bursts/particle_effect.h"
#include "game/match3/effects/strikes/collection_effect.h"
#include "game/match3/goals/blocker_goals.h"
#include "game/match3/goals/collection_goal.h"
#include "game/match3/goals/color_collection_goal.h"
#include "game/match3/goals/ingredients_goal.h"
#include "game/match3/goals/panel/c_panel.h"
#include "game/match3/goals/panel/target_counter.h"
#include "game/match3/goals/panel/target_panel.h"
#include "game/match3/goals/special_goals.h"
#include "game/match3/hud/ui_assistant.h"
#include "game/match3/kit/content/content.h"
#include "game/match3/levels/level_design.h"
#include "game/match3/popups/drop_down_pause.h"
#include "game/match3/session/project.h"

#include <fmt/core.h>
#include <pugixml.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <stdexcept>

using namespace Velder;

namespace {

class GoalsTest : public Testing::RulesTest {
protected:
    /// A session of the drawn board with these goal records, not started.
    Ref<SessionInfo> Session(const std::vector<std::string>& rows, const std::string& goals) {
        DrawBoard(rows);
        SessionInfo::current = Make<SessionInfo>(LevelDesign::FromText(LevelDocument(rows, 10, goals, false)));
        return SessionInfo::current;
    }

    /// A session of four red pieces whose goals are so many of them and then a clock of so many seconds.
    Ref<SessionInfo> AgainstTheClock(int pieces, int seconds) {
        // The chip goal comes first and the clock second, which is why ClockOf looks at place 1 by
        // default. The board has four pieces, so a call that asks for nine makes a goal that
        // destroying each piece once cannot meet.
        return Session({"RRRR"}, fmt::format(R"x(<goal type="ChipGoal"><param name="count" value="{}"/></goal>
                                                 <goal type="Clock"><param name="timer" value="{}"/></goal>)x",
                                             pieces, seconds));
    }

    /// The session's goal at that place, which must be a clock.
    static Ref<TimerGoal> ClockOf(const Ref<SessionInfo>& session, std::size_t place = 1) {
        // A place beyond the goals throws from at(), and a goal of another kind throws below.
        // GoogleTest's ASSERT macros need a function that returns void, so a helper with a result
        // has to throw to stop the test.
        const Ref<TimerGoal> clock = session->GetGoals().at(place).As<TimerGoal>();
        if (!clock) {
            throw std::logic_error(fmt::format("the goal at {} is no clock", place));
        }
        return clock;
    }

    // Only raises the event that goals listen to; the chip stays in the slot. The name hides
    // Velder::Destroy inside the fixture, so tests that remove an entity must write the namespace.
    static void Destroy(const Ref<Slot>& slot) { Project::onSlotContentPrepareToDestroy.Raise(slot->Chip()); }

    int completions = 0;
    void CountCompletions() {
        Project::onCompletedLevel.Add(&listener, [this] { ++completions; });
    }
};

} // namespace

TEST_F(GoalsTest, ACollectedContentCountsAtOnceButShowsWhenItsIconLands) {
    const Ref<SessionInfo> session =
        Session({"RRRR"}, R"x(<goal type="FlyingGoal"><param name="count" value="3"/></goal>)x");
    const Ref<CollectionGoal> goal = session->GetGoals().front().As<CollectionGoal>();
    ASSERT_TRUE(goal);
    const std::vector<Ref<TargetCounter>> counters = goal->GetCurrentCounters(session);
    ASSERT_EQ(counters.size(), 1u);
    goal->SubsribeToUpdate(counters.front());
    goal->ForceUpdateCounters();
    CountCompletions();

    // No frame runs in this block, so no icon can land between the events and the checks.
    for (int x = 0; x < 3; ++x) {
        Destroy(At(x, 0));
    }
    EXPECT_EQ(goal->Count(), 0);
    EXPECT_TRUE(goal->IsComplete());
    EXPECT_TRUE(session->IsCompletedTarget()) << "input stops once every goal is met";
    EXPECT_EQ(completions, 0) << "the win waits for an icon";
    EXPECT_FALSE(counters.front()->complete);

    Destroy(At(3, 0));
    EXPECT_EQ(goal->Count(), 0) << "a fourth is not counted";

    ASSERT_TRUE(RunUntil([&] { return counters.front()->complete; }, 5));
    EXPECT_EQ(completions, 1);
}

TEST_F(GoalsTest, FreeingTheLastBearStopsTheInputAtOnceAndWinsWhenItsIconLands) {
    const Ref<SessionInfo> session = Session({"RRRR"}, "");
    const Ref<GummyBearGoal> bears =
        Spawn("{ GummyBearGoal: { counter: RulesTest/Counter, collectionEffect: Match3/Content/Effects/Collection } }")
            ->GetComponent<GummyBearGoal>();
    session->goals.push_back(bears);
    const std::vector<Ref<TargetCounter>> counters = bears->GetCurrentCounters(session);
    ASSERT_EQ(counters.size(), 1u);
    bears->SubsribeToUpdate(counters.front());
    bears->SetCount(2);
    CountCompletions();
    const Ref<SpriteRenderer> icon = Spawn("{ SpriteRenderer: {} }")->GetComponent<SpriteRenderer>();
    icon->GetTransform()->SetPosition({3, 2, 0});

    // Each bear takes two calls: DecreaseGummyGoal lowers the count and CollectionEffect sends the
    // icon. Starting from 2, the first pair leaves 1 and the level open; the second decrease
    // reaches 0 and sets lastGummy, before its icon has set off.
    bears->DecreaseGummyGoal();
    bears->CollectionEffect(nullptr, icon);
    EXPECT_FALSE(session->IsCompletedTarget());
    bears->DecreaseGummyGoal();
    EXPECT_TRUE(bears->lastGummy);
    EXPECT_TRUE(session->IsCompletedTarget()) << "input stops with the last bear";
    bears->CollectionEffect(nullptr, icon);
    EXPECT_EQ(completions, 0) << "the win waits for the icon";

    ASSERT_TRUE(RunUntil([&] { return completions == 1; }, 5));
    EXPECT_TRUE(counters.front()->complete);
}

TEST_F(GoalsTest, IconsThatLandOutOfOrderLeaveTheCounterAtTheCountLeft) {
    const Ref<SessionInfo> session =
        Session({"RRRR"}, R"x(<goal type="FlyingGoal"><param name="count" value="4"/></goal>)x");
    const Ref<CollectionGoal> goal = session->GetGoals().front().As<CollectionGoal>();
    ASSERT_TRUE(goal);
    const std::vector<Ref<TargetCounter>> counters = goal->GetCurrentCounters(session);
    goal->SubsribeToUpdate(counters.front());
    goal->ForceUpdateCounters();
    const Ref<TargetCounter> counter = counters.front();
    // The icon set off by each collected piece, in the order they set off.
    std::vector<Ref<CollectionEffect>> flying;
    // Destroys one piece and adds its new icon to the end of the list. Going by what is new, and
    // not by the order in which objects are found, keeps each index in step with the order of
    // collecting.
    const auto collect = [&](int x) {
        Destroy(At(x, 0));
        for (const Ref<CollectionEffect>& effect : FindObjectsOfType<CollectionEffect>()) {
            if (std::ranges::find(flying, effect) == flying.end()) {
                flying.push_back(effect);
            }
        }
    };

    // The icons are landed by raising onReach by hand, with no frames in between, so the order of
    // landing is fixed by the test and not by flight times.
    for (int x = 0; x < 3; ++x) {
        collect(x);
    }
    ASSERT_EQ(flying.size(), 3u);
    // The icon that set off last (count 1) lands first, then the first one (count 3), then the second (count 2).
    flying[2]->onReach.Raise();
    EXPECT_EQ(counter->counter->Text(), "1");
    // A counter that simply took the number of each icon would jump back to 3 here and end at 2
    // after the next one.
    flying[0]->onReach.Raise();
    EXPECT_EQ(counter->counter->Text(), "1") << "an early icon landing late does not put the count back up";
    flying[1]->onReach.Raise();
    EXPECT_EQ(counter->counter->Text(), "1");
    EXPECT_EQ(goal->Count(), 1);

    collect(3);
    ASSERT_EQ(flying.size(), 4u);
    flying[3]->onReach.Raise();
    EXPECT_TRUE(counter->complete);
    flying[0]->onReach.Raise();
    EXPECT_FALSE(counter->counter->Entity()->IsActiveSelf()) << "a completed counter shows no number again";
}

TEST_F(GoalsTest, IconsFlyOnTheLayerOfTheCameraThatDrawsThemOverTheHud) {
    const Ref<SessionInfo> session =
        Session({"RRRR"}, R"x(<goal type="FlyingGoal"><param name="count" value="4"/></goal>)x");
    const Ref<CollectionGoal> goal = session->GetGoals().front().As<CollectionGoal>();
    const std::vector<Ref<TargetCounter>> counters = goal->GetCurrentCounters(session);
    goal->SubsribeToUpdate(counters.front());

    Destroy(At(0, 0));
    ASSERT_EQ(FindObjectsOfType<CollectionEffect>().size(), 1u);
    EXPECT_EQ(FindObjectsOfType<CollectionEffect>().front()->Entity()->Layer(), Layers::Default)
        << "without such a camera the icon stays where the board's camera draws it";

    // The camera appears after the first icon set off. An icon gets its layer at its start, so of
    // the two in flight only the second is on Flights and lifted comes to 1.
    Spawn("{ Camera: { orthographic: true, depth: 10.5, cullingMask: [Flights], clearFlags: Depth } }");
    Destroy(At(1, 0));
    int lifted = 0;
    for (const Ref<CollectionEffect>& effect : FindObjectsOfType<CollectionEffect>()) {
        lifted += effect->Entity()->Layer() == Layers::NameToLayer("Flights") ? 1 : 0;
    }
    EXPECT_EQ(lifted, 1);
    ASSERT_TRUE(RunUntil([&] { return goal->Count() == 2 && counters.front()->counter->Text() == "2"; }, 5))
        << "the lifted icon still lands on its counter";
}

TEST_F(GoalsTest, WithoutAnIconTheCountAndTheWinComeAtOnce) {
    const Ref<SessionInfo> session =
        Session({"RRR"}, R"x(<goal type="ChipGoal"><param name="count" value="2"/></goal>)x");
    const Ref<CollectionGoal> goal = session->GetGoals().front().As<CollectionGoal>();
    CountCompletions();
    Destroy(At(0, 0));
    EXPECT_EQ(completions, 0);
    Destroy(At(1, 0));
    EXPECT_EQ(completions, 1);
    // The goal is already met here, and the chip goal still gives the full 101 for a matching
    // piece. A colour goal differs: it gives 0 for a colour that is done.
    EXPECT_EQ(goal->GetAssess(At(2, 0)), 100 + 1) << "a target and its reward";
}

TEST_F(GoalsTest, ADeepLevelMovesOnAScreenOnceItsWindowIsClearAndSidewaysFourColumnsFurther) {
    const Ref<SessionInfo> session =
        Session({"RRRRR"}, R"x(<goal type="ChipGoal"><param name="count" value="5"/></goal>)x");
    const Ref<ILevelGoal> goal = session->GetGoals().front();
    const auto deepDesign = [&](const char* direction) {
        session->design = LevelDesign::FromText(LevelDocument({"RRRRR"}, 10, 0, false));
        session->design->fieldSize = {7, 9};
        session->design->deepLevelDirection = direction;
    };
    const auto showWindow = [](bool shown) {
        for (const auto& [position, slot] : Slot::all) {
            slot->isActiveSlot = shown;
        }
    };

    deepDesign("Up");
    session->deepVerticalIndex = 9;
    EXPECT_EQ(goal->ChangeDeepIndex(), 9) << "chips are left in the window";
    showWindow(false);
    // One screen is the height of the field: 9 + 9 = 18. The method returns the new index and does
    // not store it, so Down starts from 9 again and gives 9 - 9 = 0.
    EXPECT_EQ(goal->ChangeDeepIndex(), 18);
    deepDesign("Down");
    EXPECT_EQ(goal->ChangeDeepIndex(), 0);
    deepDesign("Right");
    session->deepHorizontalIndex = 0;
    // Sideways the step is the width plus four columns: 0 + 7 + 4 = 11 to the right, and 20 - 11 =
    // 9 to the left.
    EXPECT_EQ(goal->ChangeDeepHorizontalIndex(), 11);
    deepDesign("Left");
    session->deepHorizontalIndex = 20;
    EXPECT_EQ(goal->ChangeDeepHorizontalIndex(), 9);
    EXPECT_EQ(goal->ChangeDeepIndex(), 0) << "a sideways level has no row to go to";
    showWindow(true);
    EXPECT_EQ(goal->ChangeDeepHorizontalIndex(), 20);

    // The airplane's spread: the distance times a random factor below the width, halved.
    session->design->fieldSize = {8, 9};
    // The cells are 4 apart and the width is 8, so the factors run from 1 to 7: 4 * 1 / 2 = 2 up
    // to 4 * 7 / 2 = 14. A factor of 0 would add a 0 to the set. With 300 draws, missing one of
    // the seven values is next to impossible.
    std::set<int> seen;
    for (int draw = 0; draw < 300; ++draw) {
        seen.insert(goal->GetAssessDistance(At(0, 0), At(4, 0)));
    }
    EXPECT_EQ(seen, (std::set<int>{2, 4, 6, 8, 10, 12, 14}));
}

// GetName splits the class name at its capitals and drops Goal, and gives an empty string for a
// class that is no goal. GetModeByName gives null both for an existing class of another kind and
// for an unknown name, so callers cannot tell the two apart.
TEST_F(GoalsTest, AGoalsNameDropsItsEndingAndOnlyGoalClassesAreFoundByName) {
    EXPECT_EQ(ILevelGoal::GetName(typeid(ColorCollectionGoal)), "Color Collection");
    EXPECT_EQ(ILevelGoal::GetName(typeid(SimpleChip)), "");
    EXPECT_EQ(ILevelGoal::GetModeByName("CollectionGoal"), &TypeOf<CollectionGoal>());
    EXPECT_EQ(ILevelGoal::GetModeByName("SimpleChip"), nullptr);
    EXPECT_EQ(ILevelGoal::GetModeByName("NoSuchGoal"), nullptr);
}

// The first count says how many entries follow. Entries 0 and 2 both name colour 0, so its 5 is
// replaced by 2 and is not added to; with colour 2 that leaves two targets. Targets are kept under
// the colour the session's mask gives, not under the colour written in the level.
TEST_F(GoalsTest, ColourEntriesAskForColoursInPlayAndALaterEntryOfOneColourWins) {
    const Ref<SessionInfo> session = Session({"RBGR"}, R"x(<goal type="ColorGoal">
        <param name="count" value="3"/><param name="count_0" value="5" color="0"/>
        <param name="count_1" value="3" color="2"/><param name="count_2" value="2" color="0"/></goal>)x");
    const Ref<ColorCollectionGoal> goal = session->GetGoals().front().As<ColorCollectionGoal>();
    ASSERT_TRUE(goal);
    const ItemColor red = session->colorMask.At(ItemColor::Red);
    const ItemColor blue = session->colorMask.At(ItemColor::Blue);
    ASSERT_EQ(goal->colorTarget.size(), 2u);
    EXPECT_EQ(goal->colorTarget.At(red), 2);
    EXPECT_EQ(goal->colorTarget.At(blue), 3);
    EXPECT_EQ(goal->GetCurrentCounters(session).size(), 2u);

    At(0, 0)->Chip().As<SimpleChip>()->color = red;
    At(3, 0)->Chip().As<SimpleChip>()->color = red;
    At(1, 0)->Chip().As<SimpleChip>()->color = blue;
    Destroy(At(0, 0));
    Destroy(At(3, 0));
    EXPECT_EQ(goal->colorTarget.At(red), 0);
    // The flag is cleared so that the event can be raised again for the same chip. Red is already
    // at 0, so the goal must leave the flag unset.
    At(3, 0)->Chip()->hasBeenCollected = false;
    Destroy(At(3, 0));
    EXPECT_FALSE(At(3, 0)->Chip()->hasBeenCollected) << "a colour that is done is not collected";
    EXPECT_EQ(goal->GetAssess(At(0, 0)), 0);
    EXPECT_EQ(goal->GetAssess(At(1, 0)), 1 + 100);
    EXPECT_FALSE(goal->IsComplete());
}

// Colour 5 is orange, which the mask of this level does not hold. The goal must not keep a target
// that no piece can match, so the 4 goes under the colour that the mask gives for red.
TEST_F(GoalsTest, AColourEntryThatTheLevelDoesNotPlayAsksForWhatTheBoardMakesOfIt) {
    const Ref<SessionInfo> session = Session({"RBGR"}, R"x(<goal type="ColorGoal">
        <param name="count" value="1"/><param name="count_0" value="4" color="5"/></goal>)x");
    const Ref<ColorCollectionGoal> goal = session->GetGoals().front().As<ColorCollectionGoal>();
    ASSERT_TRUE(goal);
    ASSERT_FALSE(session->colorMask.Contains(ItemColor::Orange)) << "four colours are played";
    ASSERT_EQ(goal->colorTarget.size(), 1u);
    EXPECT_EQ(goal->colorTarget.At(session->colorMask.At(ItemColor::Red)), 4)
        << "a fixed orange chip on this board turns into the image of red, and so does the goal's orange";
}

// No session is made here, so the counters are built from the design and the goal's template. They
// come in the order of the entries and carry the written colours 3 and 1 as they are, with no mask
// applied.
TEST_F(GoalsTest, APreviewOfAFixedLevelShowsTheColoursThatItsEntriesAskFor) {
    const Ref<LevelDesign> design = LevelDesign::FromText(LevelDocument({"RR"}, 5, R"x(<goal type="ColorGoal">
        <param name="count" value="2"/><param name="count_0" value="5" color="3"/>
        <param name="count_1" value="4" color="1"/></goal>)x",
                                                                        false));
    const Ref<ILevelGoal> goal = design->goals.front()->prefab;
    const std::vector<Ref<TargetCounter>> counters =
        goal->GetPreviewCounters(goal, design, design->goals.front(), PreviewType::Target);
    ASSERT_EQ(counters.size(), 2u);
    EXPECT_EQ(counters[0].As<TargetCounterColor>()->color(), ItemColor::Yellow);
    EXPECT_EQ(counters[1].As<TargetCounterColor>()->color(), ItemColor::Green);
}

TEST_F(GoalsTest, TheClockReadsInMinutesAndSeconds) {
    for (const auto& [seconds, text] : {std::pair{90, "1:30"}, {5, "0:05"}, {600, "10:00"}, {-3, "0:00"}}) {
        EXPECT_EQ(TimerGoal::TimerFormat(seconds), text);
    }
}

TEST_F(GoalsTest, TheClockTicksOnlyWhileTheLevelIsPlayedAndStopsWhenTheOtherGoalsAreMet) {
    const Ref<SessionInfo> session = AgainstTheClock(2, 12);
    const Ref<TimerGoal> clock = ClockOf(session);
    RunSeconds(3);
    EXPECT_EQ(clock->time, 12) << "paused while the session does not play";

    session->isPlaying = true;
    // Three whole seconds pass in 3.5, which would leave 9; the check also allows 10 so that it
    // does not hang on the exact frame the clock starts in.
    RunSeconds(3.5f);
    EXPECT_LE(clock->time, 10);
    EXPECT_GE(clock->time, 9);
    EXPECT_FALSE(clock->IsComplete());

    Destroy(At(0, 0));
    Destroy(At(1, 0));
    EXPECT_TRUE(clock->IsComplete());
    const int stopped = clock->time;
    RunSeconds(3);
    EXPECT_EQ(clock->time, stopped) << "the clock stops with the other goals met";
    EXPECT_FALSE(clock->IsFailed());
}

// The board is soon no longer the player's once the last goal is met, as the level ends: the clock still shows it met.
TEST_F(GoalsTest, TheClockShowsItselfMetASecondAfterTheOtherGoalsEvenWhenThePlayEnds) {
    const Ref<SessionInfo> session = AgainstTheClock(2, 12);
    const Ref<TimerGoal> clock = ClockOf(session);
    const std::vector<Ref<TargetCounter>> counters = clock->GetCurrentCounters(session);
    ASSERT_EQ(counters.size(), 1u);
    clock->SubsribeToUpdate(counters.front());
    session->isPlaying = true;
    RunSeconds(2.5f);

    Destroy(At(0, 0));
    Destroy(At(1, 0));
    // Play ends in the same frame as the last goal. The clock must still see out one more second
    // although its usual ticking has stopped; the 1.5 seconds run below are enough for that.
    session->isPlaying = false;
    const int stopped = clock->time;
    RunSeconds(1.5f);
    EXPECT_TRUE(counters.front()->complete);
    EXPECT_EQ(clock->time, stopped);
}

TEST_F(GoalsTest, TheClockCountsOnlyTheSecondsInWhichTheBoardIsThePlayers) {
    // What keeps the player from the board: the goals shown over it, the pieces taken along on their way down, the
    // pause menu, the game being away. The mentor's own test is with the dialogues.
    const Ref<UIAssistant> hud = VelderEntity::Create("HUD")->AddComponent<UIAssistant>();
    hud->dropDownPausePanel = VelderEntity::Create("PauseMenu")->AddComponent<DropDownPause>();
    const Ref<FieldAssistant> field = FieldAssistant::main;
    ASSERT_TRUE(field);
    const std::vector<std::pair<std::string, std::function<void(bool)>>> holds = {
        {"behind the goals", [&](bool on) { field->IsGoalsAnimating = on; }},
        {"while the pieces taken along drop in", [&](bool on) { rule->placingPreboosters = on; }},
        {"while the pause menu is open",
         [&](bool on) {
             // UpdateState is used both to open and to close the menu, so it is called only when
             // the menu is not yet in the wanted state. A blind call would flip it the wrong way.
             if (hud->dropDownPausePanel->IsOpen() != on) {
                 hud->dropDownPausePanel->UpdateState(false);
             }
         }},
        {"while the game is away", [](bool on) { Application::SetPaused(on); }},
    };
    for (const auto& [what, hold] : holds) {
        const Ref<SessionInfo> session = AgainstTheClock(2, 12);
        const Ref<TimerGoal> clock = ClockOf(session);
        session->rule = rule;
        hold(true);
        session->isPlaying = true;
        RunSeconds(4.5f);
        EXPECT_EQ(clock->time, 12) << what;

        hold(false);
        // Played time adds up across the holds: 0.8 leaves 12, 1.2 gives 11, and the 0.2 left over
        // is kept through the next hold. Then 0.9 still shows 11 and 1.1 gives 10.
        RunSeconds(0.8f);
        EXPECT_EQ(clock->time, 12) << what << ": the first second is a whole one";
        RunSeconds(0.4f);
        EXPECT_EQ(clock->time, 11) << what;
        hold(true);
        RunSeconds(3);
        EXPECT_EQ(clock->time, 11) << what << ", held again";
        hold(false);
        RunSeconds(0.7f);
        EXPECT_EQ(clock->time, 11) << what << ": the second begun before is taken up where it stood";
        RunSeconds(0.2f);
        EXPECT_EQ(clock->time, 10) << what;
        session->isPlaying = false;
        Velder::Destroy(Ref<VelderEntity>(clock->Entity()));
        RunFrames(1);
    }
}

// A clock is met once the goals beside it are, and here there are none. Since a met clock stands
// still, three seconds of play leave it at 5.
TEST_F(GoalsTest, ATimerAloneIsMetAtOnceAndItsClockNeverCounts) {
    const Ref<SessionInfo> session =
        Session({"RRRR"}, R"x(<goal type="Clock"><param name="timer" value="5"/></goal>)x");
    const Ref<TimerGoal> clock = ClockOf(session, 0);
    EXPECT_TRUE(clock->IsComplete()) << "no other goal is left to meet";
    session->isPlaying = true;
    RunSeconds(3);
    EXPECT_EQ(clock->time, 5);
    EXPECT_FALSE(clock->IsFailed());
}

// Clocks leave each other out when they look at the other goals. If they did not, each would wait
// for the other and neither could be met.
TEST_F(GoalsTest, TwoClocksAreMetTogetherOnceTheOtherGoalsAre) {
    const Ref<SessionInfo> session = Session({"RRRR"}, R"x(<goal type="ChipGoal"><param name="count" value="2"/></goal>
                          <goal type="Clock"><param name="timer" value="30"/></goal>
                          <goal type="Clock"><param name="timer" value="60"/></goal>)x");
    const Ref<TimerGoal> first = ClockOf(session, 1);
    const Ref<TimerGoal> second = ClockOf(session, 2);
    EXPECT_FALSE(first->IsComplete());
    EXPECT_FALSE(second->IsComplete());
    Destroy(At(0, 0));
    Destroy(At(1, 0));
    EXPECT_TRUE(first->IsComplete());
    EXPECT_TRUE(second->IsComplete());
}

TEST_F(GoalsTest, TimeThatRunsOutInACascadeHandsTheLevelToTheTargetCheckOnceTheRuleWaits) {
    const Ref<SessionInfo> session = AgainstTheClock(9, 1);
    const Ref<TimerGoal> clock = ClockOf(session);
    session->rule = rule;
    // With the rule in Gravity the clock may run out and count as failed, but it must not change
    // the mode. The rule goes on to TargetChecking only once it is in Wait, here within two
    // frames.
    rule->mode = PlayingMode::Gravity;
    session->isPlaying = true;
    RunSeconds(3);
    EXPECT_EQ(clock->time, 0);
    EXPECT_TRUE(clock->IsFailed());
    EXPECT_EQ(rule->GetMode(), PlayingMode::Gravity) << "the cascade goes on";

    rule->mode = PlayingMode::Wait;
    RunFrames(2);
    EXPECT_EQ(rule->GetMode(), PlayingMode::TargetChecking);
}

TEST_F(GoalsTest, AWishCookieGoalCountsAStoneOnlyWhenItsChanceComesUpAndCountsOnPastNought) {
    const Ref<SessionInfo> session =
        Session({"RRRR"}, R"x(<goal type="ChipGoal"><param name="count" value="99"/></goal>)x");
    // At a chance of 0 none of the four pieces counts and 2 is left. At 1 each counts, and the
    // number is not held at zero: 2 - 4 = -2.
    for (const auto& [percentage, left] : {std::pair{0.f, 2}, std::pair{1.f, -2}}) {
        const Ref<WishCookieGoal> wishes = Spawn("{ WishCookieGoal: {} }")->GetComponent<WishCookieGoal>();
        wishes->target = Content::GetPrefab<ISlotContent>("SimpleChip");
        const Ref<LevelGoalInfo> info = Make<LevelGoalInfo>();
        info->Item("empty_percentage")->Float = percentage;
        info->Item("count")->SetInt(2);
        wishes->SetInfo(info, session, false);
        for (int x = 0; x < 4; ++x) {
            Destroy(At(x, 0));
        }
        EXPECT_EQ(wishes->count, left) << percentage;
        Velder::Destroy(Ref<VelderEntity>(wishes->Entity()));
        RunFrames(1);
    }
}

// The engine's numbers from 0 to 1 include 1. A wish cookie goal at 100 % still counts a stone when the next of them
// would be exactly 1, as it is on this seed.
TEST_F(GoalsTest, AWishCookieGoalAtAHundredPerCentCountsAStoneEvenWhenTheDrawIsAtTheTopOfItsRange) {
    constexpr std::uint64_t kSeedWhoseFirstNumberIsOne = 3138459;
    Random::Seed(kSeedWhoseFirstNumberIsOne);
    // Proves that the seed does what the test relies on. If the generator gave other numbers, the
    // test would stop here and not pass without having met the edge case.
    ASSERT_EQ(Random::Value(), 1.0f);

    const Ref<SessionInfo> session =
        Session({"RRRR"}, R"x(<goal type="ChipGoal"><param name="count" value="99"/></goal>)x");
    const Ref<WishCookieGoal> wishes = Spawn("{ WishCookieGoal: {} }")->GetComponent<WishCookieGoal>();
    wishes->target = Content::GetPrefab<ISlotContent>("SimpleChip");
    const Ref<LevelGoalInfo> info = Make<LevelGoalInfo>();
    info->Item("empty_percentage")->Float = 1;
    info->Item("count")->SetInt(2);
    wishes->SetInfo(info, session, false);
    // Seeded again right before the event, because setting up the session and the goal may draw
    // numbers too. A plain check for draw < chance would fail at exactly 1 < 1.
    Random::Seed(kSeedWhoseFirstNumberIsOne);
    Project::onSlotContentPrepareToDestroy.Raise(At(0, 0)->Chip());
    EXPECT_EQ(wishes->count, 1);
}

TEST_F(GoalsTest, AClockThatRunsOutFailsTheLevel) {
    const Ref<SessionInfo> session = AgainstTheClock(9, 2);
    session->isPlaying = true;
    RunSeconds(4);
    EXPECT_TRUE(session->IsFaildedTarget());
}

TEST_F(GoalsTest, TheGoalPanelScalesOneWidgetUpAndThreeDownAndLeavesFourAsTheyAre) {
    struct Case {
        int widgets;
        float scale;
        float spacing;
    };
    // The spacing is set to 7 before the panel starts, so an expected 7 means the panel left it
    // alone. Two widgets get 20 and three get 0.
    for (const Case& c : {Case{1, 1.1f, 7}, Case{2, 1, 20}, Case{3, 0.8f, 0}, Case{4, 1, 7}}) {
        std::string goals;
        for (int goal = 0; goal < c.widgets; ++goal) {
            goals += R"x(<goal type="FlyingGoal"><param name="count" value="5"/></goal>)x";
        }
        Session({"RRRR"}, goals);
        int updated = 0;
        Project::onTargetCountersUpdated.Add(&listener, [&] { ++updated; });
        // Spawned inactive so that the layout group and its spacing are in place first; the panel
        // builds its widgets when the entity is switched on.
        const Ref<VelderEntity> entity =
            Spawn("{ active: false, RectTransform: {}, VerticalLayoutGroup: {}, TargetPanel: {} }");
        const Ref<VerticalLayoutGroup> group = entity->GetComponent<VerticalLayoutGroup>();
        group->SetSpacing(7);
        entity->GetComponent<TargetPanel>()->verticalGroup = group;
        entity->SetActive(true);

        const std::vector<Ref<Transform>> shown = entity->GetTransform()->Children();
        ASSERT_EQ(static_cast<int>(shown.size()), c.widgets);
        for (const Ref<Transform>& widget : shown) {
            EXPECT_FLOAT_EQ(widget->LocalScale().x, c.scale) << c.widgets;
            EXPECT_EQ(widget->Entity()->GetComponent<TargetCounter>()->counter->Text(), "5") << "its first value";
        }
        EXPECT_FLOAT_EQ(group->Spacing(), c.spacing) << c.widgets;
        EXPECT_EQ(updated, 1);
        // The handler holds a reference to this round's updated, so it must go before the variable
        // does.
        Project::onTargetCountersUpdated.RemoveAllOf(&listener);
        Velder::Destroy(entity);
        RunFrames(1);
    }
}

TEST_F(GoalsTest, ACounterMarksAChangeOnceASecondButNeitherItsFirstValueNorATime) {
    WriteAsset("resources/Burst.yaml", "ParticleEffect: {}\n");
    Content::main->cItems.push_back({Resources::Load<VelderEntity>("Burst"), "Burst"});
    Content::main->Initialize();
    const Ref<TargetCounter> widget = Content::GetItem<TargetCounter>("Counter");
    ASSERT_TRUE(widget);
    widget->targetReachedVFX = Content::GetPrefab<IEffect>("Burst");
    ASSERT_TRUE(widget->targetReachedVFX);
    const auto effects = [&] {
        return std::ranges::count_if(widget->GetTransform()->Children(), [](const Ref<Transform>& child) {
            return static_cast<bool>(child->Entity()->GetComponent<ParticleEffect>());
        });
    };

    widget->ShowValue(25);
    EXPECT_EQ(effects(), 0) << "the first value";
    widget->ShowValue(24);
    EXPECT_EQ(effects(), 1);
    EXPECT_TRUE(widget->GetTransform()->Children().front()->Entity()->GetComponent<ParticleEffect>())
        << "behind the number";
    widget->ShowValue(23);
    EXPECT_EQ(effects(), 1) << "one at a time";
    RunSeconds(1.1f);
    EXPECT_EQ(effects(), 0);
    // A text has no number to compare, so neither the move from 23 to a time nor the tick from
    // 1:30 to 1:29 sets off an effect.
    widget->ShowValue("1:30");
    widget->ShowValue("1:29");
    EXPECT_EQ(effects(), 0) << "a time is no number";
    EXPECT_EQ(widget->counter->Text(), "1:29");
}

TEST_F(GoalsTest, AColourWidgetTintsEverySpriteUnderItHiddenOnesToo) {
    const Ref<TargetCounterColor> widget = Spawn(R"({ TargetCounterColor: {}, children: {
        Icon: { SpriteRenderer: {}, SetSpriteColor: {} },
        Hidden: { active: false, children: { Deep: { SpriteRenderer: {}, SetSpriteColor: {} } } } } })")
                                               ->GetComponent<TargetCounterColor>();
    widget->SetColor(ItemColor::Blue);
    EXPECT_EQ(widget->color(), ItemColor::Blue);
    const auto tint = [&](const char* path) {
        return widget->GetTransform()->Find(path)->Entity()->GetComponent<SpriteRenderer>()->color;
    };
    // Checked first against white, because two sprites that were never tinted would also be equal
    // to each other.
    EXPECT_NE(tint("Icon"), Color::White);
    EXPECT_EQ(tint("Hidden/Deep"), tint("Icon"));
}

TEST_F(GoalsTest, APanelPlaysItsShowClipOverRealTimeAndSnapsToTheEndOfItsHideClip) {
    WriteAsset("resources/Clips/Grow.yaml", "type: AnimationClip\nlength: 0.5\nkeys: { scale: [0, 1] }\n");
    WriteAsset("resources/Clips/Shrink.yaml", "type: AnimationClip\nlength: 0.5\nkeys: { scale: [1, 0.5] }\n");
    const Ref<VelderEntity> entity =
        Spawn("{ AnimationPlayer: { clips: { In: Clips/Grow, Out: Clips/Shrink } }, CPanel: { show: In, hide: Out } }");
    const Ref<CPanel> panel = entity->GetComponent<CPanel>();
    panel->SetVisible(false, true);
    EXPECT_FALSE(entity->IsActiveSelf());
    EXPECT_FLOAT_EQ(entity->GetTransform()->LocalScale().x, 0.5f);
    EXPECT_EQ(CPanel::uiAnimation, 0);

    // With the time scale at 0 game time stands still, so the clip can end only if it runs on real
    // time.
    Time::SetTimeScale(0);
    panel->SetVisible(true, false);
    EXPECT_TRUE(entity->IsActiveSelf());
    EXPECT_EQ(CPanel::uiAnimation, 1);
    // Asked for while In is running, so it is dropped and not queued: a played Out would end at a
    // scale of 0.5 and not 1.
    panel->PlayClip("Out");
    EXPECT_TRUE(RunUntil([&] { return CPanel::uiAnimation == 0; }, 2)) << "the clip runs while the game is paused";
    // Put back for whatever runs next, since the scale is global. The wait above is an EXPECT, so
    // this line is reached even if it fails.
    Time::SetTimeScale(1);
    EXPECT_TRUE(entity->IsActiveSelf()) << "the hide clip asked for meanwhile was not played";
    EXPECT_FLOAT_EQ(entity->GetTransform()->LocalScale().x, 1);
}

TEST_F(GoalsTest, APanelThatGoesInTheMiddleOfItsClipReleasesTheLevel) {
    const Ref<CPanel> panel = Spawn("{ CPanel: {} }")->GetComponent<CPanel>();
    // uiAnimation is shared by the panels and stays above 0 while one is at work. A panel that
    // went without giving its share back would leave it at 1 for good. Removal gives it back once
    // the frame has run; switching the entity off does so at once.
    panel->SetIsPlaying(true);
    EXPECT_EQ(CPanel::uiAnimation, 1);
    Velder::Destroy(Ref<VelderEntity>(panel->Entity()));
    RunFrames(1);
    EXPECT_EQ(CPanel::uiAnimation, 0);

    const Ref<CPanel> hidden = Spawn("{ CPanel: {} }")->GetComponent<CPanel>();
    hidden->SetIsPlaying(true);
    hidden->Entity()->SetActive(false);
    EXPECT_EQ(CPanel::uiAnimation, 0);
}

TEST_F(GoalsTest, ASnapshotOfEachGoalHoldsWhatIsLeftToDoForTheNextSessionToStartFrom) {
    // Writes the goal to XML and reads it back into new parameters, the way one session hands over
    // to the next. The document is returned as well, since pugixml nodes are only handles into it
    // and the caller looks at the attributes.
    const auto snapshot = [](ILevelGoal& goal) {
        auto document = std::make_shared<pugi::xml_document>();
        pugi::xml_node element = document->append_child("goal");
        goal.Serialize(element);
        const Ref<LevelGoalInfo> info = Make<LevelGoalInfo>();
        goal.Deserialize(element, info);
        return std::pair{info, document};
    };

    const Ref<CollectionGoal> chips = Spawn("{ CollectionGoal: {} }")->GetComponent<CollectionGoal>();
    chips->count = 7;
    EXPECT_EQ(snapshot(*chips).first->Item("count")->Int(), 7);
    chips->toDestroyAllTargets = true;
    const auto [all, allDocument] = snapshot(*chips);
    EXPECT_TRUE(allDocument->child("goal").attributes().empty()) << "a goal of every target has no count to keep";
    EXPECT_FALSE(all->HasParameter("count"));

    const Ref<ColorCollectionGoal> colours = Spawn("{ ColorCollectionGoal: {} }")->GetComponent<ColorCollectionGoal>();
    // Blue is set first and written first, so the order is that of insertion and not of the
    // colours. The text 4,0 comes back as a count of 2 with entries 4 and 0: a colour that is done
    // keeps its place.
    colours->colorTarget.Set(ItemColor::Blue, 4);
    colours->colorTarget.Set(ItemColor::Red, 0);
    const auto [colourInfo, colourDocument] = snapshot(*colours);
    EXPECT_STREQ(colourDocument->child("goal").attribute("count").value(), "4,0");
    EXPECT_EQ(colourInfo->Item("count")->Int(), 2);
    EXPECT_EQ(colourInfo->Item("count_0")->Int(), 4);
    EXPECT_EQ(colourInfo->Item("count_1")->Int(), 0);

    const Ref<TimerGoal> clock = Spawn("{ TimerGoal: {} }")->GetComponent<TimerGoal>();
    clock->time = 42;
    EXPECT_EQ(snapshot(*clock).first->Item("timer")->Int(), 42);

    const Ref<WishCookieGoal> wishes = Spawn("{ WishCookieGoal: {} }")->GetComponent<WishCookieGoal>();
    wishes->count = 3;
    WishCookieGoal::emptyPercentage = 0.25f;
    const Ref<LevelGoalInfo> wishInfo = snapshot(*wishes).first;
    EXPECT_EQ(wishInfo->Item("count")->Int(), 3);
    EXPECT_FLOAT_EQ(wishInfo->Item("empty_percentage")->Float, 0.25f);

    const Ref<IngredientsGoal> ingredients = Spawn("{ IngredientsGoal: {} }")->GetComponent<IngredientsGoal>();
    // These values, like emptyPercentage above, are statics and not fields of the one goal, so the
    // snapshot takes whatever was last set on the class.
    IngredientsGoal::targetCount = 5;
    IngredientsGoal::activeCount = 2;
    IngredientsGoal::generateRandomValue = 0.5f;
    const Ref<LevelGoalInfo> ingredientInfo = snapshot(*ingredients).first;
    EXPECT_EQ(ingredientInfo->Item("target")->Int(), 5);
    EXPECT_EQ(ingredientInfo->Item("active")->Int(), 2);
    EXPECT_FLOAT_EQ(ingredientInfo->Item("random")->Float, 0.5f);
}

TEST_F(GoalsTest, ASnapshotThatLacksWhatTheGoalNeedsIsRefused) {
    pugi::xml_document document;
    // The element has no attributes. Deserialize must throw here, as a default of zero would make
    // a goal with nothing left to do.
    const pugi::xml_node empty = document.append_child("goal");
    const Ref<ColorCollectionGoal> colours = Spawn("{ ColorCollectionGoal: {} }")->GetComponent<ColorCollectionGoal>();
    EXPECT_THROW(colours->Deserialize(empty, Make<LevelGoalInfo>()), FormatException);
    const Ref<IngredientsGoal> ingredients = Spawn("{ IngredientsGoal: {} }")->GetComponent<IngredientsGoal>();
    EXPECT_THROW(ingredients->Deserialize(empty, Make<LevelGoalInfo>()), FormatException);
}

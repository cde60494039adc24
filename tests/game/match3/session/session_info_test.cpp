/*
 * Tests how a session is built from a level design and how it keeps its moves, goals, colours and
 * visible area. Each test makes a small design, adds chips or a scripted goal, constructs a
 * SessionInfo from it and looks at the session's own copy. Constructing the session is what
 * resolves open colours, emits the goals and picks the rule, so the design has to be finished
 * before that. Win and input events are observed through the static delegates of Project, which
 * the fixture clears at the end.
 */
#include "../board_fixture.h"
#include "../inert_goal.h"
#include "engine/core/reflection/type_builder.h"
#include "engine/tween/tween_animation.h"
#include "game/match3/chips/physics/i_chip_physic.h"
#include "game/match3/goals/i_level_goal.h"
#include "game/match3/hud/ui_assistant.h"
#include "game/match3/kit/content/content.h"
#include "game/match3/levels/level_design.h"
#include "game/match3/rules/match_three_swap_rule.h"
#include "game/match3/session/project.h"
#include "game/match3/session/session_info.h"

#include <gmock/gmock.h>

#include <set>

using namespace Velder;
using testing::ElementsAre;
using testing::Pair;

namespace {

/// A goal that is as complete as the test says, and asks a deep level for a chosen row or column.
class ScriptedGoal final : public Testing::InertGoal {
public:
    static void Describe(TypeBuilder<ScriptedGoal>&) {}

    // Counts the calls, because a session initialises its goals more than once.
    void Initialize() override { ++initialized; }
    bool IsComplete() override { return complete; }
    bool IsFailed() override { return failed; }
    // Keeps just the record, so that a test can compare it by identity with the one in the
    // session's design.
    void SetInfo(const Ref<LevelGoalInfo>& info, const Ref<SessionInfo>& session, bool randomizeColors) override {
        setInfo = info;
    }
    // The vertical and the horizontal question get the same answer, so one field drives every
    // scrolling direction.
    int ChangeDeepIndex() override { return wanted; }
    int ChangeDeepHorizontalIndex() override { return wanted; }

    bool complete = false;
    bool failed = false;
    int wanted = 0;
    int initialized = 0;
    Ref<LevelGoalInfo> setInfo;
};
VELDER_REGISTER(ScriptedGoal);

class SessionInfoTest : public Testing::BoardTest {
protected:
    // The bonus colour count of 3 is what the bonus mask test expects, and the fixed seed makes
    // shuffled masks repeatable.
    SessionInfoTest() {
        WriteAsset("resources/Rules.yaml", R"(
library:
  SwapRule: { MatchThreeSwapRule: { colorsCountBonusMode: 3 } }
  Goal: { ScriptedGoal: ~ }
)");
        Spawn("{ Content: { cItems: [Rules/SwapRule, Rules/Goal] } }");
        Project::randomSeed = 77;
    }

    ~SessionInfoTest() override {
        ILiveContent::KillEverything();
        Project::ClearDelegates();
    }

    /// A field of that size, every cell with a chip of open colour.
    Ref<LevelDesign> Design(int2 size, int colors = 5) {
        const Ref<LevelDesign> design = Make<LevelDesign>();
        design->number = 3;
        design->fieldSize = size;
        design->colorCount = colors;
        // The active area follows from the field size, so the size must be set before this loop.
        for (const int2 cell : design->ActiveArea().GetPoints()) {
            // The records start without content; tests put chips in through AddChip.
            design->slots.push_back(Make<SlotSettings>(cell));
        }
        return design;
    }

    // Without a colour the record gets no color parameter, which leaves the choice to the session.
    // The cell must already have a slot record, as the result of Cell is used unchecked.
    static Ref<SlotContent> AddChip(const Ref<LevelDesign>& design, int2 cell, std::optional<ItemColor> color = {}) {
        const Ref<SlotContent> chip = Make<SlotContent>("SimpleChip", SlotContent::Type::Chip);
        if (color) {
            const Ref<LevelParameter> parameter = chip->Item("color");
            parameter->ItemColor = *color;
        }
        Cell(design, cell)->content.push_back(chip);
        return chip;
    }

    // Returns null when no record has that position.
    static Ref<SlotSettings> Cell(const Ref<LevelDesign>& design, int2 cell) {
        for (const Ref<SlotSettings>& slot : design->slots) {
            if (slot->position == cell) {
                return slot;
            }
        }
        return nullptr;
    }

    // Reads the session's copy of the design, where the colours have been resolved. A cell can
    // hold both a block and a chip, and the flag chooses between them.
    static ItemColor ColorOf(const Ref<SessionInfo>& session, int2 cell, bool block = false) {
        const Ref<SlotSettings> slot = Cell(session->design, cell);
        const Ref<SlotContent> record = block ? slot->Block() : slot->Chip();
        const Ref<LevelParameter> color = record->Item("color");
        return color->ItemColor;
    }

    static void AddGoal(const Ref<LevelDesign>& design) {
        design->goals.push_back(Make<LevelGoalInfo>(Content::GetPrefab<ILevelGoal>("Goal")));
    }
};

} // namespace

TEST_F(SessionInfoTest, TheSessionWorksOnItsOwnCopyOfTheDesign) {
    const Ref<LevelDesign> design = Design({3, 3});
    AddChip(design, {0, 0});
    const Ref<SessionInfo> session = Make<SessionInfo>(design);
    EXPECT_TRUE(session->IsBaked());
    EXPECT_NE(session->design, design);
    EXPECT_TRUE(session->rule.Is<MatchThreeSwapRule>());
    EXPECT_EQ(session->activeArea, design->Area());
    EXPECT_EQ(session->chipPhysic, IChipPhysic::Physics().GetOr("Realistic"));
    session->BurnMove();
    // The move is taken from the session alone: it goes from 30 to 29 while the original design
    // keeps its 30.
    EXPECT_EQ(design->movesCount, 30);
    EXPECT_EQ(session->GetMovesCount(), 29);
    EXPECT_TRUE(session->AnyMoveDone());

    // Replacing the design copies it again, just as construction does.
    session->SetDesign(design);
    EXPECT_NE(session->design, design);
}

TEST_F(SessionInfoTest, OpenColoursBecomeColoursInPlay) {
    Project::randomSeed = 5;
    const Ref<LevelDesign> design = Design({2, 1}, 4);
    design->randomizeColors = true;
    AddChip(design, {0, 0});
    Cell(design, {1, 0})->content.push_back(Make<SlotContent>("Crate", SlotContent::Type::Block));
    AddChip(design, {1, 0}, ItemColor::Unknown);
    const Ref<SessionInfo> session = Make<SessionInfo>(design);
    std::vector<ItemColor> inPlay = session->colorMask.Values();
    // Three kinds of open record are covered: a chip without a colour parameter, a block without
    // one, and a chip whose parameter says Unknown. The last two share a cell.
    for (const auto& [cell, block] : {std::pair{int2{0, 0}, false}, {int2{1, 0}, true}, {int2{1, 0}, false}}) {
        EXPECT_THAT(inPlay, testing::Contains(ColorOf(session, cell, block))) << cell.ToString() << block;
    }
    // A second session with the same seed and level has to arrive at the same mask.
    EXPECT_EQ(Make<SessionInfo>(design)->colorMask, session->colorMask);
}

TEST_F(SessionInfoTest, FixedColoursAreRenamedThroughTheMask) {
    const Ref<LevelDesign> design = Design({2, 1}, 4);
    AddChip(design, {0, 0}, ItemColor::Orange);
    AddChip(design, {1, 0}, ItemColor::Blue);
    const Ref<SessionInfo> session = Make<SessionInfo>(design);
    // The mask is copied into a vector of pairs so that its order is compared as well as its
    // content.
    const std::vector<std::pair<ItemColor, ItemColor>> mask(session->colorMask.begin(), session->colorMask.end());
    EXPECT_THAT(mask, ElementsAre(Pair(ItemColor::Red, ItemColor::Red), Pair(ItemColor::Green, ItemColor::Green),
                                  Pair(ItemColor::Blue, ItemColor::Blue), Pair(ItemColor::Yellow, ItemColor::Yellow)));
    // Orange is not among the four colours in the mask and comes out as Red, while Blue maps to
    // itself.
    EXPECT_EQ(ColorOf(session, {0, 0}), ItemColor::Red);
    EXPECT_EQ(ColorOf(session, {1, 0}), ItemColor::Blue);
}

TEST_F(SessionInfoTest, ARowOfOpenCellsNeverStartsAsALine) {
    // The row from the first column has its middle cell odd, the one from the second its middle cell even.
    for (const int start : {0, 1}) {
        // Colours are drawn at random, so the test repeats. With two colours, three independent
        // draws would match in 2 of 8 cases, and 40 attempts would almost certainly reveal a line.
        for (int attempt = 0; attempt < 40; ++attempt) {
            const Ref<LevelDesign> design = Design({4, 1}, 2);
            for (int x = start; x < start + 3; ++x) {
                AddChip(design, {x, 0});
            }
            const Ref<SessionInfo> session = Make<SessionInfo>(design);
            const ItemColor first = ColorOf(session, {start, 0});
            EXPECT_FALSE(first == ColorOf(session, {start + 1, 0}) && first == ColorOf(session, {start + 2, 0}))
                << start;
        }
    }
}

TEST_F(SessionInfoTest, AUniversalNeighbourLeavesACellAnyColourInPlay) {
    std::set<ItemColor> drawn;
    for (int attempt = 0; attempt < 60; ++attempt) {
        // Without the universal piece the red one on the right would rule red out.
        const Ref<LevelDesign> design = Design({3, 1}, 3);
        AddChip(design, {0, 0}, ItemColor::Universal);
        AddChip(design, {1, 0});
        AddChip(design, {2, 0}, ItemColor::Red);
        drawn.insert(ColorOf(Make<SessionInfo>(design), {1, 0}));
    }
    // All three colours have to turn up. If they are drawn evenly, the chance that one is absent
    // from 60 attempts is negligible.
    EXPECT_EQ(drawn, (std::set<ItemColor>{ItemColor::Red, ItemColor::Green, ItemColor::Blue}));
}

// The four side neighbours of the centre use up Red, Green, Blue and Yellow. Of five colours only
// Purple is left, so a single attempt is enough.
TEST_F(SessionInfoTest, ACellAmongFourFixedColoursTakesTheFifth) {
    const Ref<LevelDesign> design = Design({3, 3}, 5);
    AddChip(design, {1, 0}, ItemColor::Red);
    AddChip(design, {0, 1}, ItemColor::Green);
    AddChip(design, {2, 1}, ItemColor::Blue);
    AddChip(design, {1, 2}, ItemColor::Yellow);
    AddChip(design, {1, 1});
    EXPECT_EQ(ColorOf(Make<SessionInfo>(design), {1, 1}), ItemColor::Purple);
}

TEST_F(SessionInfoTest, TwoRecordsOnOneCellAreAMalformedDesign) {
    const Ref<LevelDesign> design = Design({1, 1});
    // Design has already made a record for this only cell, so this one is a duplicate.
    design->slots.push_back(Make<SlotSettings>(int2{0, 0}));
    EXPECT_THROW(Make<SessionInfo>(design), ArgumentException);
}

TEST_F(SessionInfoTest, GoalsAreEmittedWithTheirRecordsAndInitialisedAgain) {
    const Ref<LevelDesign> design = Design({3, 3});
    AddGoal(design);
    const Ref<SessionInfo> session = Make<SessionInfo>(design);
    ASSERT_EQ(session->goals.size(), 1u);
    const Ref<ScriptedGoal> goal = session->goals[0].As<ScriptedGoal>();
    EXPECT_EQ(goal->initialized, 2);
    // The goal receives the record from the session's copy of the design, not from the design
    // passed in.
    EXPECT_EQ(goal->setInfo, session->design->goals[0]);
    EXPECT_EQ(session->GetLevelGoal<ScriptedGoal>(), goal);
    EXPECT_TRUE(session->IsLevelGoal<ScriptedGoal>());
    // The goal is matched by its exact type, so asking for the interface finds nothing.
    EXPECT_FALSE(session->IsLevelGoal<ILevelGoal>());
}

TEST_F(SessionInfoTest, CompletionDisablesInputOnceAndAnnouncesTheWinOnce) {
    const Ref<LevelDesign> design = Design({3, 3});
    AddGoal(design);
    const Ref<SessionInfo> session = Make<SessionInfo>(design);
    const Ref<ScriptedGoal> goal = session->goals[0].As<ScriptedGoal>();
    int disabled = 0;
    int completed = 0;
    Object listener;
    Project::onDisableInput.Add(&listener, [&] { ++disabled; });
    Project::onCompletedLevel.Add(&listener, [&] { ++completed; });

    // The argument says whether a win may be announced. With false, a completed level only
    // disables input; with true, it also raises onCompletedLevel.
    EXPECT_FALSE(session->IsCompleteTarget(true));
    EXPECT_FALSE(session->IsCompleteTarget<ScriptedGoal>());
    goal->complete = true;
    EXPECT_TRUE(session->IsCompleteTarget(false));
    EXPECT_EQ(disabled, 1);
    EXPECT_EQ(completed, 0);
    EXPECT_TRUE(session->IsCompleteTarget(true));
    EXPECT_TRUE(session->IsCompleteTarget(true));
    // Three positive checks have been made by now, two of them with announcing, yet each event was
    // raised once.
    EXPECT_EQ(disabled, 1);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(session->IsFaildedTarget());
    goal->failed = true;
    EXPECT_TRUE(session->IsFaildedTarget());
}

// With no goal left open the level counts as complete, and with none to fail it is not failed
// either.
TEST_F(SessionInfoTest, ALevelWithoutGoalsIsCompleteAtOnce) {
    const Ref<SessionInfo> session = Make<SessionInfo>(Design({3, 3}));
    int disabled = 0;
    Object listener;
    Project::onDisableInput.Add(&listener, [&] { ++disabled; });
    EXPECT_TRUE(session->IsCompleteTarget(false));
    EXPECT_EQ(disabled, 1);
    EXPECT_FALSE(session->IsFaildedTarget());
}

TEST_F(SessionInfoTest, TheLastMoveAllowsSwapsOnlyWhileWaiting) {
    const Ref<SessionInfo> session = Make<SessionInfo>(Design({3, 3}));
    session->SetMovesByConfig(2);
    EXPECT_FALSE(session->AnyMoveDone());
    EXPECT_TRUE(session->BurnMove(false));
    EXPECT_TRUE(session->fisrtMove);
    EXPECT_EQ(session->GetMovesCount(), 1);
    // One of the two moves is left, so the rule now accepts swaps only in wait mode.
    EXPECT_TRUE(session->SwapRule()->swapOnlyInWaitMode);
    EXPECT_TRUE(session->BurnMove(true));
    EXPECT_TRUE(session->OutOfLimit());
    // At zero the move is refused and the counter stays at 0 instead of going negative.
    EXPECT_FALSE(session->BurnMove(false));
    EXPECT_EQ(session->GetMovesCount(), 0);
    // Unlike BurnMove, this takes a move off even at zero, which gives -1.
    session->RemoveTestMove();
    EXPECT_EQ(session->GetMovesCount(), -1);
    EXPECT_FALSE(session->BurnMove(false));
    session->AddMove();
    session->AddTestMove();
    // Both calls add one, so -1 + 1 + 1 = 1, and both count as purchased.
    EXPECT_EQ(session->GetMovesCount(), 1);
    EXPECT_EQ(session->GetMovesPurchasedCount(), 2);
}

// The moves counter starts blinking when a move leaves five or fewer, but not on the last move, which has its own
// rule, nor for a move that the player did not make.
TEST_F(SessionInfoTest, TheMovesCounterBlinksOnceFiveOrFewerMovesAreLeftExceptOnTheLastOne) {
    const Ref<UIAssistant> hud = VelderEntity::Create("HUD")->AddComponent<UIAssistant>();
    hud->moves = VelderEntity::Create("Moves");
    const Ref<TweenAnimation> blink = hud->moves->AddComponent<TweenAnimation>();
    // The session is not handed a HUD, so this one has to be the main instance for its counter to
    // react.
    ASSERT_EQ(UIAssistant::main, hud);
    const Ref<SessionInfo> session = Make<SessionInfo>(Design({3, 3}));
    struct Case {
        int movesBefore;
        bool inputDisabled;
        bool blinks;
    };
    // Burning takes one move first: 7 leaves 6 and stays still, 6 leaves 5 and blinks, 2 leaves
    // the last one and stays still. The final case also leaves 5, but with input disabled.
    for (const Case c : {Case{7, false, false}, Case{6, false, true}, Case{4, false, true}, Case{3, false, true},
                         Case{2, false, false}, Case{6, true, false}}) {
        session->SetMovesByConfig(c.movesBefore);
        ASSERT_TRUE(session->BurnMove(c.inputDisabled));
        EXPECT_EQ(blink->IsPlaying(), c.blinks)
            << c.movesBefore - 1 << " moves left" << (c.inputDisabled ? ", input disabled" : "");
        // Stops the animation so that the next case does not inherit a running one.
        hud->DisableBlinkEffect();
    }
}

TEST_F(SessionInfoTest, TheBonusMaskKeepsTheFirstColoursOrTakesThemAll) {
    const Ref<LevelDesign> design = Design({3, 3}, 5);
    design->randomizeColors = true;
    const Ref<SessionInfo> shuffled = Make<SessionInfo>(design);
    const std::vector<ItemColor> keys = shuffled->colorMask.Keys();
    shuffled->SetBonusMask();
    // The rule template asks for 3 bonus colours, so the first three of the five shuffled keys
    // remain, in their order.
    EXPECT_EQ(shuffled->colorMask.Keys(), std::vector<ItemColor>(keys.begin(), keys.begin() + 3));

    const Ref<SessionInfo> plain = Make<SessionInfo>(Design({3, 3}, 5));
    // Six is more than the level's five colours, so the mask grows and Orange joins it, mapped to
    // itself.
    plain->SwapRule()->colorsCountBonusMode = 6;
    plain->SetBonusMask();
    EXPECT_EQ(plain->colorMask.size(), 6u);
    EXPECT_EQ(plain->colorMask.At(ItemColor::Orange), ItemColor::Orange);
}

TEST_F(SessionInfoTest, ADeepLevelStartsAtItsFarEdgeAndScrollsToItsGoal) {
    struct Case {
        std::string direction;
        int2 start;
    };
    // The start is the full size minus the field size: 30 - 9 = 21 rows for Down and 15 - 11 = 4
    // columns for Left. Up starts at zero.
    for (const Case& test : {Case{"Down", {0, 21}}, Case{"Up", {0, 0}}, Case{"Left", {4, 0}}}) {
        const Ref<LevelDesign> design = Design({11, 9});
        design->deep = true;
        design->deepHeight = 30;
        design->deepWidth = 15;
        design->deepLevelDirection = test.direction;
        AddGoal(design);
        const Ref<SessionInfo> session = Make<SessionInfo>(design);
        EXPECT_EQ(session->activeArea.position, test.start) << test.direction;
        EXPECT_EQ(session->activeArea.size, (int2{15, 30})) << test.direction;
    }

    const Ref<LevelDesign> design = Design({11, 9});
    design->deep = true;
    design->deepHeight = 30;
    design->deepLevelDirection = "Down";
    // Without a goal the deep level stays at the origin, although its direction is Down.
    EXPECT_EQ(Make<SessionInfo>(design)->activeArea.position, int2::zero);
    AddGoal(design);
    const Ref<SessionInfo> session = Make<SessionInfo>(design);
    const Ref<ScriptedGoal> goal = session->goals[0].As<ScriptedGoal>();
    goal->wanted = 12;
    // The result tells whether the area was updated: the first call moves it to row 12, and the
    // second finds nothing to change. Passing true, as below, updates it even at the same row.
    EXPECT_TRUE(session->DeepIndexUpdate(false));
    EXPECT_EQ(session->activeArea, (area{{0, 12}, {11, 9}}));
    EXPECT_FALSE(session->DeepIndexUpdate(false));
    EXPECT_TRUE(session->DeepIndexUpdate(true));
    goal->wanted = 40;
    EXPECT_TRUE(session->DeepIndexUpdate(false));
    // The wanted row 40 is limited to the last full screen, 30 - 9 = 21.
    EXPECT_EQ(session->deepVerticalIndex, 21);
    goal->complete = true;
    // Once the goal is complete there is nothing to scroll to, so even a forced update reports
    // false.
    EXPECT_FALSE(session->DeepIndexUpdate(true));
}

TEST_F(SessionInfoTest, AnUnknownFallingRuleFallsBackToTheDefault) {
    const Ref<LevelDesign> design = Design({3, 3});
    // No falling rule has this name, so the session must take the default instead of being left
    // without one.
    design->chipPhysic = "Sideways";
    EXPECT_EQ(Make<SessionInfo>(design)->chipPhysic, IChipPhysic::DefaultPhysic());
}

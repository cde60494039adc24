#include <algorithm>

#include "../rules_fixture.h"
#include "engine/core/preferences.h"
#include "engine/render/renderers/sprite_renderer.h"
#include "game/match3/chips/i_bomb.h"
#include "game/match3/kit/content/content.h"
#include "game/match3/levels/level_assistant.h"
#include "game/match3/levels/level_design.h"
#include "game/match3/session/project.h"

#include <fmt/core.h>

using namespace Velder;

namespace {

/// No line stands; swapping (2, 1) with (2, 2) makes a red line on the second row.
const std::vector<std::string> oneMove{
    "GBYR",
    "BYRG",
    "RRGB",
    "YGBY",
};

class LevelRuleTest : public Testing::RulesTest {
protected:
    int MovesLeft() const { return SessionInfo::current->GetMovesCount(); }

    bool EveryCellHoldsAChip() const {
        return std::ranges::all_of(Slot::all,
                                   [](const auto& entry) { return static_cast<bool>(entry.second->Chip()); });
    }

    [[nodiscard]] bool RunUntilTheSessionEnds(float seconds = 60) {
        return RunUntil(
            [] { return !SessionInfo::current->isPlaying && SessionInfo::current->rule->mode == PlayingMode::NA; },
            seconds);
    }
};

/// Counts its runs; the first of them ends with the result given, the later ones with none.
class ScriptedReaction final : public Reaction {
public:
    ScriptedReaction(ReactionType type, ReactionResult firstResult) : _type(type), _firstResult(firstResult) {}

    int GetPriority() const override { return 0; }
    ReactionType GetReactionType() const override { return _type; }
    Routine React() override;

    int starts = 0;

private:
    ReactionType _type;
    ReactionResult _firstResult;
};

Routine ScriptedReaction::React() {
    ++starts;
    co_yield NextFrame{};
    if (starts == 1) {
        co_yield _firstResult;
    }
}

} // namespace

TEST_F(LevelRuleTest, ALevelStartsOnceOnABoardWithoutReadyLinesAndWaitsForAMove) {
    int starts = 0;
    Project::onLevelStart.Add(&listener, [&starts] { ++starts; });
    StartLevel(LevelDocument({"?????", "?????", "?????", "?????", "?????"}, 12, 99, true, 4));

    ASSERT_TRUE(RunUntilMode(PlayingMode::Wait));
    EXPECT_EQ(starts, 1);
    EXPECT_TRUE(SessionInfo::current->isPlaying);
    EXPECT_EQ(Slot::all.size(), 25u);
    EXPECT_TRUE(EveryCellHoldsAChip());
    EXPECT_FALSE(Rule()->IsThereAnySolutions());
    EXPECT_TRUE(Rule()->IsThereAnyMoves());
    EXPECT_EQ(MovesLeft(), 12);
}

TEST_F(LevelRuleTest, AMatchingSwapClearsTheLineRefillsTheBoardAndCostsOneMove) {
    StartLevel(LevelDocument(oneMove, 10, 99, true));
    ASSERT_TRUE(RunUntilMode(PlayingMode::Wait));
    const ItemColor lineColor = ColorAt(2, 2);
    const Ref<IChip> moved = At(2, 2)->Chip();

    Rule()->SwapByPlayer(At(2, 1), Side::Top);
    ASSERT_TRUE(RunUntil([&] { return !moved || moved->destroying; }, 5)) << "the moved chip is part of the line";
    RunFrames(2);
    ASSERT_TRUE(RunUntilMode(PlayingMode::Wait));

    EXPECT_EQ(MovesLeft(), 9);
    EXPECT_EQ(SessionInfo::current->swapEvent, 1);
    EXPECT_TRUE(EveryCellHoldsAChip());
    EXPECT_FALSE(Rule()->IsThereAnySolutions());
    EXPECT_NE(lineColor, ItemColor::Unknown);
}

TEST_F(LevelRuleTest, ASwapThatMatchesNothingSwapsBackAndCostsNoMove) {
    StartLevel(LevelDocument(oneMove, 10, 99, true));
    ASSERT_TRUE(RunUntilMode(PlayingMode::Wait));
    const Ref<IChip> left = At(0, 0)->Chip();
    const Ref<IChip> right = At(1, 0)->Chip();

    Rule()->SwapByPlayer(At(0, 0), Side::Right);
    RunSeconds(1);

    EXPECT_EQ(At(0, 0)->Chip(), left);
    EXPECT_EQ(At(1, 0)->Chip(), right);
    EXPECT_EQ(MovesLeft(), 10);
    EXPECT_EQ(Rule()->mode, PlayingMode::Wait);
    EXPECT_FALSE(At(0, 0)->swapping);
}

namespace {

/// How each picture of the board is drawn: its layer, its order, whether it shows, and where.
std::vector<std::string> BoardAsDrawn() {
    const auto text = [](Vector3 v) { return fmt::format("({:.4f}, {:.4f}, {:.4f})", v.x, v.y, v.z); };
    std::vector<std::string> drawn;
    for (const auto& [position, slot] : Slot::all) {
        for (const Ref<Renderer>& renderer : slot->Entity()->GetComponentsInChildren<Renderer>(true)) {
            const Ref<Transform> transform = renderer->GetTransform();
            drawn.push_back(fmt::format("{},{} {}: layer {} order {} {} at {} scale {} turned {}", position.x,
                                        position.y, renderer->Entity()->Name(), renderer->sortingLayerId,
                                        renderer->sortingOrder, renderer->IsActiveAndEnabled() ? "shown" : "hidden",
                                        text(transform->Position()), text(transform->LossyScale()),
                                        text(transform->EulerAngles())));
        }
    }
    return drawn;
}

} // namespace

// Once a swap that matches nothing has gone back, the two pieces lie among the others as before it: drawn in the
// board's own order, without their glow, where they stood. Put back to an order of their own, they would be drawn over
// their neighbours.
TEST_F(LevelRuleTest, AFailedSwapLeavesTheBoardDrawnAsBefore) {
    // Drawn at an order of their own, the board's pieces go back to it rather than to the usual one.
    const Ref<IChip> prefab = Content::GetPrefab<IChip>("SimpleChip");
    prefab->normalSprite->sortingOrder = 5;
    prefab->glowSprite->sortingOrder = 6;
    StartLevel(LevelDocument(oneMove, 10, 99, true));
    ASSERT_TRUE(RunUntilMode(PlayingMode::Wait));
    // The hint that follows a failed swap would lift the pieces that it points at.
    SessionInfo::current->settings.showHints = false;
    const std::vector<std::string> before = BoardAsDrawn();

    Rule()->SwapByPlayer(At(0, 0), Side::Right);
    RunFrames(2);
    ASSERT_NE(BoardAsDrawn(), before) << "the swap lifts the moving piece";
    RunSeconds(1);

    const std::vector<std::string> after = BoardAsDrawn();
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < after.size(); ++i) {
        EXPECT_EQ(after[i], before[i]);
    }
}

TEST_F(LevelRuleTest, ASecondSwapThroughASwappingCellIsRefused) {
    StartLevel(LevelDocument(oneMove, 10, 99, true));
    ASSERT_TRUE(RunUntilMode(PlayingMode::Wait));
    const Ref<IChip> a = At(0, 0)->Chip();
    const Ref<IChip> b = At(1, 0)->Chip();
    const Ref<IChip> c = At(0, 1)->Chip();

    Rule()->StartRoutine(Rule()->SwapByPlayerRoutine(At(0, 0), At(1, 0), Side::Right));
    Rule()->StartRoutine(Rule()->SwapByPlayerRoutine(At(0, 0), At(0, 1), Side::Top));
    RunSeconds(1);

    EXPECT_EQ(At(0, 0)->Chip(), a);
    EXPECT_EQ(At(1, 0)->Chip(), b);
    EXPECT_EQ(At(0, 1)->Chip(), c);
    EXPECT_EQ(MovesLeft(), 10);
}

TEST_F(LevelRuleTest, ReachingTheGoalWinsTheLevelAndTakesTheBoardDown) {
    StartLevel(LevelDocument(oneMove, 10, 3, true));
    ASSERT_TRUE(RunUntilMode(PlayingMode::Wait));
    int completions = 0;
    Project::onCompletedLevel.Add(&listener, [&completions] { ++completions; });

    Rule()->SwapByPlayer(At(2, 1), Side::Top);
    ASSERT_TRUE(RunUntilTheSessionEnds());

    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(SessionInfo::current->IsCompletedTarget());
    EXPECT_TRUE(Rule()->TargetIsReached());
    EXPECT_EQ(Preferences::GetInt("FirstPass"), 1);
    EXPECT_EQ(MovesLeft(), 9);
}

TEST_F(LevelRuleTest, RunningOutOfMovesWithoutAPurchaseLosesTheLevel) {
    StartLevel(LevelDocument(oneMove, 1, 50, true));
    ASSERT_TRUE(RunUntilMode(PlayingMode::Wait));

    Rule()->SwapByPlayer(At(2, 1), Side::Top);
    ASSERT_TRUE(RunUntilTheSessionEnds());

    EXPECT_EQ(MovesLeft(), 0);
    EXPECT_FALSE(SessionInfo::current->IsCompletedTarget());
    EXPECT_FALSE(Preferences::HasKey("FirstPass"));
    EXPECT_TRUE(Rule()->replayLevelShown);
}

// A level left from the pause question while its last move still falls rests from then on: the move that reaches its
// goal wins nothing, and the one that spends its last move offers no more and loses nothing more.
TEST_F(LevelRuleTest, ALevelLeftWhileItsLastMoveFallsNeitherWinsNorOffersMore) {
    for (const auto& [moves, goal, what] :
         {std::tuple{10, 3, "the move that reaches the goal"}, std::tuple{1, 50, "the last move"}}) {
        StartLevel(LevelDocument(oneMove, moves, goal, true));
        ASSERT_TRUE(RunUntilMode(PlayingMode::Wait)) << what;

        Rule()->SwapByPlayer(At(2, 1), Side::Top);
        SessionInfo::current->left = true;
        RunSeconds(5);

        EXPECT_FALSE(Rule()->TargetIsReached()) << what;
        EXPECT_FALSE(Preferences::HasKey("FirstPass")) << what;
        EXPECT_FALSE(Rule()->replayLevelShown) << what;
        EXPECT_EQ(Rule()->GetMode(), PlayingMode::Wait) << what;
        EXPECT_TRUE(SessionInfo::current->isPlaying) << what;
    }
}

TEST_F(LevelRuleTest, SetModeLeavesOnlyTheWaitForAMove) {
    StartLevel(LevelDocument(oneMove, 10, 99, true));
    std::vector<PlayingMode> announced;
    Project::onPlayingModeChanged.Add(&listener, [&announced](PlayingMode mode) { announced.push_back(mode); });
    ASSERT_TRUE(RunUntilMode(PlayingMode::Wait));
    announced.clear();

    Rule()->mode = PlayingMode::Gravity;
    Rule()->SetMode(PlayingMode::Matching);
    EXPECT_EQ(Rule()->mode, PlayingMode::Gravity);
    Rule()->mode = PlayingMode::Wait;
    Rule()->SetMode(PlayingMode::Matching);
    EXPECT_EQ(Rule()->mode, PlayingMode::Matching);
    ASSERT_FALSE(announced.empty());
    EXPECT_EQ(announced.front(), PlayingMode::Matching);
    ASSERT_TRUE(RunUntilMode(PlayingMode::Wait));
}

TEST_F(LevelRuleTest, AStuckBoardIsDealtAnewIntoOneWithAMoveAndNoLine) {
    DrawBoard({"RGBY", "GBYR", "BYRG", "YRGB"});
    ASSERT_FALSE(rule->IsThereAnyMoves());

    ASSERT_TRUE(rule->Shuffle(true));

    EXPECT_FALSE(rule->IsThereAnySolutions());
    EXPECT_TRUE(rule->IsThereAnyMoves());
    for (const auto& [position, slot] : Slot::all) {
        ASSERT_TRUE(slot->Chip());
        EXPECT_EQ(slot->Chip()->GetTransform()->LocalPosition(), Vector3::Zero);
    }
}

TEST_F(LevelRuleTest, TheAutomaticPlayerTakesALevelToItsEnd) {
    LevelAssistant::RunAI();
    StartLevel(LevelDocument({"?????", "?????", "?????", "?????", "?????"}, 8, 20, true, 4));
    ASSERT_TRUE(RunUntilMode(PlayingMode::Wait));

    ASSERT_TRUE(RunUntilTheSessionEnds(300));
    EXPECT_GT(SessionInfo::current->swapEvent, 0);
    EXPECT_TRUE(SessionInfo::current->IsCompletedTarget() || MovesLeft() == 0);
}

TEST_F(LevelRuleTest, AGoalCompletedWhileTheRuleWaitsStillWinsTheLevel) {
    StartLevel(LevelDocument(oneMove, 10, 99, true));
    ASSERT_TRUE(RunUntilMode(PlayingMode::Wait));

    // As when the last icon of a goal lands after the board has settled.
    SessionInfo::current->TestCompleteTarget();
    Project::onCompletedLevel.Raise();

    ASSERT_TRUE(RunUntilTheSessionEnds());
    EXPECT_TRUE(Rule()->TargetIsReached());
    EXPECT_EQ(Preferences::GetInt("FirstPass"), 1);
    EXPECT_EQ(MovesLeft(), 10);
}

TEST_F(LevelRuleTest, BuyingMovesWithoutAConfiguredOfferGivesTheFiveMovesShown) {
    StartLevel(LevelDocument(oneMove, 1, 99, true));
    ASSERT_TRUE(RunUntilMode(PlayingMode::Wait));
    Rule()->swapOnlyInWaitMode = true;

    Rule()->AddMovements();
    RunFrames(1);

    EXPECT_EQ(MovesLeft(), 6);
    EXPECT_EQ(SessionInfo::current->GetMovesPurchasedCount(), 5);
    EXPECT_FALSE(Rule()->swapOnlyInWaitMode);
}

TEST_F(LevelRuleTest, FiringAPieceThatAlreadyGoesOffCostsNoMove) {
    StartLevel(LevelDocument({"GBYR", "BYRG", "RRGL", "YGBY"}, 10, 99, true));
    ASSERT_TRUE(RunUntilMode(PlayingMode::Wait));
    At(3, 1)->GetCurrentContent()->destroying = true;
    Rule()->StartRoutine(Rule()->Match(At(3, 1)));
    EXPECT_EQ(MovesLeft(), 10);

    At(3, 1)->GetCurrentContent()->destroying = false;
    Rule()->StartRoutine(Rule()->Match(At(3, 1)));
    EXPECT_EQ(MovesLeft(), 9);
}

TEST_F(LevelRuleTest, ADragSwapsOnceItPassesHalfACellTowardsANeighbour) {
    StartLevel(LevelDocument(oneMove, 10, 99, true));
    ASSERT_TRUE(RunUntilMode(PlayingMode::Wait));
    const Ref<Slot> from = At(2, 1);
    const Vector3 centre = from->GetTransform()->Position();
    const Vector2 start(centre.x, centre.y);
    const float spacing = Project::SlotOffset();

    Rule()->Control(true, true, false, start);
    Rule()->Control(false, true, false, start + Vector2(0, spacing * 0.4f));
    EXPECT_FALSE(from->swapping) << "not yet half a cell";

    // Thirty degrees off the vertical is still upwards.
    Rule()->Control(false, true, false, start + Vector2(spacing * 0.3f, spacing * 0.52f));
    EXPECT_TRUE(from->swapping);
    EXPECT_TRUE(At(2, 2)->swapping);
    EXPECT_FALSE(At(3, 1)->swapping);
    EXPECT_FALSE(Rule()->pressedSlot) << "one swap a press";

    ASSERT_TRUE(RunUntil([&] { return !from->swapping; }, 5));
    ASSERT_TRUE(RunUntilMode(PlayingMode::Wait));
    EXPECT_EQ(MovesLeft(), 9);
}

TEST_F(LevelRuleTest, ABoardWithoutAMoveIsDealtAnewBeforeTheLevelStarts) {
    StartLevel(LevelDocument({"RGBY", "GBYR", "BYRG", "YRGB"}, 10, 99, true));
    ASSERT_TRUE(RunUntilMode(PlayingMode::Wait));
    EXPECT_TRUE(Rule()->IsThereAnyMoves());
    EXPECT_FALSE(Rule()->IsThereAnySolutions());
    EXPECT_EQ(SessionInfo::current->reshuffleCount, 0) << "the deal before the start is no reshuffle of play";
}

TEST_F(LevelRuleTest, ALineOfFourLeavesItsSpecialPieceOnTheSwappedCell) {
    StartLevel(LevelDocument({"GBRY", "BYRG", "RRGR", "YGBY"}, 10, 99, true));
    ASSERT_TRUE(RunUntilMode(PlayingMode::Wait));

    Rule()->SwapByPlayer(At(2, 1), Side::Top);
    ASSERT_TRUE(RunUntil([&] { return !At(2, 1)->swapping; }, 5));
    ASSERT_TRUE(RunUntilMode(PlayingMode::Wait));

    const Ref<IChip> piece = At(2, 1)->Chip();
    ASSERT_TRUE(piece);
    EXPECT_TRUE(piece.Is<IBomb>());
    EXPECT_EQ(piece->Name(), "LinePiece");
    EXPECT_EQ(MovesLeft(), 9);
}

TEST_F(LevelRuleTest, AGeneratorLeavesACellAloneWhileASwapMovesAChipThrough) {
    StartLevel(LevelDocument(oneMove, 10, 99, true));
    ASSERT_TRUE(RunUntilMode(PlayingMode::Wait));
    // The top row's second cell is left empty by a match, and the chip beside it is swapped in before it refills;
    // the swap matches nothing and takes it back, so that each of the two cells stands empty for a while under it.
    At(1, 3)->Chip()->Kill();
    At(1, 3)->SetChip(nullptr);
    const Ref<IChip> moved = At(0, 3)->Chip();
    Rule()->SwapByPlayer(At(0, 3), Side::Right);
    ASSERT_TRUE(At(0, 3)->swapping);

    ASSERT_TRUE(RunUntil([&] { return !At(0, 3)->swapping; }, 2));
    EXPECT_EQ(At(0, 3)->Chip(), moved);
    const auto falls = [] {
        return ILiveContent::Contains<IChip>([](const Ref<IChip>& chip) { return chip->falling; });
    };
    EXPECT_TRUE(RunUntil([&] { return EveryCellHoldsAChip() && !falls() && Rule()->mode == PlayingMode::Wait; }, 10))
        << "the board never comes to rest";
    const auto astray = ILiveContent::GetAll<IChip>([](const Ref<IChip>& chip) { return !chip->slot; });
    EXPECT_TRUE(astray.empty()) << astray.size() << " chips fall without a cell of their own";
}

TEST_F(LevelRuleTest, ADealLeavesTheCellsOfASwapUnderWayAlone) {
    DrawBoard({"RGBY", "GBYR", "BYRG", "YRGB"});
    // The swap puts its own chips back into its cells when it ends: a chip dealt into them meanwhile would be lost.
    At(0, 0)->swapping = true;
    At(1, 0)->swapping = true;
    const Ref<IChip> left = At(0, 0)->Chip();
    const Ref<IChip> right = At(1, 0)->Chip();

    ASSERT_TRUE(rule->Shuffle(true));

    EXPECT_EQ(At(0, 0)->Chip(), left);
    EXPECT_EQ(At(1, 0)->Chip(), right);
    for (const auto& [position, slot] : Slot::all) {
        ASSERT_TRUE(slot->Chip());
        EXPECT_EQ(slot->Chip()->slot, slot);
    }
}

TEST_F(LevelRuleTest, AChipThatLosesItsCellInTheMiddleOfAFallIsToldOfAndTakenOffAndTheLevelGoesOn) {
    StartLevel(LevelDocument(oneMove, 10, 99, true));
    ASSERT_TRUE(RunUntilMode(PlayingMode::Wait));
    ExpectLoggedError("moved without a cell");
    // A chip is still on its way into its cell when a fault elsewhere gives the cell to another chip, which leaves
    // the first without a cell: it would swing around the cell's centre for ever.
    const Ref<Slot> cell = At(1, 1);
    const Ref<IChip> astray = cell->Chip();
    astray->GetTransform()->SetLocalPosition({0, 0.5f, 0});
    RunFrames(2);
    ASSERT_TRUE(astray->falling);
    cell->SetChip(At(2, 2)->Chip());
    ASSERT_FALSE(astray->slot);

    EXPECT_TRUE(RunUntil([&] { return !astray; }, 2)) << "the chip is taken off the board";
    EXPECT_TRUE(RunUntil([&] { return EveryCellHoldsAChip() && Rule()->mode == PlayingMode::Wait; }, 10));
    EXPECT_TRUE(SessionInfo::current->isPlaying);
}

TEST_F(LevelRuleTest, ALineThroughACellInTheMiddleOfASwapIsMatchedOnlyOnceTheSwapHasEnded) {
    StartLevel(LevelDocument(oneMove, 10, 99, true));
    ASSERT_TRUE(RunUntilMode(PlayingMode::Wait));
    // A red line appears on the second row while a swap still runs through its right end: a special piece made
    // there, or the line's chips taken, would be overwritten by the swap's end.
    At(2, 1)->swapping = true;
    At(2, 1)->Repaint(ItemColor::Red);
    const std::vector<Ref<IChip>> line{At(0, 1)->Chip(), At(1, 1)->Chip(), At(2, 1)->Chip()};
    RunSeconds(1);
    for (const Ref<IChip>& chip : line) {
        ASSERT_TRUE(chip);
        EXPECT_FALSE(chip->destroying) << "matched while its swap still ran";
    }

    At(2, 1)->swapping = false;
    EXPECT_TRUE(RunUntil([&] { return std::ranges::all_of(line, [](const Ref<IChip>& chip) { return !chip; }); }, 3));
}

// A reaction to moves waits for a turn in which a move was spent; one that asks to be repeated runs again, from its
// start, once gravity has passed; and the turn goes on to the next reaction.
TEST_F(LevelRuleTest, AReactionToAMoveWaitsForASpentMoveAndOneThatAsksAgainRunsAnewAfterGravity) {
    StartLevel(LevelDocument(oneMove, 10, 99, true));
    const auto onMove = Make<ScriptedReaction>(ReactionType::Move, ReactionResult::GravityAndRepeate);
    const auto onMatch = Make<ScriptedReaction>(ReactionType::Match, ReactionResult::Gravity);
    Rule()->reactions = {onMove, onMatch};
    std::vector<PlayingMode> modes;
    Project::onPlayingModeChanged.Add(&listener, [&modes](PlayingMode mode) { modes.push_back(mode); });
    ASSERT_TRUE(RunUntilMode(PlayingMode::Wait));

    // A turn without a move, as after a booster.
    modes.clear();
    Rule()->SetMode(PlayingMode::Matching);
    RunFrames(2);
    ASSERT_TRUE(RunUntilMode(PlayingMode::Wait));
    EXPECT_EQ(onMove->starts, 0);
    EXPECT_EQ(onMatch->starts, 1);
    const auto reaction = std::ranges::find(modes, PlayingMode::Reaction);
    ASSERT_NE(reaction, modes.end());
    EXPECT_EQ(*std::next(reaction), PlayingMode::Gravity) << "a reaction that ends with Gravity lets the board fall";

    Rule()->SwapByPlayer(At(2, 1), Side::Top);
    ASSERT_TRUE(RunUntil([&] { return MovesLeft() == 9; }, 5));
    ASSERT_TRUE(RunUntilMode(PlayingMode::Wait));
    EXPECT_EQ(onMove->starts, 2);
    EXPECT_EQ(onMatch->starts, 2);
}

// The match round counter moves when a booster or a piece hits the board outside a swap's matches: the board must
// fall again, though no content held gravity.
TEST_F(LevelRuleTest, MatchingGoesOnToGravityWhenAHitMovedTheMatchRoundAndToTheReactionsOtherwise) {
    StartLevel(LevelDocument(oneMove, 10, 99, true));
    std::vector<PlayingMode> modes;
    Project::onPlayingModeChanged.Add(&listener, [&modes](PlayingMode mode) { modes.push_back(mode); });
    for (const bool hit : {false, true}) {
        ASSERT_TRUE(RunUntilMode(PlayingMode::Wait));
        Rule()->SetMode(PlayingMode::Matching);
        RunFrames(1);
        ASSERT_EQ(Rule()->mode, PlayingMode::Matching);
        ASSERT_EQ(Rule()->startMatchingDate, Rule()->matchDate);
        modes.clear();
        if (hit) {
            ++Rule()->matchDate;
        }
        ASSERT_TRUE(RunUntil([&] { return !modes.empty(); }, 2));
        EXPECT_EQ(modes.front(), hit ? PlayingMode::Gravity : PlayingMode::Reaction) << hit;
    }
}

// Three chips of three colours in a row can never be dealt into a move.
TEST_F(LevelRuleTest, ABoardThatNoDealGivesAMoveIsLostUnlessEveryGoalIsMet) {
    for (const int goal : {99, 0}) {
        StartLevel(LevelDocument({"RGB"}, 10, goal, false));
        ASSERT_TRUE(RunUntil([] { return SessionInfo::current->isPlaying; }, 5)) << goal;
        ASSERT_TRUE(RunUntilTheSessionEnds()) << goal;
        const bool won = goal == 0;
        EXPECT_EQ(Rule()->TargetIsReached(), won) << goal;
        EXPECT_EQ(Preferences::HasKey("FirstPass"), won) << goal;
        EXPECT_EQ(SessionInfo::current->reshuffleCount, won ? 0 : 1) << goal;
        EXPECT_EQ(MovesLeft(), 10);
        ILiveContent::KillEverything();
        Slot::all.Clear();
        Slot::allActive.Clear();
        Project::ClearDelegates();
    }
}

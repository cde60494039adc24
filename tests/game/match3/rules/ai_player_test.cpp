/*
 * Checks how the automatic player of swap levels picks a move and when it makes it. The rating
 * tests draw a board, let the rule search it, and pass the found moves with scripted goals to
 * ChooseMove, which writes a rating into each move's solution and returns a pointer into the same
 * vector. The last two tests run the Work routine over simulated time. Board and session state is
 * static, so tests that draw several boards clear it in between.
 */
#include "../inert_goal.h"
#include "../rules_fixture.h"
#include "engine/core/reflection/type_builder.h"
#include "game/match3/board/field_assistant.h"
#include "game/match3/goals/i_level_goal.h"
#include "game/match3/kit/content/content.h"
#include "game/match3/levels/level_design.h"
#include "game/match3/rules/ai_player.h"
#include "game/match3/rules/level_rule.h"
#include "game/match3/session/project.h"
#include "inert_rule.h"

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

using namespace Velder;

namespace {

/// A goal that values each cell as the test says, and is as complete as it says.
class RatingGoal final : public Testing::InertGoal {
public:
    static void Describe(TypeBuilder<RatingGoal>&) {}

    bool IsComplete() override { return complete; }
    // Without a worth function the goal rates each cell 0; calling an empty std::function would
    // throw.
    int GetAssess(const Ref<Slot>& slot) override { return worth ? worth(slot) : 0; }

    std::function<int(const Ref<Slot>&)> worth;
    bool complete = false;
};
VELDER_REGISTER(RatingGoal);

/// A level rule of another kind than swapping.
class OtherRule final : public Testing::InertRule {
public:
    static void Describe(TypeBuilder<OtherRule>&) {}
};
// Registered because a test below spawns this rule by its type name.
VELDER_REGISTER(OtherRule);

using Move = MatchThreeSwapRule::Move;

class AIPlayerTest : public Testing::RulesTest {
protected:
    // An interactive list limits which cells may be swapped. With no list at all, moves anywhere
    // on the board can be chosen; the destructor puts an empty list back.
    AIPlayerTest() { Slot::interactive.reset(); }
    ~AIPlayerTest() override { Slot::interactive.emplace(); }

    static Ref<RatingGoal> Goal(std::function<int(const Ref<Slot>&)> worth, bool complete = false) {
        const Ref<RatingGoal> goal = Make<RatingGoal>();
        goal->worth = std::move(worth);
        goal->complete = complete;
        return goal;
    }
    static std::function<int(const Ref<Slot>&)> WorthOf(ItemColor color, int worth) {
        return [=](const Ref<Slot>& slot) { return slot->GetColor() == color ? worth : 0; };
    }
    // The lambda captures the cells by value, so the goal can still use them after this call has
    // returned.
    static std::function<int(const Ref<Slot>&)> WorthOfCells(std::vector<int2> cells, int worth) {
        return [=](const Ref<Slot>& slot) { return std::ranges::count(cells, slot->position) > 0 ? worth : 0; };
    }

    /// The move that goes from that cell.
    static const Move* From(const std::vector<Move>& moves, int2 from) {
        const auto found = std::ranges::find(moves, from, &Move::from);
        return found == moves.end() ? nullptr : &*found;
    }
};

/// One swap lines up three reds, (2, 0) with (3, 0); another three blues, (8, 0) with (9, 0).
const std::vector<std::string> redAndBlue{"RRGRYOBBYB"};

} // namespace

TEST_F(AIPlayerTest, TheOpenGoalsAddTheWorthOfEachMatchedCellAndTheBestMoveWins) {
    struct Case {
        const char* name;
        std::vector<Ref<ILevelGoal>> goals;
        int red, blue;
        int2 chosen;
    };
    // A line of three is worth 12 by itself, and each open goal adds its worth for each of the
    // three cells. Red at 10 a cell gives 12 + 3 * 10 = 42; blue under two goals gives 12 + 3 * 5
    // + 3 * 6 = 45 and wins.
    const Case cases[] = {
        {"reds are worth 10 a cell", {Goal(WorthOf(ItemColor::Red, 10))}, 42, 12, {2, 0}},
        {"blues are worth 10 a cell", {Goal(WorthOf(ItemColor::Blue, 10))}, 12, 42, {8, 0}},
        {"two open goals add up",
         {Goal(WorthOf(ItemColor::Red, 10)), Goal(WorthOf(ItemColor::Blue, 5)), Goal(WorthOf(ItemColor::Blue, 6))},
         42,
         45,
         {8, 0}},
        {"a complete goal counts for nothing",
         {Goal(WorthOf(ItemColor::Red, 10)), Goal(WorthOf(ItemColor::Blue, 100), true)},
         42,
         12,
         {2, 0}},
        {"no goal leaves the match's own worth", {}, 12, 12, {2, 0}},
    };
    for (const Case& c : cases) {
        DrawBoard(redAndBlue);
        std::vector<Move> moves = rule->FindMoves();
        ASSERT_EQ(moves.size(), 2u) << c.name;
        const Move* red = From(moves, {2, 0});
        const Move* blue = From(moves, {8, 0});
        ASSERT_TRUE(red && blue) << c.name;
        const Move* chosen = MatchThreeSwapAIPlayer::ChooseMove(moves, c.goals);
        // Read only after ChooseMove, since the search knows nothing of the goals. The pointers
        // into the vector see the ratings written there.
        EXPECT_EQ(red->solution->potential, c.red) << c.name;
        EXPECT_EQ(blue->solution->potential, c.blue) << c.name;
        ASSERT_TRUE(chosen) << c.name;
        EXPECT_EQ(chosen->from, c.chosen) << c.name;
        // The next case draws the same cells again, so the content and both static cell maps have
        // to be emptied first.
        ILiveContent::KillEverything();
        Slot::all.Clear();
        Slot::allActive.Clear();
    }
}

TEST_F(AIPlayerTest, OfEqualMovesTheFirstOfTheSearchIsTaken) {
    DrawBoard(redAndBlue);
    // Both moves rate 42. Reversing the list turns the winner around too, so a tie is settled by
    // place in the list and not by place on the board.
    for (const bool reversed : {false, true}) {
        std::vector<Move> moves = rule->FindMoves();
        ASSERT_EQ(moves.size(), 2u);
        if (reversed) {
            std::ranges::reverse(moves);
        }
        const std::vector<Ref<ILevelGoal>> goals{Goal(WorthOf(ItemColor::Red, 10)), Goal(WorthOf(ItemColor::Blue, 10))};
        EXPECT_EQ(MatchThreeSwapAIPlayer::ChooseMove(moves, goals), &moves.front()) << reversed;
    }
}

TEST_F(AIPlayerTest, AMixIsWorthWhatTheGoalsGiveItsTwoCellsAlone) {
    // Two line pieces that mix at (0, 1) and (1, 1); three reds lined up by swapping (5, 0) with (6, 0).
    const std::vector<std::string> board{"LLOPYBO", "RGYRRGR"};
    const Ref<IChip> line = Content::GetPrefab<IChip>("LinePiece");
    ASSERT_TRUE(line);
    struct Case {
        int cellWorth;
        int mix;
        int2 chosen;
    };
    // The goal rates only the two cells of the mix, so the red line keeps its 12. At 1 a cell the
    // mix gets 2 and loses; at 10 it gets 20 and wins.
    for (const Case& c : {Case{1, 2, {5, 0}}, Case{10, 20, {0, 1}}}) {
        DrawBoard(board);
        rule->bombMixes = {BombMix{line, line, nullptr}};
        std::vector<Move> moves = rule->FindMoves();
        ASSERT_EQ(moves.size(), 2u);
        const Move* mix = From(moves, {0, 1});
        ASSERT_TRUE(mix);
        // Two separate fields: potencial on the move holds the hint's 1000, potential on its
        // solution holds the rating. Were the 1000 counted, the mix would win the first case as
        // well.
        EXPECT_EQ(mix->potencial, 1000) << "the hint's worth of a mix is no part of the rating";
        const std::vector<Ref<ILevelGoal>> goals{Goal(WorthOfCells({{0, 1}, {1, 1}}, c.cellWorth))};
        const Move* chosen = MatchThreeSwapAIPlayer::ChooseMove(moves, goals);
        EXPECT_EQ(mix->solution->potential, c.mix);
        ASSERT_TRUE(chosen);
        EXPECT_EQ(chosen->from, c.chosen) << c.cellWorth;
        ILiveContent::KillEverything();
        Slot::all.Clear();
        Slot::allActive.Clear();
    }
}

TEST_F(AIPlayerTest, NoMoveIsChosenWhenNoneIsLeftOrNoneMayBeTapped) {
    // Each of the four colours appears only twice, so no swap can line up three.
    DrawBoard({"RGBY", "GBYR"});
    std::vector<Move> none = rule->FindMoves();
    EXPECT_FALSE(MatchThreeSwapAIPlayer::ChooseMove(none, {}));

    ILiveContent::KillEverything();
    Slot::all.Clear();
    Slot::allActive.Clear();
    DrawBoard(redAndBlue);
    std::vector<Move> moves = rule->FindMoves();
    ASSERT_EQ(moves.size(), 2u);
    // A dialogue leaves only the blue move's cells to the player.
    Slot::interactive = std::vector<int2>{{8, 0}, {9, 0}};
    // Red would rate 42 against blue's 12, yet blue is chosen because red's swapped cells are not
    // on the list.
    const std::vector<Ref<ILevelGoal>> goals{Goal(WorthOf(ItemColor::Red, 10))};
    const Move* chosen = MatchThreeSwapAIPlayer::ChooseMove(moves, goals);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->from, (int2{8, 0}));
    // Cell (0, 0) belongs to the red line but is not one of the two cells swapped for it, so it
    // does not make that move available.
    Slot::interactive = std::vector<int2>{{0, 0}};
    EXPECT_FALSE(MatchThreeSwapAIPlayer::ChooseMove(moves, goals));
}

TEST_F(AIPlayerTest, OnlyASwapLevelHasAnAutomaticPlayerAndEachAskGetsAFreshOne) {
    EXPECT_FALSE(AIPlayer::Create(nullptr));
    const std::vector<std::string> rows{"---"};
    const Ref<SessionInfo> session = Make<SessionInfo>(LevelDesign::FromText(LevelDocument(rows, 10, 0, false)));
    const Ref<AIPlayer> first = AIPlayer::Create(session);
    ASSERT_TRUE(first);
    EXPECT_TRUE(first.Is<MatchThreeSwapAIPlayer>());
    EXPECT_NE(AIPlayer::Create(session), first);

    // The same session that gave a player above gives none once its rule is of another kind:
    // Create goes by the rule the session holds when asked.
    session->rule = Spawn("{ OtherRule: {} }")->GetComponent<OtherRule>();
    EXPECT_FALSE(AIPlayer::Create(session));
}

TEST_F(AIPlayerTest, ThePlayerSwapsTheMoveOfTheBoardAsAPlayerWouldAndPlaysOn) {
    // The one move of this board puts the red chip of (2, 2) down into (2, 1).
    StartLevel(LevelDocument({"GBYR", "BYRG", "RRGB", "YGBY"}, 10, 99, true));
    const Ref<SessionInfo> session = SessionInfo::current;
    const Ref<AIPlayer> player = AIPlayer::Create(session);
    ASSERT_TRUE(player);
    // Started before the board is ready, so the routine itself has to hold back until the rule
    // waits for a move.
    Rule()->StartRoutine(player->Work(session));
    ASSERT_TRUE(RunUntilMode(PlayingMode::Wait));
    const Ref<IChip> red = At(2, 2)->Chip();
    const Ref<IChip> yellow = At(2, 1)->Chip();
    bool swappedTheMove = false;
    // The chips are compared inside the event, while both still lie in their new cells; the match
    // that follows removes the red one.
    Project::onSwapSuccess.Add(&listener,
                               [&] { swappedTheMove = At(2, 1)->Chip() == red && At(2, 2)->Chip() == yellow; });
    ASSERT_TRUE(RunUntil([&] { return session->design->movesCount == 9; }, 5));
    // Checked before the second swap is awaited, because another successful swap would overwrite
    // the flag.
    EXPECT_TRUE(swappedTheMove);
    EXPECT_TRUE(RunUntil([&] { return session->design->movesCount == 8; }, 30)) << "it plays on when the board rests";
}

TEST_F(AIPlayerTest, ThePlayerSwapsOnlyWhileTheRuleWaitsForASwapAndTheGoalsHaveLeftTheBoard) {
    const std::vector<std::string> rows{"RRGRYOBBYB"};
    SessionInfo::current = Make<SessionInfo>(LevelDesign::FromText(LevelDocument(rows, 10, 99, false)));
    const Ref<SessionInfo> session = SessionInfo::current;
    session->isPlaying = true;
    DrawBoard(rows);
    int swaps = 0;
    Project::onSwapStart.Add(&listener, [&swaps] { ++swaps; });
    const Ref<MatchThreeSwapRule> played = session->rule.As<MatchThreeSwapRule>();
    const Ref<AIPlayer> player = AIPlayer::Create(session);
    ASSERT_TRUE(played && player);
    // The mode is set before the routine starts, so the player never sees a waiting rule during
    // the first three seconds.
    played->mode = PlayingMode::Matching;
    played->StartRoutine(player->Work(session));
    RunSeconds(3);
    EXPECT_EQ(swaps, 0);
    // The rule waits from the board's first frames, while the goals that open the level still stand over it.
    const Ref<FieldAssistant> field = FieldAssistant::main;
    ASSERT_TRUE(field);
    field->IsGoalsAnimating = true;
    played->mode = PlayingMode::Wait;
    RunSeconds(3);
    EXPECT_EQ(swaps, 0) << "under the goals";
    field->IsGoalsAnimating = false;
    // Two frames are enough once the last obstacle is gone, so the player has to keep looking
    // while it is held back.
    RunFrames(2);
    EXPECT_EQ(swaps, 1);
}

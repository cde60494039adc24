/*
 * Checks the bonuses that use up the moves left over from a won level: by throwing pieces and
 * firing them, by striking cells or by playing moves. The fixture writes them as a YAML asset and
 * registers them in Content. A test then starts a level with a chosen number of moves, emits a
 * bonus by name, runs its Logic routine as a batch and compares the moves, the cells and
 * IsComplete. SessionInfo::current and Slot::all are shared state, so the level must be started
 * first. The last test goes from a player's swap through the bonus rounds to the level's end.
 */
#include "engine/assets/resources.h"
#include "engine/core/time.h"

#include "../rules_fixture.h"
#include "game/match3/board/field_assistant.h"
#include "game/match3/effects/strikes/collection_effect.h"
#include "game/match3/hud/boosters/complete_bonus.h"
#include "game/match3/kit/content/content.h"
#include "game/match3/kit/tags/object_tag.h"
#include "game/match3/rules/level_rule.h"
#include "game/match3/session/project.h"
#include <algorithm>
#include <set>

using namespace Velder;

namespace {

/// No line stands; swapping (2, 1) with (2, 2) makes a red line on the second row.
const std::vector<std::string> oneMove{"GBYR", "BYRG", "RRGB", "YGBY"};

/// A running level with the three bonuses registered; the line piece is what the bombs bonus throws.
class CompleteBonusTest : public Testing::RulesTest {
protected:
    CompleteBonusTest() {
        // NoBombs leaves bombTypes out and Thrown is Bombs with a nodeEffect added, so each
        // differs from Bombs in one setting only.
        WriteAsset("resources/BonusTest.yaml", R"(
library:
  Bombs: { BombsBonus: { bombTypes: [RulesTest/LinePiece] } }
  NoBombs: { BombsBonus: {} }
  Thrown:
    BombsBonus: { bombTypes: [RulesTest/LinePiece], nodeEffect: Match3/Content/Effects/Collection }
  AutoPlay: { AutoPlayBonus: {} }
  Airstrike: { AirstrikeBonus: { rocketEffect: Match3/Content/Effects/Rocket } }
)");
        // An entity is loaded by its path, such as BonusTest/Bombs, but registered under the short
        // name that Emit looks up. Initialize follows the last push so that it sees the whole
        // list.
        for (const char* name : {"Bombs", "NoBombs", "Thrown", "AutoPlay", "Airstrike"}) {
            Content::main->cItems.push_back({Resources::Load<VelderEntity>(std::string("BonusTest/") + name), name});
        }
        // Registered under its full path, the same string that Airstrike's rocketEffect holds.
        Content::main->cItems.push_back(
            {Resources::Load<VelderEntity>("Match3/Content/Effects/Rocket"), "Match3/Content/Effects/Rocket"});
        Content::main->Initialize();
    }

    // Returns only once the level waits for a move, so a bonus begins on a board at rest. It gives
    // no result because ASSERT_TRUE can stand only in a function that returns void.
    void Start(int moves) {
        StartLevel(LevelDocument(oneMove, moves, 99, false));
        ASSERT_TRUE(RunUntilMode(PlayingMode::Wait));
    }

    template <class T>
    Ref<T> Emit(const std::string& name) {
        return Content::Emit<T>(Content::GetPrefab<T>(name));
    }

    /// Runs one batch of the bonus to its end.
    [[nodiscard]] bool RunBatch(const Ref<CompleteBonus>& bonus, float seconds = 30) {
        // The result is false if the routine is still running after the given seconds, so a batch
        // that never ends fails an assertion instead of hanging the run.
        const RoutineHandle batch = bonus->StartRoutine(bonus->Logic());
        return RunUntil([&] { return !batch.IsRunning(); }, seconds);
    }

    int Moves() const { return SessionInfo::current->GetMovesCount(); }

    // A piece counts once a cell holds it; one still in flight is not seen.
    int Pieces() const {
        int count = 0;
        for (const auto& [position, cell] : Slot::all) {
            count += cell->Chip() && cell->Chip()->Name() == "LinePiece" ? 1 : 0;
        }
        return count;
    }
};

TEST_F(CompleteBonusTest, TheBombsBonusThrowsAPiecePerMoveLeftAndFiresThemAll) {
    Start(3);
    const Ref<BombsBonus> bonus = Emit<BombsBonus>("Bombs");
    EXPECT_FALSE(bonus->IsComplete());
    const RoutineHandle batch = bonus->StartRoutine(bonus->Logic());
    // Throws come at 0, 0.2 and 0.4 s and each spends a move, so after 0.3 s two are out and 3 - 2
    // = 1 is left. At 1.4 s in all, the three pieces lie in their cells and have not been fired
    // yet.
    RunSeconds(0.3f);
    EXPECT_EQ(Moves(), 1) << "two throws 0.2 s apart";
    RunSeconds(1.1f);
    EXPECT_EQ(Moves(), 0);
    EXPECT_EQ(Pieces(), 3);
    ASSERT_TRUE(RunUntil([&] { return !batch.IsRunning(); }, 30));
    EXPECT_EQ(Pieces(), 0) << "every piece went off";
    RunSeconds(1);
    EXPECT_TRUE(bonus->IsComplete());
}

TEST_F(CompleteBonusTest, ABombsBatchThrowsNoMoreThanItsCount) {
    Start(20);
    const Ref<BombsBonus> bonus = Emit<BombsBonus>("Bombs");
    ASSERT_TRUE(RunBatch(bonus));
    // One batch spends 20 - 12 = 8 moves. The 12 that remain are for later batches, so the bonus
    // is not complete.
    EXPECT_EQ(Moves(), 12);
    EXPECT_FALSE(bonus->IsComplete());
}

/// Throws two pieces from a moves counter, labelled in the first scene or merely named so as the heads-up
/// display's is, and tells whether they flew there as collection effects. Every piece must land either way.
class MovesCounterThrowTest : public CompleteBonusTest, public testing::WithParamInterface<bool> {};

TEST_P(MovesCounterThrowTest, ThePiecesFlyFromTheMovesCounterOnlyWhenTheFirstSceneLabelledIt) {
    const bool labelled = GetParam();
    // The tag stands either in an ObjectTag component, followed by ObjectTag::Initialize, or on
    // the entity itself.
    Spawn(labelled ? "{ ObjectTag: { tag: MovesCounter } }" : "{ tag: MovesCounter }");
    if (labelled) {
        ObjectTag::Initialize();
    }
    Start(2);
    const Ref<BombsBonus> bonus = Emit<BombsBonus>("Thrown");
    const RoutineHandle batch = bonus->StartRoutine(bonus->Logic());
    bool flown = false;
    std::set<const void*> landed;
    // Keeps flown true once an effect has been seen, as the effect may be gone by the end. The set
    // counts a piece once however many frames it lies in its cell; its addresses are only
    // compared, so a piece may go off meanwhile.
    const auto watch = [&] {
        flown = flown || ILiveContent::Contains<CollectionEffect>();
        for (const auto& [position, cell] : Slot::all) {
            if (cell->Chip() && cell->Chip()->Name() == "LinePiece") {
                landed.insert(cell->Chip().Get());
            }
        }
    };
    EXPECT_TRUE(RunUntil(
        [&] {
            watch();
            return !batch.IsRunning();
        },
        30));
    // A flying piece may still be on its way when the batch is over.
    for (int frame = 0; frame < 180; ++frame) {
        RunFrames(1);
        watch();
    }
    EXPECT_EQ(flown, labelled);
    EXPECT_EQ(landed.size(), 2u);
    EXPECT_EQ(Moves(), 0);
}

INSTANTIATE_TEST_SUITE_P(Counters, MovesCounterThrowTest, testing::Bool());

TEST_F(CompleteBonusTest, ABombsBonusWithoutPiecesIsCompleteAtOnceAndSpendsNothing) {
    Start(3);
    // Complete with three moves left and no batch run, whereas Bombs is not complete at the same
    // count.
    EXPECT_TRUE(Emit<BombsBonus>("NoBombs")->IsComplete());
    EXPECT_EQ(Moves(), 3);
}

TEST_F(CompleteBonusTest, ABombsBonusWithNoCellToTakeAPieceDrainsTheMovesLeft) {
    Start(4);
    // The cells stay on the board but have no chip for a piece to replace. The four moves must run
    // down all the same, or the bonus would not become complete.
    for (const auto& [position, cell] : Slot::all) {
        cell->Chip()->Kill();
        cell->SetChip(nullptr);
    }
    RunFrames(1);
    const Ref<BombsBonus> bonus = Emit<BombsBonus>("Bombs");
    ASSERT_TRUE(RunBatch(bonus));
    EXPECT_EQ(Moves(), 0);
    EXPECT_TRUE(bonus->IsComplete());
}

TEST_F(CompleteBonusTest, ASecondBombsBatchFiresThePiecesThatTheFirstOnesCascadesMade) {
    Start(3);
    // A first batch has set the match date to 10000 and its cascades have counted it on, making a piece on the way.
    Rule()->matchDate = 10020;
    const Ref<ISlotContent> made =
        FieldAssistant::main->Add(Content::GetPrefab<ISlotContent>("RulesTest/LinePiece"), At(0, 0));
    ASSERT_TRUE(made);
    // At 10010 the piece is younger than 10000 and older than 10020. A batch that put the match
    // date back to 10000 would find it too new to hit, so the date has to move on from 10020.
    made->birthDate = 10010;
    ASSERT_TRUE(RunBatch(Emit<BombsBonus>("Bombs"))) << "the batch waits for ever on a piece that it cannot hit";
    EXPECT_EQ(Pieces(), 0);
    EXPECT_GT(Rule()->matchDate, 10020);
}

TEST_F(CompleteBonusTest, TheAirstrikeHitsOneCellAndItsNeighboursPerMoveLeft) {
    Start(1);
    const Ref<AirstrikeBonus> bonus = Emit<AirstrikeBonus>("Airstrike");
    // Held by Ref from before the strike, so that chips which have left their cells can still be
    // asked about it.
    std::vector<Ref<IChip>> chips;
    for (const auto& [position, cell] : Slot::all) {
        chips.push_back(cell->Chip());
    }
    ASSERT_TRUE(RunBatch(bonus));
    EXPECT_EQ(Moves(), 0);
    EXPECT_TRUE(bonus->IsComplete());
    const auto hit =
        std::ranges::count_if(chips, [](const Ref<IChip>& chip) { return chip->destroying || chip->IsDestroyed(); });
    // A corner cell has three neighbours, an inner one eight.
    EXPECT_GE(hit, 4);
    // With the struck cell itself that is 1 + 3 = 4 chips at least and 1 + 8 = 9 at most. The test
    // does not fix which cell is struck, hence a range.
    EXPECT_LE(hit, 9);
}

TEST_F(CompleteBonusTest, AutoPlayPlaysTheBestMoveFastOnAReachedTargetAndGivesTheTimeScaleBackWhenDone) {
    // The bonus runs once the target is reached, when the player may no longer swap; its move costs one move.
    Start(2);
    SessionInfo::current->TestCompleteTarget();
    const Ref<AutoPlayBonus> bonus = Emit<AutoPlayBonus>("AutoPlay");
    EXPECT_TRUE(bonus.As<ILevelRuleExclusive>()->IsCompatibleWith(SessionInfo::current->rule));
    const Ref<IChip> red = At(2, 2)->Chip();
    const RoutineHandle batch = bonus->StartRoutine(bonus->Logic());
    // No frame has run since StartRoutine, so the routine sets the scale before its first wait.
    EXPECT_FLOAT_EQ(Time::TimeScale(), 10);
    ASSERT_TRUE(RunUntil([&] { return !batch.IsRunning(); }, 30));
    EXPECT_EQ(Moves(), 1);
    // The red may be met at different stages: moved to (2, 1), being destroyed, or already gone.
    EXPECT_TRUE(At(2, 1)->Chip() == red || red->destroying || red->IsDestroyed()) << "the red was swapped into line";
    EXPECT_FALSE(bonus->IsComplete());

    ASSERT_TRUE(RunBatch(bonus));
    EXPECT_EQ(Moves(), 0);
    EXPECT_TRUE(bonus->IsComplete());
    EXPECT_FLOAT_EQ(Time::TimeScale(), 1);
}

TEST_F(CompleteBonusTest, AnAutoPlayBonusKilledMidwayStillGivesTheTimeScaleBack) {
    Start(5);
    const Ref<AutoPlayBonus> bonus = Emit<AutoPlayBonus>("AutoPlay");
    bonus->StartRoutine(bonus->Logic());
    EXPECT_FLOAT_EQ(Time::TimeScale(), 10);
    // Killed with moves left, so giving the scale back cannot depend on the bonus becoming
    // complete.
    bonus->Kill();
    RunFrames(2);
    EXPECT_FLOAT_EQ(Time::TimeScale(), 1);
}

TEST_F(CompleteBonusTest, ALevelWonWithMovesLeftPlaysThemAllThroughTheAutoPlayBonusAndEnds) {
    std::string document = LevelDocument(oneMove, 4, 3, true);
    const std::string noBonus = "bonus=\"\"";
    // If the empty attribute were not found, find would return npos and replace would throw, so
    // the test cannot quietly run a level without the bonus.
    document.replace(document.find(noBonus), noBonus.size(), "bonus=\"AutoPlay\"");
    StartLevel(document);
    ASSERT_TRUE(RunUntilMode(PlayingMode::Wait));
    Object listener;
    std::vector<int> movesAtEachRound;
    Project::onPlayingModeChanged.Add(&listener, [&](PlayingMode mode) {
        // Notes the moves at the start of a round. The player's swap takes 4 to 3, the rounds take
        // 3 to 0 one by one, and one more round begins at 0 before the level ends.
        if (mode == PlayingMode::Bonus) {
            movesAtEachRound.push_back(Moves());
        }
    });

    Rule()->SwapByPlayer(At(2, 1), Side::Top);
    ASSERT_TRUE(RunUntil(
        [] { return !SessionInfo::current->isPlaying && SessionInfo::current->rule->mode == PlayingMode::NA; }, 120))
        << "the level did not end; bonus rounds: " << movesAtEachRound.size();

    EXPECT_TRUE(Rule()->TargetIsReached());
    EXPECT_EQ(Moves(), 0) << "every move left was played";
    EXPECT_EQ(movesAtEachRound, (std::vector<int>{3, 2, 1, 0})) << "one bonus round a move, then the win";
    EXPECT_FLOAT_EQ(Time::TimeScale(), 1);
}

} // namespace

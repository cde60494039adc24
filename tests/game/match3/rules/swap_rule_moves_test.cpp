/*
 * Compares the rule's move search, which leaves the pieces in place, with a plain reference search
 * that really exchanges them. Random boards are drawn from a fixed seed, both searches run on
 * each, and their moves are turned into text and compared in order. The rule's search has to run
 * first, because the check that nothing moved reads a structure counter before the reference
 * search starts exchanging pieces. Each board is cleared before the next is drawn, as the slot
 * lists are static.
 */
#include "../rules_fixture.h"
#include "engine/assets/resources.h"
#include "engine/scene/transform.h"
#include "game/match3/chips/simple_chip.h"
#include "game/match3/kit/content/content.h"
#include "game/match3/levels/level_design.h"
#include "game/match3/pieces/blockers/blocker_capabilities.h"
#include "game/match3/pieces/blockers/ice.h"
#include "game/match3/pieces/blockers/liquorice_lock.h"

#include <gtest/gtest.h>

#include <random>
#include <sstream>

using namespace Velder;
using Move = MatchThreeSwapRule::Move;

namespace {

// The current content has to be a chip, so a cell that holds a chip but answers with something
// else as its content does not count as movable.
bool IsMovable(const Ref<Slot>& slot) {
    return slot && slot->GetCurrentContent().Is<IChip>() && slot->Chip() && !slot->Chip()->IsA<INotInteractuable>();
}

/// The moves as the search found them before it matched without moving pieces: each swap made on the board with
/// `AnalizSwap`, both cells matched, and the swap made again to undo it.
std::vector<Move> MovesByExchanging(MatchThreeSwapRule& rule) {
    std::vector<Move> moves;
    // All pairs to the right come before all pairs upwards. The test compares the lists in order,
    // so this nesting is part of what the rule's search has to reproduce.
    for (const Side side : {Side::Right, Side::Top}) {
        for (const auto& [position, slot] : Slot::allActive) {
            const Ref<Slot> neighbour = slot ? slot->nearSlot.GetOr(side) : nullptr;
            if (!neighbour || !IsMovable(slot) || !IsMovable(neighbour) || !neighbour->isActiveSlot) {
                continue;
            }
            Move move{slot->position, neighbour->position, nullptr, 0};
            const Ref<IChip> chip = slot->Chip();
            const Ref<IChip> other = neighbour->Chip();
            // A mix is settled before colours are looked at, so a pair that mixes is not matched
            // for lines as well and gets its fixed worth of 1 or 1000.
            if (rule.FindBombMix(chip->Name(), other->Name())) {
                move.potencial = chip.Is<SimpleChip>() || other.Is<SimpleChip>() ? 1 : 1000;
                move.solution = Make<MatchThreeSwapRule::Solution>();
                move.solution->contents = {chip, other};
                moves.push_back(move);
                continue;
            }
            IColored* first = chip->Colored();
            IColored* second = other->Colored();
            // Exchanging two pieces of one colour changes nothing on the board, so a line that
            // already stands would be reported as a move. Colourless pieces give a null pointer
            // and are not skipped here.
            if (first && second && first->color == second->color) {
                continue;
            }
            rule.AnalizSwap(move);
            const Ref<MatchThreeSwapRule::Solution> here = rule.MatchAnaliz(slot, nullptr);
            const Ref<MatchThreeSwapRule::Solution> there = rule.MatchAnaliz(neighbour, nullptr);
            // The same call undoes the exchange, so it has to come after both matches and before
            // the next pair is tried. The solutions keep their pieces, which are back in their old
            // cells by the time they are described.
            rule.AnalizSwap(move);
            move.potencial = (here ? here->potential : 0) + (there ? there->potential : 0);
            // The worth is the sum of both matches, but only one solution is kept: the better one,
            // or on a tie the one at the neighbour's cell. Lines worth 80 and 12 give a move worth
            // 92 that carries the solution worth 80.
            move.solution = here && there ? (here->potential > there->potential ? here : there) : (here ? here : there);
            if (move.potencial > 0) {
                moves.push_back(move);
            }
        }
    }
    return moves;
}

/// A move as a line of text, its solution's pieces by the cells where they stand.
std::string Describe(const Move& move) {
    std::ostringstream text;
    text << "(" << move.from.x << "," << move.from.y << ")-(" << move.to.x << "," << move.to.y << ")";
    text << " worth " << move.potencial;
    if (const Ref<MatchThreeSwapRule::Solution> solution = move.solution) {
        text << ": " << solution->potential << " of " << solution->count << " at " << solution->x << "," << solution->y
             << " colour " << static_cast<int>(solution->color) << (solution->horizontal ? " h" : "")
             << (solution->vertical ? " v" : "") << (solution->square ? " s" : "") << " [";
        for (const Ref<ISlotContent>& content : solution->contents) {
            const Ref<Slot> cell = content ? Ref<Slot>(content->slot) : nullptr;
            text << " " << (content ? content->Name() : "-") << "@"
                 << (cell ? std::to_string(cell->position.x) + "," + std::to_string(cell->position.y) : "?");
        }
        text << " ]";
    }
    return text.str();
}

// One string per move lets a failed comparison print readable lines instead of raw objects.
std::vector<std::string> Describe(const std::vector<Move>& moves) {
    std::vector<std::string> lines;
    lines.reserve(moves.size());
    for (const Move& move : moves) {
        lines.push_back(Describe(move));
    }
    return lines;
}

class SwapRuleMovesTest : public Testing::RulesTest {
protected:
    SwapRuleMovesTest() {
        for (const char* path : {"Match3/Content/Ice", "Match3/Content/LiquoriceLock"}) {
            // The two blockers are added to the content list before Initialize runs again, so that
            // Place can emit them by name.
            Content::main->cItems.push_back({Resources::Load<VelderEntity>(path), path});
        }
        Content::main->Initialize();
    }

    /// A board of random cells: holes, empty cells, pieces of five colours, universal and line pieces, some of them
    /// falling, under ice or a liquorice lock.
    void DrawRandomBoard(std::mt19937& random) {
        const int width = std::uniform_int_distribution(2, 9)(random);
        const int height = std::uniform_int_distribution(2, 9)(random);
        // Each of the five colours appears three times among the 19 letters, and the universal
        // piece, the line piece, the empty cell and the hole once each. This keeps boards mostly
        // coloured, so that matches are common.
        const std::string letters = "RRRGGGBBBYYYPPPUL-.";
        std::vector<std::string> rows(static_cast<std::size_t>(height));
        for (std::string& row : rows) {
            for (int x = 0; x < width; ++x) {
                row += letters[std::uniform_int_distribution<std::size_t>(0, letters.size() - 1)(random)];
            }
        }
        DrawBoard(rows);
        for (const auto& [position, slot] : Slot::all) {
            // Out of 20 equal results, 0 makes the chip fall, 1 adds ice and 2 adds a lock. A 0 on
            // a cell without a chip does nothing, while a block is placed whether or not there is
            // a chip.
            const int roll = std::uniform_int_distribution(0, 19)(random);
            if (roll == 0 && slot->Chip()) {
                slot->Chip()->falling = true;
            } else if (roll == 1 || roll == 2) {
                if (roll == 1) {
                    Place<Ice>("Ice", slot);
                } else {
                    Place<LiquoriceLock>("LiquoriceLock", slot);
                }
            }
        }
        rule->squares = std::uniform_int_distribution(0, 3)(random) != 0;
        // The same rule serves every board, so a mix left from the previous one has to be cleared
        // before the coin toss.
        rule->bombMixes.clear();
        if (std::uniform_int_distribution(0, 1)(random) == 0) {
            const Ref<IChip> line = Content::GetPrefab<IChip>("LinePiece");
            rule->bombMixes = {BombMix{line, line, nullptr}};
        }
    }

    /// A block of one layer, set up as the board builder does.
    template <class T>
    static void Place(const char* name, const Ref<Slot>& cell) {
        const Ref<T> block = Content::Emit<T>(name);
        block->Setup(cell);
        const Ref<SlotContent> record = Make<SlotContent>(name, SlotContent::Type::Block);
        record->Item("layer")->SetInt(1);
        block->OnSetupByContentInfo(cell, record);
    }

    // Content is destroyed before the lists that lead to its cells are emptied.
    void ClearBoard() {
        ILiveContent::KillEverything();
        Slot::all.Clear();
        Slot::allActive.Clear();
    }
};

} // namespace

TEST_F(SwapRuleMovesTest, TheSearchFindsTheMovesOfExchangingThePiecesInTheirOrderAndMovesNothing) {
    // The seed makes a failing board number repeatable with the same standard library. The
    // distributions may give other values under another one.
    std::mt19937 random(20270101);
    int boards = 0;
    int movesFound = 0;
    int blockedCells = 0;
    for (; boards < 300; ++boards) {
        DrawRandomBoard(random);
        const std::uint64_t structure = Transform::StructureVersion();
        std::vector<std::pair<Ref<Slot>, Ref<IChip>>> chips;
        for (const auto& [position, slot] : Slot::all) {
            chips.emplace_back(slot, slot->Chip());
            blockedCells += slot->block ? 1 : 0;
        }

        const std::vector<Move> found = rule->FindMoves();
        EXPECT_EQ(Transform::StructureVersion(), structure) << "board " << boards << ": no piece was moved";
        const std::vector<Move> expected = MovesByExchanging(*rule);
        ASSERT_EQ(Describe(found), Describe(expected)) << "board " << boards;
        // Checked after both searches, so it also proves that the reference search undid its
        // exchanges. The link is tested both ways, from cell to chip and from chip to cell.
        for (const auto& [slot, chip] : chips) {
            ASSERT_EQ(slot->Chip(), chip) << "board " << boards;
            ASSERT_TRUE(!chip || chip->slot == slot) << "board " << boards;
        }
        movesFound += static_cast<int>(found.size());
        ClearBoard();
    }
    // Two searches that both find nothing would agree on every board. Asking for more than 300
    // moves and more than 300 blocked cells over the 300 boards keeps the comparison from passing
    // emptily.
    EXPECT_GT(movesFound, boards) << "the boards hold moves enough to compare";
    EXPECT_GT(blockedCells, boards) << "and blocks enough";
}

/*
 * Finds groups of matching pieces on the board, keeps the best ones that don't overlap, hits their
 * cells and leaves special pieces behind. FindSolutions measures a match from each active cell
 * through MatchAnaliz, and MatchSolutions takes such a list as one batch: it reserves cells, picks
 * special pieces, hits, sets off a pending mix, places the new pieces and draws the chips
 * together. MatchSolutionsDuringGravity repeats this while pieces fall, with matches that are
 * still in motion filtered out. The steps share `lastSwaped`, `_chipMixMove` and `matchDate`, so
 * their order within a batch matters. A trial exchange in `_supposedSwap` lets the same search
 * judge a swap that has not been made.
 */
#include "game/match3/rules/match_three_swap_rule.h"

#include "engine/core/random.h"
#include "engine/core/reflection/type_builder.h"
#include "engine/core/time.h"
#include "game/match3/board/field_assistant.h"
#include "game/match3/board/hit_context.h"
#include "game/match3/chips/i_bomb.h"
#include "game/match3/chips/physics/i_chip_physic.h"
#include "game/match3/chips/simple_chip.h"
#include "game/match3/kit/utils/collection_utils.h"
#include "game/match3/levels/level_design.h"
#include "game/match3/pieces/blockers/blocker_capabilities.h"
#include "game/match3/pieces/blockers/ice.h"
#include "game/match3/pieces/blockers/liquorice_lock.h"
#include "game/match3/pieces/mixes/i_chip_mix.h"
#include "game/match3/session/project.h"
#include "game/match3/session/session_info.h"
#include "game/match3/view/meshes/slot_renderer.h"

#include <algorithm>

using namespace Velder;
using Ondrel::GameCore::Utils::RotateSide;
using Ondrel::GameCore::Utils::straightSides;

namespace {

using Contents = std::vector<Ref<ISlotContent>>;

// A null list means that nothing is excluded.
bool IsListed(const std::vector<Ref<Slot>>* slots, const Ref<Slot>& slot) {
    return slots && std::ranges::find(*slots, slot) != slots->end();
}

/// A piece that can join a line or a square of colour `color`.
bool JoinsMatch(const Ref<ISlotContent>& content, ItemColor color) {
    // This test also refuses null, so the piece can be dereferenced below. A falling chip can't
    // join a match that is measured from another cell.
    if (!MatchThreeSwapRule::IsInteractableContent(content)) {
        return false;
    }
    IColored* colored = content->Colored();
    return colored && ItemColorUtils::IsMatchWith(colored->color, color);
}

// The rate applies to the whole list gathered so far, not just to the pieces added last, so a
// second line counts the first one again. A row of three is worth 3 * 4 = 12 and a row of four 4 *
// 20 = 80. A cross of two threes gets 12 for its row, then 5 * 20 = 100 for all five pieces, 112
// in all, and so beats a plain row of five at 100.
void AddWorth(Ref<MatchThreeSwapRule::Solution>& solution, int small, int large) {
    const int each = solution->contents.size() < 4 ? small : large;
    solution->potential += each * static_cast<int>(solution->contents.size());
}

// Keeps the first of equal entries and the order of the rest, so the piece the match was measured
// from stays at the front. Repeats would raise both the worth and the count that decides which
// special piece is earned.
void DropRepeats(Contents& contents) {
    Contents unique;
    for (const Ref<ISlotContent>& content : contents) {
        if (std::ranges::find(unique, content) == unique.end()) {
            unique.push_back(content);
        }
    }
    contents = std::move(unique);
}

Ref<Slot> SlotOf(const Ref<ISlotContent>& content) {
    return content ? content->slot : nullptr;
}

using Solutions = std::vector<Ref<MatchThreeSwapRule::Solution>>;

/// The best matches of a batch that share no cell, each of whose pieces is a coloured one that no swap holds.
Solutions TakeFinalSolutions(Solutions solutions) {
    // The same match is usually found from several of its cells with equal worth. The stable sort
    // keeps those in the order of the search, and the first one to claim the cells shuts out the
    // others.
    std::ranges::stable_sort(solutions, std::greater<>(),
                             [](const Ref<MatchThreeSwapRule::Solution>& solution) { return solution->potential; });

    const area board = SessionInfo::current->design->Area();
    // Cells start as taken, and only those that hold a coloured piece outside a swap are opened
    // below. An empty cell therefore refuses a match without a test of its own.
    std::vector<bool> free(static_cast<std::size_t>(board.Width() * board.Height()), false);
    // Cells are numbered row by row from the lower left corner: on a board 9 wide that starts at
    // (0, 0), position (2, 3) gets 3 * 9 + 2 = 29. A position outside the area has no number,
    // which keeps the vector from being read out of range.
    const auto cellIndex = [&](int2 position) -> std::optional<std::size_t> {
        if (!board.IsItInclude(position)) {
            return std::nullopt;
        }
        return static_cast<std::size_t>((position.y - board.Down()) * board.Width() + (position.x - board.Left()));
    };
    // A swap puts its own chips back into its cells when it ends: a special piece that a match made in one of them
    // meanwhile would be left without a cell. A line through a swapping cell waits for a later batch.
    for (const auto& [position, slot] : Slot::allActive) {
        const Ref<ISlotContent> content = slot && !slot->swapping ? slot->GetCurrentContent() : nullptr;
        if (const std::optional<std::size_t> index = cellIndex(position); index && content && content->Colored()) {
            free[*index] = true;
        }
    }

    Solutions finals;
    for (const Ref<MatchThreeSwapRule::Solution>& solution : solutions) {
        // All the cells are checked before one is claimed, so a refused match leaves its free
        // cells to weaker matches further down the list.
        const bool allFree = std::ranges::all_of(solution->contents, [&](const Ref<ISlotContent>& content) {
            const Ref<Slot> slot = SlotOf(content);
            const std::optional<std::size_t> index = slot ? cellIndex(slot->position) : std::nullopt;
            return index && free[*index];
        });
        if (!allFree) {
            continue;
        }
        // The index is dereferenced without a test because the check above has already proved that
        // each piece has a cell inside the board.
        for (const Ref<ISlotContent>& content : solution->contents) {
            free[*cellIndex(SlotOf(content)->position)] = false;
        }
        finals.push_back(solution);
    }
    return finals;
}

/// Whether a match of this shape earns the combination's special piece.
bool Fits(const MatchThreeSwapRule::Combination& combination, const MatchThreeSwapRule::Solution& solution,
          bool squares) {
    using Type = MatchThreeSwapRule::Combination::Type;
    // A lower bound for every type; the straight types below narrow it to an exact count.
    if (combination.minCount > solution.count) {
        return false;
    }
    switch (combination.type) {
    case Type::Any:
        return true;
    case Type::Square:
        return squares && solution.square;
    // A match that touches a full block of four is no longer a plain line, even when it also holds
    // a row.
    case Type::Lined:
        return !solution.square && !(solution.vertical && solution.horizontal);
    case Type::Horizontal:
    case Type::Vertical:
    case Type::Cross:
        // The directions must agree exactly. A straight type also wants exactly `minCount` pieces:
        // with `minCount` 4, a row of five is refused here and goes on to the next combination. A
        // cross takes any larger count.
        return combination.horizontal() == solution.horizontal && combination.vertical() == solution.vertical &&
               (combination.type == Type::Cross || solution.count == combination.minCount);
    }
    return false;
}

/// Hits the cells of every match, the cells of the last swap standing as the hitters.
void HitMatches(const Solutions& finals, bool createsSpecialPiece) {
    for (const Ref<MatchThreeSwapRule::Solution>& solution : finals) {
        std::vector<Ref<Slot>> group;
        for (const Ref<ISlotContent>& content : solution->contents) {
            group.push_back(SlotOf(content));
        }
        // One context serves all the cells of a match. Choosing a special piece has already
        // removed its cell from `lastSwaped`, so that cell is not among the hitters.
        const Ref<HitContext> context = Make<HitContext>(HitContext::Cells(MatchThreeSwapRule::lastSwaped),
                                                         HitContext::Cells(group), HitReason::Matching);
        for (const Ref<ISlotContent>& content : solution->contents) {
            // A matched piece takes its hit however newly it was born.
            content->birthDate = -1;
            content->bombMerged = createsSpecialPiece;
            if (const Ref<Slot> slot = SlotOf(content)) {
                slot->Hit(context);
            }
        }
    }
}

/// Puts each earned special piece in its cell, born in this batch so that the batch's own hits leave it alone.
void PlaceSpecialPieces(const Solutions& finals, int birthDate) {
    const Ref<FieldAssistant> field = FieldAssistant::main;
    if (!field) {
        return;
    }
    for (const Ref<MatchThreeSwapRule::Solution>& solution : finals) {
        // A cell alone does not mean that a piece was earned: ChooseSpecialPiece sets `bombSlot`
        // before it looks for a combination, and `bomb` only when one fits.
        if (!solution->bomb || !solution->bombSlot) {
            continue;
        }
        if (const Ref<ISlotContent> piece = field->Add(solution->bomb, solution->bombSlot, solution->color)) {
            piece->birthDate = birthDate;
        }
    }
}

/// Moves the plain chips of every match a share `t` of the way from their cells to their match's special piece.
void DrawChipsTowardsSpecialPieces(const Solutions& finals, float t) {
    for (const Ref<MatchThreeSwapRule::Solution>& solution : finals) {
        if (!solution->bombSlot) {
            continue;
        }
        const Vector3 target = solution->bombSlot->GetTransform()->Position();
        for (const Ref<ISlotContent>& content : solution->contents) {
            const Ref<Slot> slot = SlotOf(content);
            if (content && content.Is<SimpleChip>() && slot) {
                // The position is worked out from the cell each time instead of from where the
                // chip is now, so the path doesn't depend on how many frames are drawn.
                content->GetTransform()->SetPosition(Vector3::Lerp(slot->GetTransform()->Position(), target, t));
            }
        }
    }
}

} // namespace

void MatchThreeSwapRule::Combination::Describe(TypeBuilder<Combination>& type) {
    type.Field("bomb", &Combination::bomb);
    type.Field("type", &Combination::type);
    type.Field("minCount", &Combination::minCount);
}

// The registered names are strings of their own: renaming a member does not rename its field, and
// data that goes by the name would no longer find it if the string changed.
void MatchThreeSwapRule::Describe(TypeBuilder<MatchThreeSwapRule>& type) {
    type.Field("combinations", &MatchThreeSwapRule::combinations);
    type.Field("bombMixes", &MatchThreeSwapRule::bombMixes);
    type.Field("squares", &MatchThreeSwapRule::squares);
    type.Field("swapOnlyInWaitMode", &MatchThreeSwapRule::swapOnlyInWaitMode);
    type.Field("swap_duration", &MatchThreeSwapRule::swap_duration);
    type.Field("hint_delay", &MatchThreeSwapRule::hint_delay);
    type.Field("delay_between_hints", &MatchThreeSwapRule::delay_between_hints);
    type.Field("gravity_delay", &MatchThreeSwapRule::gravity_delay);
    type.Field("gravity_delay_between_chips", &MatchThreeSwapRule::gravity_delay_between_chips);
    type.Field("colorsCountBonusMode", &MatchThreeSwapRule::colorsCountBonusMode);
}

void MatchThreeSwapRule::Initialize() {
    LevelRule::Initialize();
    Project::onDisableInput.Add(this, &MatchThreeSwapRule::OnDisableInput);
}

void MatchThreeSwapRule::OnDisableInput() {
    _inputDisabled = true;
}

std::vector<std::string> MatchThreeSwapRule::GetSoundNames() const {
    return {"SwapBegin", "SwapFailed", "Shuffle"};
}

// Asks for a chip, but lets a falling one through; IsInteractableContent is the other way round
// and takes blocks as well, but no chip that falls.
bool MatchThreeSwapRule::IsInteractableChip(const Ref<ISlotContent>& content) {
    return content && content->IsA<IChip>() && !content->IsA<INotInteractuable>() && !content->destroying;
}

bool MatchThreeSwapRule::IsInteractableContent(const Ref<ISlotContent>& content) {
    if (!content || content->IsA<INotInteractuable>() || content->destroying) {
        return false;
    }
    // Only chips have a falling state, so the type test must come before the cast.
    return !content->IsA<IChip>() || !static_cast<const IChip&>(*content).falling;
}

// Finding matches

Ref<ISlotContent> MatchThreeSwapRule::ContentOf(const Slot& cell) const {
    // An exchange moves the chips alone: a block stays over its cell.
    if (cell.block) {
        return cell.block;
    }
    // During a trial exchange each of the two cells answers with the other's chip, while the board
    // itself stays untouched. Both entries have to be set together, since a hit on one
    // dereferences the other.
    if (&cell == _supposedSwap[0]) {
        return _supposedSwap[1]->GetChipContent();
    }
    if (&cell == _supposedSwap[1]) {
        return _supposedSwap[0]->GetChipContent();
    }
    return cell.GetChipContent();
}

// Measures the match with this cell as its centre: straight runs in four directions, plus blocks
// of four if the rule allows squares. Null means that there is no match here, or that the piece
// can't start one.
Ref<MatchThreeSwapRule::Solution> MatchThreeSwapRule::MatchAnaliz(const Ref<Slot>& slot,
                                                                  const std::vector<Ref<Slot>>* excludedSlots) {
    if (!slot) {
        return nullptr;
    }
    const Ref<ISlotContent> content = ContentOf(*slot);
    // Of the blocks, only these two kinds can be the centre of a match. Others can still be
    // reached as part of a line from a neighbouring cell.
    if (!IsInteractableChip(content) && (!content || !(content->IsA<LiquoriceLock>() || content->IsA<Ice>()))) {
        return nullptr;
    }
    IColored* colored = content->Colored();
    if (!colored) {
        return nullptr;
    }
    const ItemColor color = colored->color;

    // A universal piece has no colour to measure with, so it takes on the colour of each straight
    // neighbour in turn and keeps the most valuable result.
    if (color == ItemColor::Universal) {
        std::vector<ItemColor> around;
        for (const Side side : straightSides) {
            const Ref<Slot> near = slot->nearSlot.GetOr(side);
            const Ref<ISlotContent> neighbour = near ? ContentOf(*near) : nullptr;
            if (IColored* tinted = neighbour ? neighbour->Colored() : nullptr;
                tinted && ItemColorUtils::IsPhysicalColor(tinted->color)) {
                around.push_back(tinted->color);
            }
        }
        Ref<Solution> best;
        for (const ItemColor candidate : around) {
            // The real piece on the board is recoloured for the length of one call and must be set
            // back before anything else reads it. A candidate must never be `Universal` itself, or
            // the call would repeat without end.
            colored->color = candidate;
            const Ref<Solution> found = MatchAnaliz(slot, nullptr);
            colored->color = ItemColor::Universal;
            // On equal worth the colour tried first stays.
            if (found && (!best || found->potential > best->potential)) {
                best = found;
            }
        }
        colored->color = ItemColor::Universal;
        return best;
    }

    Velder::OrderedMap<Side, Contents> lines;
    for (const Side side : straightSides) {
        // The entry is made even if the run stays empty, so the lookups by side further down find
        // all four.
        Contents& line = lines[side];
        const int2 step = Ondrel::GameCore::Utils::ToInt2(side);
        // Walks outward from the next cell until a gap, an excluded cell or a piece that doesn't
        // join. The centre is not part of any run.
        for (int distance = 1;; ++distance) {
            const Ref<Slot> cell = Slot::allActive.GetOr(slot->position + step * distance);
            if (!cell || IsListed(excludedSlots, cell)) {
                break;
            }
            const Ref<ISlotContent> piece = ContentOf(*cell);
            if (!JoinsMatch(piece, color)) {
                break;
            }
            line.push_back(piece);
        }
    }

    Contents squareList;
    if (squares) {
        for (const Side side : straightSides) {
            // Three cells reached by turning from one side, which close a block of four with the
            // centre.
            Contents corner;
            for (int turn = 0; turn < 3; ++turn) {
                const Ref<Slot> cell =
                    Slot::allActive.GetOr(slot->position + Ondrel::GameCore::Utils::ToInt2(RotateSide(side, turn)));
                const Ref<ISlotContent> piece = cell ? ContentOf(*cell) : nullptr;
                if (!JoinsMatch(piece, color)) {
                    break;
                }
                corner.push_back(piece);
            }
            // A corner counts only when all three pieces join. Two corners next to each other
            // share a piece, so the combined list can hold repeats.
            if (corner.size() == 3) {
                squareList.insert(squareList.end(), corner.begin(), corner.end());
            }
        }
    }

    // Both counts leave out the centre, so 2 stands for three in a row: one piece on the left and
    // one on the right are enough. One on the left and one above give 1 and 1, which is no match.
    const std::size_t h = lines.At(Side::Right).size() + lines.At(Side::Left).size();
    const std::size_t v = lines.At(Side::Top).size() + lines.At(Side::Bottom).size();
    if (h < 2 && v < 2 && squareList.empty()) {
        return nullptr;
    }

    Ref<Solution> solution = Make<Solution>();
    solution->horizontal = h >= 2;
    solution->vertical = v >= 2;
    solution->square = !squareList.empty();
    // Added once, ahead of the runs, because a row and a column would both pass through it.
    solution->contents.push_back(content);
    if (solution->horizontal) {
        for (const Side side : {Side::Right, Side::Left}) {
            const Contents& line = lines.At(side);
            solution->contents.insert(solution->contents.end(), line.begin(), line.end());
        }
        AddWorth(solution, 4, 20);
    }
    if (solution->vertical) {
        for (const Side side : {Side::Top, Side::Bottom}) {
            const Contents& line = lines.At(side);
            solution->contents.insert(solution->contents.end(), line.begin(), line.end());
        }
        AddWorth(solution, 4, 20);
    }
    // The block's pieces join only when there is no line, or a single line of three. For a row of
    // three with one corner on it, the list grows from 3 to 6, drops one repeat to 5 and earns 12
    // + 5 * 10 = 62. A longer line or a cross leaves those pieces out, though `square` stays set.
    const bool oneShortLine = (solution->horizontal != solution->vertical) && solution->contents.size() < 4;
    if (solution->square && ((!solution->horizontal && !solution->vertical) || oneShortLine)) {
        solution->contents.insert(solution->contents.end(), squareList.begin(), squareList.end());
        DropRepeats(solution->contents);
        AddWorth(solution, 2, 10);
    }
    // Taken after the repeats are gone: the choice of combination and the middle index in
    // GetCenteredSlot both rely on it being the size of the list.
    solution->count = static_cast<int>(solution->contents.size());
    solution->x = slot->position.x;
    solution->y = slot->position.y;
    solution->color = color;
    return solution;
}

std::vector<Ref<MatchThreeSwapRule::Solution>> MatchThreeSwapRule::FindSolutions() {
    std::vector<Ref<Solution>> found;
    for (const auto& [position, slot] : Slot::allActive) {
        if (Ref<Solution> solution = MatchAnaliz(slot, nullptr)) {
            found.push_back(std::move(solution));
        }
    }
    return found;
}

std::vector<Ref<MatchThreeSwapRule::Solution>>
MatchThreeSwapRule::FindSolutions(const std::vector<Ref<Slot>>& excludedSlots) {
    std::vector<Ref<Solution>> found;
    for (const auto& [position, slot] : Slot::allActive) {
        // An excluded cell can't be a centre either; MatchAnaliz itself only stops its lines at
        // such cells.
        if (IsListed(&excludedSlots, slot)) {
            continue;
        }
        if (Ref<Solution> solution = MatchAnaliz(slot, &excludedSlots)) {
            found.push_back(std::move(solution));
        }
    }
    return found;
}

bool MatchThreeSwapRule::IsThereAnySolutions() {
    return !FindSolutions().empty();
}

bool MatchThreeSwapRule::IsThereAnySolutions(const std::vector<Ref<Slot>>& excludedSlots) {
    return !FindSolutions(excludedSlots).empty();
}

bool MatchThreeSwapRule::ThereIsASolution(const Ref<Slot>& slot) {
    return static_cast<bool>(MatchAnaliz(slot, nullptr));
}

// Flood fill over straight neighbours. `all` is both the result and the record of visited cells,
// so it has to be handed through each call. It comes back unchanged when `first` is null or holds
// nothing coloured.
std::vector<Ref<Slot>> MatchThreeSwapRule::Matcher(std::vector<Ref<Slot>> all, const Ref<Slot>& first) {
    const Ref<ISlotContent> content = first ? first->GetCurrentContent() : nullptr;
    IColored* colored = content ? content->Colored() : nullptr;
    if (!colored) {
        return all;
    }
    all.push_back(first);
    for (const auto& [side, near] : first->nearSlot) {
        // Without the search in `all`, two neighbours would call each other for ever.
        if (!near || !Ondrel::GameCore::Utils::IsStraight(side) || !near->isActiveSlot ||
            std::ranges::find(all, near) != all.end()) {
            continue;
        }
        const Ref<ISlotContent> neighbour = near->GetCurrentContent();
        // Compared with the colour of the current cell, not with that of the cell where the fill
        // began.
        if (IColored* tinted = neighbour ? neighbour->Colored() : nullptr;
            tinted && ItemColorUtils::IsMatchWith(tinted->color, colored->color)) {
            all = Matcher(std::move(all), near);
        }
    }
    return all;
}

// The cell of a match

Ref<Slot>
MatchThreeSwapRule::Solution::GetCenteredSlot(const std::function<bool(const Ref<ISlotContent>&)>& condition) {
    const auto passes = [&](const Ref<ISlotContent>& content) { return !condition || condition(content); };
    // A cell that the player has just swapped comes first, so that the special piece appears where
    // the move was made.
    for (const Ref<ISlotContent>& content : contents) {
        if (passes(content) && std::ranges::find(lastSwaped, SlotOf(content)) != lastSwaped.end()) {
            return SlotOf(content);
        }
    }
    Contents passing;
    std::ranges::copy_if(contents, std::back_inserter(passing), passes);

    Ref<ISlotContent> taken;
    if (square) {
        // `x` and `y` name the cell from which the match was measured, which is the one that all
        // the corners found have in common.
        if (const Ref<Slot> centre = Slot::allActive.GetOr({x, y}); centre && passes(centre->GetCurrentContent())) {
            return centre;
        }
        taken = Ondrel::GameCore::Utils::GetRandom(passing.empty() ? contents : passing);
        return SlotOf(taken);
    }
    if (vertical && horizontal) {
        // The crossing is the piece that shares a row or a column with all the others. With pieces
        // at (2,4), (3,4), (4,4), (3,5) and (3,6) only (3,4) does: (2,4) shares neither with
        // (3,5). If one piece fails the condition, no crossing is found and the middle of the list
        // is used.
        for (const Ref<ISlotContent>& candidate : passing) {
            const Ref<Slot> at = SlotOf(candidate);
            const bool crossing =
                at && std::ranges::all_of(contents, [&](const Ref<ISlotContent>& other) {
                    const Ref<Slot> there = SlotOf(other);
                    return passes(other) && there &&
                           (there->position.x == at->position.x || there->position.y == at->position.y);
                });
            if (crossing) {
                taken = candidate;
                break;
            }
        }
    } else if (horizontal) {
        // No swapped cell inside the row qualified, so the piece in the same column as one is
        // taken. After a swap at (3,5), a row of x 2 to 4 at y 4 gives (3,4).
        for (const Ref<Slot>& swapped : lastSwaped) {
            for (const Ref<ISlotContent>& content : contents) {
                if (swapped && SlotOf(content) && SlotOf(content)->position.x == swapped->position.x) {
                    taken = content;
                    break;
                }
            }
            if (taken) {
                break;
            }
        }
    }
    if (!taken && !contents.empty()) {
        // Half the count, cut down to a whole index: 3 gives 1 and 5 gives 2. It is the middle of
        // the list, which runs from the centre outward, and not always the middle on the board.
        taken = contents[static_cast<std::size_t>(count * 0.5)];
    }
    // The piece under a swapped cell of a row can be one the condition refuses, such as a special piece.
    if (taken && condition && !condition(taken)) {
        taken = passing.empty() ? nullptr : Ondrel::GameCore::Utils::GetRandom(passing);
    }
    return SlotOf(taken);
}

// Resolving matches

Routine MatchThreeSwapRule::MatchSolutions(std::vector<Ref<Solution>> solutions) {
    const Solutions finals = TakeFinalSolutions(std::move(solutions));
    // Moves on even for an empty batch. The new date also becomes the birth date of the batch's
    // special pieces.
    ++matchDate;
    const int birthDate = matchDate;
    bool createsSpecialPiece = false;
    for (const Ref<Solution>& solution : finals) {
        // The call stands on the left on purpose: with the operands the other way round, `||`
        // would skip it once one match had earned a piece, and later matches would get no cell or
        // piece.
        createsSpecialPiece = ChooseSpecialPiece(solution) || createsSpecialPiece;
    }
    // Special pieces are chosen before this, while the matched pieces are still in their cells,
    // and placed after it, once the old pieces have been hit.
    HitMatches(finals, createsSpecialPiece);
    // A mix of two special pieces needs no match of its own, so an empty batch goes on when one is
    // pending.
    if (finals.empty() && !_chipMixMove.ChipMix) {
        co_return;
    }
    ActivatePendingMix();
    PlaceSpecialPieces(finals, birthDate);
    if (!createsSpecialPiece) {
        co_return;
    }
    constexpr float mergingTime = 0.3f;
    // Runs by time and not by frames: at 0.15 seconds a frame the shares are 0 and 0.5. The full
    // share of 1 is never drawn, since the loop ends there.
    for (float progress = 0; progress < mergingTime; progress += Time::DeltaTime()) {
        DrawChipsTowardsSpecialPieces(finals, progress / mergingTime);
        co_yield NextFrame{};
    }
}

bool MatchThreeSwapRule::ChooseSpecialPiece(const Ref<Solution>& solution) {
    // Special pieces appear only where a plain chip stood.
    solution->bombSlot =
        solution->GetCenteredSlot([](const Ref<ISlotContent>& content) { return content.Is<SimpleChip>(); });
    // No plain chip in the match: it still gets a cell, but `bomb` stays unset and so nothing is
    // placed.
    if (!solution->bombSlot) {
        solution->bombSlot = solution->GetCenteredSlot(nullptr);
        return false;
    }
    // The first combination that fits wins, so their order is their priority. A wide one such as
    // `Any` with `minCount` 4 placed ahead of a line of five would take the fives as well.
    const auto fitting = std::ranges::find_if(
        combinations, [&](const Combination& combination) { return Fits(combination, *solution, squares); });
    if (fitting == combinations.end()) {
        return false;
    }
    // The cell is used up: it no longer counts as a hitter, and a later match of the batch won't
    // prefer it as a swapped cell.
    std::erase(lastSwaped, solution->bombSlot);
    solution->bomb = fitting->bomb;
    return true;
}

void MatchThreeSwapRule::ActivatePendingMix() {
    if (!_chipMixMove.ChipMix || _chipMixMove.Active) {
        return;
    }
    // Set before the mix starts, so that another batch, or a call made from within Activate,
    // doesn't set it off a second time.
    _chipMixMove.Active = true;
    _chipMixMove.ChipMix->Activate();
    const Ref<IChip> chipA = _chipMixMove.ChipA;
    const Ref<IChip> chipB = _chipMixMove.ChipB;
    // Of two pieces that both stay after mixing, only the first stays in sight.
    const bool bothStay = chipA.Is<INoHideAfterMixing>() && chipB.Is<INoHideAfterMixing>();
    // A chip that is no bomb is taken off its cell but stays visible here.
    DetachMixedChip(chipA, chipA.Is<IBomb>() && !chipA.Is<INoHideAfterMixing>());
    DetachMixedChip(chipB, chipB.Is<IBomb>() && (!chipB.Is<INoHideAfterMixing>() || bothStay));
}

void MatchThreeSwapRule::DetachMixedChip(const Ref<IChip>& chip, bool hide) {
    // A chip of this kind keeps its cell, and the cell takes no hit from the mix.
    if (!chip || chip.Is<INoDestroyAfterSwap>()) {
        return;
    }
    // The cell is held in a local because it is still needed after the chip has been detached from
    // it.
    const Ref<Slot> slot = chip->slot;
    if (slot) {
        slot->DetachContent(chip);
        // Comes after the detaching, so the hit meets what remains in the cell and not the mixed
        // chip.
        slot->Hit(_chipMixMove.HitContext);
    }
    if (hide) {
        chip->Hide();
    }
}

Routine MatchThreeSwapRule::MatchSolutionsDuringGravity() {
    // Slightly longer than both gravity delays together, so a pass does not come before the next
    // chip had its time to start falling.
    const float delay = gravity_delay + gravity_delay_between_chips + 0.01f;
    const auto stillFalls = [] {
        // Without a session or a rule the mode reads as `NA`, which ends the loop.
        const PlayingMode now = SessionInfo::current && SessionInfo::current->rule
                                    ? SessionInfo::current->rule->GetMode()
                                    : PlayingMode::NA;
        return now == PlayingMode::Gravity || now == PlayingMode::Wait || now == PlayingMode::Bonus;
    };
    while (stillFalls()) {
        co_yield WaitSeconds{delay};
        // A batch after the pipeline has moved on would advance the match date under the matching mode, which then
        // takes the board back to gravity; with long frames (the bonus plays at ten times the speed) that never ends.
        if (!stillFalls()) {
            break;
        }
        const Ref<IChipPhysic> physic = SessionInfo::current ? SessionInfo::current->chipPhysic : nullptr;
        std::vector<Ref<ISlotContent>> matchable;
        for (const auto& [position, slot] : Slot::allActive) {
            const Ref<ISlotContent> content = slot ? slot->GetCurrentContent() : nullptr;
            if (!content) {
                continue;
            }
            if (const Ref<IChip> chip = content.As<IChip>(); chip && chip->falling) {
                continue;
            }
            // Whatever stands over a cell that something could fall into waits for the next pass.
            if (physic) {
                if (const Ref<Slot> target = physic->GetFallingSlot(slot); target && target != slot) {
                    continue;
                }
            }
            matchable.push_back(content);
        }
        // The search looks at the whole board and may measure from a chip that is still falling,
        // so its results are filtered afterwards.
        std::vector<Ref<Solution>> solutions = FindSolutions();
        // One unsettled piece drops the whole match instead of shortening it. The match is found
        // again on a later pass, perhaps longer by then, and can earn a better special piece.
        std::erase_if(solutions, [&](const Ref<Solution>& solution) {
            return std::ranges::any_of(solution->contents, [&](const Ref<ISlotContent>& content) {
                return std::ranges::find(matchable, content) == matchable.end();
            });
        });
        // Called even when nothing is left in the list, as a pending mix can still be set off
        // there.
        co_yield MatchSolutions(std::move(solutions));
    }
}

VELDER_REGISTER(MatchThreeSwapRule);

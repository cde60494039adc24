/*
 * Searches the board for swaps worth making, hints at the best one and picks colours for cells
 * being filled. FindMoves tries neighbouring slots without moving a piece: it names the pair in
 * `_supposedSwap` while MatchAnaliz looks at both ends, whereas AnalizSwap really exchanges the
 * chips. In Wait mode SessionModes starts ShowHint, which sits out `hint_delay`, takes the move
 * that GetBestMove prefers, flashes its chips and draws an outline. That outline goes after eight
 * seconds, or sooner when StopHintRenderer is called by one of the events it listens to.
 */
#include "engine/core/debug.h"
#include "engine/core/time.h"
#include "engine/scene/velder_entity.h"
#include "game/match3/board/contents/i_big_ingredient.h"
#include "game/match3/board/field_assistant.h"
#include "game/match3/chips/simple_chip.h"
#include "game/match3/kit/content/content.h"
#include "game/match3/kit/utils/collection_utils.h"
#include "game/match3/pieces/blockers/blocker_capabilities.h"
#include "game/match3/rules/match_three_swap_rule.h"
#include "game/match3/session/project.h"
#include "game/match3/session/session_info.h"
#include "game/match3/view/meshes/slot_renderer.h"

#include <algorithm>

using namespace Velder;

namespace {

// The slot's current content must itself be a chip, so a slot whose current content is something
// else is refused even if it holds a chip. A null slot gives false.
bool IsMovableChip(const Ref<Slot>& slot) {
    return slot && slot->GetCurrentContent().Is<IChip>() && slot->Chip() && !slot->Chip()->IsA<INotInteractuable>();
}

/// A colour of `colors` that matches one of the colours in `found`.
bool MatchesAny(ItemColor color, std::initializer_list<const ItemColor*> found) {
    // A null entry stands for a side without a colour and matches nothing.
    return std::ranges::any_of(
        found, [&](const ItemColor* near) { return near && ItemColorUtils::IsMatchWith(color, *near); });
}

} // namespace

// The move search

std::vector<MatchThreeSwapRule::Move> MatchThreeSwapRule::FindMoves() {
    std::vector<Move> moves;
    // Right and Top are enough to meet each pair once, from its left or lower slot: (2,3) and
    // (3,3) are tried from (2,3) only. Adding the other two sides would list each move twice.
    for (const Side side : {Side::Right, Side::Top}) {
        for (const auto& [position, slot] : Slot::allActive) {
            const Ref<Slot> neighbour = slot ? slot->nearSlot.GetOr(side) : nullptr;
            if (!neighbour || !IsMovableChip(slot) || !IsMovableChip(neighbour) || !neighbour->isActiveSlot) {
                continue;
            }
            const Ref<IChip> chip = slot->Chip();
            const Ref<IChip> other = neighbour->Chip();
            Move move{slot->position, neighbour->position, nullptr, 0};
            // A bomb mix needs no match, so the pair skips the analysis below. A mix of two pieces
            // that are not simple chips gets 1000 and outranks one with a simple chip, which gets
            // 1. The solution is filled in by hand because ShowHint drops a move without one.
            if (FindBombMix(chip->Name(), other->Name())) {
                move.potencial = chip.Is<SimpleChip>() || other.Is<SimpleChip>() ? 1 : 1000;
                move.solution = Make<Solution>();
                move.solution->contents = {chip, other};
                moves.push_back(move);
                continue;
            }
            IColored* first = chip->Colored();
            IColored* second = other->Colored();
            // Exchanging two equal colours leaves the board's colours as they were. Pieces without
            // a colour are not stopped here.
            if (first && second && first->color == second->color) {
                continue;
            }
            // Matched as though exchanged: moving the pieces would change the hierarchy twice for each swap tried,
            // and what the frame keeps of its searches of the scenes would be searched for again.
            const auto exchanged = ExchangedCells(move);
            // Set before both calls of MatchAnaliz and cleared right after them, so that nothing
            // later reads the board as exchanged. The pointers are raw; `exchanged` holds the
            // references to both slots meanwhile. If ExchangedCells refuses the pair, the array
            // stays null and the cells are analysed as they stand.
            _supposedSwap = exchanged ? std::array<const Slot*, 2>{exchanged->first.Get(), exchanged->second.Get()}
                                      : std::array<const Slot*, 2>{};
            const Ref<Solution> here = MatchAnaliz(slot, nullptr);
            const Ref<Solution> there = MatchAnaliz(neighbour, nullptr);
            _supposedSwap = {};
            // Both ends count towards the move, but only the stronger solution is kept for the
            // hint: with 3 here and 5 there, the move gets 8 and the solution from there. A tie
            // also takes the one from there.
            move.potencial = (here ? here->potential : 0) + (there ? there->potential : 0);
            if (here && there) {
                move.solution = here->potential > there->potential ? here : there;
            } else {
                move.solution = here ? here : there;
            }
            if (move.potencial > 0) {
                moves.push_back(move);
            }
        }
    }
    return moves;
}

// Looks the cells up afresh by position, and gives nothing if either is no longer active, has no
// chip or holds a big ingredient. The search and the real exchange both ask here, so they refuse
// the same pairs.
std::optional<std::pair<Ref<Slot>, Ref<Slot>>> MatchThreeSwapRule::ExchangedCells(const Move& move) {
    const Ref<Slot> first = Slot::allActive.GetOr(move.from);
    const Ref<Slot> second = Slot::allActive.GetOr(move.to);
    const Ref<IChip> a = first ? first->Chip() : nullptr;
    const Ref<IChip> b = second ? second->Chip() : nullptr;
    if (!a || !b || a.Is<IBigIngredient>() || b.Is<IBigIngredient>()) {
        return std::nullopt;
    }
    return std::pair{first, second};
}

void MatchThreeSwapRule::AnalizSwap(const Move& move) {
    try {
        if (const auto cells = ExchangedCells(move)) {
            // Both chips are read before either is set, since the first SetChip may already change
            // what the other slot holds.
            const Ref<IChip> a = cells->first->Chip();
            const Ref<IChip> b = cells->second->Chip();
            cells->first->SetChip(b);
            cells->second->SetChip(a);
        }
    } catch (const std::exception& problem) {
        // The exception ends here and nothing is returned, so a caller can't tell from this method
        // whether the exchange took place.
        Debug::LogException(problem, "AnalizSwap");
    }
}

// Works on its own copy of the list. Moves of 4, 7 and 7 points with 6, 3 and 5 pieces give the
// last one: the 4 is dropped, then 5 pieces beat 3. Both sorts are stable, so full ties keep the
// order of FindMoves.
std::optional<MatchThreeSwapRule::Move> MatchThreeSwapRule::GetBestMove(std::vector<Move> moves) {
    if (moves.empty()) {
        return std::nullopt;
    }
    std::ranges::stable_sort(moves, std::greater<>(), &Move::potencial);
    const int best = moves.front().potencial;
    // Weaker moves must go before the second sort, which looks at the number of pieces alone and
    // would otherwise put the 4 with its 6 pieces first.
    std::erase_if(moves, [best](const Move& move) { return move.potencial != best; });
    std::ranges::stable_sort(moves, std::greater<>(),
                             [](const Move& move) { return move.solution ? move.solution->contents.size() : 0; });
    return moves.front();
}

bool MatchThreeSwapRule::IsThereAnyMoves() {
    return !FindMoves().empty();
}

// The x axis is compared first, so a diagonal step counts as Left or Right. Equal positions give
// Top.
Side MatchThreeSwapRule::GetSideCoordinate(int2 from, int2 to) {
    if (to.x < from.x) {
        return Side::Left;
    }
    if (to.x > from.x) {
        return Side::Right;
    }
    return to.y < from.y ? Side::Bottom : Side::Top;
}

// The hint

Routine MatchThreeSwapRule::ShowHint() {
    const Ref<SessionInfo> session = SessionInfo::current;
    if (Slot::interactive || !session || !session->settings.showHints) {
        co_return;
    }
    // A swap is no idle time: one that fails starts the wait again, and one that succeeds leaves the wait.
    const auto swapping = [](const auto& entry) { return entry.second && entry.second->swapping; };
    const float showTime = Time::Now() + hint_delay;
    while (Time::Now() < showTime) {
        if (GetMode() != PlayingMode::Wait || std::ranges::any_of(Slot::all, swapping)) {
            co_return;
        }
        co_yield NextFrame{};
    }
    // The board is searched only once the wait is over, so a hint that is called off costs no
    // search.
    const std::optional<Move> hint = GetBestMove(FindMoves());
    if (!hint || !hint->solution) {
        co_return;
    }
    std::vector<int2> outline;
    bool sideMoveDone = false;
    for (const Ref<ISlotContent>& content : hint->solution->contents) {
        const Ref<Slot> slot = content ? Ref<Slot>(content->slot) : nullptr;
        if (!slot || !slot->Chip()) {
            continue;
        }
        Side side = Side::Null;
        int2 position = slot->position;
        // The piece to be moved is outlined where it will land, not where it lies. For a move from
        // (2,3) to (3,3) whose solution holds the pieces on (2,3), (4,3) and (5,3), the outline is
        // (3,3), (4,3), (5,3), and the first piece flashes towards the right. Only one piece is
        // treated so; the others keep Side::Null and their own cell.
        if (!sideMoveDone && slot->position == hint->from) {
            sideMoveDone = true;
            side = GetSideCoordinate(hint->from, hint->to);
            position = hint->to;
        } else if (!sideMoveDone && slot->position == hint->to) {
            sideMoveDone = true;
            side = GetSideCoordinate(hint->to, hint->from);
            position = hint->from;
        }
        // In a bomb mix the first chip is outlined on the cell where the second one lies, so that
        // cell comes up twice and is kept once.
        if (std::ranges::find(outline, position) == outline.end()) {
            outline.push_back(position);
        }
        slot->Chip()->Flashing(side);
    }
    if (!outline.empty()) {
        RebuildHintRenderer(outline);
    }
}

void MatchThreeSwapRule::RebuildHintRenderer(std::vector<int2> slots) {
    _hintCoroutine = StartRoutine(RebuildHintRenderCoroutine(std::move(slots)));
    Project::onSwapSuccess.Add(this, &MatchThreeSwapRule::StopHintRenderer);
    Project::onSwapStart.Add(this, &MatchThreeSwapRule::StopHintRenderer);
    Project::onDisableInput.Add(this, &MatchThreeSwapRule::StopHintRenderer);
    Project::onBoosterActive.Add(this, &MatchThreeSwapRule::BoosterActive);
}

// The cells are taken by value, so that the coroutine's frame owns them however long it lives.
Routine MatchThreeSwapRule::RebuildHintRenderCoroutine(std::vector<int2> slots) {
    if (hintsRenderer) {
        hintsRenderer->Entity()->SetActive(false);
    }
    EmitHintRenderer(slots);
    if (!hintsRenderer) {
        co_return;
    }
    hintsRenderer->Rebuild(slots);
    hintsRenderer->Entity()->SetActive(true);
    co_yield WaitSeconds{8};
    // Tested again, as the renderer may have gone during the eight seconds.
    if (hintsRenderer) {
        hintsRenderer->Entity()->SetActive(false);
    }
}

// The renderer is made once and then reused. Without a project or a prefab it stays null, which
// the caller tests for.
void MatchThreeSwapRule::EmitHintRenderer(const std::vector<int2>& slots) {
    if (hintsRenderer) {
        return;
    }
    const Ref<Project> project = Project::main;
    if (!project || !project->hintSlotRenderer) {
        return;
    }
    hintsRenderer = Content::Emit<SlotRenderer>(project->hintSlotRenderer);
    if (!hintsRenderer) {
        return;
    }
    const Ref<Transform> transform = hintsRenderer->GetTransform();
    if (const Ref<FieldAssistant> field = FieldAssistant::main; field && field->sceneFolder) {
        transform->SetParent(field->sceneFolder, false);
    }
    transform->SetLocalPosition(Vector3::Zero);
    transform->SetLocalRotation(Quaternion::Identity);
    transform->SetLocalScale(Vector3::One);
    // Comes after the local reset and overrides its position.
    transform->SetPosition(Vector3(0, 0.02f, 0));
    hintsRenderer->sorting.order += 1;
    hintsRenderer->Rebuild(slots);
}

void MatchThreeSwapRule::StopHintRenderer() {
    // Without this stop, the delayed hiding of an old hint could switch off the outline of a newer
    // one.
    _hintCoroutine.Stop();
    _hintCoroutine = nullptr;
    if (hintsRenderer) {
        hintsRenderer->Entity()->SetActive(false);
    }
    Project::onSwapSuccess.Remove(this, &MatchThreeSwapRule::StopHintRenderer);
    Project::onSwapStart.Remove(this, &MatchThreeSwapRule::StopHintRenderer);
    Project::onDisableInput.Remove(this, &MatchThreeSwapRule::StopHintRenderer);
    Project::onBoosterActive.Remove(this, &MatchThreeSwapRule::BoosterActive);
}

void MatchThreeSwapRule::BoosterActive(bool active) {
    if (active) {
        StopHintRenderer();
    }
}

// The rule's part of each mode

Routine MatchThreeSwapRule::SessionModes(PlayingMode playingMode) {
    switch (playingMode) {
    case PlayingMode::Gravity:
        co_yield NextFrame{};
        // Started and not yielded, so the mode's routine ends while the matching goes on beside
        // it. The matching mode below yields its routine instead and so waits for it.
        StartRoutine(MatchSolutionsDuringGravity());
        break;
    case PlayingMode::Matching:
        if (std::vector<Ref<Solution>> solutions = FindSolutions(); !solutions.empty() || _chipMixMove.ChipMix) {
            co_yield MatchSolutions(std::move(solutions));
        }
        break;
    case PlayingMode::Wait:
        // A delay of zero or less turns the hints off.
        if (hint_delay > 0) {
            StartRoutine(ShowHint());
        }
        break;
    default:
        break;
    }
}

// Colours of a board that is being filled

std::vector<ItemColor> MatchThreeSwapRule::ColorGeneration(const std::vector<ItemColor>& colors,
                                                           const ColorNears& nears, GenerationType type) {
    const ItemColor* right = nears.Find(Side::Right);
    const ItemColor* top = nears.Find(Side::Top);
    const ItemColor* left = nears.Find(Side::Left);
    const ItemColor* bottom = nears.Find(Side::Bottom);
    switch (type) {
    case GenerationType::AllUnkonwn:
    // Gives each colour that no neighbour has: of red, green and blue beside a red and a green,
    // only blue is left. The list is empty if the neighbours use up all colours.
    case GenerationType::EvenFinal: {
        std::vector<ItemColor> allowed;
        for (const ItemColor color : colors) {
            if (!MatchesAny(color, {right, top, left, bottom})) {
                allowed.push_back(color);
            }
        }
        return allowed;
    }
    case GenerationType::EvenSlots:
    // Gives one random colour, and refuses only a colour found on two opposite sides, where it
    // would complete three in a row. With red on the left, right and top and blue below, red is
    // refused and blue may stay.
    case GenerationType::OddSlots: {
        std::vector<ItemColor> candidates;
        for (const ItemColor color : colors) {
            const bool between = (MatchesAny(color, {left}) && MatchesAny(color, {right})) ||
                                 (MatchesAny(color, {top}) && MatchesAny(color, {bottom}));
            if (!between) {
                candidates.push_back(color);
            }
        }
        // If each colour would complete a row, any of them is taken rather than none, so the
        // result is empty only when `colors` is.
        const std::vector<ItemColor>& pool = candidates.empty() ? colors : candidates;
        if (pool.empty()) {
            return {};
        }
        return {Ondrel::GameCore::Utils::GetRandom(pool)};
    }
    }
    return {};
}

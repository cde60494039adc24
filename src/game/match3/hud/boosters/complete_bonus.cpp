/*
 * Spends the moves left at the end of a level in one of three ways: throwing bomb pieces onto the
 * board and setting them off, dropping rockets on cells, or letting the game play itself at high
 * speed. One run of Logic handles a batch or a single move, and IsComplete tells whether the bonus
 * is done, which depends above all on the session being out of moves. When the board offers
 * nothing to work with, the bombs and the auto-play fall back on DrainMoves. The work goes through
 * the current session, which must exist throughout.
 */
#include "game/match3/hud/boosters/complete_bonus.h"

#include "engine/core/random.h"
#include "engine/core/reflection/type_builder.h"
#include "engine/core/time.h"
#include "engine/scene/transform.h"
#include "engine/scene/velder_entity.h"
#include "game/match3/board/contents/capabilities.h"
#include "game/match3/board/field_assistant.h"
#include "game/match3/board/hit_context.h"
#include "game/match3/board/slot.h"
#include "game/match3/chips/i_bomb.h"
#include "game/match3/chips/i_chip.h"
#include "game/match3/effects/strikes/collection_effect.h"
#include "game/match3/effects/strikes/rocket_effect.h"
#include "game/match3/hud/ui_assistant.h"
#include "game/match3/kit/content/content.h"
#include "game/match3/kit/tags/object_tag.h"
#include "game/match3/kit/utils/collection_utils.h"
#include "game/match3/popups/match3_utils.h"
#include "game/match3/rules/level_rule.h"
#include "game/match3/rules/match_three_swap_rule.h"
#include "game/match3/session/project.h"
#include "game/match3/session/session_info.h"

#include <algorithm>

using namespace Velder;
using namespace Ondrel::GameCore;

VELDER_REGISTER(CompleteBonus);
VELDER_REGISTER(BombsBonus);
VELDER_REGISTER(AirstrikeBonus);
VELDER_REGISTER(AutoPlayBonus);

void CompleteBonus::Describe(TypeBuilder<CompleteBonus>& type) {}

void BombsBonus::Describe(TypeBuilder<BombsBonus>& type) {
    type.Field("bombsCount", &BombsBonus::bombsCount);
    type.Field("bombTypes", &BombsBonus::bombTypes);
    type.Field("nodeEffect", &BombsBonus::nodeEffect);
}

void AirstrikeBonus::Describe(TypeBuilder<AirstrikeBonus>& type) {
    type.Field("bombsCount", &AirstrikeBonus::bombsCount);
    type.Field("rocketEffect", &AirstrikeBonus::rocketEffect);
}

void AutoPlayBonus::Describe(TypeBuilder<AutoPlayBonus>& type) {}

namespace {

SessionInfo& Session() {
    return *SessionInfo::current;
}

// A copy and not a view: the routines wait between cells, and the set of active cells may change
// meanwhile.
std::vector<Ref<Slot>> ActiveCells() {
    std::vector<Ref<Slot>> cells;
    for (const auto& [position, cell] : Slot::allActive) {
        if (cell) {
            cells.push_back(cell);
        }
    }
    return cells;
}

Ref<Slot> ActiveCell(int2 position) {
    return Slot::allActive.GetOr(position);
}

/// The moves counter that the thrown pieces leave from: only one labelled in the application's first scene. Without
/// it the pieces take the plain throw.
Ref<VelderEntity> MovesCounter() {
    return ObjectTag::GetFirst("MovesCounter");
}

/// Once no swap runs through the cell: the swap's end would put its own chip back over the piece.
void PutPiece(const Ref<Slot>& cell, const Ref<IChip>& piece) {
    // With no field, cell or piece left, the throw simply ends without placing anything. The
    // routine is started on the field and not on the bonus.
    if (const Ref<FieldAssistant> field = FieldAssistant::main; field && cell && piece) {
        field->StartRoutine(field->AddAfterSwap(piece.As<ISlotContent>(), cell, ItemColor::Unknown));
    }
}

} // namespace

// Burns one move every 0.1 seconds until BurnMove refuses, so 5 moves take about half a second.
Routine CompleteBonus::DrainMoves() {
    while (Session().BurnMove(false)) {
        co_yield WaitSeconds{0.1f};
    }
}

// Bombs

bool BombsBonus::IsComplete() {
    // Tested before the moves, because RandomPiece has nothing to draw from an empty list.
    if (bombTypes.empty()) {
        return true;
    }
    if (!Session().OutOfLimit()) {
        return false;
    }
    // Being out of moves isn't enough: the bonus stays open while an active bomb remains on the
    // board.
    return !ILiveContent::Contains<ISlotContent>(
        [](const Ref<ISlotContent>& content) { return content->IsActiveContent() && content.Is<IBomb>(); });
}

Ref<IChip> BombsBonus::RandomPiece() const {
    // The upper bound is exclusive, so 3 types give the indices 0 to 2. The list must not be
    // empty.
    return bombTypes[Random::Range(0, static_cast<int>(bombTypes.size()))];
}

Routine BombsBonus::Logic() {
    // One batch: 12 moves with a bombsCount of 8 throw at most 8 pieces. The other 4 moves keep
    // IsComplete false, which leaves them for a further run.
    const int count = std::min(Session().GetMovesCount(), bombsCount);
    const Ref<VelderEntity> emitter = MovesCounter();
    std::vector<Ref<Slot>> candidates;
    for (const Ref<Slot>& cell : ActiveCells()) {
        // A blocked cell, an empty one or one whose chip isn't default content is passed over.
        if (!cell->block && cell->Chip() && cell->Chip().Is<IDefaultSlotContent>()) {
            candidates.push_back(cell);
        }
    }
    // This doesn't end the routine. The loops below find nothing to do, and bombs already on the
    // board are still set off at the end.
    if (candidates.empty()) {
        // Nothing can take a piece, and moves that stay unspent would hold the win back for ever.
        co_yield DrainMoves();
    }
    while (static_cast<int>(candidates.size()) > count) {
        // The last candidate is never drawn, as everywhere that the kit picks by count less one.
        candidates.erase(candidates.begin() + Random::Range(0, static_cast<int>(candidates.size()) - 1));
    }
    // Erasing kept the remaining cells in the order of the board; this breaks it up before the
    // throws.
    candidates = Utils::Unsort(candidates);
    while (!candidates.empty()) {
        const Ref<Slot> cell = candidates.front();
        // Paid at the throw and not at the landing, one move for each cell.
        Session().BurnMove(true);
        if (nodeEffect && emitter) {
            StartRoutine(OnThrowTrail(cell, emitter));
        } else {
            // Started without waiting for it, so that several trails can be in the air at once.
            StartRoutine(OnThrowTrailRandom(cell));
        }
        candidates.erase(candidates.begin());
        co_yield WaitSeconds{kWaitTimeNextTrail};
    }
    // Gives the last trail time to arrive before the bombs are set off.
    co_yield WaitSeconds{kTimeTravelling};
    // Every piece on the board may now be hit, however new. A batch after the first finds the date past 10000
    // already, with pieces of that batch's cascades born after it: setting it back would spare them for ever, and
    // the batch would wait on them without end.
    Session().rule->matchDate = std::max(10000, Session().rule->matchDate + 1);
    co_yield WaitSeconds{0.1f};
    co_yield CollapseAllPowerups();
}

// The cell is taken by value, since the routine runs on after Logic has erased it from its list.
Routine BombsBonus::OnThrowTrailRandom(Ref<Slot> cell) {
    if (const Ref<UIAssistant> hud = UIAssistant::main; hud && hud->moves) {
        hud->ThrowTrail(hud->moves->GetTransform(), cell->GetTransform()->Position(), {});
    }
    co_yield WaitSeconds{kTimeTravelling};
    PutPiece(cell, RandomPiece());
}

Routine BombsBonus::OnThrowTrail(Ref<Slot> cell, Ref<VelderEntity> emitter) {
    if (const Ref<UIAssistant> hud = UIAssistant::main; hud && hud->moves) {
        hud->ThrowTrail(hud->moves->GetTransform(), cell->GetTransform()->Position(), {});
    }
    co_yield WaitSeconds{kTimeTravelling};
    const Ref<CollectionEffect> effect = Content::Emit<CollectionEffect>(nodeEffect);
    // Drawn once, so that the piece the effect carries is the one put down.
    const Ref<IChip> piece = RandomPiece();
    // Without an effect the piece goes straight onto the cell, as the move for it is already
    // spent.
    if (!effect) {
        PutPiece(cell, piece);
        co_return;
    }
    effect->GetTransform()->SetPosition(emitter->GetTransform()->Position());
    effect->SetTarget(cell->GetTransform());
    effect->SetItem(piece, ItemColor::Unknown);
    // The callback holds copies of the cell and the piece, because this routine has ended by the
    // time the effect arrives.
    effect->onReach.Add(this, [cell, piece] { PutPiece(cell, piece); });
    effect->Play();
}

// Sets off at most one bomb in each pass and then reads the board afresh, since a hit can destroy
// other bombs or bring new ones. It returns only when no destroyable bomb is left.
Routine BombsBonus::CollapseAllPowerups() {
    while (true) {
        std::vector<Ref<Slot>> powerups;
        for (const Ref<Slot>& cell : ActiveCells()) {
            const Ref<ISlotContent> content = cell->GetCurrentContent();
            if (content && content->Destroyable() && content.Is<IBomb>()) {
                powerups.push_back(cell);
            }
        }
        if (powerups.empty()) {
            co_yield WaitSeconds{0.2f};
            co_return;
        }
        std::ranges::stable_sort(powerups, &Match3Utils::SortByPowerUpType);
        // Bombs already being destroyed are dropped only after the test for an empty list. They
        // aren't hit again, yet they keep the loop waiting until they are gone.
        std::erase_if(powerups, [](const Ref<Slot>& cell) { return cell->GetCurrentContent()->destroying; });
        if (!powerups.empty()) {
            const Ref<Slot> cell = powerups.front();
            cell->GetCurrentContent()->Hit(
                Make<HitContext>(HitContext::Cells(cell), HitContext::Cells(cell), HitReason::BombExplosion));
        }
        co_yield WaitSeconds{0.4f};
    }
}

// Airstrike

bool AirstrikeBonus::IsComplete() {
    return Session().OutOfLimit();
}

Routine AirstrikeBonus::Logic() {
    const int count = std::min(Session().GetMovesCount(), bombsCount);
    std::vector<Ref<Slot>> candidates = ActiveCells();
    while (static_cast<int>(candidates.size()) > count) {
        // The bound is the full size, so any cell may be dropped, the last one included.
        candidates.erase(candidates.begin() + Random::Range(0, static_cast<int>(candidates.size())));
    }
    // The largest sum of coordinates comes first, so the rockets sweep the board diagonally: cell
    // (5, 7) with 12 is struck before cell (2, 3) with 5. Cells with equal sums keep their order.
    std::ranges::stable_sort(candidates, std::greater{}, [](const Ref<Slot>& cell) { return cell->X() + cell->Y(); });
    const float offset = Project::main ? Project::main->slot_offset : 1.f;
    std::vector<Ref<RocketEffect>> rockets;
    for (const Ref<Slot>& cell : candidates) {
        if (const Ref<RocketEffect> rocket = Content::Emit<RocketEffect>(rocketEffect)) {
            // Each rocket starts 4 slots to the side of its target and 12 above it: an offset of
            // 0.7 gives a shift of 2.8 and 8.4.
            rocket->GetTransform()->SetPosition(cell->GetTransform()->Position() + Vector3(4, 12, 0) * offset);
            rocket->SetTarget(cell->GetTransform());
            rocket->Play();
            rocket->onReach.Add(this, [this, cell] { Hit(cell); });
            rockets.push_back(rocket);
        }
        co_yield WaitSeconds{0.1f};
    }
    ++Session().rule->matchDate;
    // Holds the routine until no rocket reference tests true any more, so the bonus doesn't move
    // on with rockets in flight.
    while (std::ranges::any_of(rockets, [](const Ref<RocketEffect>& rocket) { return static_cast<bool>(rocket); })) {
        co_yield WaitSeconds{0.3f};
    }
}

// Runs when a rocket lands, and only then is its move spent. The target takes a plain hit, while
// its neighbours get a context that names the target as the source.
void AirstrikeBonus::Hit(const Ref<Slot>& cell) {
    Session().BurnMove(false);
    IChip::Explode(cell->GetTransform()->Position(), 3, 100);
    const Ref<HitContext> context =
        Make<HitContext>(HitContext::Cells(cell), HitContext::Cells(cell), HitReason::BombExplosion);
    cell->Hit();
    for (const Side side : Utils::allSides) {
        // At the edge of the board, or beside a gap, there is no active cell and the side is
        // skipped.
        if (const Ref<Slot> neighbour = ActiveCell(cell->position + side)) {
            neighbour->Hit(context);
        }
    }
}

// Auto-play

bool AutoPlayBonus::IsComplete() {
    // This check has a side effect: the run that finds the moves spent also gives the game its
    // speed back.
    const bool complete = Session().OutOfLimit();
    if (complete) {
        RestoreTimeScale();
    }
    return complete;
}

// Logic casts the rule to this type and uses it without a test, so it relies on this answer.
bool AutoPlayBonus::IsCompatibleWith(const Ref<LevelRule>& rule) const {
    return rule.Is<MatchThreeSwapRule>();
}

void AutoPlayBonus::RestoreTimeScale() {
    // The saved value is dropped once used, so a later call can't overwrite a speed set in the
    // meantime.
    if (_previousTimeScale) {
        Time::SetTimeScale(*_previousTimeScale);
        _previousTimeScale.reset();
    }
}

Routine AutoPlayBonus::Logic() {
    // Logic runs once for each move. Only the first run may save the speed: the second would find
    // 10 and keep that as the normal one.
    if (!_previousTimeScale) {
        _previousTimeScale = Time::TimeScale();
    }
    Time::SetTimeScale(10);
    // Moves are looked up only when nothing locks gravity any more, as a board still in motion
    // would make them stale.
    while (!ISlotContent::gravityLockers.empty()) {
        co_yield NextFrame{};
    }
    const Ref<MatchThreeSwapRule> rule = Session().rule.As<MatchThreeSwapRule>();
    std::vector<MatchThreeSwapRule::Move> moves = rule->FindMoves();
    if (moves.empty()) {
        // A failed shuffle and one that yields no move end alike: the moves are drained, so that
        // IsComplete can turn true and restore the speed.
        if (!rule->Shuffle(true)) {
            co_yield DrainMoves();
            co_return;
        }
        moves = rule->FindMoves();
        if (moves.empty()) {
            co_yield DrainMoves();
            co_return;
        }
    }
    // The list can't be empty here, so there is always a best move to take.
    const MatchThreeSwapRule::Move best =
        Utils::GetMax(moves, [](const MatchThreeSwapRule::Move& move) { return move.potencial; });
    // One move for each run, so 5 moves left take five runs unless the board gets stuck and the
    // rest is drained.
    Session().BurnMove(false);
    co_yield rule->SwapByPlayerRoutine(ActiveCell(best.from), ActiveCell(best.to), Side::Null, true);
}

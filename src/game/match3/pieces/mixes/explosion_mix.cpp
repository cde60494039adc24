/*
 * Hits the cells around the second swapped chip in two waves, the inner ring and then the outer
 * one. Prepare sets the centre, and Destroying gathers both rings before the first hit, so the
 * glow and the shared hit context cover the whole group from the start. The centre cell is not in
 * either ring and serves only as the source of the context.
 */
#include "game/match3/pieces/mixes/explosion_mix.h"

#include "engine/core/reflection/type_builder.h"
#include "game/match3/board/hit_context.h"
#include "game/match3/board/slot.h"
#include "game/match3/chips/special_piece_frame.h"
#include "game/meta/economy/currencies/special_piece.h"

#include <cstdlib>

using Velder::Ref;

VELDER_REGISTER(ExplosionMix);

namespace {

/// The active cells of one ring around the centre; the outer ring leaves out its corners.
std::vector<Ref<Slot>> Ring(int2 centre, int distance) {
    std::vector<Ref<Slot>> ring;
    for (int dx = -distance; dx <= distance; ++dx) {
        for (int dy = -distance; dy <= distance; ++dy) {
            const int2 offset{dx, dy};
            // Keeps the outline of the square and not its inside. Distance 1 gives up to 8 cells;
            // distance 2 gives 16 less the 4 corners, so up to 12.
            if (int2::zero.EightSideDistanceTo(offset) != distance ||
                (distance == 2 && std::abs(dx) == 2 && std::abs(dy) == 2)) {
                continue;
            }
            if (const Ref<Slot> cell = Slot::allActive.GetOr(centre + offset)) {
                ring.push_back(cell);
            }
        }
    }
    return ring;
}

} // namespace

void ExplosionMix::Initialize() {
    IChipMix::Initialize();
    SpecialPieceFrame::CountCreation(SpecialPiece::BOMB);
}

void ExplosionMix::Prepare(const Ref<IChip>& firstChip, const Ref<IChip>& secondChip) {
    if (secondChip && secondChip->slot) {
        position = secondChip->slot->position;
    }
}

Velder::Routine ExplosionMix::Destroying() {
    SpecialPieceFrame::CollectCoins(SpecialPiece::BOMB, GetTransform()->Position());
    IChip::Explode(GetTransform()->Position(), 8, 10);
    const std::vector<Ref<Slot>> near = Ring(position, 1);
    const std::vector<Ref<Slot>> far = Ring(position, 2);
    std::vector<Ref<Slot>> group = near;
    group.insert(group.end(), far.begin(), far.end());
    for (const Ref<Slot>& cell : group) {
        cell->ShowGlow();
    }
    const Ref<HitContext> context =
        Velder::Make<HitContext>(HitContext::Cells(Slot::all.GetOr(position)), group, HitReason::BombExplosion);
    for (const std::vector<Ref<Slot>>* ring : {&near, &far}) {
        for (const Ref<Slot>& cell : *ring) {
            if (cell) {
                cell->HitAndScore(context);
            }
        }
        // Also runs after the outer ring, so the mix, and the gravity lock that IChipMix::Process
        // holds for it, last a moment longer than the final hit.
        co_yield Velder::WaitSeconds{0.1f};
    }
}

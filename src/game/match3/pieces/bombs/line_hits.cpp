/*
 * Reduces a traced group to distinct cells and hits the active ones in order of distance, under a
 * single HitContext built before the first hit.
 */
#include "game/match3/pieces/bombs/line_hits.h"

#include "game/match3/board/hit_context.h"
#include "game/match3/board/slot.h"
#include "game/match3/chips/special_piece_frame.h"

#include <algorithm>

using Velder::Ref;

std::vector<Ref<Slot>> LineHits::Distinct(const std::vector<Ref<Slot>>& cells) {
    std::vector<Ref<Slot>> distinct;
    for (const Ref<Slot>& cell : cells) {
        if (cell && std::ranges::find(distinct, cell) == distinct.end()) {
            distinct.push_back(cell);
        }
    }
    return distinct;
}

void LineHits::HitOutwards(int2 centre, const Ref<Slot>& hitter, std::vector<Ref<Slot>> cells, bool wide) {
    cells = Distinct(cells);
    const Ref<HitContext> context =
        Velder::Make<HitContext>(HitContext::Cells(hitter), cells, HitReason::BombExplosion);
    SpecialPieceFrame::AgeContents(cells);
    // The sort is stable, so cells at equal distance keep the order in which they were traced.
    std::ranges::stable_sort(cells, {},
                             [&](const Ref<Slot>& cell) { return centre.FourSideDistanceTo(cell->position); });
    for (const Ref<Slot>& cell : cells) {
        // A cell that is not in allActive is passed over, though it was in the list given to the
        // context.
        const Ref<Slot> active = Slot::allActive.GetOr(cell->position);
        if (!active) {
            continue;
        }
        IChip::Explode(active->GetTransform()->Position(), 4, wide ? 15.f : 10.f);
        // Set before each hit: a cell at distance 4 gets 0.12 s, the centre itself none.
        context->delay = centre.FourSideDistanceTo(active->position) * 0.03f;
        active->HitAndScore(context);
    }
}

/*
 * Clears the area in two passes. The first gathers the cells around the bomb, before anything is
 * hit, to build one HitContext and to light the glow. The second walks the same four sides
 * outwards, strikes cells through Hit and pauses 0.03 s after each step. Both start from a fresh
 * set of sides and drop a side at the edge of the active area.
 */
#include "game/match3/pieces/bombs/gray_bomb.h"

#include "engine/core/reflection/type_builder.h"
#include "game/match3/board/hit_context.h"
#include "game/match3/board/slot.h"
#include "game/match3/chips/chip_markers.h"
#include "game/match3/chips/special_piece_frame.h"
#include "game/match3/effects/players/content_animator.h"
#include "game/match3/pieces/bombs/explosion_stops.h"
#include "game/match3/pieces/bombs/line_hits.h"
#include "game/match3/session/session_info.h"
#include "game/meta/economy/currencies/special_piece.h"

#include <algorithm>

using Velder::Ref;
namespace GridUtils = Ondrel::GameCore::Utils;

VELDER_REGISTER(GrayBomb);

std::vector<Side> GrayBomb::Sides() {
    return {Side::Top, Side::Right, Side::Bottom, Side::Left};
}

void GrayBomb::Initialize() {
    IChip::Initialize();
    SpecialPieceFrame::CountCreation(SpecialPiece::BOMB);
}

void GrayBomb::Explode() {
    if (slot) {
        slot->HitAndScore();
    }
}

void GrayBomb::Hit(int2 coord, int offset, Side offsetSide, std::vector<int2>& hitted, const Ref<HitContext>& context) {
    // With offset 0 the side is ignored, which is why the cell on the axis can be passed with
    // Side::Null.
    const int2 target = offset > 0 ? coord + GridUtils::ToInt2(offsetSide) * offset : coord;
    if (std::ranges::find(hitted, target) != hitted.end()) {
        return;
    }
    // The place is noted even when no active cell lies there, so it is looked up only once.
    hitted.push_back(target);
    if (const Ref<Slot> cell = Slot::allActive.GetOr(target)) {
        cell->HitAndScore(context);
    }
}

Velder::Routine GrayBomb::Destroying() {
    SpecialPieceFrame::CollectCoins(SpecialPiece::BOMB, GetTransform()->Position());
    IChip::Explode(GetTransform()->Position(), 8, 20);
    const int2 position = slot ? slot->position : int2{};
    const Ref<Slot> ownSlot = slot;
    PlaySound("Destroying");
    PlayClip("Destroying");

    co_yield Velder::WaitSeconds{0.1f};

    const area activeArea = SessionInfo::CurrentActiveArea();
    std::vector<Ref<Slot>> group{ownSlot};
    std::vector<Side> directions = Sides();
    // Steps 1 and 2. On an open board the four sides add 4 x 2 x 3 = 24 entries; the four diagonal
    // neighbours come up twice, so 20 cells remain, and the bomb's own cell makes 21 of the 25 in
    // the square.
    for (int step = 1; !directions.empty() && step < maxStep; ++step) {
        for (const Side side : GridUtils::straightSides) {
            if (std::ranges::find(directions, side) == directions.end()) {
                continue;
            }
            const int2 point = position + GridUtils::ToInt2(side) * step;
            if (!activeArea.IsItInclude(point)) {
                std::erase(directions, side);
                continue;
            }
            // The cells beside the axis join before the axis cell is looked up, so a gap or a
            // resisting content there does not spare them.
            for (const int turn : {-2, 2}) {
                if (const Ref<Slot> aside = Slot::HasSlot(point + GridUtils::RotateSide(side, turn))) {
                    group.push_back(aside);
                }
            }
            if (const Ref<Slot> cell = Slot::HasSlot(point)) {
                group.push_back(cell);
                if (ExplosionStops::Stops(cell)) {
                    std::erase(directions, side);
                }
            }
        }
    }
    const std::vector<Ref<Slot>> distinct = LineHits::Distinct(group);
    const Ref<HitContext> context =
        Velder::Make<HitContext>(HitContext::Cells(ownSlot), distinct, HitReason::BombExplosion);
    SpecialPieceFrame::AgeContents(distinct);
    for (const Ref<Slot>& cell : distinct) {
        cell->ShowGlow();
    }

    std::vector<int2> hitted;
    // The first pass may have removed sides. The limit of 2 below has to agree with step < maxStep
    // above, or the waves and the context would cover different cells.
    directions = Sides();
    for (int step = 1; !directions.empty() && step <= 2; ++step) {
        for (const Side side : GridUtils::straightSides) {
            if (std::ranges::find(directions, side) == directions.end()) {
                continue;
            }
            const int2 point = position + GridUtils::ToInt2(side) * step;
            if (!activeArea.IsItInclude(point)) {
                std::erase(directions, side);
                continue;
            }
            // At step 1 the right side also reaches the diagonal neighbours, which the top and
            // bottom sides reach as well; the shared list lets only the first of them strike.
            Hit(point, offset, GridUtils::RotateSide(side, -2), hitted, context);
            Hit(point, offset, GridUtils::RotateSide(side, 2), hitted, context);
            Hit(point, 0, Side::Null, hitted, context);
            if (ExplosionStops::Stops(Slot::HasSlot(point))) {
                std::erase(directions, side);
                continue;
            }
            if (const Ref<Slot> active = Slot::allActive.GetOr(point)) {
                IChip::Explode(active->GetTransform()->Position(), 3, 13);
            }
        }
        co_yield Velder::WaitSeconds{0.03f};
    }

    // A missing animator ends the routine here instead of leaving it waiting.
    while (animator && animator->IsPlaying("Destroying")) {
        co_yield Velder::NextFrame{};
    }
}

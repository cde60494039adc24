/*
 * Fires a thick cross of hits from the cell of the second swapped chip. Prepare fixes that cell,
 * then Destroying plans the whole group, announces it with ageing and glow, and walks the same
 * pattern again step by step to deal the hits. Both walks keep a list of directions still open and
 * drop one when it leaves the active area or meets a stop on its axis, so a change to the shape
 * has to be made in both.
 */
#include "game/match3/pieces/mixes/big_explosion_mix.h"

#include "engine/core/reflection/type_builder.h"
#include "game/match3/board/hit_context.h"
#include "game/match3/board/slot.h"
#include "game/match3/chips/special_piece_frame.h"
#include "game/match3/pieces/bombs/explosion_stops.h"
#include "game/match3/pieces/bombs/gray_bomb.h"
#include "game/match3/pieces/bombs/line_hits.h"
#include "game/match3/session/session_info.h"

#include <algorithm>

using Velder::Ref;
namespace GridUtils = Ondrel::GameCore::Utils;

VELDER_REGISTER(BigExplosionMix);

namespace {

// Exclusive bound of the step loops: steps 1, 2 and 3 are taken, and the centre itself is step 0.
constexpr int bandLength = 4;

} // namespace

void BigExplosionMix::Hit(int2 coord, int offset, Side offsetSide, std::vector<int2>& hitted,
                          const Ref<HitContext>& context) {
    GrayBomb::Hit(coord, offset, offsetSide, hitted, context);
}

std::vector<Side> BigExplosionMix::Sides() {
    return {Side::Top, Side::Right, Side::Bottom, Side::Left};
}

void BigExplosionMix::Prepare(const Ref<IChip>& firstChip, const Ref<IChip>& secondChip) {
    if (secondChip && secondChip->slot) {
        position = secondChip->slot->position;
    }
}

// Collects the cells without hitting them. On an open board each band has 3 steps of 5 cells, and
// neighbouring bands share cells near the diagonals; with the centre that makes 45 different
// cells, a 7 by 7 square without its four corners. The shared cells are why the list goes through
// Distinct at the end.
std::vector<Ref<Slot>> BigExplosionMix::PlanGroup(const Ref<Slot>& centre) const {
    const area activeArea = SessionInfo::CurrentActiveArea();
    std::vector<Ref<Slot>> group{centre};
    std::vector<Side> sides = Sides();
    for (int step = 1; !sides.empty() && step < bandLength; ++step) {
        for (const Side side : GridUtils::allSides) {
            // The loop runs over the fixed allSides and looks each one up, so that sides can be
            // shortened in the middle of a pass.
            if (std::ranges::find(sides, side) == sides.end()) {
                continue;
            }
            const int2 point = position + GridUtils::ToInt2(side) * step;
            if (!activeArea.IsItInclude(point)) {
                std::erase(sides, side);
                continue;
            }
            for (int i = 1; i <= 2; ++i) {
                for (const int turn : {-2, 2}) {
                    const Ref<Slot> aside =
                        Slot::HasSlot(point + GridUtils::ToInt2(GridUtils::RotateSide(side, turn)) * i);
                    // The cells next to the axis are added unconditionally, the outer ones only
                    // when they exist and hold no stop.
                    if (i == 1 || (aside && !ExplosionStops::Holds(aside))) {
                        group.push_back(aside);
                    }
                }
                if (i == 1) {
                    const Ref<Slot> onAxis = Slot::HasSlot(point);
                    group.push_back(onAxis);
                    // Closes the direction from the next step on; the outer cells of this step are
                    // still added in the second turn of the loop.
                    if (ExplosionStops::Holds(onAxis)) {
                        std::erase(sides, side);
                    }
                }
            }
        }
    }
    return LineHits::Distinct(group);
}

Velder::Routine BigExplosionMix::Destroying() {
    const Ref<Slot> centre = Slot::all.GetOr(position);
    co_yield Velder::WaitSeconds{0.1f};

    // Planned after the pause, so the group reflects the board as it stands at this moment.
    const std::vector<Ref<Slot>> group = PlanGroup(centre);
    const Ref<HitContext> context =
        Velder::Make<HitContext>(HitContext::Cells(centre), group, HitReason::BombExplosion);
    SpecialPieceFrame::AgeContents(group);
    for (const Ref<Slot>& cell : group) {
        cell->ShowGlow();
    }

    const area activeArea = SessionInfo::CurrentActiveArea();
    std::vector<Side> sides = Sides();
    // Shared by all four bands: the cell diagonal to the centre, for example, belongs to two of
    // them at step 1 and must be hit once.
    std::vector<int2> hitted;
    for (int step = 1; !sides.empty() && step < bandLength; ++step) {
        for (const Side side : GridUtils::allSides) {
            if (std::ranges::find(sides, side) == sides.end()) {
                continue;
            }
            const int2 coord = position + GridUtils::ToInt2(side) * step;
            if (!activeArea.IsItInclude(coord)) {
                std::erase(sides, side);
                continue;
            }
            const Side clockwise = GridUtils::RotateSide(side, -2);
            const Side counterClockwise = GridUtils::RotateSide(side, 2);
            Hit(coord, 1, clockwise, hitted, context);
            Hit(coord, 1, counterClockwise, hitted, context);
            // Stops are asked for again at each step, since earlier hits may have changed the
            // board since the plan. The stopping cell itself is still hit below.
            if (ExplosionStops::Holds(Slot::HasSlot(coord))) {
                std::erase(sides, side);
            } else if (Slot::allActive.Contains(coord)) {
                IChip::Explode(GetTransform()->Position(), 8, 60);
            }
            Hit(coord, 0, Side::Null, hitted, context);
            for (const Side aside : {clockwise, counterClockwise}) {
                const Ref<Slot> far = Slot::HasSlot(coord + GridUtils::ToInt2(aside) * 2);
                if (far && !ExplosionStops::Holds(far)) {
                    Hit(coord, 2, aside, hitted, context);
                }
            }
        }
        co_yield Velder::WaitSeconds{0.03f};
    }
}

/*
 * Traces lines from a centre cell, gathers every cell they cross and hands the group over to be
 * hit outwards. Process holds gravity and waits for Destroying, which runs DestroyingLine once for
 * a narrow mix, or for the horizontal and then the vertical sides of a wide one. Tracing does not
 * wait between cells: it starts beams in effectsDic and schedules their ends, and the pass is over
 * only when that map is empty. Prepare has to come first, since it sets the centre and the tint.
 */
#include "game/match3/pieces/mixes/cross_explosion_mix.h"

#include "engine/core/reflection/type_builder.h"
#include "game/match3/board/contents/i_slot_content.h"
#include "game/match3/board/hit_context.h"
#include "game/match3/board/slot.h"
#include "game/match3/chips/i_chip.h"
#include "game/match3/chips/special_piece_frame.h"
#include "game/match3/effects/bursts/line_explosion_effect.h"
#include "game/match3/pieces/bombs/explosion_stops.h"
#include "game/match3/pieces/bombs/line_hits.h"
#include "game/match3/session/session_info.h"

#include <algorithm>

using Velder::Ref;
namespace GridUtils = Ondrel::GameCore::Utils;

void CrossExplosionMix::Describe(Velder::TypeBuilder<CrossExplosionMix>& type) {
    type.Field("offset", &CrossExplosionMix::offset);
    type.Field("top", &CrossExplosionMix::top);
    type.Field("topRight", &CrossExplosionMix::topRight);
    type.Field("right", &CrossExplosionMix::right);
    type.Field("bottomRight", &CrossExplosionMix::bottomRight);
    type.Field("bottom", &CrossExplosionMix::bottom);
    type.Field("bottomLeft", &CrossExplosionMix::bottomLeft);
    type.Field("left", &CrossExplosionMix::left);
    type.Field("topLeft", &CrossExplosionMix::topLeft);
    type.Field("destroyingEffect", &CrossExplosionMix::destroyingEffect);
}
VELDER_REGISTER(CrossExplosionMix);

std::vector<Side> CrossExplosionMix::Sides() const {
    return LineBeamUtils::SetSides(top, topRight, right, bottomRight, bottom, bottomLeft, left, topLeft);
}

std::vector<Side> CrossExplosionMix::HorizontalSides() const {
    std::vector<Side> sides;
    if (right) {
        sides.push_back(Side::Right);
    }
    if (left) {
        sides.push_back(Side::Left);
    }
    return sides;
}

std::vector<Side> CrossExplosionMix::VerticalSides() const {
    std::vector<Side> sides;
    if (top) {
        sides.push_back(Side::Top);
    }
    if (bottom) {
        sides.push_back(Side::Bottom);
    }
    return sides;
}

// The centre is the second chip's cell. The tint is the first physical colour found, asking the
// first chip before the second: a colourless first chip and a blue second one give blue, and two
// colourless chips leave the colour as it was.
void CrossExplosionMix::Prepare(const Ref<IChip>& firstChip, const Ref<IChip>& secondChip) {
    if (secondChip && secondChip->slot) {
        position = secondChip->slot->position;
    }
    for (const Ref<IChip>& chip : {firstChip, secondChip}) {
        if (const IColored* colored = chip ? chip->Colored() : nullptr;
            colored && ItemColorUtils::IsPhysicalColor(colored->color)) {
            color = colored->color;
            return;
        }
    }
}

Velder::Routine CrossExplosionMix::Process() {
    const Velder::Routine destroying = Destroying();
    const Ref<ILiveContent> self(this);
    ISlotContent::gravityLockers.push_back(self);
    co_yield destroying;
    // Finds nothing when DestroyingLine has already released the lock; erasing a missing entry
    // does no harm.
    std::erase(ISlotContent::gravityLockers, self);
    if (const Ref<Slot> centre = Slot::all.GetOr(position)) {
        // DestroyingLine put this mix on the cell, so it is taken off before Kill and the cell
        // does not keep pointing at a finished mix.
        centre->chipMix = nullptr;
    }
    Kill();
}

void CrossExplosionMix::OnCreateDestroyingEffect(const Ref<IEffect>& effect, const std::vector<Side>& sides) {
    if (const Ref<LineExplosionEffect> line = effect.As<LineExplosionEffect>()) {
        line->SetSides(sides);
        line->Repaint(color);
    }
}

Velder::Routine CrossExplosionMix::Destroying() {
    // Only straight sides reach the wide branch, so the diagonal flags count for narrow mixes
    // alone.
    if (offset < 1) {
        co_yield DestroyingLine(Sides());
        co_return;
    }
    co_yield DestroyingLine(HorizontalSides());
    co_yield DestroyingLine(VerticalSides());
}

// Steps sideways from the centre, a quarter turn from the line's direction. The sign picks the
// side: for the same direction, 1 and -1 give the two cells on opposite sides of the centre.
// Diagonals have no parallel lines and start at the centre.
int2 CrossExplosionMix::GetEffectCoordinate(Side side, int offset) {
    if (!GridUtils::IsStraight(side)) {
        return int2::zero;
    }
    return GridUtils::ToInt2(GridUtils::RotateSide(side, 2)) * offset;
}

void CrossExplosionMix::CreateStartEffect(int2 coord, Side side) {
    const Ref<Slot> cell = Slot::allActive.GetOr(coord);
    if (!cell) {
        return;
    }
    const Ref<IEffect> start = CreateDestroyingEffect(mixEffect);
    if (!start) {
        return;
    }
    // The effect was created at the mix's own position, so it is moved to the cell its line starts
    // from.
    start->GetTransform()->SetPosition(cell->GetTransform()->Position());
    if (const Ref<LineExplosionStart> line = start.As<LineExplosionStart>()) {
        line->SetSide(side);
    }
    start->Play(true);
}

// Called again for each cell of a line, but the key lets one beam through per direction and signed
// offset. No beam is made when the line's first cell is not active.
void CrossExplosionMix::CreateSideEffect(Side side, int offset) {
    const SideOffset key{side, offset};
    if (effectsDic.contains(key)) {
        return;
    }
    const Ref<Slot> first = Slot::allActive.GetOr(position + GetEffectCoordinate(side, offset));
    if (!first) {
        return;
    }
    const Ref<IEffect> beam = CreateDestroyingEffect(destroyingEffect);
    if (!beam) {
        return;
    }
    beam->GetTransform()->SetPosition(first->GetTransform()->Position());
    LineBeamUtils::Start(effectsDic, key, beam);
}

void CrossExplosionMix::RemoveSideEffect(Side side, int offset, int offsetTime) {
    LineBeamUtils::EndLater(*this, {side, offset}, offsetTime);
}

// Works on its own copy of the sides, so a stone that ends a parallel line here leaves the
// straight line and the group on the other side running.
void CrossExplosionMix::TraceParallelLines(std::vector<Side> sides, int turn, std::vector<Ref<Slot>>& hitGroup) {
    // The first group lies on the clockwise side and takes the negative offsets.
    const int sign = turn < 0 ? -1 : 1;
    const area activeArea = SessionInfo::CurrentActiveArea();
    for (int step = 0; !sides.empty(); ++step) {
        for (const Side side : GridUtils::allSides) {
            if (std::ranges::find(sides, side) == sides.end()) {
                continue;
            }
            const int2 cell = position + GridUtils::ToInt2(side) * step;
            // The cell tested is the one on the straight line, so a parallel line ends level with
            // it at the edge.
            if (!activeArea.IsItInclude(cell)) {
                std::erase(sides, side);
                RemoveSideEffect(side, sign, 11);
                continue;
            }
            for (int i = 1; i <= offset; ++i) {
                // Turning by -2 and stepping i equals turning by 2 and stepping -i, which is what
                // GetEffectCoordinate does with the negative offset. The beam therefore starts on
                // the same line as the cells gathered here.
                CreateSideEffect(side, sign * i);
                const Ref<Slot> parallel =
                    Slot::HasSlot(cell + GridUtils::ToInt2(GridUtils::RotateSide(side, turn)) * i);
                hitGroup.push_back(parallel);
                if (ExplosionStops::Stops(parallel)) {
                    std::erase(sides, side);
                    // The stopping cell is already in the group, so it is hit, and its distance
                    // from the centre sets when the beam ends.
                    RemoveSideEffect(side, sign * i, position.FourSideDistanceTo(parallel->position));
                    break;
                }
            }
        }
    }
}

Velder::Routine CrossExplosionMix::DestroyingLine(std::vector<Side> sidesList) {
    std::vector<Side> sides = sidesList;
    std::vector<Ref<Slot>> hitGroup;
    // An empty list falls back to Right, because front() must not be called on an empty vector.
    const Side first = sidesList.empty() ? Side::Right : sidesList.front();
    for (int i = 0; i <= offset; ++i) {
        CreateStartEffect(position + GetEffectCoordinate(first, i), first);
        // Offset 0 is the centre line and has no mirror image; without this check its start would
        // be made twice.
        if (i > 0) {
            CreateStartEffect(position + GetEffectCoordinate(first, -i), first);
        }
    }

    co_yield Velder::WaitSeconds{0.3f};

    const area activeArea = SessionInfo::CurrentActiveArea();
    // There is no upper bound on the step: each direction ends at a stop or, at the latest, on
    // leaving the active area.
    for (int step = 0; !sides.empty(); ++step) {
        for (const Side side : GridUtils::allSides) {
            if (std::ranges::find(sides, side) == sides.end()) {
                continue;
            }
            CreateSideEffect(side, 0);
            const int2 cell = position + GridUtils::ToInt2(side) * step;
            if (!activeArea.IsItInclude(cell)) {
                std::erase(sides, side);
                RemoveSideEffect(side, 0, 11);
                continue;
            }
            const Ref<Slot> slot = Slot::HasSlot(cell);
            hitGroup.push_back(slot);
            if (ExplosionStops::Stops(slot)) {
                std::erase(sides, side);
                // With a stone three cells to the right of the centre, the beam to the right ends
                // after 3 steps.
                RemoveSideEffect(side, 0, position.FourSideDistanceTo(cell));
            }
        }
    }
    if (offset >= 1) {
        TraceParallelLines(sidesList, -2, hitGroup);
        TraceParallelLines(sidesList, 2, hitGroup);
    }

    const Ref<Slot> centre = Slot::all.GetOr(position);
    if (centre) {
        // Set before the hits go out, so the cell already carries the mix while they are dealt;
        // Process clears it.
        centre->chipMix = this;
    }
    LineHits::HitOutwards(position, centre, hitGroup, offset != 0);

    co_yield Velder::WaitSeconds{0.2f};

    // Gravity is released here rather than at the end, so pieces can fall while the last beams are
    // still fading.
    std::erase(ISlotContent::gravityLockers, Ref<ILiveContent>(this));
    // Keeps the mix alive until its beams are gone, and keeps a wide mix from starting its
    // vertical pass early.
    co_yield Velder::WaitUntil([this] { return effectsDic.empty(); });
}

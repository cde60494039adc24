/*
 * Runs the rocket's destruction as one routine: show the start effect, wait, trace each line cell
 * by cell while starting and ending its beam, then hand the traced cells to LineHits. The trace
 * has no wait inside it, so it sees one state of the board, and no cell is hit until it is
 * complete. Beams live in effectsDic, keyed by side and offset, and the routine finishes only once
 * that map is empty.
 */
#include "game/match3/pieces/bombs/cross_gray_bomb.h"

#include "engine/core/reflection/type_builder.h"
#include "game/match3/board/hit_context.h"
#include "game/match3/board/slot.h"
#include "game/match3/chips/chip_markers.h"
#include "game/match3/chips/special_piece_frame.h"
#include "game/match3/effects/bursts/line_explosion_effect.h"
#include "game/match3/effects/players/content_animator.h"
#include "game/match3/kit/content/content.h"
#include "game/match3/pieces/bombs/explosion_stops.h"
#include "game/match3/pieces/bombs/line_hits.h"
#include "game/match3/session/session_info.h"
#include "game/meta/economy/currencies/special_piece.h"

#include <algorithm>

using Velder::Ref;
namespace GridUtils = Ondrel::GameCore::Utils;

void CrossGrayBomb::Describe(Velder::TypeBuilder<CrossGrayBomb>& type) {
    type.Field("offset", &CrossGrayBomb::offset);
    type.Field("top", &CrossGrayBomb::top);
    type.Field("topRight", &CrossGrayBomb::topRight);
    type.Field("right", &CrossGrayBomb::right);
    type.Field("bottomRight", &CrossGrayBomb::bottomRight);
    type.Field("bottom", &CrossGrayBomb::bottom);
    type.Field("bottomLeft", &CrossGrayBomb::bottomLeft);
    type.Field("left", &CrossGrayBomb::left);
    type.Field("topLeft", &CrossGrayBomb::topLeft);
    type.Field("bulletEffect", &CrossGrayBomb::bulletEffect);
}
VELDER_REGISTER(CrossGrayBomb);

void CrossGrayBomb::Initialize() {
    IChip::Initialize();
    SpecialPieceFrame::CountCreation(SpecialPiece::ROCKET);
}

void CrossGrayBomb::Explode() {
    if (slot) {
        slot->HitAndScore();
    }
}

std::vector<Side> CrossGrayBomb::Sides() const {
    return LineBeamUtils::SetSides(top, topRight, right, bottomRight, bottom, bottomLeft, left, topLeft);
}

// The match is case-sensitive, and a piece with another name keeps its flags. The four diagonal
// flags stay as they are even for a horizontal piece.
void CrossGrayBomb::SetSides() {
    if (Entity()->Name().find("Horizontal") == std::string::npos) {
        return;
    }
    right = left = true;
    top = bottom = false;
}

void CrossGrayBomb::OnCreateDestroyingEffect(const Ref<IEffect>& effect) {
    if (const Ref<LineExplosionEffect> line = effect.As<LineExplosionEffect>()) {
        line->SetSides(Sides());
    }
}

void CrossGrayBomb::CreateSideEffect(Side side, int offset) {
    const SideOffset key{side, offset};
    // Destroying calls this on every step of a side; once a beam is stored under the key, the
    // later calls stop here.
    if (effectsDic.contains(key)) {
        return;
    }
    // The qualified call goes past this class's own override, which returns null.
    const Ref<IEffect> beam = ISlotContent::CreateDestroyingEffect(bulletEffect);
    if (!beam) {
        return;
    }
    LineBeamUtils::Start(effectsDic, key, beam);
}

void CrossGrayBomb::RemoveSideEffect(Side side, int offset, int offsetTime) {
    LineBeamUtils::EndLater(*this, {side, offset}, offsetTime);
}

Velder::Routine CrossGrayBomb::Destroying() {
    // Must run before Sides() below, which reads the flags it may change.
    SetSides();
    SpecialPieceFrame::CollectCoins(SpecialPiece::ROCKET, GetTransform()->Position());

    int step = 0;
    std::vector<Side> directions = Sides();
    std::vector<Ref<Slot>> group{slot};
    // Position and cell are read before the first wait, so the trace and the hits start from where
    // the rocket went off, whatever becomes of slot meanwhile.
    const int2 position = slot ? slot->position : int2{};
    const Ref<Slot> ownSlot = slot;

    PlaySound("Destroying");
    PlayClip("Destroying");
    if (const Ref<IEffect> start = ISlotContent::CreateDestroyingEffect(destroyingEffect)) {
        if (const Ref<LineExplosionStart> line = start.As<LineExplosionStart>()) {
            // Sides() starts at the top and goes round by the right, so a vertical rocket passes
            // Top here and a horizontal one Right.
            line->SetSide(directions.empty() ? Side::Right : directions.front());
        }
        start->Play(true);
    }

    co_yield Velder::WaitSeconds{0.3f};

    const area activeArea = SessionInfo::CurrentActiveArea();
    while (!directions.empty()) {
        ++step;
        for (const Side side : GridUtils::allSides) {
            if (std::ranges::find(directions, side) == directions.end()) {
                continue;
            }
            CreateSideEffect(side, 0);
            const int2 point = position + GridUtils::ToInt2(side) * step;
            if (!activeArea.IsItInclude(point)) {
                std::erase(directions, side);
                RemoveSideEffect(side, 0, 11);
                continue;
            }
            // Two turns either way point across the line. With offset 1, step 2 to the right of
            // (4,4) is (6,4), and (6,3) and (6,5) join it. This comes before the lookup of the
            // cell itself, so a gap in the line still takes the cells beside it.
            for (const int turn : {-2, 2}) {
                const Side aside = GridUtils::RotateSide(side, turn);
                for (int o = 1; o <= offset; ++o) {
                    if (const Ref<Slot> parallel = Slot::HasSlot(point + GridUtils::ToInt2(aside) * o)) {
                        group.push_back(parallel);
                    }
                }
            }
            const Ref<Slot> cell = Slot::HasSlot(point);
            // A gap does not end the line; only the edge of the active area or a resisting content
            // does.
            if (!cell) {
                continue;
            }
            group.push_back(cell);
            // The resisting cell is already in the group, so it is hit too, but the trace of this
            // side goes no farther.
            if (ExplosionStops::Stops(cell)) {
                std::erase(directions, side);
                RemoveSideEffect(side, 0, position.FourSideDistanceTo(point));
            }
        }
    }

    LineHits::HitOutwards(position, ownSlot, group, offset != 0);

    co_yield Velder::WaitSeconds{0.2f};
    std::erase(gravityLockers, Ref<ILiveContent>(this));
    co_yield Velder::WaitUntil([this] { return effectsDic.empty(); });
}

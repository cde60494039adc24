/*
 * Three colour-bearing bombs share one scheme: the design's colour or a drawn one is settled at
 * setup, written to XML as a number and read back into the content record. Explode only hits the
 * bomb's own cell; the blast itself runs in Destroying, a routine that gathers its cells into a
 * HitContext, hits them and then outlasts the "Destroying" clip. The bomb that derives from
 * NodeBomb has no routine here: it supplies the list of targets and the colour, and leaves the
 * rest to its base.
 */
#include "game/match3/pieces/bombs/older_bombs.h"

#include "engine/core/reflection/type_builder.h"
#include "engine/scene/velder_entity.h"
#include "game/match3/board/hit_context.h"
#include "game/match3/board/slot.h"
#include "game/match3/chips/special_piece_frame.h"
#include "game/match3/effects/bursts/line_explosion_effect.h"
#include "game/match3/effects/players/content_animator.h"
#include "game/match3/effects/sprites/set_sprite_color.h"
#include "game/match3/levels/level_design.h"
#include "game/match3/pieces/bombs/explosion_stops.h"
#include "game/match3/pieces/bombs/gray_bomb.h"
#include "game/match3/pieces/bombs/line_hits.h"
#include "game/match3/session/session_info.h"

#include <pugixml.hpp>

#include <algorithm>

using namespace Velder;
namespace GridUtils = Ondrel::GameCore::Utils;

VELDER_REGISTER(SimpleBomb);
VELDER_REGISTER(CrossBomb);
VELDER_REGISTER(NodeGrayBomb);

namespace {

ItemColor DesignColor(const Ref<SlotContent>& info) {
    return info->Item("color")->ItemColor;
}

/// A colour of the level's, or a real colour already held.
ItemColor KeptOrDrawn(ItemColor color) {
    // A colour that is not physical comes back unchanged when there is no session or its colour
    // mask is empty, so callers can still end up with ItemColor::Unknown.
    if (ItemColorUtils::IsPhysicalColor(color) || !SessionInfo::current || SessionInfo::current->colorMask.empty()) {
        return color;
    }
    return SessionInfo::current->RandomColor();
}

// The colour is stored as the enum's number, so renumbering ItemColor would change what saved
// levels mean.
void WriteColor(pugi::xml_node& element, ItemColor color) {
    element.append_attribute("color") = static_cast<int>(color);
}

// Fills the record, not the piece: the colour reaches the piece when OnSetupByContentInfo takes it
// from there through DesignColor. A missing attribute gives Unknown, which OnSetup can later
// replace with a drawn colour.
void ReadColor(const pugi::xml_node& element, const Ref<SlotContent>& record) {
    record->Item("color")->ItemColor =
        static_cast<ItemColor>(element.attribute("color").as_int(static_cast<int>(ItemColor::Unknown)));
}

void PlayWhileClip(const ISlotContent& piece) {
    piece.PlaySound("Destroying");
    piece.PlayClip("Destroying");
}

} // namespace

// Simple bomb

void SimpleBomb::Describe(TypeBuilder<SimpleBomb>& type) {
    type.Field("color", &SimpleBomb::color);
}

void SimpleBomb::Explode() {
    if (slot) {
        slot->HitAndScore();
    }
}

void SimpleBomb::OnSetupByContentInfo(const Ref<Slot>&, const Ref<SlotContent>& info) {
    ISlotContent::Repaint(this, DesignColor(info));
}

void SimpleBomb::OnSetup(const Ref<Slot>&) {
    ISlotContent::Repaint(this, KeptOrDrawn(color));
}

Routine SimpleBomb::Destroying() {
    // The qualified name is needed because the class's own Explode hides the base one that takes
    // arguments.
    IChip::Explode(GetTransform()->Position(), 3, 100);
    PlayWhileClip(*this);
    // Read once, so that the group, the context and the hits all work from the same cell even if
    // the member changes while the hits run.
    const Ref<Slot> own = slot;
    std::vector<Ref<Slot>> group{own};
    if (own) {
        for (int turn = 0; turn < 8; ++turn) {
            // Relies on the values 0 to 7 of Side being the eight directions; reordering that enum
            // changes which neighbours are hit.
            const Side side = static_cast<Side>(turn);
            if (const Ref<Slot> near = Slot::allActive.GetOr(own->position + GridUtils::ToInt2(side))) {
                group.push_back(near);
            }
        }
    }
    // The group is complete before the first hit, so each cell is struck with a context that
    // already knows the whole blast.
    const Ref<HitContext> context = Make<HitContext>(HitContext::Cells(own), group, HitReason::BombExplosion);
    for (const Ref<Slot>& cell : group) {
        // The first entry is null when the bomb stands in no cell, and then there is nothing else
        // in the group.
        if (cell) {
            cell->HitAndScore(context);
        }
    }
    // All hits have landed by now; the wait only keeps the routine running until the clip ends.
    // Without an animator it finishes at once.
    while (animator && animator->IsPlaying("Destroying")) {
        co_yield NextFrame{};
    }
}

void SimpleBomb::Serialize(pugi::xml_node& xContent) {
    WriteColor(xContent, color);
}

void SimpleBomb::Deserialize(const pugi::xml_node& xContent, const Ref<SlotContent>& slotContent) {
    ReadColor(xContent, slotContent);
}

// Cross bomb

void CrossBomb::Describe(TypeBuilder<CrossBomb>& type) {
    type.Field("color", &CrossBomb::color);
    type.Field("offset", &CrossBomb::offset);
    type.Field("top", &CrossBomb::top);
    type.Field("topRight", &CrossBomb::topRight);
    type.Field("right", &CrossBomb::right);
    type.Field("bottomRight", &CrossBomb::bottomRight);
    type.Field("bottom", &CrossBomb::bottom);
    type.Field("bottomLeft", &CrossBomb::bottomLeft);
    type.Field("left", &CrossBomb::left);
    type.Field("topLeft", &CrossBomb::topLeft);
    type.Field("animating", &CrossBomb::animating);
}

// Turns the eight flags into a list, clockwise from the top: with `left` and `top` set it gives
// Top, Left. With no flag set it is empty, and the bomb then fires no line.
std::vector<Side> CrossBomb::Sides() const {
    std::vector<Side> sides;
    const std::pair<bool, Side> flags[] = {
        {top, Side::Top},       {topRight, Side::TopRight},     {right, Side::Right}, {bottomRight, Side::BottomRight},
        {bottom, Side::Bottom}, {bottomLeft, Side::BottomLeft}, {left, Side::Left},   {topLeft, Side::TopLeft}};
    for (const auto& [on, side] : flags) {
        if (on) {
            sides.push_back(side);
        }
    }
    return sides;
}

void CrossBomb::Explode() {
    if (slot) {
        slot->HitAndScore();
    }
}

void CrossBomb::OnSetupByContentInfo(const Ref<Slot>&, const Ref<SlotContent>& info) {
    ISlotContent::Repaint(this, DesignColor(info));
}

void CrossBomb::OnSetup(const Ref<Slot>&) {
    ISlotContent::Repaint(this, KeptOrDrawn(color));
}

void CrossBomb::OnCreateDestroyingEffect(const Ref<IEffect>& effect) {
    // Effects of other kinds fail the cast and stay as they were created.
    if (const Ref<LineExplosionEffect> line = effect.As<LineExplosionEffect>()) {
        line->SetSides(Sides());
    }
}

// Works in two passes over the same lines. The first, before any waiting, collects the cells for
// the context and ages their contents; the second hits them step by step once the animation lets
// go. The two must walk the lines alike, so a change to the reach of one belongs in the other too.
Routine CrossBomb::Destroying() {
    const Ref<Slot> own = slot;
    const int2 position = own ? own->position : int2{};
    PlayWhileClip(*this);
    const area active = SessionInfo::CurrentActiveArea();
    const std::vector<Side> sides = Sides();

    // The centre lines go through everything; the lines beside them end before the first piece that stops blasts.
    // The cells are gathered round the board's directions from the right, as the other line pieces gather theirs.
    std::vector<Ref<Slot>> group{own};
    // Holds the directions still inside the active area. The loops below iterate over another
    // list, so erasing from this one cannot upset them.
    std::vector<Side> directions = sides;
    for (int step = 1; !directions.empty(); ++step) {
        for (const Side side : GridUtils::allSides) {
            if (std::ranges::find(directions, side) == directions.end()) {
                continue;
            }
            const int2 point = position + GridUtils::ToInt2(side) * step;
            // With an active area spanning x 0 to 8, a bomb at x = 6 firing right takes x = 7 and
            // 8, and drops the direction at step 3, where x would be 9. Gaps inside the area do
            // not end a line.
            if (!active.IsItInclude(point)) {
                std::erase(directions, side);
                continue;
            }
            group.push_back(Slot::HasSlot(point));
            // Two of the eight directions either way is a right angle, so the side cells lie
            // across the line.
            for (const int turn : {-2, 2}) {
                const int2 across = GridUtils::ToInt2(GridUtils::RotateSide(side, turn));
                for (int aside = 1; aside <= offset; ++aside) {
                    const Ref<Slot> cell = Slot::HasSlot(point + across * aside);
                    // Ends the outward reach for this step and this side only. With `offset` 2, a
                    // stopper at aside 1 shields aside 2 as well, but the next step starts from
                    // aside 1 again.
                    if (ExplosionStops::Holds(cell)) {
                        break;
                    }
                    group.push_back(cell);
                }
            }
        }
    }
    // Lines beside neighbouring directions can cover the same cell: with `offset` 1, top and right
    // both take the cell at the top right. Ageing and the context therefore get a list without
    // repeats.
    const std::vector<Ref<Slot>> distinct = LineHits::Distinct(group);
    const Ref<HitContext> context = Make<HitContext>(HitContext::Cells(own), distinct, HitReason::BombExplosion);
    SpecialPieceFrame::AgeContents(distinct);

    // The flag is tested before the first wait, so a clip that has not set it by this point delays
    // nothing.
    while (animating) {
        co_yield NextFrame{};
    }

    // One list and one context go through every hit of the blast, across all steps and directions.
    std::vector<int2> hitted;
    directions = sides;
    for (int step = 1; !directions.empty(); ++step) {
        for (const Side side : sides) {
            if (std::ranges::find(directions, side) == directions.end()) {
                continue;
            }
            const int2 point = position + GridUtils::ToInt2(side) * step;
            if (!active.IsItInclude(point)) {
                std::erase(directions, side);
                continue;
            }
            // The shock is made only where an active cell exists, while the hit below is called
            // for every point of the line.
            if (const Ref<Slot> cell = Slot::allActive.GetOr(point)) {
                IChip::Explode(cell->GetTransform()->Position(), 3, 10);
            }
            GrayBomb::Hit(point, 0, Side::Null, hitted, context);
            for (const int turn : {-2, 2}) {
                const Side across = GridUtils::RotateSide(side, turn);
                for (int aside = 1; aside <= offset; ++aside) {
                    // Tested afresh as the line arrives, on the board as it stands then, not as it
                    // stood when the cells were gathered.
                    if (ExplosionStops::Holds(Slot::HasSlot(point + GridUtils::ToInt2(across) * aside))) {
                        break;
                    }
                    GrayBomb::Hit(point, aside, across, hitted, context);
                }
            }
        }
        // All directions advance together, one cell per 0.03 seconds. The step that drops the last
        // direction waits as well, so two cells of reach take about 0.09 seconds.
        co_yield WaitSeconds{0.03f};
    }
    while (animator && animator->IsPlaying("Destroying")) {
        co_yield NextFrame{};
    }
}

void CrossBomb::Serialize(pugi::xml_node& xContent) {
    WriteColor(xContent, color);
}

void CrossBomb::Deserialize(const pugi::xml_node& xContent, const Ref<SlotContent>& slotContent) {
    ReadColor(xContent, slotContent);
}

// Grey colour bomb

void NodeGrayBomb::Describe(TypeBuilder<NodeGrayBomb>& type) {}

void NodeGrayBomb::SetColor(ItemColor value) {
    targetColor = value;
    SetSpriteColor::PaintAll(*Entity(), value);
}

std::vector<Ref<Slot>> NodeGrayBomb::GetTargets(const Ref<IChip>& secondChip) {
    // Two fields share this name: the plain one is this class's, the qualified one is what
    // NodeBomb's own methods read. Without the copy they would go on with whatever colour the base
    // last held.
    NodeBomb::targetColor = targetColor;
    std::vector<Ref<Slot>> targets;
    const bool everything = secondChip.Is<NodeBomb>();
    for (const auto& [position, cell] : Slot::allActive) {
        if (!cell) {
            continue;
        }
        // Against another colour bomb the colour is ignored and empty cells are passed over, since
        // there is no content to ask. In the other case only the cell's colour counts.
        if (everything) {
            const Ref<ISlotContent> content = cell->GetCurrentContent();
            if (content && content->Destroyable()) {
                targets.push_back(cell);
            }
        } else if (cell->GetColor() == targetColor) {
            targets.push_back(cell);
        }
    }
    return targets;
}

void NodeGrayBomb::OnSetupByContentInfo(const Ref<Slot>&, const Ref<SlotContent>& info) {
    SetColor(DesignColor(info));
}

void NodeGrayBomb::OnSetup(const Ref<Slot>&) {
    // A physical colour from the design or an earlier SetColor stays, without a second painting.
    if (!ItemColorUtils::IsPhysicalColor(targetColor)) {
        SetColor(KeptOrDrawn(targetColor));
    }
}

void NodeGrayBomb::Serialize(pugi::xml_node& xContent) {
    WriteColor(xContent, targetColor);
}

void NodeGrayBomb::Deserialize(const pugi::xml_node& xContent, const Ref<SlotContent>& slotContent) {
    ReadColor(xContent, slotContent);
}

/*
 * Reads walls from the level's records, clears the neighbour links that they cross, has falling
 * worked out again and hands the edges to the BorderRenderer.
 */
#include "game/match3/pieces/extensions/wall.h"

#include "engine/core/reflection/type_builder.h"
#include "game/match3/board/slot.h"
#include "game/match3/levels/level_design.h"
#include "game/match3/session/session_info.h"
#include "game/match3/view/meshes/border_renderer.h"

using namespace Velder;

VELDER_REGISTER(Wall);

void Wall::Describe(TypeBuilder<Wall>& type) {}

// Both cells of a pair lead to one record: (2,3) looking Right and (3,3) looking Left both give
// (3,3), upright. Diagonal sides and neighbours missing from the design give `exist` false.
Wall::Coord Wall::GetCoord(int2 coord, Side side, const SlotRecords& slots) {
    Coord wall;
    if (!Ondrel::GameCore::Utils::IsStraight(side) || !slots.Contains(coord + side)) {
        return wall;
    }
    wall.exist = true;
    wall.vert = Ondrel::GameCore::Utils::Y(side) == 0;
    wall.coord = side == Side::Right || side == Side::Top ? coord + side : coord;
    return wall;
}

bool Wall::IsWall(int2 coord, Side side, const SlotRecords& slots, const Ref<LevelExtensionInfo>& info) {
    const Coord wall = GetCoord(coord, side, slots);
    if (!wall.exist) {
        return false;
    }
    const Ref<SlotExtension> record = info->Item(wall.coord, false);
    // A cell without a record has no wall.
    return record && record->Item(wall.vert ? vertKey : horizKey)->Bool();
}

void Wall::Setup(const Ref<LevelExtensionInfo>& info) {
    SlotRecords slots;
    for (const Ref<SlotSettings>& slot : SessionInfo::current->design->slots) {
        slots.Set(slot->position, slot);
    }
    std::vector<int2> verticalBorders;
    std::vector<int2> horizontalBorders;
    for (const auto& [position, slot] : Slot::all) {
        for (const Side side : Ondrel::GameCore::Utils::straightSides) {
            if (!Slot::HasSlot(position + side) || !IsWall(position, side, slots, info)) {
                continue;
            }
            // Cuts this cell's link only; the neighbour cuts its own when the loop reaches it and
            // finds the same record.
            slot->nearSlot.Set(side, nullptr);
            // Each wall is met from both its cells, so only Left and Top are collected, and each
            // is drawn once.
            if (side == Side::Left) {
                verticalBorders.push_back(position);
            } else if (side == Side::Top) {
                horizontalBorders.push_back(position + Side::Top);
            }
        }
    }
    // A separate loop, because falling must be worked out after all links are cut.
    for (const auto& [position, slot] : Slot::all) {
        slot->CulculateFallingSlot();
    }
    if (const Ref<BorderRenderer> borders = Entity()->GetComponent<BorderRenderer>()) {
        borders->Rebuild(std::move(verticalBorders), std::move(horizontalBorders));
    }
}

/*
 * Searches a cell's contents for the IBlockSpecialPieceExplosion marker; a null cell or null
 * content counts as no match, so callers can pass the result of a failed lookup.
 */
#include "game/match3/pieces/bombs/explosion_stops.h"

#include "game/match3/board/slot.h"
#include "game/match3/chips/chip_markers.h"

#include <algorithm>

bool ExplosionStops::Holds(const Velder::Ref<Slot>& cell) {
    return cell && std::ranges::any_of(cell->Content(), [](const Velder::Ref<ISlotContent>& content) {
               return content && content.Is<IBlockSpecialPieceExplosion>();
           });
}

// A content that is already being destroyed no longer counts, so a later explosion passes it.
bool ExplosionStops::Stops(const Velder::Ref<Slot>& cell) {
    return cell && std::ranges::any_of(cell->Content(), [](const Velder::Ref<ISlotContent>& content) {
               return content && !content->destroying && content.Is<IBlockSpecialPieceExplosion>();
           });
}

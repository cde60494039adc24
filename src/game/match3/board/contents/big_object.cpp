/*
 * Places contents that cover several cells: `Setup` turns the offsets of a shape into cells around
 * an anchor and attaches the same object to each. `BigContent::BigSetup` calls it after the
 * ordinary one-cell setup and passes its own `slots` as the list to fill.
 */
#include "game/match3/board/contents/big_object.h"

#include "engine/core/exception.h"
#include "engine/core/reflection/type_builder.h"
#include "game/match3/board/slot.h"

#include <algorithm>

void IBigBlock::Describe(Velder::TypeBuilder<IBigBlock>& type) {
    type.Field("editorColor", &IBigBlock::editorColor);
}
VELDER_REGISTER(IBigBlock);

void IBigModifier::Describe(Velder::TypeBuilder<IBigModifier>& type) {
    type.Field("editorColor", &IBigModifier::editorColor);
}
VELDER_REGISTER(IBigModifier);

Velder::Ref<Slot> BigObjectHelper::RequireSlot(int2 position) {
    if (const Velder::Ref<Slot> slot = Slot::HasSlot(position)) {
        return slot;
    }
    throw Velder::InvalidOperationException("The big object is located in the place without slot");
}

void BigObjectHelper::Setup(const Velder::Ref<Slot>& slot, std::vector<Velder::Ref<Slot>>& slots,
                            const Velder::Ref<ISlotContent>& obj) {
    // Null and contents that are not big are passed over without an error.
    const auto* big = obj ? dynamic_cast<const IBigObject*>(obj.Get()) : nullptr;
    if (!big) {
        return;
    }
    bool centered = false;
    for (const int2 offset : big->Shape()) {
        centered = centered || offset == int2::zero;
        // An anchor at (3, 4) with the offset (1, 0) claims the cell at (4, 4).
        const Velder::Ref<Slot> cell = RequireSlot(slot->position + offset);
        // Listed cells are skipped, so a repeated offset does not attach the object twice.
        if (std::ranges::find(slots, cell) == slots.end()) {
            cell->AttachContent(obj);
            slots.push_back(cell);
        }
    }
    if (!centered) {
        throw Velder::InvalidOperationException("The shape is not centered. It must contain a zero coordinate");
    }
}

std::vector<int2> BigObjectHelper::DefaultShape() {
    return {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
}

std::vector<int2> BigObjectHelper::RectangleShape(int2 size) {
    std::vector<int2> cells;
    // A size of (1, 2) gives (0, 0), (0, 1). A zero or negative side gives no cells, which `Setup`
    // rejects as not centered.
    for (int x = 0; x < size.x; ++x) {
        for (int y = 0; y < size.y; ++y) {
            cells.push_back({x, y});
        }
    }
    return cells;
}

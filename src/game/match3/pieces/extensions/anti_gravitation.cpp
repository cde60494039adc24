/*
 * Replaces each cell's falling directions with those that the design's record sets, looking the
 * flags up by the name of the Side.
 */
#include "game/match3/pieces/extensions/anti_gravitation.h"

#include "engine/core/reflection/enum_names.h"
#include "engine/core/reflection/type_builder.h"
#include "game/match3/board/slot.h"
#include "game/match3/levels/level_design.h"

using namespace Velder;

VELDER_REGISTER(AntiGravitation);

void AntiGravitation::Describe(TypeBuilder<AntiGravitation>& type) {}

void AntiGravitation::Setup(const Ref<LevelExtensionInfo>& info) {
    for (const auto& [position, slot] : Slot::all) {
        const Ref<SlotExtension> record = info->GetSlot(position);
        // Cleared before the record is checked, so a cell without one loses its previous
        // directions too.
        slot->falling.Clear();
        if (!record) {
            continue;
        }
        for (const Side side : Ondrel::GameCore::Utils::straightSides) {
            if (record->Item(std::string(EnumName(side)))->Bool()) {
                slot->falling.Set(side, nullptr);
            }
        }
        // Runs after every side is in, so it sees the cell's whole set.
        slot->CulculateFallingSlot();
    }
}

/*
 * Gathers the free cells along all of the cell's falling directions and picks one of them at
 * random, so where the ways part, chips spread over them.
 */
#include "game/match3/chips/physics/straight_chip_physic.h"

#include "engine/core/reflection/type_builder.h"
#include "game/match3/board/slot.h"
#include "game/match3/kit/utils/collection_utils.h"

VELDER_REGISTER(StraightChipPhysic);

Velder::Ref<Slot> StraightChipPhysic::GetFallingSlot(const Velder::Ref<Slot>& currentSlot) {
    std::vector<Velder::Ref<Slot>> free;
    for (const auto& [side, target] : currentSlot->falling) {
        if (IsAvailableForFalling(target)) {
            free.push_back(target);
        }
    }
    return Ondrel::GameCore::Utils::GetRandom(free);
}

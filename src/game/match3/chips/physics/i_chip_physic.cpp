/*
 * Keeps one shared instance of each concrete falling rule, found by a name made from its class
 * name. The registry is built at the first request, so a rule registered later is not seen. Since
 * the instances are shared, any state in a rule carries over from board to board.
 */
#include "game/match3/chips/physics/i_chip_physic.h"

#include "engine/core/reflection/type.h"
#include "game/match3/board/slot.h"
#include "game/match3/kit/utils/text_utils.h"

namespace {

struct Registry {
    Velder::OrderedMap<std::string, Velder::Ref<IChipPhysic>> physics;
    Velder::Ref<IChipPhysic> defaultPhysic;
};

const Registry& Registered() {
    static const Registry registry = [] {
        Registry built;
        for (const Velder::Type* type : Velder::TypeOf<IChipPhysic>().ConcreteSubclasses()) {
            const Velder::Ref<IChipPhysic> physic = type->Create().As<IChipPhysic>();
            const std::string name = IChipPhysic::GetName(*physic);
            built.physics.Add(name, physic);
            // The first rule marked IDefault wins; later ones are only listed.
            if (!built.defaultPhysic && physic.Is<IDefault>()) {
                built.defaultPhysic = physic;
            }
        }
        // With no marked rule the first listed one stands in; with no rules at all the default
        // stays null.
        if (!built.defaultPhysic && !built.physics.empty()) {
            built.defaultPhysic = built.physics.begin()->second;
        }
        return built;
    }();
    return registry;
}

} // namespace

const Velder::OrderedMap<std::string, Velder::Ref<IChipPhysic>>& IChipPhysic::Physics() {
    return Registered().physics;
}

Velder::Ref<IChipPhysic> IChipPhysic::DefaultPhysic() {
    return Registered().defaultPhysic;
}

std::string IChipPhysic::GetName(const IChipPhysic& physic) {
    return Ondrel::GameCore::Utils::NameFormat(physic.GetType().Name(), "", "ChipPhysic", true);
}

bool IChipPhysic::IsAvailableForFalling(const Velder::Ref<Slot>& slot) {
    // A null cell counts as not available, so callers can pass a missing neighbour.
    return slot && !slot->Chip() && !slot->block;
}

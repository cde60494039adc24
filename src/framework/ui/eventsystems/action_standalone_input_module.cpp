#include "framework/ui/eventsystems/action_standalone_input_module.h"

#include "engine/core/reflection/type_builder.h"
#include "engine/input/input.h"
#include "framework/ui/eventsystems/action_event_system.h"

namespace Tessaro::EventSystems {

using namespace Velder;

VELDER_REGISTER(ActionStandaloneInputModule);

const InputSource& ActionStandaloneInputModule::GetInput() const {
    return Input::Source();
}

void ActionStandaloneInputModule::Raycast(PointerEventData& pointer, std::vector<RaycastResult>& results) {
    // Only the world's own event system knows what a pointer may act on.
    if (const auto system = GetEventSystem().As<ActionEventSystem>()) {
        system->RaycastCamera(pointer, results);
    }
}

} // namespace Tessaro::EventSystems

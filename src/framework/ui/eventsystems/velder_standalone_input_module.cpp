/*
 * Forwards processing, updating and activation to StandaloneInputModule only while IsAsleep is
 * false, so an unfocused desktop window handles no input.
 */
#include "framework/ui/eventsystems/velder_standalone_input_module.h"

#include "engine/core/application.h"
#include "engine/core/reflection/type_builder.h"
#include "engine/ui/events/event_system.h"

namespace Tessaro::EventSystems {

using namespace Velder;

VELDER_REGISTER(VelderStandaloneInputModule);

bool VelderStandaloneInputModule::IsAsleep() const {
    // Without an event system the module counts as awake.
    const Ref<EventSystem> system = GetEventSystem();
    return Application::Settings().platform == RuntimePlatform::Desktop && system && !system->IsFocused();
}

void VelderStandaloneInputModule::Process() {
    if (!IsAsleep()) {
        StandaloneInputModule::Process();
    }
}

void VelderStandaloneInputModule::UpdateModule() {
    if (!IsAsleep()) {
        StandaloneInputModule::UpdateModule();
    }
}

void VelderStandaloneInputModule::ActivateModule() {
    if (!IsAsleep()) {
        StandaloneInputModule::ActivateModule();
    }
}

bool VelderStandaloneInputModule::ShouldActivateModule() const {
    // The second test goes past StandaloneInputModule to PointerInputModule's own check, so one
    // entry in the touch list is enough, whatever its phase.
    return StandaloneInputModule::ShouldActivateModule() ||
           (PointerInputModule::ShouldActivateModule() && !GetInput().touches.empty());
}

} // namespace Tessaro::EventSystems

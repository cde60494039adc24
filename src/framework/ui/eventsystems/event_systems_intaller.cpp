/*
 * Binds the event system and its input module in a dependency container, and looks after the one
 * it made. Resolving the event system leads to CreateEventSystem, and resolving the input module
 * goes through the event system first, so either request can bring it into being. Dispose destroys
 * what was created.
 */
#include "framework/ui/eventsystems/event_systems_intaller.h"

#include "engine/core/reflection/type_builder.h"
#include "engine/scene/instantiate.h"
#include "engine/ui/events/event_system.h"
#include "framework/core/dependency/binding_container.h"
#include "framework/ui/eventsystems/tq_standalone_input_module.h"

namespace Tessaro::EventSystems {

using namespace Velder;
using namespace Tessaro::Dependency;

void EventSystemsIntaller::SettingsData::Describe(TypeBuilder<SettingsData>& type) {
    type.Field("CreateAlways", &SettingsData::CreateAlways);
    type.Field("EventSystemPrefab", &SettingsData::EventSystemPrefab);
}

void EventSystemsIntaller::Describe(TypeBuilder<EventSystemsIntaller>& type) {
    type.Field("Settings", &EventSystemsIntaller::Settings);
}
VELDER_REGISTER(EventSystemsIntaller);

void EventSystemsIntaller::InstallBindings(IBindingContainer& container) {
    // Only an installer bound as IInitializable takes part in the container's start; otherwise
    // creation waits for the first request.
    if (Settings.CreateAlways) {
        container.Bind<IInitializable>().ToInstance(this);
    }
    container.Bind<IDisposable>().ToInstance(this);
    container.Bind<EventSystem>().ToMethod(this, &EventSystemsIntaller::CreateEventSystem);
    container.Bind<TQStandaloneInputModule>().ToMethod(this, &EventSystemsIntaller::GetInputModule);
}

Ref<EventSystem> EventSystemsIntaller::CreateEventSystem(IResolutionContainer& container) {
    if (!Settings.EventSystemPrefab) {
        throw InvalidOperationException("EventSystemsIntaller has no EventSystemPrefab");
    }
    const Ref<EventSystem> system = Velder::Instantiate(Settings.EventSystemPrefab);
    system->Entity()->SetName(Settings.EventSystemPrefab->Name());
    // With a transform in the container the event system lives and dies with that parent. Without
    // one it has to be kept across scene loads explicitly.
    if (const Ref<Transform> parent = container.Resolve<Transform>()) {
        system->GetTransform()->SetParent(parent);
    } else {
        DontDestroyOnLoad(system->Entity());
    }
    // Remembered for Dispose, which has no container to ask.
    _eventSystem = system;
    return system;
}

Ref<TQStandaloneInputModule> EventSystemsIntaller::GetInputModule(IResolutionContainer& container) {
    // The answer is kept, so one asked for before the event system exists must make it rather than stay empty.
    const Ref<EventSystem> system = container.Resolve<EventSystem>();
    // Null when the template carries no such module on the event system's entity.
    return system ? system->GetComponent<TQStandaloneInputModule>() : nullptr;
}

void EventSystemsIntaller::Initialize(IResolutionContainer& container) {
    // The result is dropped on purpose: resolving is what creates the event system.
    container.Resolve<EventSystem>();
}

void EventSystemsIntaller::Dispose() {
    // Stays empty when nobody ever asked for the event system, and then there is nothing to
    // destroy.
    if (_eventSystem) {
        Destroy(_eventSystem->Entity());
    }
}

} // namespace Tessaro::EventSystems

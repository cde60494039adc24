#include "framework/device/appevents/tessaro_app_events.h"

#include "engine/core/application.h"
#include "framework/device/appevents/platform/android_app_events.h"
#include "framework/device/appevents/platform/ios_app_events.h"
#include "framework/device/appevents/platform/velder_app_events.h"

using namespace Velder;

namespace Tessaro::AppEvents {
namespace {

Ref<BaseAppEvents> CreatePlatformComponent(const Ref<Transform>& parent) {
    const Ref<VelderEntity> entity = VelderEntity::Create("Tessaro.AppEvents.TessaroAppEvents", parent);
    DontDestroyOnLoad(entity);
    switch (Application::Settings().platform) {
    case RuntimePlatform::Android:
        return entity->AddComponent<AndroidAppEvents>();
    case RuntimePlatform::IPhonePlayer:
        return entity->AddComponent<IosAppEvents>();
    default:
        return entity->AddComponent<VelderAppEvents>();
    }
}

} // namespace

TessaroAppEvents::TessaroAppEvents(const Ref<Transform>& parent)
    : _appEvents(CreatePlatformComponent(parent)), _defaultCoroutine(_appEvents) {}

Utils::PriorityAction& TessaroAppEvents::WillGoBackground() {
    return _appEvents ? _appEvents->WillGoBackground() : _default;
}

Utils::PriorityAction& TessaroAppEvents::WasOnBackground() {
    return _appEvents ? _appEvents->WasOnBackground() : _default;
}

Utils::PriorityAction& TessaroAppEvents::GameWasLoaded() {
    return _appEvents ? _appEvents->GameWasLoaded() : _default;
}

Utils::PriorityCoroutineAction& TessaroAppEvents::AfterGameWasLoaded() {
    return _appEvents ? _appEvents->AfterGameWasLoaded() : _defaultCoroutine;
}

Utils::PriorityAction& TessaroAppEvents::GameWillRestart() {
    return _appEvents ? _appEvents->GameWillRestart() : _default;
}

Event<>& TessaroAppEvents::WasCovered() {
    return _appEvents ? _appEvents->WasCovered() : _defaultEvent;
}

Event<>& TessaroAppEvents::ReceivedMemoryWarning() {
    return _appEvents ? _appEvents->ReceivedMemoryWarning() : _defaultEvent;
}

Event<const AppSource&>& TessaroAppEvents::OpenedFromSource() {
    return _appEvents ? _appEvents->OpenedFromSource() : _defaultSourceEvent;
}

Event<>& TessaroAppEvents::ApplicationQuit() {
    return _appEvents ? _appEvents->ApplicationQuit() : _defaultEvent;
}

std::optional<AppSource> TessaroAppEvents::Source() const {
    return _appEvents ? _appEvents->Source() : std::nullopt;
}

void TessaroAppEvents::Dispose() {
    if (const Ref<BaseAppEvents> component = std::exchange(_appEvents, nullptr)) {
        // The destruction waits for the end of the frame; nothing may be raised until then either.
        component->Dispose();
        Destroy(component->Entity());
    }
}

void TessaroAppEvents::Forward(void (IAppEvents::*trigger)()) {
    if (const Ref<IAppEvents> component = _appEvents) {
        (component.Get()->*trigger)();
    }
}

} // namespace Tessaro::AppEvents

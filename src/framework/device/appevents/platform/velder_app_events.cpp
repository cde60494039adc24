#include "framework/device/appevents/platform/velder_app_events.h"

#include "engine/core/reflection/type_builder.h"

namespace Tessaro::AppEvents {

VELDER_REGISTER(VelderAppEvents);

void VelderAppEvents::Awake() {
    SetSource(AppSource(AppSource::Pairs{{"type", "velder"}}));
}

void VelderAppEvents::Start() {
    if (const std::string launchText = TakeStoredLaunchText(); !launchText.empty()) {
        SetSource(AppSource(launchText));
        _openedFromSource = false;
    }
    OpenOnce();
}

void VelderAppEvents::OnApplicationFocus(bool focused) {
    if (focused) {
        WasCovered().Raise();
    }
}

void VelderAppEvents::OnApplicationPause(bool paused) {
    if (paused) {
        TriggerWillGoBackground();
    } else {
        TriggerWasOnBackground();
        OpenOnce();
    }
}

void VelderAppEvents::OpenOnce() {
    if (!std::exchange(_openedFromSource, true)) {
        RaiseOpenedFromSource();
    }
}

} // namespace Tessaro::AppEvents

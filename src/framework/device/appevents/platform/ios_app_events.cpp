#include "framework/device/appevents/platform/ios_app_events.h"

#include "engine/core/reflection/type_builder.h"
#include "host/ios/ios_entries.h"

#include <algorithm>

using namespace Velder;

namespace Tessaro::AppEvents {

VELDER_REGISTER(IosAppEvents);

void IosAppEvents::Describe(TypeBuilder<IosAppEvents>& type) {
    type.Method("NotifyStatus", &IosAppEvents::NotifyStatus);
}

void IosAppEvents::Awake() {
    ClearAppSource();
    Entity()->SetName("Tessaro.AppEvents.IosAppEvents");
    DontDestroyOnLoad(Entity());
    Host::TQVelderAppEvents_Init(Name());
}

// No frame may follow the pause, so the statuses must not wait for one.
void IosAppEvents::OnApplicationPause(bool) {
    Host::TQVelderAppEvents_Flush();
}

void IosAppEvents::NotifyStatus(const std::string& message) {
    const std::optional<Status> status = ParseEnum<Status>(message, true);
    if (!status) {
        throw FormatException("\"" + message + "\" is not an application status");
    }
    switch (*status) {
    case Status::ACTIVE:
        OnBecameActive(_previousStatus);
        break;
    case Status::WILLGOBACKGROUND:
        TriggerWillGoBackground();
        break;
    case Status::WILLGOFOREGROUND:
        ClearAppSource();
        break;
    case Status::MEMORYWARNING:
        TriggerMemoryWarning();
        break;
    case Status::UPDATEDSOURCE:
        SetSource(AppSource(TakeStoredLaunchText()));
        break;
    case Status::FIRSTBOOT:
    case Status::BACKGROUND:
        break;
    }
    if (std::ranges::find(EventStatus, *status) == EventStatus.end()) {
        _previousStatus = *status;
    }
}

void IosAppEvents::OnBecameActive(Status previous) {
    if (previous == Status::FIRSTBOOT) {
        CheckApplicationSource();
    } else if (previous == Status::WILLGOFOREGROUND) {
        TriggerWasOnBackground();
        CheckApplicationSource();
    } else if (previous == Status::WILLGOBACKGROUND) {
        WasCovered().Raise();
    }
}

} // namespace Tessaro::AppEvents

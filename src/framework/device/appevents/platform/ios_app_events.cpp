#include "framework/device/appevents/platform/ios_app_events.h"

#include "engine/core/reflection/type_builder.h"
#include "host/ios/ios_entries.h"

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
    // These two are events, not states.
    if (status == Status::MEMORYWARNING) {
        TriggerMemoryWarning();
        return;
    }
    if (status == Status::UPDATEDSOURCE) {
        SetSource(AppSource(TakeStoredLaunchText()));
        return;
    }

    const Status previous = std::exchange(_previousStatus, *status);
    if (status == Status::ACTIVE) {
        OnBecameActive(previous);
    } else if (status == Status::WILLGOBACKGROUND) {
        TriggerWillGoBackground();
    } else if (status == Status::WILLGOFOREGROUND) {
        ClearAppSource();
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

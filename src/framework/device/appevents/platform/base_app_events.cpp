#include "framework/device/appevents/platform/base_app_events.h"

#include "engine/core/preferences.h"
#include "engine/core/reflection/type_builder.h"
#include "host/lifecycle/lifecycle.h"

using namespace Velder;

namespace Tessaro::AppEvents {

VELDER_REGISTER(EmptyAppEvents);

void BaseAppEvents::TriggerGameWasLoaded() {
    _gameWasLoaded.Run();
    _afterGameWasLoaded.Run();
}

void BaseAppEvents::TriggerApplicationQuit() {
    _quitAnnounced = true;
    _applicationQuit.Raise();
}

void BaseAppEvents::OnApplicationQuit() {
    // A game that ends itself has already said so.
    if (!_quitAnnounced) {
        TriggerApplicationQuit();
    }
}

void BaseAppEvents::Dispose() {
    _gameWasLoaded.Clear();
    _afterGameWasLoaded.Clear();
    _gameWillRestart.Clear();
    _willGoBackground.Clear();
    _wasOnBackground.Clear();
    _wasCovered.Clear();
    _receivedMemoryWarning.Clear();
    _openedFromSource.Clear();
    _applicationQuit.Clear();
}

Utils::StartedRoutine BaseAppEvents::StartCoroutine(const Routine& routine) {
    if (routine) {
        StartRoutine(routine);
    }
    return routine;
}

void BaseAppEvents::StopCoroutine(const Routine& routine) {
    if (routine) {
        StopRoutine(routine);
    }
}

void BaseAppEvents::RaiseOpenedFromSource() {
    _openedFromSource.Raise(_source.value_or(AppSource()));
}

std::string BaseAppEvents::TakeStoredLaunchText() {
    std::string text = Preferences::GetString(Host::Lifecycle::LaunchTextPreference);
    Preferences::DeleteKey(Host::Lifecycle::LaunchTextPreference);
    return text;
}

} // namespace Tessaro::AppEvents

#pragma once

#include "framework/device/appevents/i_app_events.h"

namespace Velder {
class Transform;
}

namespace Tessaro::AppEvents {

class BaseAppEvents;

/// The application events that the container hands out: it forwards to the running platform's component. Once that is
/// gone, registrations go to lists that nothing ever runs.
class TessaroAppEvents final : public Velder::Object, public IAppEvents {
public:
    /// Without a parent the component's object survives scene loads by itself.
    explicit TessaroAppEvents(const Velder::Ref<Velder::Transform>& parent = nullptr);

    Utils::PriorityAction& WillGoBackground() override;
    Utils::PriorityAction& WasOnBackground() override;
    Utils::PriorityAction& GameWasLoaded() override;
    Utils::PriorityCoroutineAction& AfterGameWasLoaded() override;
    Utils::PriorityAction& GameWillRestart() override;
    Velder::Event<>& WasCovered() override;
    Velder::Event<>& ReceivedMemoryWarning() override;
    Velder::Event<const AppSource&>& OpenedFromSource() override;
    Velder::Event<>& ApplicationQuit() override;
    std::optional<AppSource> Source() const override;

    void TriggerMemoryWarning() override { Forward(&IAppEvents::TriggerMemoryWarning); }
    void TriggerWillGoBackground() override { Forward(&IAppEvents::TriggerWillGoBackground); }
    void TriggerWasOnBackground() override { Forward(&IAppEvents::TriggerWasOnBackground); }
    void TriggerGameWasLoaded() override { Forward(&IAppEvents::TriggerGameWasLoaded); }
    void TriggerGameWillRestart() override { Forward(&IAppEvents::TriggerGameWillRestart); }
    void TriggerApplicationQuit() override { Forward(&IAppEvents::TriggerApplicationQuit); }
    void Dispose() override;

private:
    void Forward(void (IAppEvents::*trigger)());

    Velder::Ref<BaseAppEvents> _appEvents;
    Utils::PriorityAction _default;
    Utils::PriorityCoroutineAction _defaultCoroutine;
    Velder::Event<> _defaultEvent;
    Velder::Event<const AppSource&> _defaultSourceEvent;
};

} // namespace Tessaro::AppEvents

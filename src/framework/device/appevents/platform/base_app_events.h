#pragma once

#include "engine/scene/velder_behaviour.h"
#include "framework/core/scheduling/coroutine_runner.h"
#include "framework/device/appevents/i_app_events.h"

namespace Tessaro::AppEvents {

/// Holds the application's events. A subclass for each platform turns the operating system's callbacks into them.
class BaseAppEvents : public Velder::VelderBehaviour, public IAppEvents, public Utils::ICoroutineRunner {
public:
    Utils::PriorityAction& WillGoBackground() override { return _willGoBackground; }
    Utils::PriorityAction& WasOnBackground() override { return _wasOnBackground; }
    Utils::PriorityAction& GameWasLoaded() override { return _gameWasLoaded; }
    Utils::PriorityCoroutineAction& AfterGameWasLoaded() override { return _afterGameWasLoaded; }
    Utils::PriorityAction& GameWillRestart() override { return _gameWillRestart; }
    Velder::Event<>& WasCovered() override { return _wasCovered; }
    Velder::Event<>& ReceivedMemoryWarning() override { return _receivedMemoryWarning; }
    Velder::Event<const AppSource&>& OpenedFromSource() override { return _openedFromSource; }
    Velder::Event<>& ApplicationQuit() override { return _applicationQuit; }
    std::optional<AppSource> Source() const override { return _source; }

    void TriggerMemoryWarning() override { _receivedMemoryWarning.Raise(); }
    void TriggerWillGoBackground() override { _willGoBackground.Run(); }
    void TriggerWasOnBackground() override { _wasOnBackground.Run(); }
    void TriggerGameWasLoaded() override;
    void TriggerGameWillRestart() override { _gameWillRestart.Run(); }
    void TriggerApplicationQuit() override;
    void Dispose() override;

    Utils::StartedRoutine StartCoroutine(const Velder::Routine& routine) override;
    void StopCoroutine(const Velder::Routine& routine) override;

protected:
    void SetSource(AppSource source) { _source = std::move(source); }
    void RaiseOpenedFromSource();
    /// The launch link that the native side left in the preferences. It may carry a token, so reading deletes it.
    static std::string TakeStoredLaunchText();

private:
    void OnApplicationQuit() override;

    Utils::PriorityAction _gameWasLoaded;
    Utils::PriorityCoroutineAction _afterGameWasLoaded{this};
    Utils::PriorityAction _gameWillRestart;
    Utils::PriorityAction _willGoBackground;
    Utils::PriorityAction _wasOnBackground;
    Velder::Event<> _wasCovered;
    Velder::Event<> _receivedMemoryWarning;
    Velder::Event<const AppSource&> _openedFromSource;
    Velder::Event<> _applicationQuit;
    std::optional<AppSource> _source;
    bool _quitAnnounced = false;
};

/// Events that only the triggers raise.
class EmptyAppEvents final : public BaseAppEvents {};

} // namespace Tessaro::AppEvents

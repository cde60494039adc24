#pragma once

#include "engine/core/event.h"
#include "framework/core/disposable.h"
#include "framework/core/scheduling/priority_action.h"
#include "framework/device/appevents/app_source.h"

#include <optional>

namespace Tessaro::AppEvents {

/// Where the client learns about the application's life cycle and announces its own milestones.
class IAppEvents : public IDisposable {
public:
    virtual Utils::PriorityAction& WillGoBackground() = 0;
    /// The application returns after having been stopped, not only covered.
    virtual Utils::PriorityAction& WasOnBackground() = 0;
    virtual Utils::PriorityAction& GameWasLoaded() = 0;
    virtual Utils::PriorityCoroutineAction& AfterGameWasLoaded() = 0;
    virtual Utils::PriorityAction& GameWillRestart() = 0;

    /// The application returns after having been only covered.
    virtual Velder::Event<>& WasCovered() = 0;
    virtual Velder::Event<>& ReceivedMemoryWarning() = 0;
    /// At the first start and on every return from the background.
    virtual Velder::Event<const AppSource&>& OpenedFromSource() = 0;
    virtual Velder::Event<>& ApplicationQuit() = 0;

    /// The source of the latest opening; none before the platform has told.
    virtual std::optional<AppSource> Source() const = 0;

    virtual void TriggerMemoryWarning() = 0;
    virtual void TriggerWillGoBackground() = 0;
    virtual void TriggerWasOnBackground() = 0;
    virtual void TriggerGameWasLoaded() = 0;
    virtual void TriggerGameWillRestart() = 0;
    virtual void TriggerApplicationQuit() = 0;

    /// Announces the restart and loads the scene.
    void RestartGame(int sceneIndex = 0);
    void RestartGame(const std::string& sceneName);
    /// Moves the application to the background, and returns whether it could.
    bool QuitGame();
    /// Announces the quit and ends the process.
    void KillGame();

    using Callback = Velder::Delegate<void()>;
    /// Called once for each priority in use, before that priority's own callbacks.
    using PriorityCallback = Velder::Delegate<void(int)>;

    void RegisterWillGoBackground(int priority, Callback callback) {
        WillGoBackground().Add(priority, std::move(callback));
    }
    void UnregisterWillGoBackground(const Callback& callback) { WillGoBackground().Remove(callback); }
    void RegisterWillGoBackground(PriorityCallback callback) { WillGoBackground().Add(std::move(callback)); }
    void UnregisterWillGoBackground(const PriorityCallback& callback) { WillGoBackground().Remove(callback); }

    void RegisterGameWasLoaded(int priority, Callback callback) { GameWasLoaded().Add(priority, std::move(callback)); }
    void UnregisterGameWasLoaded(const Callback& callback) { GameWasLoaded().Remove(callback); }
    void RegisterGameWasLoaded(PriorityCallback callback) { GameWasLoaded().Add(std::move(callback)); }
    void UnregisterGameWasLoaded(const PriorityCallback& callback) { GameWasLoaded().Remove(callback); }

    void RegisterGameWillRestart(int priority, Callback callback) {
        GameWillRestart().Add(priority, std::move(callback));
    }
    void UnregisterGameWillRestart(const Callback& callback) { GameWillRestart().Remove(callback); }
    void RegisterGameWillRestart(PriorityCallback callback) { GameWillRestart().Add(std::move(callback)); }
    void UnregisterGameWillRestart(const PriorityCallback& callback) { GameWillRestart().Remove(callback); }
};

} // namespace Tessaro::AppEvents

#pragma once

#include "framework/backend/loading/loading_operation.h"
#include "framework/backend/login/errors/error_type.h"
#include "framework/ui/control/views/ui_view_controller.h"

namespace Tessaro::AppEvents {
class IAppEvents;
}
namespace Tessaro::Attributes {
class AttrDic;
}
namespace Tessaro::Base {
class Error;
}
namespace Tessaro::Crash {
class ICrashReporter;
}
namespace Tessaro::Locale {
class Localization;
}
namespace Tessaro::Login {
class GenericData;
class ILogin;
} // namespace Tessaro::Login
namespace Tessaro::UIComponents {
class BasicProgressBarController;
}
namespace Tessaro::Utils {
class INativeUtils;
}

namespace Tessaro::GameLoading {

class IGameErrorHandler;

/// The screen shown while the game starts. It runs its operations one after another under one progress bar, beginning
/// with the login, and announces that the game has loaded when the bar is full.
///
/// A subclass fills the services in before this class's `OnLoad`, and registers its own operations after it.
class GameLoadingController : public GUIControl::UIViewController {
public:
    static constexpr const char* ReleaseMessageKey = "gameloading.release_message_{0}";
    /// The expected duration of the login, and of the sending of crashes.
    static constexpr float FakeLoginDuration = 2;
    static constexpr int RetriesToShowSupportButton = 3;

    static void Describe(Velder::TypeBuilder<GameLoadingController>& type);

    /// At the end of the list or, while an operation runs, right after that one.
    void RegisterOperation(const Velder::Ref<ILoadingOperation>& operation);
    /// Begins the list again in the next frame. The operations keep their progress.
    virtual void Restart() { _currentOperationIndex = -1; }

    Velder::Ref<ILoadingOperation> CurrentOperation() const;
    /// By the clock when the operation has an expected duration.
    float CurrentOperationProgress() const;
    bool HasFinishedCurrentOperation() const;
    bool AllOperationsLoaded() const;
    /// Weighted by the expected durations, unless an operation has none.
    float Progress() const;
    static bool HasFinished(float progress) { return progress == 1; }

    std::string Message() const;
    std::string ReleaseMessage() const;

    /// Opens the game's store page.
    void OpenUpgrade();

    /// Raised when the bar is full, and when the screen disappears.
    Velder::Event<> AllOperationsLoadedEvent;

    Velder::Weak<Tessaro::Login::ILogin> Login;
    Velder::Weak<Locale::Localization> Localization;
    Velder::Weak<Tessaro::AppEvents::IAppEvents> AppEvents;
    Velder::Weak<Crash::ICrashReporter> CrashReporter;
    Velder::Weak<IGameErrorHandler> ErrorHandler;
    Velder::Weak<Utils::INativeUtils> NativeUtils;
    /// Set once the full bar has been announced.
    bool Paused = false;

protected:
    void OnLoad() override;
    void OnAppearing() override;
    void OnDisappearing() override;
    void Update() override;

    virtual void OnAllOperationsLoaded();
    /// The bar shows another message.
    virtual void OnOperationChange(const Velder::Ref<ILoadingOperation>& operation) {}
    virtual void OnOperationEnd(const Velder::Ref<ILoadingOperation>& operation) {}
    virtual void OnOperationStart(const Velder::Ref<ILoadingOperation>& operation) { operation->Start(); }

    Velder::Ref<UIComponents::BasicProgressBarController> _loadingProgressBar;

private:
    void StartNextOperation();
    void ShowProgress();
    void ShowProgressBar();

    void DoLogin();
    void OnLoginEnd(const Base::Error& err);
    void RegisterNotice(const Tessaro::Login::GenericData& data);
    Velder::Ref<LoadingOperation> RegisterPause(std::string message);
    void OnLoginError(Tessaro::Login::ErrorType type, const Base::Error& err,
                      const Velder::Ref<Attributes::AttrDic>& data);
    void OnUpgradeAnswered(bool upgrade);
    void OnLoginErrorShown() { Restart(); }
    void OnInvalidSecurityTokenShown() { Restart(); }

    void DoSendCrashesBeforeLoginOperation();

    int _releaseMessageAmount = 5;
    int _currentRetriesToShowSupportButton = 0;
    /// Templates may set it; the progress does not depend on it.
    float _speedUpTime = 0.5f;
    std::vector<Velder::Ref<ILoadingOperation>> _operations;
    int _currentOperationIndex = -1;
    float _currentOperationDuration = 0;
    Velder::Ref<LoadingOperation> _loginOperation;
    Velder::Ref<LoadingOperation> _sendCrashesBeforeLoginOperation;
};

} // namespace Tessaro::GameLoading

/*
 * Runs loading operations one at a time from the per-frame Update and merges their progress into
 * one bar and one message. OnLoad queues the login and then the sending of crashes, OnAppearing
 * rewinds the list, and Update moves on once the current operation's own progress is 1. Login
 * failures go to the error handler, and most of its answers rewind the list through Restart. The
 * methods share the operation list, the current index, which is -1 before the start and the list's
 * size after the end, and the clock of the current step.
 */
#include "framework/backend/loading/game_loading_controller.h"

#include "engine/core/exception.h"
#include "engine/core/reflection/type_builder.h"
#include "engine/core/text/format.h"
#include "engine/core/time.h"
#include "engine/scene/velder_entity.h"
#include "framework/backend/crash/i_crash_reporter.h"
#include "framework/backend/loading/i_game_error_handler.h"
#include "framework/backend/login/answer/generic_data.h"
#include "framework/backend/login/i_login.h"
#include "framework/collections/native/native_utils.h"
#include "framework/data/attributes/attr.h"
#include "framework/device/appevents/i_app_events.h"
#include "framework/device/locale/localization.h"
#include "framework/ui/control/widgets/basic_progress_bar_controller.h"
#include "host/desktop/url_opener.h"

#include <algorithm>
#include <cmath>

using namespace Velder;

namespace Tessaro::GameLoading {

void GameLoadingController::Describe(TypeBuilder<GameLoadingController>& type) {
    type.Field("_loadingProgressBar", &GameLoadingController::_loadingProgressBar);
    type.Field("_releaseMessageAmount", &GameLoadingController::_releaseMessageAmount);
    type.Field("_speedUpTime", &GameLoadingController::_speedUpTime);
}
VELDER_REGISTER(GameLoadingController);

void GameLoadingController::RegisterOperation(const Ref<ILoadingOperation>& operation) {
    // Nothing has started, so operations simply queue up in the order they are registered.
    if (_currentOperationIndex < 0) {
        _operations.push_back(operation);
    } else if (_currentOperationIndex >= static_cast<int>(_operations.size())) {
        // The list had run out: step back onto its last step, which has ended, so that the new one starts next.
        _operations.push_back(operation);
        // With three ended steps the index is 3; the push makes the size 4 and the index 2. The
        // next Update finds step 2 finished and starts step 3, the new one.
        _currentOperationIndex = static_cast<int>(_operations.size()) - 2;
    } else {
        // With the login running at index 0, a new step lands at 1, ahead of those already
        // waiting. Two steps registered during the same operation therefore run in reverse order.
        const auto next = std::min<std::size_t>(_currentOperationIndex + 1, _operations.size());
        _operations.insert(_operations.begin() + static_cast<std::ptrdiff_t>(next), operation);
    }
}

Ref<ILoadingOperation> GameLoadingController::CurrentOperation() const {
    // Both ends of the index range mean that no operation is current, so callers must expect null.
    if (_currentOperationIndex < 0 || _currentOperationIndex >= static_cast<int>(_operations.size())) {
        return nullptr;
    }
    return _operations[_currentOperationIndex];
}

float GameLoadingController::CurrentOperationProgress() const {
    const Ref<ILoadingOperation> operation = CurrentOperation();
    if (!operation) {
        return 0;
    }
    const float expected = operation->HasExpectedDuration() ? operation->ExpectedDuration() : 0;
    // A positive duration puts the clock in charge: 0.5 s into an expected 2 s gives 0.25. An
    // operation that finishes early jumps to 1 at once, and the clock's share stops growing at the
    // expected duration.
    if (expected > 0) {
        if (HasFinished(operation->Progress())) {
            return 1;
        }
        return std::min(_currentOperationDuration, expected) / expected;
    }
    // Without a usable duration the operation's own report counts, which also avoids dividing by
    // zero.
    return operation->Progress();
}

bool GameLoadingController::HasFinishedCurrentOperation() const {
    const Ref<ILoadingOperation> operation = CurrentOperation();
    // Asks the operation itself and not the clock, so a login slower than its expected duration is
    // not left behind.
    return operation && HasFinished(operation->Progress());
}

bool GameLoadingController::AllOperationsLoaded() const {
    // True for an empty list, whereas Progress gives 0 there.
    return std::ranges::all_of(
        _operations, [](const Ref<ILoadingOperation>& operation) { return HasFinished(operation->Progress()); });
}

float GameLoadingController::Progress() const {
    if (_operations.empty()) {
        return 0;
    }
    // A single operation without a duration switches the whole bar to equal shares, since
    // durations could not weigh it.
    const bool counted = std::ranges::any_of(
        _operations, [](const Ref<ILoadingOperation>& operation) { return !operation->HasExpectedDuration(); });
    if (counted) {
        // The second of four steps, half done, gives (1 + 0.5) / 4 = 0.375. Past the end the index
        // equals the size, which gives exactly 1.
        return (static_cast<float>(_currentOperationIndex) + CurrentOperationProgress()) /
               static_cast<float>(_operations.size());
    }
    float total = 0;
    float done = 0;
    for (int index = 0; index < static_cast<int>(_operations.size()); ++index) {
        const float expected = _operations[index]->ExpectedDuration();
        total += expected;
        if (index < _currentOperationIndex) {
            // Two steps of 2 s each, the second half done, give (2 + 1) / 4 = 0.75. After the last
            // step `done` has added the same values as `total` in the same order, so the exact
            // comparison in HasFinished holds.
            done += expected;
        } else if (index == _currentOperationIndex) {
            done += expected * CurrentOperationProgress();
        }
    }
    // Steps that weigh nothing cannot fill the bar by themselves.
    return total > 0 ? done / total : 0;
}

std::string GameLoadingController::ReleaseMessage() const {
    // An amount below 1 turns the release messages off.
    if (_releaseMessageAmount < 1) {
        return {};
    }
    // With the default amount of 5, progress 0.5 gives floor(2.5) = 2, and a full bar gives 5. The
    // localization therefore needs entries 0 to 5, one more than the amount.
    const int step = static_cast<int>(std::floor(static_cast<float>(_releaseMessageAmount) * Progress()));
    const std::string key = Format(ReleaseMessageKey, step);
    // A missing entry shows up as the key itself.
    return Localization ? Localization->Get(key, key) : key;
}

std::string GameLoadingController::Message() const {
    // Only a debug handler lets an operation's own message through, and an empty one still gives
    // way to the release message.
    if (ErrorHandler && ErrorHandler->Debug()) {
        if (const Ref<ILoadingOperation> operation = CurrentOperation()) {
            if (std::string message = operation->Message(); !message.empty()) {
                return message;
            }
        }
    }
    return ReleaseMessage();
}

void GameLoadingController::OpenUpgrade() {
    // The login may be missing or have no data yet; both lead to the native way of opening the
    // upgrade.
    const Ref<Login::GenericData> data = Login ? Login->Data() : nullptr;
    if (data && !data->StoreUrl.empty()) {
        Host::OpenUrl(data->StoreUrl);
    } else if (NativeUtils) {
        NativeUtils->OpenUpgrade();
    } else {
        // Reached only with neither a store address nor the native utilities.
        throw InvalidOperationException("Could not show upgrade");
    }
}

void GameLoadingController::OnLoad() {
    UIViewController::OnLoad();
    // Without a login there is no login step, and this class does not listen for its own loaded
    // event either.
    if (Login) {
        Login->ErrorEvent.Add(this, &GameLoadingController::OnLoginError);
        AllOperationsLoadedEvent.Add(this, &GameLoadingController::OnAllOperationsLoaded);
        _loginOperation = Make<LoadingOperation>(FakeLoginDuration, Callback<>(this, &GameLoadingController::DoLogin));
        RegisterOperation(_loginOperation);
    }
    if (CrashReporter) {
        _sendCrashesBeforeLoginOperation = Make<LoadingOperation>(
            FakeLoginDuration, Callback<>(this, &GameLoadingController::DoSendCrashesBeforeLoginOperation));
        RegisterOperation(_sendCrashesBeforeLoginOperation);
    }
}

void GameLoadingController::OnAppearing() {
    UIViewController::OnAppearing();
    // Only rewinds the index; the first operation starts in the next Update.
    Restart();
}

void GameLoadingController::OnDisappearing() {
    if (Login) {
        // Removed before the event below is raised, so login errors no longer reach a closing
        // screen.
        Login->ErrorEvent.Remove(this, &GameLoadingController::OnLoginError);
    }
    // A screen closed before the end still announces the load, once.
    if (AllOperationsLoadedEvent.HasListeners()) {
        AllOperationsLoadedEvent.Raise();
    }
    UIViewController::OnDisappearing();
}

void GameLoadingController::Update() {
    // Moves at most one step per frame. Past the end there is no current operation, so the index
    // stays where it is.
    if (_currentOperationIndex < 0 || HasFinishedCurrentOperation()) {
        StartNextOperation();
    }
    // Comes after the possible step change, so the frame's time counts for the step now running.
    _currentOperationDuration += Time::SmoothDeltaTime();
    ShowProgress();
    if (!Paused && HasFinished(Progress())) {
        // Keeps later frames from announcing the full bar again, and is set before the listeners
        // run.
        Paused = true;
        if (AllOperationsLoadedEvent.HasListeners()) {
            AllOperationsLoadedEvent.Raise();
        }
    }
}

void GameLoadingController::StartNextOperation() {
    if (const Ref<ILoadingOperation> ended = CurrentOperation()) {
        // The ending hook runs while the index still points at the ended operation.
        OnOperationEnd(ended);
    }
    // Stops at the size, the value by which RegisterOperation knows that the list has run out.
    if (_currentOperationIndex < static_cast<int>(_operations.size())) {
        ++_currentOperationIndex;
    }
    // Index and clock are both settled before the start, because an operation may finish or
    // register others while starting.
    _currentOperationDuration = 0;
    if (const Ref<ILoadingOperation> started = CurrentOperation()) {
        OnOperationStart(started);
    }
}

void GameLoadingController::ShowProgress() {
    if (!_loadingProgressBar) {
        return;
    }
    _loadingProgressBar->SetPercent(Progress());
    const std::string message = Message();
    // Compared first, so that the bar's text and the change hook are touched only when the message
    // differs; a bar without a message counts as empty.
    if (_loadingProgressBar->Message().value_or("") != message) {
        _loadingProgressBar->SetMessage(message);
        if (const Ref<ILoadingOperation> operation = CurrentOperation()) {
            OnOperationChange(operation);
        }
    }
}

void GameLoadingController::ShowProgressBar() {
    if (_loadingProgressBar) {
        _loadingProgressBar->Entity()->SetActive(true);
    }
}

void GameLoadingController::OnAllOperationsLoaded() {
    // Update and OnDisappearing can both raise the event; removing the listener on the first call
    // keeps the app events from being triggered twice.
    AllOperationsLoadedEvent.Remove(this, &GameLoadingController::OnAllOperationsLoaded);
    if (AppEvents) {
        AppEvents->TriggerGameWasLoaded();
    }
}

void GameLoadingController::DoLogin() {
    _loginOperation->SetMessage("logging in...");
    ShowProgressBar();
    // The operation stays unfinished until OnLoginEnd is called back.
    Login->Login({this, &GameLoadingController::OnLoginEnd});
}

void GameLoadingController::OnLoginEnd(const Base::Error& err) {
    const bool succeeded = Base::Error::IsNullOrEmpty(err);
    if (succeeded) {
        // Only a successful login clears the count, so failures add up across restarts.
        _currentRetriesToShowSupportButton = 0;
        if (const Ref<Login::GenericData> data = Login->Data()) {
            // Must come before Finish: the login is still the current operation, so the notice's
            // pause takes the place right after it.
            RegisterNotice(*data);
        }
    }
    // Finished on failure too; the error itself is handled in OnLoginError.
    _loginOperation->Finish(succeeded ? "login finished sucessfully" : "login finished with error");
}

void GameLoadingController::RegisterNotice(const Login::GenericData& data) {
    if (!ErrorHandler) {
        return;
    }
    // At most one notice is shown, and a suggested upgrade hides a maintenance message. A forced
    // upgrade is not handled here and falls through to the maintenance check.
    if (data.Upgrade && data.Upgrade->Type == Login::UpgradeType::Suggested) {
        const Ref<LoadingOperation> pause = RegisterPause("suggesting upgrade...");
        ErrorHandler->ShowUpgrade(*data.Upgrade, {this, [this, pause](bool upgrade) {
                                                      if (upgrade) {
                                                          OpenUpgrade();
                                                      }
                                                      // Finishes the pause for either answer, so that
                                                      // choosing later goes on loading.
                                                      pause->Finish();
                                                  }});
    } else if (data.Maintenance) {
        const Ref<LoadingOperation> pause = RegisterPause("showing maintenance message...");
        ErrorHandler->ShowMaintenance(data.Maintenance, {this, [pause] { pause->Finish(); }});
    }
}

Ref<LoadingOperation> GameLoadingController::RegisterPause(std::string message) {
    // Has no work to start; the caller must finish it once the player has answered, since the list
    // waits on it.
    const auto pause = Make<LoadingOperation>(0.0f);
    RegisterOperation(pause);
    pause->SetMessage(std::move(message));
    return pause;
}

void GameLoadingController::OnLoginError(Login::ErrorType type, const Base::Error& err,
                                         const Ref<Attributes::AttrDic>& data) {
    if (!ErrorHandler) {
        return;
    }
    // Set before any alert, as the handler builds its signature from it. Without data the old one
    // is cleared, so it cannot mark this failure.
    ErrorHandler->SetSignature(data ? data->GetValue("signature")->ToString() : std::string());
    const Ref<Login::GenericData> generic = Login ? Login->Data() : nullptr;
    switch (type) {
    case Login::ErrorType::MaintenanceMode:
        // Missing data is fine here: the handler fills in its default texts.
        ErrorHandler->ShowMaintenance(generic ? generic->Maintenance : std::nullopt,
                                      {this, &GameLoadingController::OnLoginErrorShown});
        break;
    case Login::ErrorType::InvalidSecurityToken:
        ErrorHandler->ShowInvalidSecurityToken({this, &GameLoadingController::OnInvalidSecurityTokenShown});
        break;
    case Login::ErrorType::Upgrade:
        // An upgrade error without details is taken as forced, which leaves the player no button
        // for later.
        ErrorHandler->ShowUpgrade(generic && generic->Upgrade ? *generic->Upgrade
                                                              : Login::UpgradeData(Login::UpgradeType::Forced),
                                  {this, &GameLoadingController::OnUpgradeAnswered});
        break;
    case Login::ErrorType::Connection:
        ErrorHandler->ShowConnection(err, {this, &GameLoadingController::OnLoginErrorShown});
        break;
    default:
        ErrorHandler->ShowLogin(err, {this, &GameLoadingController::OnLoginErrorShown},
                                _currentRetriesToShowSupportButton >= RetriesToShowSupportButton);
        ++_currentRetriesToShowSupportButton;
        break;
    }
}

void GameLoadingController::OnUpgradeAnswered(bool upgrade) {
    // Unlike the other answers, this one does not rewind the list.
    if (upgrade) {
        OpenUpgrade();
    }
}

void GameLoadingController::DoSendCrashesBeforeLoginOperation() {
    _sendCrashesBeforeLoginOperation->SetMessage("sending crashes before login...");
    ShowProgressBar();
    // Finished by the reporter's callback, whatever became of the crashes.
    CrashReporter->SendCrashesBeforeLogin({this, [this] { _sendCrashesBeforeLoginOperation->Finish(); }});
}

} // namespace Tessaro::GameLoading

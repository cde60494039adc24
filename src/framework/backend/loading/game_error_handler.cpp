/*
 * Turns backend failures and notices into alerts and hands the player's answer back through a
 * callback. Each Show method picks its texts through Text, TextOr or GetErrorMessage and passes
 * them to ShowAlert; maintenance first tries a popup on the scene's stack. The stack is looked up
 * at construction and after each scene load, until Dispose ends the listening. Alerts share the
 * stored signature, so a caller that wants its own must set it before calling a Show method.
 */
#include "framework/backend/loading/game_error_handler.h"

#include "engine/assets/scene_manager.h"
#include "framework/backend/loading/maintenance_mode_popup_controller.h"
#include "framework/core/base/debug_utils.h"
#include "framework/core/restart/restarter.h"
#include "framework/device/alert/i_alert_view.h"
#include "framework/device/appevents/i_app_events.h"
#include "framework/device/locale/localization.h"
#include "framework/social/services/support/i_helpshift.h"
#include "framework/ui/control/views/ui_stack_controller.h"

using namespace Velder;

namespace Tessaro::GameLoading {

GameErrorHandler::GameErrorHandler(Weak<Alert::IAlertView> alert, Weak<Locale::Localization> locale,
                                   Weak<AppEvents::IAppEvents> appEvents, PopupsFinder findPopups,
                                   Weak<Restart::IRestarter> restarter, Weak<Helpshift::IHelpshift> helpshift)
    : _alert(std::move(alert)),
      _locale(std::move(locale)),
      _appEvents(std::move(appEvents)),
      _restarter(std::move(restarter)),
      _helpshift(std::move(helpshift)),
      _findPopups(std::move(findPopups)),
      _debug(Base::DebugUtils::IsDebugBuild()) {
    // Paired with the Remove in Dispose, which needs the same object and method.
    SceneManager::SceneLoaded().Add(this, &GameErrorHandler::OnSceneLoaded);
    // The first lookup, for the scene already loaded; later scenes come through OnSceneLoaded.
    ReloadPopups();
}

void GameErrorHandler::Dispose() {
    SceneManager::SceneLoaded().Remove(this, &GameErrorHandler::OnSceneLoaded);
}

void GameErrorHandler::OnSceneLoaded(const Scene&, LoadSceneMode) {
    ReloadPopups();
}

std::string GameErrorHandler::Text(const char* key, const char* def) const {
    // The default also goes along to the localization, so it serves both when there is no
    // localization and when the key has no entry.
    return _locale ? _locale->Get(key, std::string(def)) : def;
}

std::string GameErrorHandler::TextOr(const std::optional<std::string>& given, const char* key, const char* def) const {
    // An empty string counts as not given, so a blank field from the server still leaves readable
    // text.
    return given && !given->empty() ? *given : Text(key, def);
}

std::string GameErrorHandler::GetErrorMessage(const Base::Error& err, const char* key, const char* def) const {
    if (_debug) {
        // Debug skips localization altogether, and the key and default go unused.
        return err.ToString();
    }
    // Tried in order: the localized error, or the client message when there is no localization;
    // then, if that is empty, the text for the key.
    const std::string message = _locale ? _locale->Get(err) : err.ClientMsg;
    return message.empty() ? Text(key, def) : message;
}

std::string GameErrorHandler::SignatureOf(const Base::Error& err) const {
    // A stored signature "queue-2" and error code 409 give "queue-2-409".
    return GameErrorHandlerExtensions::GetSignature(_signature, std::to_string(err.Code));
}

void GameErrorHandler::ShowAlert(Content content, Callback<int> answered) {
    // With no alert view nothing is shown and `answered` is not called, so whatever waits for the
    // answer does not go on.
    if (!_alert) {
        return;
    }
    // Each alert is set up on a clone, and the shared view serves only as the template.
    const Ref<Alert::IAlertView> alert = _alert->Clone();
    alert->SetTitle(std::move(content.Title));
    alert->SetMessage(std::move(content.Message));
    alert->SetSignature(std::move(content.Signature));
    alert->SetButtons(std::move(content.Buttons));
    alert->SetInput(false);
    alert->Show(std::move(answered));
}

Callback<int> GameErrorHandler::RetryOrSupport(Callback<> retry) {
    return {this, [this, retry](int button) {
                // Runs for whichever button was pressed; the second button opens the FAQ on top of
                // the retry and does not replace it.
                retry();
                if (button == 1 && _helpshift) {
                    _helpshift->ShowFAQ();
                }
            }};
}

void GameErrorHandler::ShowUpgrade(const Login::UpgradeData& data, Callback<bool> finished) {
    if (data.Type == Login::UpgradeType::Forced) {
        // A forced upgrade has a single button, so the index is ignored and `finished` gets true.
        ShowAlert({Text(ForceUpgradeTitleKey, ForceUpgradeTitleDef),
                   TextOr(data.Message, ForceUpgradeMessageKey, ForceUpgradeMessageDef),
                   _signature,
                   {Text(UpgradeButtonKey, UpgradeButtonDef)}},
                  Callback<int>::Unowned([finished](int) { finished(true); }));
        return;
    }
    // The button order decides the answer: index 0 is upgrade and gives true, index 1 is later and
    // gives false.
    ShowAlert({Text(SuggestedUpgradeTitleKey, SuggestedUpgradeTitleDef),
               TextOr(data.Message, SuggestedUpgradeMessageKey, SuggestedUpgradeMessageDef),
               _signature,
               {Text(UpgradeButtonKey, UpgradeButtonDef), Text(UpgradeLaterButtonKey, UpgradeLaterButtonDef)}},
              Callback<int>::Unowned([finished](int button) { finished(button == 0); }));
}

// Takes no callback, because the only way on is the restart.
void GameErrorHandler::ShowSync(const Base::Error& err) {
    ShowAlert({Text(SyncTitleKey, SyncTitleDef),
               Text(SyncMessageKey, SyncMessageDef),
               SignatureOf(err),
               {Text(SyncButtonKey, SyncButtonDef)}},
              {this, [this](int) { OnRestartGame(); }});
}

void GameErrorHandler::ShowMaintenance(const std::optional<Login::MaintenanceData>& data, Callback<> finished) {
    // Each text falls back by itself, so data holding only a title still gets the default message
    // and button.
    const std::string title =
        TextOr(data ? data->Title : std::nullopt, MaintenanceModeTitleKey, MaintenanceModeTitleDef);
    const std::string message =
        TextOr(data ? data->Message : std::nullopt, MaintenanceModeMessageKey, MaintenanceModeMessageDef);
    const std::string button =
        TextOr(data ? data->Button : std::nullopt, MaintenanceModeButtonKey, MaintenanceModeButtonDef);
    // Taking a strong reference tests the weak one and holds the stack while the popup is built
    // and pushed.
    if (const Ref<GUIControl::UIStackController> popups = _popups) {
        const Ref<MaintenanceModePopupController> popup = popups->CreateChild<MaintenanceModePopupController>();
        popup->SetTitleText(title);
        popup->SetMessageText(message);
        popup->SetButtonText(button);
        popup->SetSignature(_signature);
        // Set before the push, so that a popup on the stack already has its callback.
        popup->Dismissed = finished;
        popups->Push(popup, true);
        return;
    }
    // Without a stack the same three texts go into an alert, and its one button stands for
    // dismissing the popup.
    ShowAlert({title, message, _signature, {button}}, Callback<int>::Unowned([finished](int) { finished(); }));
}

void GameErrorHandler::ShowConnection(const Base::Error& err, Callback<> finished) {
    std::vector<std::string> buttons{Text(RetryButtonKey, RetryButtonDef)};
    if (_debug) {
        buttons.emplace_back(SkipButtonDef);
    }
    ShowAlert({Text(ConnectionErrorTitleKey, ConnectionErrorTitleDef),
               GetErrorMessage(err, ConnectionErrorMessageKey, ConnectionErrorMessageDef), SignatureOf(err),
               std::move(buttons)},
              Callback<int>::Unowned([finished](int) { finished(); }));
}

void GameErrorHandler::ShowInvalidSecurityToken(Callback<> restart) {
    ShowAlert({Text(InvalidSecurityTokenTitleKey, InvalidSecurityTokenTitleDef),
               Text(InvalidSecurityTokenMessageKey, InvalidSecurityTokenMessageDef),
               std::nullopt,
               {Text(RetryButtonKey, RetryButtonDef), Text(SupportButtonKey, SupportButtonDef)}},
              RetryOrSupport(std::move(restart)));
}

void GameErrorHandler::ShowLogin(const Base::Error& err, Callback<> finished, bool showSupportButton) {
    std::vector<std::string> buttons{Text(RetryButtonKey, RetryButtonDef)};
    if (showSupportButton) {
        // The support button must come second, since RetryOrSupport knows it by index 1.
        buttons.push_back(Text(SupportButtonKey, SupportButtonDef));
    }
    ShowAlert({Text(ResponseErrorTitleKey, ResponseErrorTitleDef),
               GetErrorMessage(err, ResponseErrorMessageKey, ResponseErrorMessageDef), SignatureOf(err),
               std::move(buttons)},
              RetryOrSupport(std::move(finished)));
}

// The link, the type and the data are not used, so the question reads the same for every link.
void GameErrorHandler::ShowLink(const Ref<Login::ILink>&, Login::LinkConfirmType, const Ref<Attributes::Attr>&,
                                Callback<Login::LinkConfirmDecision> cbk) {
    ShowAlert({Text(ConfirmLinkTitleKey, ConfirmLinkTitleDef),
               Text(ConfirmLinkMessageKey, ConfirmLinkMessageDef),
               _signature,
               {Text(ConfirmLinkButtonKeepKey, ConfirmLinkButtonKeepDef),
                Text(ConfirmLinkButtonChangeKey, ConfirmLinkButtonChangeDef),
                Text(ConfirmLinkButtonCancelKey, ConfirmLinkButtonCancelDef)}},
              Callback<int>::Unowned([cbk](int button) {
                  // Follows the button order above: 0 keeps, 1 changes, and any other index, such
                  // as 2, cancels. Reordering the buttons means changing this too.
                  cbk(button == 0   ? Login::LinkConfirmDecision::Keep
                      : button == 1 ? Login::LinkConfirmDecision::Change
                                    : Login::LinkConfirmDecision::Cancel);
              }));
}

void GameErrorHandler::OnRestartGame() {
    // The restarter comes first and the app events stand in for it; with neither, nothing happens.
    if (_restarter) {
        _restarter->RestartGame();
    } else if (_appEvents) {
        _appEvents->RestartGame();
    }
}

} // namespace Tessaro::GameLoading

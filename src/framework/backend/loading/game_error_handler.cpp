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

/// A text of the popups: its localization key, and the English that stands in for a missing entry.
struct ErrorText {
    const char* Key;
    const char* Default;
};

namespace {

constexpr ErrorText RetryButton{GameErrorHandler::RetryButtonKey, GameErrorHandler::RetryButtonDef};
constexpr ErrorText SupportButton{GameErrorHandler::SupportButtonKey, GameErrorHandler::SupportButtonDef};
constexpr ErrorText UpgradeButton{GameErrorHandler::UpgradeButtonKey, GameErrorHandler::UpgradeButtonDef};
constexpr ErrorText ForceUpgradeTitle{GameErrorHandler::ForceUpgradeTitleKey, GameErrorHandler::ForceUpgradeTitleDef};
constexpr ErrorText ForceUpgradeMessage{GameErrorHandler::ForceUpgradeMessageKey,
                                        GameErrorHandler::ForceUpgradeMessageDef};
constexpr ErrorText SuggestedUpgradeTitle{GameErrorHandler::SuggestedUpgradeTitleKey,
                                          GameErrorHandler::SuggestedUpgradeTitleDef};
constexpr ErrorText SuggestedUpgradeMessage{GameErrorHandler::SuggestedUpgradeMessageKey,
                                            GameErrorHandler::SuggestedUpgradeMessageDef};
constexpr ErrorText UpgradeLaterButton{GameErrorHandler::UpgradeLaterButtonKey,
                                       GameErrorHandler::UpgradeLaterButtonDef};
constexpr ErrorText SyncTitle{GameErrorHandler::SyncTitleKey, GameErrorHandler::SyncTitleDef};
constexpr ErrorText SyncMessage{GameErrorHandler::SyncMessageKey, GameErrorHandler::SyncMessageDef};
constexpr ErrorText SyncButton{GameErrorHandler::SyncButtonKey, GameErrorHandler::SyncButtonDef};
constexpr ErrorText MaintenanceModeTitle{GameErrorHandler::MaintenanceModeTitleKey,
                                         GameErrorHandler::MaintenanceModeTitleDef};
constexpr ErrorText MaintenanceModeMessage{GameErrorHandler::MaintenanceModeMessageKey,
                                           GameErrorHandler::MaintenanceModeMessageDef};
constexpr ErrorText MaintenanceModeButton{GameErrorHandler::MaintenanceModeButtonKey,
                                          GameErrorHandler::MaintenanceModeButtonDef};
constexpr ErrorText ConnectionErrorTitle{GameErrorHandler::ConnectionErrorTitleKey,
                                         GameErrorHandler::ConnectionErrorTitleDef};
constexpr ErrorText ConnectionErrorMessage{GameErrorHandler::ConnectionErrorMessageKey,
                                           GameErrorHandler::ConnectionErrorMessageDef};
constexpr ErrorText ResponseErrorTitle{GameErrorHandler::ResponseErrorTitleKey,
                                       GameErrorHandler::ResponseErrorTitleDef};
constexpr ErrorText ResponseErrorMessage{GameErrorHandler::ResponseErrorMessageKey,
                                         GameErrorHandler::ResponseErrorMessageDef};
constexpr ErrorText ConfirmLinkTitle{GameErrorHandler::ConfirmLinkTitleKey, GameErrorHandler::ConfirmLinkTitleDef};
constexpr ErrorText ConfirmLinkMessage{GameErrorHandler::ConfirmLinkMessageKey,
                                       GameErrorHandler::ConfirmLinkMessageDef};
constexpr ErrorText ConfirmLinkButtonCancel{GameErrorHandler::ConfirmLinkButtonCancelKey,
                                            GameErrorHandler::ConfirmLinkButtonCancelDef};
constexpr ErrorText ConfirmLinkButtonKeep{GameErrorHandler::ConfirmLinkButtonKeepKey,
                                          GameErrorHandler::ConfirmLinkButtonKeepDef};
constexpr ErrorText ConfirmLinkButtonChange{GameErrorHandler::ConfirmLinkButtonChangeKey,
                                            GameErrorHandler::ConfirmLinkButtonChangeDef};
constexpr ErrorText InvalidSecurityTokenTitle{GameErrorHandler::InvalidSecurityTokenTitleKey,
                                              GameErrorHandler::InvalidSecurityTokenTitleDef};
constexpr ErrorText InvalidSecurityTokenMessage{GameErrorHandler::InvalidSecurityTokenMessageKey,
                                                GameErrorHandler::InvalidSecurityTokenMessageDef};

} // namespace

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
    SceneManager::SceneLoaded().Add(this, &GameErrorHandler::OnSceneLoaded);
    ReloadPopups();
}

void GameErrorHandler::Dispose() {
    SceneManager::SceneLoaded().Remove(this, &GameErrorHandler::OnSceneLoaded);
}

void GameErrorHandler::OnSceneLoaded(const Scene&, LoadSceneMode) {
    ReloadPopups();
}

std::string GameErrorHandler::Text(const ErrorText& text) const {
    return _locale ? _locale->Get(text.Key, std::string(text.Default)) : text.Default;
}

std::string GameErrorHandler::TextOr(const std::optional<std::string>& given, const ErrorText& fallback) const {
    return given && !given->empty() ? *given : Text(fallback);
}

std::string GameErrorHandler::GetErrorMessage(const Base::Error& err, const ErrorText& fallback) const {
    if (_debug) {
        return err.ToString();
    }
    const std::string message = _locale ? _locale->Get(err) : err.ClientMsg;
    return message.empty() ? Text(fallback) : message;
}

std::string GameErrorHandler::SignatureOf(const Base::Error& err) const {
    return GameErrorHandlerExtensions::GetSignature(_signature, std::to_string(err.Code));
}

void GameErrorHandler::ShowAlert(Content content, Callback<int> answered) {
    if (!_alert) {
        return;
    }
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
                retry();
                if (button == 1 && _helpshift) {
                    _helpshift->ShowFAQ();
                }
            }};
}

void GameErrorHandler::ShowUpgrade(const Login::UpgradeData& data, Callback<bool> finished) {
    if (data.Type == Login::UpgradeType::Forced) {
        ShowAlert(
            {Text(ForceUpgradeTitle), TextOr(data.Message, ForceUpgradeMessage), _signature, {Text(UpgradeButton)}},
            Callback<int>::Unowned([finished](int) { finished(true); }));
        return;
    }
    ShowAlert({Text(SuggestedUpgradeTitle),
               TextOr(data.Message, SuggestedUpgradeMessage),
               _signature,
               {Text(UpgradeButton), Text(UpgradeLaterButton)}},
              Callback<int>::Unowned([finished](int button) { finished(button == 0); }));
}

void GameErrorHandler::ShowSync(const Base::Error& err) {
    ShowAlert({Text(SyncTitle), Text(SyncMessage), SignatureOf(err), {Text(SyncButton)}},
              {this, [this](int) { OnRestartGame(); }});
}

void GameErrorHandler::ShowMaintenance(const std::optional<Login::MaintenanceData>& data, Callback<> finished) {
    const std::string title = TextOr(data ? data->Title : std::nullopt, MaintenanceModeTitle);
    const std::string message = TextOr(data ? data->Message : std::nullopt, MaintenanceModeMessage);
    const std::string button = TextOr(data ? data->Button : std::nullopt, MaintenanceModeButton);
    if (const Ref<GUIControl::UIStackController> popups = _popups) {
        const Ref<MaintenanceModePopupController> popup = popups->CreateChild<MaintenanceModePopupController>();
        popup->SetTitleText(title);
        popup->SetMessageText(message);
        popup->SetButtonText(button);
        popup->SetSignature(_signature);
        popup->Dismissed = finished;
        popups->Push(popup, true);
        return;
    }
    ShowAlert({title, message, _signature, {button}}, Callback<int>::Unowned([finished](int) { finished(); }));
}

void GameErrorHandler::ShowConnection(const Base::Error& err, Callback<> finished) {
    std::vector<std::string> buttons{Text(RetryButton)};
    if (_debug) {
        buttons.emplace_back(GameErrorHandler::SkipButtonDef);
    }
    ShowAlert({Text(ConnectionErrorTitle), GetErrorMessage(err, ConnectionErrorMessage), SignatureOf(err),
               std::move(buttons)},
              Callback<int>::Unowned([finished](int) { finished(); }));
}

void GameErrorHandler::ShowInvalidSecurityToken(Callback<> restart) {
    ShowAlert({Text(InvalidSecurityTokenTitle),
               Text(InvalidSecurityTokenMessage),
               std::nullopt,
               {Text(RetryButton), Text(SupportButton)}},
              RetryOrSupport(std::move(restart)));
}

void GameErrorHandler::ShowLogin(const Base::Error& err, Callback<> finished, bool showSupportButton) {
    std::vector<std::string> buttons{Text(RetryButton)};
    if (showSupportButton) {
        buttons.push_back(Text(SupportButton));
    }
    ShowAlert(
        {Text(ResponseErrorTitle), GetErrorMessage(err, ResponseErrorMessage), SignatureOf(err), std::move(buttons)},
        RetryOrSupport(std::move(finished)));
}

void GameErrorHandler::ShowLink(const Ref<Login::ILink>&, Login::LinkConfirmType, const Ref<Attributes::Attr>&,
                                Callback<Login::LinkConfirmDecision> cbk) {
    ShowAlert({Text(ConfirmLinkTitle),
               Text(ConfirmLinkMessage),
               _signature,
               {Text(ConfirmLinkButtonKeep), Text(ConfirmLinkButtonChange), Text(ConfirmLinkButtonCancel)}},
              Callback<int>::Unowned([cbk](int button) {
                  cbk(button == 0   ? Login::LinkConfirmDecision::Keep
                      : button == 1 ? Login::LinkConfirmDecision::Change
                                    : Login::LinkConfirmDecision::Cancel);
              }));
}

void GameErrorHandler::OnRestartGame() {
    if (_restarter) {
        _restarter->RestartGame();
    } else if (_appEvents) {
        _appEvents->RestartGame();
    }
}

} // namespace Tessaro::GameLoading

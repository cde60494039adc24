/*
 * Declares the handler that shows backend failures to the player, together with the keys and
 * English texts it uses. Its services are weak references, tested before use, so a missing one
 * drops a feature or switches to a fallback. The signature and the debug flag are state kept
 * between calls: they shape the alerts shown afterwards. The popup stack belongs to the scene and
 * is fetched again through the finder whenever a scene loads.
 */
#pragma once

#include "framework/backend/loading/i_game_error_handler.h"
#include "framework/core/disposable.h"

#include <vector>

namespace Velder {
struct Scene;
// Without a stated type the enum is based on int, which makes this declaration enough to pass it
// by value below.
enum class LoadSceneMode;
} // namespace Velder
namespace Tessaro::Alert {
class IAlertView;
}
namespace Tessaro::AppEvents {
class IAppEvents;
}
namespace Tessaro::GUIControl {
class UIStackController;
}
namespace Tessaro::Helpshift {
class IHelpshift;
}
namespace Tessaro::Locale {
class Localization;
}
namespace Tessaro::Restart {
class IRestarter;
}

namespace Tessaro::GameLoading {

/// Shows failures of the backend as alerts, in the player's language and with a signature for support.
class GameErrorHandler : public Velder::Object, public IGameErrorHandler, public IDisposable {
public:
    using PopupsFinder = Velder::Delegate<Velder::Ref<GUIControl::UIStackController>()>;

    /// The popups' localization keys, and the English that stands in for a missing entry.
    static constexpr const char* RetryButtonKey = "game_errors.retry_button";
    // Shared by the connection, login and security token alerts, so a change here shows in all
    // three.
    static constexpr const char* RetryButtonDef = "Retry";
    // Has no key: the button is added only in debug and its text is not localized.
    static constexpr const char* SkipButtonDef = "Skip";
    // Its key lies outside the two groups used by the others, "game_errors." and "gameloading.".
    static constexpr const char* SupportButtonKey = "tid_support";
    static constexpr const char* SupportButtonDef = "Support";
    // Used by the forced and the suggested upgrade alike.
    static constexpr const char* UpgradeButtonKey = "game_errors.upgrade_button";
    static constexpr const char* UpgradeButtonDef = "Upgrade";
    static constexpr const char* ForceUpgradeTitleKey = "game_errors.force_upgrade_title";
    static constexpr const char* ForceUpgradeTitleDef = "Force Upgrade";
    static constexpr const char* ForceUpgradeMessageKey = "game_errors.force_upgrade_message";
    // Shown only when the upgrade data brings no message of its own or an empty one.
    static constexpr const char* ForceUpgradeMessageDef =
        "A new version of the game has been released \nIt is mandatory to upgrade to continue playing";
    static constexpr const char* SuggestedUpgradeTitleKey = "game_errors.suggested_upgrade_title";
    static constexpr const char* SuggestedUpgradeTitleDef = "Suggested Upgrade";
    static constexpr const char* SuggestedUpgradeMessageKey = "game_errors.suggested_upgrade_message";
    static constexpr const char* SuggestedUpgradeMessageDef =
        "A new version of the game has been released \nIt is recomended to upgrade";
    static constexpr const char* UpgradeLaterButtonKey = "game_errors.upgrade_later_button";
    static constexpr const char* UpgradeLaterButtonDef = "Later";
    // The sync texts are fixed by key; the error itself shows only through its code in the
    // signature.
    static constexpr const char* SyncTitleKey = "game_errors.sync_title";
    static constexpr const char* SyncTitleDef = "Syncronization Error";
    static constexpr const char* SyncMessageKey = "game_errors.sync_message";
    static constexpr const char* SyncMessageDef =
        "There was a problem syncronizing the game state with the server. The game will be restarted.";
    static constexpr const char* SyncButtonKey = "game_errors.sync_button";
    static constexpr const char* SyncButtonDef = "Ok";
    // The title, message and button of the maintenance data take precedence over these, each on
    // its own.
    static constexpr const char* MaintenanceModeTitleKey = "game_errors.maintenance_mode_title";
    static constexpr const char* MaintenanceModeTitleDef = "Maintenance Mode";
    static constexpr const char* MaintenanceModeMessageKey = "game_errors.maintenance_mode_message";
    static constexpr const char* MaintenanceModeMessageDef =
        "We are performing scheduled maintenance.\nWe should be back online shortly.";
    static constexpr const char* MaintenanceModeButtonKey = "game_errors.maintenance_mode_button";
    static constexpr const char* MaintenanceModeButtonDef = "Ok";
    static constexpr const char* ConnectionErrorTitleKey = "game_errors.connection_error_title";
    static constexpr const char* ConnectionErrorTitleDef = "Connection Error";
    // Last resort of GetErrorMessage, reached when the error yields no text of its own; in debug
    // it is not reached.
    static constexpr const char* ConnectionErrorMessageKey = "game_errors.connection_error_message";
    static constexpr const char* ConnectionErrorMessageDef =
        "Could not reach the server. Please check your connection and try again.";
    static constexpr const char* ResponseErrorTitleKey = "gameloading.response_error_title";
    static constexpr const char* ResponseErrorTitleDef = "Login Error";
    static constexpr const char* ResponseErrorMessageKey = "gameloading.response_error_message";
    // Reached in the same way as the connection message, for login failures.
    static constexpr const char* ResponseErrorMessageDef =
        "There was an unknown error logging in. Please try again later.";
    static constexpr const char* ConfirmLinkTitleKey = "game_errors.confirm_link_title";
    static constexpr const char* ConfirmLinkTitleDef = "Confirm Link accounts";
    static constexpr const char* ConfirmLinkMessageKey = "game_errors.confirm_link_message";
    static constexpr const char* ConfirmLinkMessageDef = "Choose which account should be linked";
    // Listed first here but shown last: ShowLink orders the buttons keep, change, cancel.
    static constexpr const char* ConfirmLinkButtonCancelKey = "game_errors.confirm_link_button_cancel";
    static constexpr const char* ConfirmLinkButtonCancelDef = "Cancel";
    static constexpr const char* ConfirmLinkButtonKeepKey = "game_errors.confirm_link_button_keep";
    static constexpr const char* ConfirmLinkButtonKeepDef = "Keep";
    static constexpr const char* ConfirmLinkButtonChangeKey = "game_errors.confirm_link_button_change";
    static constexpr const char* ConfirmLinkButtonChangeDef = "Change";
    // The security token texts are used as they are, since that alert is given no error to
    // describe.
    static constexpr const char* InvalidSecurityTokenTitleKey = "gameloading.invalid_security_token_title";
    static constexpr const char* InvalidSecurityTokenTitleDef = "Invalid Security token";
    static constexpr const char* InvalidSecurityTokenMessageKey = "gameloading.invalid_security_token_message";
    static constexpr const char* InvalidSecurityTokenMessageDef =
        "The game state has been corrupted and cannot recoverered automatically.\nPlease contact our support team or "
        "restart the game.";

    /// The last three are optional.
    GameErrorHandler(Velder::Weak<Alert::IAlertView> alert, Velder::Weak<Locale::Localization> locale,
                     Velder::Weak<AppEvents::IAppEvents> appEvents, PopupsFinder findPopups = {},
                     Velder::Weak<Restart::IRestarter> restarter = nullptr,
                     Velder::Weak<Helpshift::IHelpshift> helpshift = nullptr);

    // Stays in force until the next call, so a signature set for one failure also marks later
    // alerts unless it is replaced.
    void SetSignature(std::string signature) override { _signature = std::move(signature); }
    bool Debug() const override { return _debug; }
    // Replaces the value taken from the build at construction. It switches alerts to raw error
    // text, adds the skip button to connection alerts, and lets the loading screen show the
    // messages of its operations.
    void SetDebug(bool debug) override { _debug = debug; }

    void ShowUpgrade(const Login::UpgradeData& data, Velder::Callback<bool> finished) override;
    // The alert's button leads to OnRestartGame.
    void ShowSync(const Base::Error& err) override;
    /// As a popup view when the scene has a stack for them.
    void ShowMaintenance(const std::optional<Login::MaintenanceData>& data, Velder::Callback<> finished) override;
    // `finished` runs after any button, the debug one included.
    void ShowConnection(const Base::Error& err, Velder::Callback<> finished) override;
    // `restart` runs for both buttons, before the FAQ opens for the second.
    void ShowInvalidSecurityToken(Velder::Callback<> restart) override;
    void ShowLogin(const Base::Error& err, Velder::Callback<> finished, bool showSupportButton) override;
    // `cbk` gets exactly one of keep, change or cancel, worked out from the button index.
    void ShowLink(const Velder::Ref<Login::ILink>& link, Login::LinkConfirmType type,
                  const Velder::Ref<Attributes::Attr>& data, Velder::Callback<Login::LinkConfirmDecision> cbk) override;

    /// Looks the stack up again; it lives in the scene.
    void ReloadPopups() { _popups = _findPopups(); }
    // Does nothing when neither a restarter nor app events are there.
    void OnRestartGame();
    // Ends the listening for scene loads; the popup stack is then no longer refreshed by itself.
    void Dispose() override;

private:
    struct Content {
        std::string Title;
        std::string Message;
        // Empty for the security token alert; the other alerts pass the stored signature, with or
        // without an error code.
        std::optional<std::string> Signature;
        // The position in this list is the index the answer callback receives, counted from 0.
        std::vector<std::string> Buttons;
    };

    void OnSceneLoaded(const Velder::Scene& scene, Velder::LoadSceneMode mode);
    void ShowAlert(Content content, Velder::Callback<int> answered);
    /// For an alert whose second button asks for support.
    Velder::Callback<int> RetryOrSupport(Velder::Callback<> retry);

    /// The localization's text for the key, or the default without one.
    std::string Text(const char* key, const char* def) const;
    // Treats a missing and an empty `given` alike.
    std::string TextOr(const std::optional<std::string>& given, const char* key, const char* def) const;
    /// In debug the raw error; else the error's own localized text, or the key's without one.
    std::string GetErrorMessage(const Base::Error& err, const char* key, const char* def) const;
    // The stored signature joined with the error's code by a dash.
    std::string SignatureOf(const Base::Error& err) const;

    // The alert view acts as a template that is cloned for each alert.
    Velder::Weak<Alert::IAlertView> _alert;
    Velder::Weak<Locale::Localization> _locale;
    Velder::Weak<AppEvents::IAppEvents> _appEvents;
    Velder::Weak<Restart::IRestarter> _restarter;
    Velder::Weak<Helpshift::IHelpshift> _helpshift;
    // Empty when the scene offers no stack; maintenance then falls back to an alert.
    Velder::Weak<GUIControl::UIStackController> _popups;
    PopupsFinder _findPopups;
    // Has no initial value here, so every constructor must set it.
    bool _debug;
    std::string _signature;
};

} // namespace Tessaro::GameLoading

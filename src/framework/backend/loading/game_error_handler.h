#pragma once

#include "framework/backend/loading/i_game_error_handler.h"
#include "framework/core/disposable.h"

#include <vector>

namespace Velder {
struct Scene;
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

struct ErrorText;

/// Shows failures of the backend as alerts, in the player's language and with a signature for support.
class GameErrorHandler : public Velder::Object, public IGameErrorHandler, public IDisposable {
public:
    using PopupsFinder = Velder::Delegate<Velder::Ref<GUIControl::UIStackController>()>;

    /// The last three are optional.
    GameErrorHandler(Velder::Weak<Alert::IAlertView> alert, Velder::Weak<Locale::Localization> locale,
                     Velder::Weak<AppEvents::IAppEvents> appEvents, PopupsFinder findPopups = {},
                     Velder::Weak<Restart::IRestarter> restarter = nullptr,
                     Velder::Weak<Helpshift::IHelpshift> helpshift = nullptr);

    void SetSignature(std::string signature) override { _signature = std::move(signature); }
    bool Debug() const override { return _debug; }
    void SetDebug(bool debug) override { _debug = debug; }

    void ShowUpgrade(const Login::UpgradeData& data, Velder::Callback<bool> finished) override;
    void ShowSync(const Base::Error& err) override;
    /// As a popup view when the scene has a stack for them.
    void ShowMaintenance(const std::optional<Login::MaintenanceData>& data, Velder::Callback<> finished) override;
    void ShowConnection(const Base::Error& err, Velder::Callback<> finished) override;
    void ShowInvalidSecurityToken(Velder::Callback<> restart) override;
    void ShowLogin(const Base::Error& err, Velder::Callback<> finished, bool showSupportButton) override;
    void ShowLink(const Velder::Ref<Login::ILink>& link, Login::LinkConfirmType type,
                  const Velder::Ref<Attributes::Attr>& data, Velder::Callback<Login::LinkConfirmDecision> cbk) override;

    /// Looks the stack up again; it lives in the scene.
    void ReloadPopups() { _popups = _findPopups(); }
    void OnRestartGame();
    void Dispose() override;

private:
    struct Content {
        std::string Title;
        std::string Message;
        std::optional<std::string> Signature;
        std::vector<std::string> Buttons;
    };

    void OnSceneLoaded(const Velder::Scene& scene, Velder::LoadSceneMode mode);
    void ShowAlert(Content content, Velder::Callback<int> answered);
    /// For an alert whose second button asks for support.
    Velder::Callback<int> RetryOrSupport(Velder::Callback<> retry);

    std::string Text(const ErrorText& text) const;
    std::string TextOr(const std::optional<std::string>& given, const ErrorText& fallback) const;
    std::string GetErrorMessage(const Base::Error& err, const ErrorText& fallback) const;
    std::string SignatureOf(const Base::Error& err) const;

    Velder::Weak<Alert::IAlertView> _alert;
    Velder::Weak<Locale::Localization> _locale;
    Velder::Weak<AppEvents::IAppEvents> _appEvents;
    Velder::Weak<Restart::IRestarter> _restarter;
    Velder::Weak<Helpshift::IHelpshift> _helpshift;
    Velder::Weak<GUIControl::UIStackController> _popups;
    PopupsFinder _findPopups;
    bool _debug;
    std::string _signature;
};

} // namespace Tessaro::GameLoading

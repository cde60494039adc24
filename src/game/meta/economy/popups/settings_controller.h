/*
 * Declares the settings popup as a view controller whose public handlers take no arguments, so a
 * handler learns nothing from its caller about what was clicked beyond the fact of the call. Its
 * state falls into two groups, the images and labels of the popup and the services behind them,
 * all held through Ref. The service and widget classes are only forward-declared here, so a source
 * file that calls into one of them must include its header.
 */
#pragma once

#include "framework/ui/control/views/ui_view_controller.h"

class PlayerManager;

namespace Tessaro::Locale {
class Localization;
}
namespace Tessaro::Hardware {
class IAppInfo;
}
namespace Tessaro::Rating {
class IAppRater;
}
namespace Tessaro::Helpshift {
class IHelpshift;
}
namespace Tessaro::Login {
class ILogin;
}
namespace Velder {
class Image;
class Label;
} // namespace Velder

/// The map's settings: music and sound effects, the version and the player's id, rating and help.
class SettingsController : public Tessaro::GUIControl::UIViewController {
public:
    // These are pointers to text, so compare them by content and not with ==, which would compare
    // addresses.
    static constexpr const char* SettingsTitleKey = "settings.popup_title";
    static constexpr const char* SettingsMusicToggleKey = "settings.music_toggle";
    static constexpr const char* SettingsSfxToggleKey = "settings.sfx_toggle";
    static constexpr const char* SettingsRateAppButtonKey = "settings.rate_app_button";
    static constexpr const char* SettingsHelpButtonKey = "settings.help_button";
    static constexpr const char* SettingsInfoMessageKey = "settings.info_message";

    static void Describe(Velder::TypeBuilder<SettingsController>& type);

    /// Closing only hides the popup while this is set, for the opener that shows it again.
    bool KeptWhenClosed = false;

    void OnExitClicked();
    void OnMusicToggled();
    void OnEffectsToogled();
    void OnRateButtonClicked();
    void OnHelpClicked();

protected:
    void OnAwake() override;
    void OnAppearing() override;

private:
    void ShowSwitches();
    void PlayClick();

    // Each of the two switches has a separate image for on and for off, so a change of state
    // concerns both images of its pair.
    Velder::Ref<Velder::Image> _musicOnSprite;
    Velder::Ref<Velder::Image> _musicOffSprite;
    Velder::Ref<Velder::Image> _effectOnSprite;
    Velder::Ref<Velder::Image> _effectOffSprite;
    Velder::Ref<Velder::Label> _title;
    Velder::Ref<Velder::Label> _musicToggleLabel;
    Velder::Ref<Velder::Label> _sfxToggleLabel;
    Velder::Ref<Velder::Label> _rateAppButtonLabel;
    Velder::Ref<Velder::Label> _helpButtonLabel;
    Velder::Ref<Velder::Label> _info;

    Velder::Ref<Tessaro::Rating::IAppRater> _appRater;
    Velder::Ref<Tessaro::Hardware::IAppInfo> _appInfo;
    Velder::Ref<Tessaro::Helpshift::IHelpshift> _helpshift;
    Velder::Ref<Tessaro::Login::ILogin> _login;
    Velder::Ref<Tessaro::Locale::Localization> _localization;
    Velder::Ref<PlayerManager> _playerManager;
};

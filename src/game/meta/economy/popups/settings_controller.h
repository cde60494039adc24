#pragma once

#include "framework/ui/control/views/ui_view_controller.h"

/// The map's settings: music and sound effects, the version and the player's id, rating and help.
class SettingsController : public Tessaro::GUIControl::UIViewController {
public:
    static constexpr const char* SettingsTitleKey = "settings.popup_title";
    static constexpr const char* SettingsMusicToggleKey = "settings.music_toggle";
    static constexpr const char* SettingsSfxToggleKey = "settings.sfx_toggle";
    static constexpr const char* SettingsRateAppButtonKey = "settings.rate_app_button";
    static constexpr const char* SettingsHelpButtonKey = "settings.help_button";
    static constexpr const char* SettingsInfoMessageKey = "settings.info_message";

    void OnMusicToggleClicked();
    void OnSoundToggleClicked();
    void OnRateAppClicked();
    void OnHelpClicked();
    void OnExitClicked();
};

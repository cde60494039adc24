/*
 * Runs the settings screen: it switches music and sound effects, opens the rating view and the
 * help pages, and shows version and user details. OnAwake resolves the services once, OnAppearing
 * writes the texts and the switches, and the button handlers act on what was resolved. The two
 * switches live in the player model, and ShowSwitches redraws them from there after each toggle.
 * Services may be missing, in which case the parts that need them are skipped or fall back to
 * defaults.
 */
#include "game/meta/economy/popups/settings_controller.h"

#include "engine/audio/manager/named_sounds.h"
#include "engine/audio/manager/playlist_controller.h"
#include "engine/core/reflection/type_builder.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/graphics/label.h"
#include "framework/backend/login/i_login.h"
#include "framework/core/dependency/services.h"
#include "framework/device/hardware/i_app_info.h"
#include "framework/device/locale/i_localization_manager.h"
#include "framework/device/locale/localization.h"
#include "framework/social/services/rating/i_app_rater.h"
#include "framework/social/services/support/i_helpshift.h"
#include "game/meta/audio/audio_manager.h"
#include "game/meta/hub/player_manager.h"
#include "game/meta/model/player_model.h"

using namespace Velder;
using Tessaro::Dependency::Services;

namespace {

// Enables one image of the pair and disables the other, so a switch never shows both states when
// both images are set.
void ShowState(const Ref<Image>& on, const Ref<Image>& off, bool active) {
    if (on) {
        on->SetEnabled(active);
    }
    if (off) {
        off->SetEnabled(!active);
    }
}

// Without a label or a localization the text already on screen stays.
void SetLabel(const Ref<Label>& label, const Ref<Tessaro::Locale::Localization>& localization, const char* key) {
    if (label && localization) {
        label->SetText(localization->Get(key));
    }
}

} // namespace

VELDER_REGISTER(SettingsController);

void SettingsController::Describe(TypeBuilder<SettingsController>& type) {
    type.Field("_musicOnSprite", &SettingsController::_musicOnSprite);
    type.Field("_musicOffSprite", &SettingsController::_musicOffSprite);
    type.Field("_effectOnSprite", &SettingsController::_effectOnSprite);
    type.Field("_effectOffSprite", &SettingsController::_effectOffSprite);
    type.Field("_title", &SettingsController::_title);
    type.Field("_musicToggleLabel", &SettingsController::_musicToggleLabel);
    type.Field("_sfxToggleLabel", &SettingsController::_sfxToggleLabel);
    type.Field("_rateAppButtonLabel", &SettingsController::_rateAppButtonLabel);
    type.Field("_helpButtonLabel", &SettingsController::_helpButtonLabel);
    type.Field("_info", &SettingsController::_info);
    type.Method("OnExitClicked", &SettingsController::OnExitClicked);
    type.Method("OnMusicToggled", &SettingsController::OnMusicToggled);
    type.Method("OnEffectsToogled", &SettingsController::OnEffectsToogled);
    type.Method("OnRateButtonClicked", &SettingsController::OnRateButtonClicked);
    type.Method("OnHelpClicked", &SettingsController::OnHelpClicked);
}

// Each service is resolved with an empty fallback, which is why the handlers below check their
// pointers before use.
void SettingsController::OnAwake() {
    UIViewController::OnAwake();
    _appRater = Services::Resolve<Tessaro::Rating::IAppRater>({}, nullptr);
    _appInfo = Services::Resolve<Tessaro::Hardware::IAppInfo>({}, nullptr);
    _helpshift = Services::Resolve<Tessaro::Helpshift::IHelpshift>({}, nullptr);
    _login = Services::Resolve<Tessaro::Login::ILogin>({}, nullptr);
    const auto localizationManager = Services::Resolve<Tessaro::Locale::ILocalizationManager>({}, nullptr);
    // The manager's localization is preferred, and a directly registered one is used only when
    // there is no manager.
    _localization = localizationManager ? localizationManager->Localization()
                                        : Services::Resolve<Tessaro::Locale::Localization>({}, nullptr);
    _playerManager = Services::Resolve<PlayerManager>({}, nullptr);
}

// Texts are written on each appearance and not once in OnAwake, so a change of language or user id
// made in between is picked up.
void SettingsController::OnAppearing() {
    UIViewController::OnAppearing();
    SetLabel(_title, _localization, SettingsTitleKey);
    SetLabel(_musicToggleLabel, _localization, SettingsMusicToggleKey);
    SetLabel(_sfxToggleLabel, _localization, SettingsSfxToggleKey);
    SetLabel(_rateAppButtonLabel, _localization, SettingsRateAppButtonKey);
    SetLabel(_helpButtonLabel, _localization, SettingsHelpButtonKey);
    if (_info && _localization) {
        const std::string shortVersion = _appInfo ? _appInfo->ShortVersion() : std::string();
        const std::string version = _appInfo ? _appInfo->Version() : std::string();
        // The user id reads 0 when there is no login service.
        const std::string userId = _login ? std::to_string(_login->UserId()) : std::string("0");
        // The parameters go in the order short version, full version, user id, and the localized
        // message has to expect them that way.
        _info->SetText(_localization->GetWithParams(SettingsInfoMessageKey, shortVersion, version, userId));
    }
    ShowSwitches();
}

// Reads the model and keeps no state of its own, so it has to run after a flag has changed.
// Without a player model both switches show as on.
void SettingsController::ShowSwitches() {
    const Ref<PlayerModel> player = _playerManager ? Ref<PlayerModel>(_playerManager->PlayerModel) : nullptr;
    ShowState(_musicOnSprite, _musicOffSprite, !player || player->IsMusicActive);
    ShowState(_effectOnSprite, _effectOffSprite, !player || player->IsSoundEffectsActive);
}

void SettingsController::PlayClick() {
    if (_playerManager && _playerManager->AudioManager) {
        _playerManager->AudioManager->PlaySound("btn_main");
    }
}

void SettingsController::OnExitClicked() {
    // The click is played through the player manager's audio manager, so it does not need this
    // screen to be visible.
    Hide();
    PlayClick();
}

// Without a player model nothing is toggled, and the switch is drawn as on again.
void SettingsController::OnMusicToggled() {
    const Ref<PlayerModel> player = _playerManager ? Ref<PlayerModel>(_playerManager->PlayerModel) : nullptr;
    if (player) {
        player->IsMusicActive = !player->IsMusicActive;
        // The call takes a muted flag, the opposite of the model's. If music was on, the line
        // above makes IsMusicActive false, and true is passed here.
        PlaylistController::SetAllMuted(!player->IsMusicActive);
    }
    ShowSwitches();
    PlayClick();
}

void SettingsController::OnEffectsToogled() {
    const Ref<PlayerModel> player = _playerManager ? Ref<PlayerModel>(_playerManager->PlayerModel) : nullptr;
    if (player) {
        player->IsSoundEffectsActive = !player->IsSoundEffectsActive;
        // Also inverted, and read after the flip, so it passes on the new state. The click at the
        // end is requested only after the mute has changed.
        NamedSounds::SetMuted(!player->IsSoundEffectsActive);
    }
    ShowSwitches();
    PlayClick();
}

// The click is played even when there is no rating service to open.
void SettingsController::OnRateButtonClicked() {
    if (_appRater) {
        _appRater->ShowRateView();
    }
    PlayClick();
}

void SettingsController::OnHelpClicked() {
    if (_helpshift) {
        _helpshift->ShowFAQ();
    }
}

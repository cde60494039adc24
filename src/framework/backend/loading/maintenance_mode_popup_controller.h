/*
 * Declares three popups of the loading phase, which share a pattern: public fields hold the
 * widgets and services, setters or fields supply the texts, and a callback or event reports the
 * player's choice. A caller creates the popup, assigns the services and the callback, and then
 * lets it load, because two of the classes fill their labels in OnLoad. The popups decide nothing
 * about the game themselves; they leave what follows a press to the subscriber.
 */
#pragma once

#include "framework/ui/control/views/ui_view_controller.h"

namespace Velder {
class Button;
class Label;
} // namespace Velder
namespace Tessaro::Alert {
class IAlertView;
}
namespace Tessaro::Helpshift {
class IHelpshift;
}
namespace Tessaro::Locale {
class Localization;
}

namespace Tessaro::GameLoading {

/// The maintenance notice, for a scene that has a stack for popups. A text that is empty hides its part.
class MaintenanceModePopupController : public GUIControl::UIViewController {
public:
    static void Describe(Velder::TypeBuilder<MaintenanceModePopupController>& type);

    void SetTitleText(const std::string& text);
    void SetMessageText(const std::string& text);
    void SetSignature(const std::string& text);
    // Switches both the button around ButtonLabel and the one in Button, so a scene may assign
    // either or both. An empty text leaves the player nothing to press, and then Dismissed does
    // not come from the button.
    void SetButtonText(const std::string& text);
    /// Bound to the button.
    void OnButtonClicked();

    Velder::Ref<Velder::Label> TitleLabel;
    Velder::Ref<Velder::Label> MessageLabel;
    Velder::Ref<Velder::Label> SignatureLabel;
    Velder::Ref<Velder::Label> ButtonLabel;
    Velder::Ref<Velder::Button> Button;
    // Called after the popup was told to hide.
    Velder::Callback<> Dismissed;
};

/// Tells that the security token is no longer accepted, and offers support or a fresh start.
class InvalidSecurityTokenPopupController : public GUIControl::UIViewController {
public:
    // Each text is a pair: the Key is looked up in the localization, and the Def is the English
    // fallback for it. Keep the two together when adding a text.
    static constexpr const char* TitleKey = "gameloading.invalid_security_token_title";
    static constexpr const char* TitleDef = "Invalid Security token";
    static constexpr const char* MessageKey = "gameloading.invalid_security_token_message";
    static constexpr const char* MessageDef =
        "The game state has been corrupted and cannot recoverered automatically.\nPlease contact our support team or "
        "restart the game.";
    static constexpr const char* ContactButtonKey = "gameloading.invalid_security_token_contact_button";
    static constexpr const char* ContactButtonDef = "Contact";
    static constexpr const char* RestartButtonKey = "gameloading.invalid_security_token_restart_button";
    static constexpr const char* RestartButtonDef = "Restart";
    // The RestartGame texts belong to the confirmation alert that follows a press on the restart
    // button, not to the popup itself.
    static constexpr const char* RestartGameTitleKey = "gameloading.restart_game_title";
    static constexpr const char* RestartGameTitleDef = "Restart Game";
    static constexpr const char* RestartGameMessageKey = "gameloading.restart_game_message";
    static constexpr const char* RestartGameMessageDef =
        "This action will delete all your progress and data, are you sure you want to restart your game?";
    static constexpr const char* RestartGameYesButtonKey = "gameloading.restart_game_yes_button";
    static constexpr const char* RestartGameYesButtonDef = "Yes";
    static constexpr const char* RestartGameNoButtonKey = "gameloading.restart_game_no_button";
    static constexpr const char* RestartGameNoButtonDef = "No";

    static void Describe(Velder::TypeBuilder<InvalidSecurityTokenPopupController>& type);

    void SetTitleText(const std::string& text);
    void SetMessageText(const std::string& text);
    // Unlike the other texts this one has no default, so the caller has to supply it.
    void SetSignature(const std::string& text);
    void SetContactButtonText(const std::string& text);
    void SetRestartButtonText(const std::string& text);
    // Opens the support conversation and leaves the popup open.
    void OnContactButtonPressed();
    // Asks for confirmation first; Restart follows only after a Yes.
    void OnRestartButtonPressed();

    Velder::Ref<Velder::Label> TitleLabel;
    Velder::Ref<Velder::Label> MessageLabel;
    Velder::Ref<Velder::Label> SignatureLabel;
    Velder::Ref<Velder::Button> ContactButton;
    Velder::Ref<Velder::Button> RestartButton;
    // The three services are held weakly, so the popup does not keep them alive, and each is
    // tested before use.
    Velder::Weak<Locale::Localization> Localization;
    Velder::Weak<Alert::IAlertView> AlertView;
    Velder::Weak<Helpshift::IHelpshift> Helpshift;
    std::string ContactEmail;
    std::string Subject;
    std::string DefaultBody;
    // Raised after the player has confirmed the loss of all progress. The subscriber does the
    // actual reset.
    Velder::Callback<> Restart;

protected:
    void OnLoad() override;

private:
    std::string Localized(const char* key, const char* fallback) const;
};

/// A plain message with one button.
class GameLoadingErrorPopupController : public GUIControl::UIViewController {
public:
    static void Describe(Velder::TypeBuilder<GameLoadingErrorPopupController>& type);

    void OnButtonClicked();

    // Must be set before loading, since OnLoad copies it into Message.
    std::string Text;
    Velder::Event<> Dismissed;
    Velder::Ref<Velder::Label> Message;

protected:
    void OnLoad() override;
};

} // namespace Tessaro::GameLoading

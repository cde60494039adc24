/*
 * Turns a key, its parameters and an effect into the text that a derived label shows. Changes to
 * these pass through Refresh, which builds the content, applies the effect and hands the result to
 * ShowText. The table comes from ConnectToLocalization, which can also subscribe to later loads.
 */
#include "framework/ui/control/text/localized_text.h"

#include "engine/core/text/format.h"
#include "framework/core/dependency/services.h"
#include "framework/device/locale/i_localization_manager.h"

namespace Tessaro::GUIControl {

using namespace Velder;

void LocalizedText::SetKey(std::string key, TextEffect effect) {
    SetKey(std::move(key), {}, effect);
}

void LocalizedText::SetKey(std::string key, std::vector<std::string> parameters, TextEffect effect) {
    Key = std::move(key);
    Parameters = std::move(parameters);
    Effect = effect;
    Refresh();
}

void LocalizedText::UpdateParameters(std::vector<std::string> parameters) {
    Parameters = std::move(parameters);
    Refresh();
}

// Parameters and Effect stay as they were.
void LocalizedText::Clear() {
    _rawText.clear();
    Key.clear();
    ShowText("");
}

void LocalizedText::Refresh() {
    ShowText(WithEffect(LocalizedContent()));
}

std::string LocalizedText::LocalizedContent() {
    if (Key.empty()) {
        // Without a key the label keeps whatever it shows.
        return _rawText.empty() ? ShownText() : _rawText;
    }
    // Without a table the key itself is shown, unless a raw text was given.
    if (!_localization) {
        return _rawText.empty() ? Key : _rawText;
    }
    // Without parameters the text skips FormatList, so any placeholders in it stay as written.
    if (Parameters.empty()) {
        return _localization->Get(Key);
    }
    const std::vector<FormatArgument> arguments(Parameters.begin(), Parameters.end());
    return FormatList(_localization->Get(Key), arguments);
}

std::string LocalizedText::WithEffect(const std::string& text) const {
    if (Effect == TextEffect::None) {
        return text;
    }
    // The manager is held weakly and may be gone, in which case the current culture decides the
    // casing.
    const auto manager = _localizationManager.Get();
    const Locale::CultureInfo culture = manager ? manager->SelectedCultureInfo() : Locale::CultureInfo::Current();
    return Effect == TextEffect::ToUpper ? culture.ToUpper(text) : culture.ToLower(text);
}

void LocalizedText::ConnectToLocalization() {
    const Ref<Locale::ILocalizationManager> manager = Dependency::Services::Resolve<Locale::ILocalizationManager>();
    if (!manager) {
        throw InvalidOperationException("Could not find Localization");
    }
    _localizationManager = manager;
    _localization = manager->Localization();
    // With a fixed device language there is no subscription, and DisconnectFromLocalization tests
    // the same flag before removing it.
    if (!manager->UseAlwaysDeviceLanguage()) {
        manager->Loaded.Add(this, &LocalizedText::OnLoaded);
    }
}

void LocalizedText::DisconnectFromLocalization() {
    if (const Ref<Locale::ILocalizationManager> manager = _localizationManager;
        manager && !manager->UseAlwaysDeviceLanguage()) {
        manager->Loaded.Remove(this, &LocalizedText::OnLoaded);
    }
}

void LocalizedText::OnLoaded(const Locale::Locales&) {
    Refresh();
}

} // namespace Tessaro::GUIControl

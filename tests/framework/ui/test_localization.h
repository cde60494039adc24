/*
 * Serves texts from one table that the test refills, so a test decides which keys resolve and when
 * listeners hear of it. The current and the selected language are both the first of the supported
 * languages, and setting the current one changes nothing.
 */
#pragma once

#include "engine/core/object.h"
#include "framework/device/locale/i_localization_manager.h"

namespace UiTests {

/// A translation table that the test fills, and loads when it likes.
class TestLocalization final : public Velder::Object, public Tessaro::Locale::ILocalizationManager {
public:
    bool UseAlwaysDeviceLanguage() const override { return deviceLanguage; }
    void SetUseAlwaysDeviceLanguage(bool use) override { deviceLanguage = use; }
    const std::vector<std::string>& SupportedLanguages() const override { return _languages; }
    void SetSupportedLanguages(std::vector<std::string> languages) override { _languages = std::move(languages); }
    // The list needs at least one entry: front() of an empty vector is undefined, so
    // SetSupportedLanguages must not be given an empty list.
    const std::string& CurrentLanguage() const override { return _languages.front(); }
    void SetCurrentLanguage(const std::string&) override {}
    const std::string& SelectedLanguage() const override { return _languages.front(); }
    const Tessaro::Locale::CultureInfo& SelectedCultureInfo() const override { return culture; }
    Velder::Ref<Tessaro::Locale::Localization> Localization() const override { return table; }
    void Dispose() override {}

    void Load(std::initializer_list<std::pair<std::string, std::string>> texts) {
        // The same table object is refilled, and texts from an earlier load are dropped.
        table->Clear();
        for (const auto& [key, text] : texts) {
            table->Set(key, text);
        }
        // Raised last, so a listener that reads the table finds the new texts.
        Loaded.Raise(Tessaro::Locale::Locales());
    }

    Velder::Ref<Tessaro::Locale::Localization> table = Velder::Make<Tessaro::Locale::Localization>();
    Tessaro::Locale::CultureInfo culture{"en-US"};
    bool deviceLanguage = false;

private:
    std::vector<std::string> _languages{"en"};
};

} // namespace UiTests

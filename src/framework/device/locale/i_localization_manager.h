#pragma once

#include "engine/core/event.h"
#include "framework/core/disposable.h"
#include "framework/device/locale/culture_info.h"
#include "framework/device/locale/localization.h"

#include <vector>

namespace Tessaro::Locale {

/// Tables by language identifier.
using Locales = Velder::OrderedMap<std::string, Velder::Ref<Localization>>;

/// Chooses the language and keeps the one shared table filled with its texts.
class ILocalizationManager : public IDisposable {
public:
    /// While set, a chosen language is neither stored nor restored.
    virtual bool UseAlwaysDeviceLanguage() const = 0;
    virtual void SetUseAlwaysDeviceLanguage(bool use) = 0;

    virtual const std::vector<std::string>& SupportedLanguages() const = 0;
    virtual void SetSupportedLanguages(std::vector<std::string> languages) = 0;

    /// The identifier of the translation file that is loaded.
    virtual const std::string& CurrentLanguage() const = 0;
    /// Takes the nearest supported language; the empty text stands for the device's.
    virtual void SetCurrentLanguage(const std::string& language) = 0;

    /// What was asked for, before it was mapped to a supported language.
    virtual const std::string& SelectedLanguage() const = 0;
    virtual const CultureInfo& SelectedCultureInfo() const = 0;

    /// Never replaced, only refilled.
    virtual Velder::Ref<Locale::Localization> Localization() const = 0;

    /// Raised with every table loaded so far, each time the current language has loaded.
    Velder::Event<const Locales&> Loaded;
    Velder::Event<> LoadFailed;
};

} // namespace Tessaro::Locale

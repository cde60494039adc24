/*
 * Switches the localization manager through its supported languages, running the check after each
 * switch, and ends in English whatever language was set before.
 */
#include "languages.h"

#include "framework/core/dependency/services.h"
#include "framework/device/locale/i_localization_manager.h"
#include "framework/device/locale/localization.h"

#include <gtest/gtest.h>

namespace Testing {

void InEachLanguage(const std::function<void(const std::string& language)>& check) {
    const auto languages = Tessaro::Dependency::Services::Resolve<Tessaro::Locale::ILocalizationManager>();
    // A fatal assertion returns from this function, so an empty list runs no check and leaves the
    // language as it was.
    ASSERT_FALSE(languages->SupportedLanguages().empty()) << "no language to check the texts in";
    for (const std::string& language : languages->SupportedLanguages()) {
        languages->SetCurrentLanguage(language);
        check(language);
    }
    languages->SetCurrentLanguage(Tessaro::Locale::Localization::EnglishIdentifier);
}

} // namespace Testing

#include "framework/device/locale/culture_info.h"

#include "engine/core/text/strings.h"
#include "host/machine/user_locale.h"

using namespace Velder;

namespace Tessaro::Locale {
namespace {

/// Turkish has an "i" with a dot and one without, each in both cases.
bool KeepsDotOfI(const std::string& cultureName) {
    return cultureName == "tr" || cultureName.starts_with("tr-");
}

} // namespace

CultureInfo CultureInfo::Current() {
    const std::string country = Host::UserLocale::CountryCode();
    return {Host::UserLocale::LanguageCode() + (country.empty() ? "" : "-" + country)};
}

std::string CultureInfo::ToUpper(std::string text) const {
    if (KeepsDotOfI(Name)) {
        text = Strings::Replace(Strings::Replace(text, "i", "İ"), "ı", "I");
    }
    return Strings::ToUpper(text);
}

std::string CultureInfo::ToLower(std::string text) const {
    if (KeepsDotOfI(Name)) {
        text = Strings::Replace(Strings::Replace(text, "I", "ı"), "İ", "i");
    }
    return Strings::ToLower(text);
}

} // namespace Tessaro::Locale

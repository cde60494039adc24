#include "framework/device/locale/languages.h"

#include "framework/device/locale/localization.h"

#include <algorithm>
#include <map>

namespace Tessaro::Locale::Languages {
namespace {

using L = Localization;

const std::map<std::string_view, const char*> FileOfLanguage = {
    {L::CatalanIdentifier, L::SpanishIdentifier},
    {L::BasqueIdentifier, L::SpanishIdentifier},
    {L::GalicianIdentifier, L::SpanishIdentifier},
    {L::PortugueseIdentifier, L::BrasilianIdentifier},
    {L::TraditionalChineseIdentifier, TraditionalChineseServerIdentifier},
    {L::TraditionalChineseIdentifierCountry, TraditionalChineseServerIdentifier},
    {L::TraditionalHongKongChineseIdentifier, TraditionalChineseServerIdentifier},
    {L::TraditionalHongKongChineseIdentifierCountry, TraditionalChineseServerIdentifier},
    {L::SimplifiedChineseIdentifier, SimplifiedChineseServerIdentifier},
    {L::SimplifiedChineseIdentifierCountry, SimplifiedChineseServerIdentifier},
};

const std::map<std::string_view, const char*> CultureOfLanguage = {
    {L::EnglishIdentifier, EnglishUSIdentifier},
    {L::FrenchIdentifier, FrenchFRIdentifier},
    {L::TurkishIdentifier, TurkishTRIdentifier},
    {L::ItalianIdentifier, ItalianITIdentifier},
    {L::JapaneseIdentifier, JapaneseJPIdentifier},
    {L::KoreanIdentifier, KoreanKRIdentifier},
    {L::RussianIdentifier, RussianRUIdentifier},
    {L::SpanishIdentifier, SpanishESIdentifier},
    {L::CatalanIdentifier, SpanishESIdentifier},
    {L::GalicianIdentifier, SpanishESIdentifier},
    {L::BasqueIdentifier, SpanishESIdentifier},
    {L::GermanIdentifier, GermanDEIdentifier},
    {L::PortugueseIdentifier, PortuguesePTIdentifier},
    {L::BrasilianIdentifier, PortugueseBRIdentifier},
    {L::SimplifiedChineseIdentifier, ChineseCNIdentifier},
    {L::TraditionalChineseIdentifier, ChineseCNIdentifier},
    {SimplifiedChineseServerIdentifier, ChineseCNIdentifier},
    {TraditionalChineseServerIdentifier, ChineseCNIdentifier},
};

bool IsServed(const std::string& language, const std::vector<std::string>& fixedLanguages) {
    return std::ranges::count(fixedLanguages, language) > 0 ||
           std::ranges::count(fixedLanguages, FixLanguage(language)) > 0;
}

} // namespace

std::vector<std::string> DefaultSupportedLanguages() {
    return {L::EnglishIdentifier,
            L::SpanishIdentifier,
            L::GermanIdentifier,
            L::FrenchIdentifier,
            L::TurkishIdentifier,
            L::ItalianIdentifier,
            L::PortugueseIdentifier,
            L::RussianIdentifier,
            L::JapaneseIdentifier,
            L::KoreanIdentifier,
            L::BrasilianIdentifier,
            L::GalicianIdentifier,
            L::BasqueIdentifier,
            L::CatalanIdentifier,
            L::SimplifiedChineseIdentifier,
            L::TraditionalChineseIdentifier};
}

std::string FixLanguage(const std::string& language) {
    const auto found = FileOfLanguage.find(language);
    return found == FileOfLanguage.end() ? language : found->second;
}

CultureInfo GetCultureInfo(const std::string& language) {
    const auto found = CultureOfLanguage.find(language);
    return found == CultureOfLanguage.end() ? CultureInfo::Current() : CultureInfo{found->second};
}

std::optional<std::string> FindSupported(const std::string& language, const std::vector<std::string>& fixedLanguages) {
    for (const std::string& candidate : {language, language.substr(0, language.rfind('-'))}) {
        if (IsServed(candidate, fixedLanguages)) {
            return FixLanguage(candidate);
        }
    }
    return std::nullopt;
}

} // namespace Tessaro::Locale::Languages

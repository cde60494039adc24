#pragma once

#include "engine/core/object.h"
#include "engine/core/ordered_map.h"
#include "engine/core/text/format.h"

#include <optional>
#include <string>

namespace Tessaro::Base {
class Error;
}

namespace Tessaro::Locale {

/// The texts of one language by key, backed by a fallback table. In a debug build it can show missing keys instead.
class Localization final : public Velder::Object {
public:
    using Table = Velder::OrderedMap<std::string, std::string>;

    static constexpr const char* EnglishIdentifier = "en";
    static constexpr const char* SpanishIdentifier = "es";
    static constexpr const char* GermanIdentifier = "de";
    static constexpr const char* FrenchIdentifier = "fr";
    static constexpr const char* TurkishIdentifier = "tr";
    static constexpr const char* ItalianIdentifier = "it";
    static constexpr const char* PortugueseIdentifier = "pt";
    static constexpr const char* RussianIdentifier = "ru";
    static constexpr const char* JapaneseIdentifier = "ja";
    static constexpr const char* KoreanIdentifier = "ko";
    static constexpr const char* BrasilianIdentifier = "br";
    static constexpr const char* GalicianIdentifier = "gl";
    static constexpr const char* BasqueIdentifier = "eu";
    static constexpr const char* CatalanIdentifier = "ca";
    static constexpr const char* SimplifiedChineseIdentifier = "zh-Hans";
    static constexpr const char* TraditionalChineseIdentifier = "zh-Hant";
    static constexpr const char* TraditionalHongKongChineseIdentifier = "zh";
    static constexpr const char* SimplifiedChineseIdentifierCountry = "zh-CN";
    static constexpr const char* TraditionalChineseIdentifierCountry = "zh-TW";
    static constexpr const char* TraditionalHongKongChineseIdentifierCountry = "zh-HK";
    /// A missing text shown by its key in development: the language, then the key.
    static constexpr const char* DefaultFormat = "{0}<{1}>";

    Velder::Ref<Localization> Fallback;
    std::string Language;

    /// For a key that neither table holds: the default, or else the key itself.
    std::string Get(const std::string& key, const std::optional<std::string>& defaultString = {}) const;
    /// The text of the error's key in this table, or else the error's ready text.
    std::string Get(const Base::Error& err, const std::optional<std::string>& defaultString = {}) const;
    std::string GetDefault(const std::optional<std::string>& defaultString, const std::string& key) const;

    /// The text, with its placeholders {0}, {1}, ... replaced.
    template <class... Args>
    std::string GetWithParams(const std::string& key, const Args&... args) const {
        return Velder::Format(Get(key), args...);
    }

    const Table& Strings() const { return _strings; }
    /// Does not ask the fallback.
    bool ContainsKey(const std::string& key) const;
    void Set(const std::string& key, std::string text);
    void Add(const Localization& other);
    void Clear();

    /// Has no effect outside a debug build.
    void SetShowKeysOnDevMode(bool show);
    std::string ToString() const;

private:
    Table _strings;
    bool _showKeysOnDevMode = false;
};

} // namespace Tessaro::Locale

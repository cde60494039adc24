#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace Tessaro::Locale {

/// The downloaded translation files of one language. Each is named by the language's prefix and its entity tag.
class TranslationCache {
public:
    static constexpr const char* JsonExtension = ".json";

    TranslationCache(std::string directory, std::string filePrefix)
        : _directory(std::move(directory)), _filePrefix(std::move(filePrefix)) {}

    /// The path of the cached file; empty without one.
    std::string FindLocalizationFile() const;
    /// The tag of the cached file, without quotation marks; empty without one.
    std::string FindLanguageEtag() const;

    /// Writes the file of the new tag, and only then deletes that of the old one.
    void Replace(const std::string& oldEtag, const std::string& newEtag, std::span<const std::uint8_t> body) const;

private:
    std::string PathOf(const std::string& etag) const;

    std::string _directory;
    std::string _filePrefix;
};

} // namespace Tessaro::Locale

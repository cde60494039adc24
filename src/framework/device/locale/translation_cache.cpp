/*
 * Keeps the entity tag in the file's name, so text and tag cannot get separated and no index is
 * needed.
 */
#include "framework/device/locale/translation_cache.h"

#include "engine/core/text/strings.h"
#include "framework/data/files/file_utils.h"
#include "framework/data/query/percent_encoding.h"

using namespace Tessaro::Attributes;
using namespace Tessaro::IO;

namespace Tessaro::Locale {

std::string TranslationCache::FindLocalizationFile() const {
    // A folder that cannot be listed counts as empty. The first match is taken; the prefix must
    // match in case, the extension need not.
    for (const std::string& path : FileUtils::GetFilesInDirectory(_directory).value_or(std::vector<std::string>{})) {
        const std::string name = FileUtils::GetFileName(path);
        if (name.starts_with(_filePrefix) && Velder::Strings::ToLower(name).ends_with(JsonExtension)) {
            return path;
        }
    }
    return {};
}

std::string TranslationCache::FindLanguageEtag() const {
    const std::string path = FindLocalizationFile();
    if (path.empty()) {
        return {};
    }
    // A name ending in "_en_a%5Fb.json" yields "a%5Fb", decoded to "a_b". The last dot is the
    // extension's, so dots within the tag do no harm.
    const std::size_t start = path.rfind('_') + 1;
    return PercentEncoding::Decode(path.substr(start, path.rfind('.') - start));
}

void TranslationCache::Replace(const std::string& oldEtag, const std::string& newEtag,
                               std::span<const std::uint8_t> body) const {
    FileUtils::WriteAllBytes(PathOf(newEtag), body);
    // With equal tags both paths are the same, and deleting would remove the file just written.
    if (!oldEtag.empty() && oldEtag != newEtag) {
        FileUtils::DeleteFile(PathOf(oldEtag));
    }
}

std::string TranslationCache::PathOf(const std::string& etag) const {
    // The tag comes from the network: a "/" in it would leave the folder, and a "_" would spoil reading it back.
    return FileUtils::Combine(_directory, _filePrefix + PercentEncoding::Encode(etag, "-") + JsonExtension);
}

} // namespace Tessaro::Locale

/*
 * Builds the download URL and the cache file prefix of a language by filling placeholders in two
 * fixed patterns. Both go through `Format`, so they name project, platform and environment alike.
 */
#include "framework/device/locale/location_data.h"

#include "engine/core/reflection/type_builder.h"
#include "engine/core/text/strings.h"
#include "framework/core/environment/backend_environment.h"

using namespace Velder;

namespace Tessaro::Locale {
namespace {

// Project "qim", platform "ios", language "en", id "e1" and key "k1" give
// "/deploy/qim/ios/e1/qim_ios_en_e1_k1.json".
constexpr const char* PathFormat = "/deploy/<PROJ>/<PLAT>/<ENV>/<PROJ>_<PLAT>_<LANG>_<ENV>_<KEY>.json";
// The closing "_" separates the language from the tag that `TranslationCache` appends, and keeps
// the prefix of "en" from matching a file of "en-GB". The pattern has no <KEY>, so the key does
// not end up in file names.
constexpr const char* FilePrefixFormat = "<PROJ>_localization_<PLAT>_<ENV>_<LANG>_";

} // namespace

void EnvironmentData::Describe(TypeBuilder<EnvironmentData>& type) {
    type.Field("EnvironmentType", &EnvironmentData::EnvironmentType);
    type.Field("Id", &EnvironmentData::Id);
    type.Field("SecretKey", &EnvironmentData::SecretKey);
}

std::string LocationData::Format(std::string pattern, const std::string& language, Base::EnvironmentType type) const {
    pattern =
        Strings::Replace(Strings::Replace(pattern, ProjectIdPlaceholder, ProjectId), PlatformPlaceholder, Platform);
    // If a type is listed twice, the first entry wins, as its values have already taken the
    // placeholders.
    for (const EnvironmentData& environment : EnvironmentsData) {
        if (environment.EnvironmentType == type) {
            pattern = Strings::Replace(Strings::Replace(pattern, EnvionmentIdPlaceholder, environment.Id),
                                       SecretKeyPlaceholder, environment.SecretKey);
        }
    }
    return Strings::Replace(pattern, LanguagePlaceholder, language);
}

std::string LocationData::GetUrl(const std::string& language, const Base::Environment& environment) const {
    const std::string origin = Base::SecureOriginOf(ServerUrl.empty() ? environment.Url : ServerUrl);
    // An empty result tells `DownloadLocalization` to skip the request.
    return origin.empty() ? origin : origin + Format(PathFormat, language, environment.Type);
}

std::string LocationData::GetFilePrefix(const std::string& language, Base::EnvironmentType type) const {
    return Format(FilePrefixFormat, language, type);
}

} // namespace Tessaro::Locale

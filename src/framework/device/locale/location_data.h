#pragma once

#include "framework/core/environment/backend_environment.h"

#include <string>
#include <vector>

namespace Velder {
template <class T>
class TypeBuilder;
}

namespace Tessaro::Locale {

/// How the translation server knows one backend environment.
struct EnvironmentData {
    static void Describe(Velder::TypeBuilder<EnvironmentData>& type);

    Base::EnvironmentType EnvironmentType{};
    std::string Id;
    std::string SecretKey;
};

/// Where a language's file lies on the translation server, and what it is called in the cache.
struct LocationData {
    static constexpr const char* DefaultProjectId = "qim";
    static constexpr const char* ProjectIdPlaceholder = "<PROJ>";
    static constexpr const char* PlatformPlaceholder = "<PLAT>";
    static constexpr const char* EnvionmentIdPlaceholder = "<ENV>";
    static constexpr const char* SecretKeyPlaceholder = "<KEY>";
    static constexpr const char* LanguagePlaceholder = "<LANG>";

    /// Scheme and host. While it is empty, the backend's own server is asked.
    std::string ServerUrl;
    std::string ProjectId = DefaultProjectId;
    std::vector<EnvironmentData> EnvironmentsData;
    /// The server keeps one set of files, under this name, for all platforms.
    std::string Platform = "ios";

    /// Fills in <PROJ>, <PLAT>, <LANG> and, for an environment that is listed, <ENV> and <KEY>.
    std::string Format(std::string pattern, const std::string& language, Base::EnvironmentType type) const;
    /// Empty when there is no server. The URL holds the secret key: it is never logged, and leaves the machine only
    /// over HTTPS.
    std::string GetUrl(const std::string& language, const Base::Environment& environment) const;
    std::string GetFilePrefix(const std::string& language, Base::EnvironmentType type) const;
};

} // namespace Tessaro::Locale

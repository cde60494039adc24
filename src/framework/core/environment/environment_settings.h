#pragma once

#include "framework/core/base/settings_asset.h"

namespace Tessaro::Base {

/// Lets a build, or the program's options, force the backend's URL.
class EnvironmentSettings final : public SettingsAsset<EnvironmentSettings> {
public:
    static constexpr const char* FolderName = "Environment/";
    static constexpr const char* FileName = "Environment";
    /// The name under which build tooling supplies the URL.
    static constexpr const char* EnvironmentUrlEnvironmentKey = "TQ_DEFAULT_ENVIRONMENT";

    static void Describe(Velder::TypeBuilder<EnvironmentSettings>& type);

    /// Empty when no URL is forced.
    std::string EnvironmentUrl;
};

} // namespace Tessaro::Base

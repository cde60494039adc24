#pragma once

#include "framework/core/base/settings_asset.h"

namespace Tessaro::Base {

/// The names of the application's scenes, for tools that offer a choice of them.
class ScenesData final : public SettingsAsset<ScenesData> {
public:
    static constexpr const char* FolderName = "ScenesData/";
    static constexpr const char* FileName = "ScenesData";

    static void Describe(Velder::TypeBuilder<ScenesData>& type);

    std::vector<std::string> ScenesNames;
};

} // namespace Tessaro::Base

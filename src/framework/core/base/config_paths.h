#pragma once

/// Where editing tools keep the framework's settings assets. Nothing reads these at run time.
namespace Tessaro::Base::ConfigPaths {

inline constexpr const char* HalvardConfigPath = "Assets/Halvard/Config/";
inline constexpr const char* HalvardConfigEditorPath = "Assets/Halvard/Config/Editor/";
inline constexpr const char* HalvardConfigResourcesPath = "Assets/Halvard/Config/Resources/";

} // namespace Tessaro::Base::ConfigPaths

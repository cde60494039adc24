#pragma once

/// What the application's package says about itself.
namespace Host::Package {

inline constexpr const char* Id = "es.tessaro.zarn";
inline constexpr const char* SeedId = "TESSARO";
inline constexpr const char* VersionName = "1.0.0";
inline constexpr int VersionCode = 100;

} // namespace Host::Package

#pragma once

#include <string>

/// What the application's package says about itself.
namespace Host::Package {

inline constexpr const char* SeedId = "TESSARO";

std::string Id();
std::string VersionName();
/// Rises with the version: 10203 for "1.2.3".
int VersionCode();

} // namespace Host::Package

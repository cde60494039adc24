#pragma once

#include <string_view>

/// The game's services without the player hub and its UI root, for tests that load the map scene by itself.
inline constexpr std::string_view kMapServices = R"(
type: GlobalDependencyConfigurer
Installers:
  - Installers/BaseInstaller
  - Installers/HardwareInstaller
  - Installers/StorageInstaller
  - Installers/LocaleInstaller
  - Installers/EventSystemsIntaller
)";

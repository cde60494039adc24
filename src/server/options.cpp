/*
 * Finds the game's data from the place of the running executable and leaves every other option at
 * its default.
 */
#include "server/options.h"

#include <filesystem>

namespace LocalServer {

Options ShippedOptions() {
    // A program at `/game/bin/server` gives the root `/game`.
    const std::filesystem::path root = std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path();
    Options options;
    options.configPath = root / "assets/resources/game.json";
    options.newPlayerPath = root / "source-assets/resources/player.json";
    options.translationsDirectory = root / "assets/streaming/localization";
    options.packagesDirectory = root / "assets/packages";
    options.legalDirectory = root / "source-assets/legal";
    return options;
}

} // namespace LocalServer

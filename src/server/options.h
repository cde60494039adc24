#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace LocalServer {

/// What a server is made from. The files are read whenever a request needs them.
struct Options {
    /// 0 takes any free port.
    int port = 0;
    /// The port of the social backend's websocket; 0 takes any free port.
    int webSocketPort = 0;
    /// The port of the realtime room service; 0 takes any free port, and -1 serves no rooms.
    int roomServicePort = -1;
    /// Empty keeps the state in memory.
    std::string databasePath;
    /// The game configuration, a JSON object. Empty serves an empty configuration.
    std::string configPath;
    /// The state of a player who has saved nothing yet, a JSON object. Empty serves an empty state.
    std::string newPlayerPath;
    /// Holds `<language>.json`.
    std::string translationsDirectory;
    /// When set, the key that the address of a translation file must carry.
    std::string translationsKey;
    /// Holds `<game>/<platform>/<version>/<package>`.
    std::string packagesDirectory;
    /// Holds the legal pages that the game links to, `privacy.html`, `legal.html` and `eula.html`, and the
    /// `frame.html` that each is shown in, at its `<!-- page -->`.
    std::string legalDirectory;
    /// The A/B answer: "narrative" or "dragons".
    std::string variant = "narrative";
    /// The token that opens support sessions. Empty refuses them all.
    std::string supportToken;
    /// Whether a new player finds a gift in the inbox.
    bool welcomeGift = true;
    /// How many of the latest requests the server keeps for a test to look at (`Server::Requests`); a game that
    /// nobody drives keeps none, since they would fill its memory as it plays.
    std::size_t requestsKept = 2000;
    /// Seconds since 1970, called from the server's threads. Unset means the system clock.
    std::function<std::int64_t()> clock;
};

/// Options that serve the game's own data, which lies beside the folder of the running program.
Options ShippedOptions();

} // namespace LocalServer

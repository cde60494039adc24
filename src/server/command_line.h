#pragma once

#include "server/options.h"

#include <vector>

namespace LocalServer {

inline constexpr const char* Usage = R"(Usage: zarn-server [options]
Serves the game on this machine and prints the address to give to `zarn --backend`.

  --port N                     the port to listen on (default: any free one)
  --database FILE              where the players are kept (default: in memory, lost on exit)
  --variant narrative|dragons  which map a new player is given (default: narrative)
  --rooms-port N               also serve realtime rooms on this UDP port (0: any free one)
  --help                       show this text
)";

/// Applies the arguments to the options. Returns false when they ask for help, and throws when they are wrong.
bool ReadCommandLine(const std::vector<std::string>& arguments, Options& options);

} // namespace LocalServer

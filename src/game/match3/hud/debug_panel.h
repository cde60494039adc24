#pragma once

#include <string>

/// The developers' panel of figures over the board.
namespace DebugPanel {
void Log(const std::string& section, const std::string& key, const std::string& value);
}

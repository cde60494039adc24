#pragma once

#include <functional>
#include <string>

/// The text that the player copies and pastes. It stays inside the program until a window lends the system's own.
namespace Velder::Clipboard {

std::string Text();
void SetText(const std::string& text);

/// The system's clipboard; empty functions go back to the program's own.
void Use(std::function<std::string()> read, std::function<void(const std::string&)> write);

} // namespace Velder::Clipboard

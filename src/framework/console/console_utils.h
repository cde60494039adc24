#pragma once

#include "engine/core/text/format.h"

#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <string_view>

/// Text for the console: everything goes to standard output, and colours are left to the terminal.
namespace Tessaro::Console::ConsoleUtils {

/// Debug lines of a higher level than this are left out.
inline std::int32_t Verbose = 0;

void WriteOutput(std::string_view data);

/// The formatted text and a line end.
template <class... Args>
void WriteLine(std::string_view format, const Args&... arguments) {
    WriteOutput(Velder::Format(format, arguments...) + "\n");
}

template <class... Args>
void WriteErrorLine(std::string_view format, const Args&... arguments) {
    WriteLine(format, arguments...);
}

template <class... Args>
void WriteInfoLine(std::string_view format, const Args&... arguments) {
    WriteLine(format, arguments...);
}

template <class... Args>
void WriteSuccessLine(std::string_view format, const Args&... arguments) {
    WriteLine(format, arguments...);
}

template <class... Args>
void WriteDebugLine(std::int32_t level, std::string_view format, const Args&... arguments) {
    if (Verbose >= level) {
        WriteLine(format, arguments...);
    }
}

template <class... Args>
void WriteDebugLine(std::string_view format, const Args&... arguments) {
    WriteDebugLine(1, format, arguments...);
}

/// Colours are not used, so that the output reads the same in a file.
enum class ConsoleColor { Black, Red, Green, Yellow, Blue, Magenta, Cyan, White, Gray };
inline void SetForegroundColor(ConsoleColor) {}
inline void ResetColor() {}

/// The message as it stands, then the exception's class and text.
void WriteException(const std::exception& e, const std::optional<std::string>& msg = std::nullopt);

} // namespace Tessaro::Console::ConsoleUtils

#pragma once

#include "engine/core/event.h"

#include <exception>
#include <string_view>

namespace Velder {

enum class LogType { Log, Warning, Error, Assert, Exception };

/// The engine's log, for the main thread.
namespace Debug {

void Log(std::string_view message);
void LogWarning(std::string_view message);
void LogError(std::string_view message);
/// Logs an error unless this text has been logged so before: for a fault that every later request would only repeat.
void LogErrorOnce(std::string_view message);
/// Logs "<class>: <what>". `where` becomes the stack text.
void LogException(const std::exception& exception, std::string_view where = {});
void Write(LogType type, std::string_view message, std::string_view stack = {});

/// Message, stack text and kind.
Event<const std::string&, const std::string&, LogType>& MessageLogged();
/// Messages below this kind are not printed to standard error; listeners hear them all the same.
void SetPrintThreshold(LogType lowest);

/// Runs `work`, and logs what it throws instead of passing it on.
template <class Work>
void Guard(Work&& work) {
    try {
        work();
    } catch (const std::exception& exception) {
        LogException(exception);
    }
}

} // namespace Debug
} // namespace Velder

#include "engine/core/debug.h"

#include "engine/core/reflection/enum_names.h"
#include "engine/core/reflection/type.h"

#include <cstdio>
#include <mutex>
#include <string>
#include <unordered_set>

namespace Velder::Debug {

namespace {

LogType printThreshold = LogType::Warning;

} // namespace

void Log(std::string_view message) {
    Write(LogType::Log, message);
}

void LogWarning(std::string_view message) {
    Write(LogType::Warning, message);
}

void LogError(std::string_view message) {
    Write(LogType::Error, message);
}

void LogErrorOnce(std::string_view message) {
    // The texts seen are shared by every thread that reports a fault this way.
    static auto& mutex = *new std::mutex;
    static auto& logged = *new std::unordered_set<std::string>;
    bool isNew = false;
    {
        const std::lock_guard lock(mutex);
        isNew = logged.emplace(message).second;
    }
    if (isNew) {
        LogError(message);
    }
}

void LogException(const std::exception& exception, std::string_view where) {
    Write(LogType::Exception, Type::Of(typeid(exception)).Name() + ": " + exception.what(), where);
}

void Write(LogType type, std::string_view message, std::string_view stack) {
    const std::string text(message);
    const std::string stackText(stack);
    if (type >= printThreshold) {
        std::fprintf(stderr, "[%s] %s%s%s\n", EnumName(type).c_str(), text.c_str(), stack.empty() ? "" : "\n    at ",
                     stackText.c_str());
    }

    // A listener that logs must not hear itself, and one that throws must not break whoever logged.
    static bool notifying = false;
    if (std::exchange(notifying, true)) {
        return;
    }
    for (const auto& listener : MessageLogged().Listeners()) {
        Guard([&] { listener(text, stackText, type); });
    }
    notifying = false;
}

Event<const std::string&, const std::string&, LogType>& MessageLogged() {
    static auto& event = *new Event<const std::string&, const std::string&, LogType>;
    return event;
}

void SetPrintThreshold(LogType lowest) {
    printThreshold = lowest;
}

} // namespace Velder::Debug

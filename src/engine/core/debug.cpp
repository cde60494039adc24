#include "engine/core/debug.h"

#include "engine/core/reflection/enum_names.h"
#include "engine/core/reflection/type.h"

#include <cstdio>
#include <mutex>
#include <string>
#include <unordered_set>
#include <vector>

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

    // What a listener logs, as the crash reporter's word that it cannot store a report, is heard once every listener
    // has heard the line before; what they log while hearing that is only printed, so that no listener hears itself
    // without end. One that throws must not break whoever logged.
    struct Line {
        LogType type;
        std::string text;
        std::string stack;
    };
    static bool notifying = false;
    static std::vector<Line>* heardLater = nullptr;
    if (notifying) {
        if (heardLater) {
            heardLater->push_back({type, text, stackText});
        }
        return;
    }
    const auto notify = [](const std::string& line, const std::string& lineStack, LogType lineType) {
        for (const auto& listener : MessageLogged().Listeners()) {
            Guard([&] { listener(line, lineStack, lineType); });
        }
    };
    notifying = true;
    std::vector<Line> loggedByListeners;
    heardLater = &loggedByListeners;
    notify(text, stackText, type);
    heardLater = nullptr;
    for (const Line& line : loggedByListeners) {
        notify(line.text, line.stack, line.type);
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

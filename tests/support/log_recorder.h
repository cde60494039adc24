#pragma once

#include "engine/core/debug.h"
#include "engine/core/object.h"

#include <algorithm>
#include <string>
#include <vector>

namespace Testing {

/// Keeps each message that is logged while it lives, with its kind.
class LogRecorder {
public:
    LogRecorder() {
        Velder::Debug::MessageLogged().Add(&_owner,
                                           [this](const std::string& message, const std::string&,
                                                  Velder::LogType type) { _entries.push_back({message, type}); });
    }
    LogRecorder(const LogRecorder&) = delete;
    LogRecorder& operator=(const LogRecorder&) = delete;

    /// The messages of this kind or a graver one, in the order they were logged.
    std::vector<std::string> Messages(Velder::LogType least = Velder::LogType::Log) const {
        std::vector<std::string> messages;
        for (const Entry& entry : _entries) {
            if (entry.type >= least) {
                messages.push_back(entry.message);
            }
        }
        return messages;
    }

    /// How many errors and exceptions were logged.
    int Errors() const {
        return static_cast<int>(
            std::ranges::count_if(_entries, [](const Entry& entry) { return entry.type >= Velder::LogType::Error; }));
    }

private:
    struct Entry {
        std::string message;
        Velder::LogType type;
    };

    Velder::Object _owner;
    std::vector<Entry> _entries;
};

} // namespace Testing

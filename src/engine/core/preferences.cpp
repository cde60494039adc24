/*
 * Keeps typed settings in memory, each as a kind and its text, and mirrors them in one text file.
 * The first access through `Loaded` reads the file. Setters turn their value into text and mark
 * the store as changed if the entry differs, and `Save` writes the whole store back when that mark
 * is set. Getters parse the stored text on each call.
 */
#include "engine/core/preferences.h"

#include "engine/core/application.h"
#include "engine/core/debug.h"
#include "engine/core/files.h"
#include "engine/core/text/format.h"

#include <fmt/core.h>
#include <iomanip>
#include <map>
#include <sstream>

namespace Velder::Preferences {

namespace {

// These letters stand in the file, so changing one would cut off the entries already saved with
// it.
enum class Kind : char { Int = 'i', Float = 'f', String = 's' };

struct Value {
    Kind kind;
    std::string text;

    bool operator==(const Value&) const = default;
};

struct Store {
    std::map<std::string, Value> values;
    bool loaded = false;
    bool changed = false;
};

// The store is never destroyed, so code that runs during static destruction can still use it.
Store& Memory() {
    static Store& store = *new Store;
    return store;
}

/// The file has one `kind "key" "value"` entry for each preference.
Store& Loaded() {
    Store& store = Memory();
    if (!std::exchange(store.loaded, true)) {
        // A folder or an unreadable file in their place would fail every save of them.
        if (!Application::Settings().persistentDataPath.empty()) {
            Files::SetAsideUnreadable(FilePath());
        }
        std::istringstream file(Files::Read(FilePath()).value_or(""));
        char kind = 0;
        // Reading ends at the first entry that does not parse and keeps those before it.
        // `std::quoted` undoes the escapes that `Save` writes, so quotes, spaces and line breaks
        // survive.
        for (std::string key, text; file >> kind >> std::quoted(key) >> std::quoted(text);) {
            store.values[key] = {static_cast<Kind>(kind), text};
        }
    }
    return store;
}

// The pointer leads into the store: `DeleteKey` on that key or `Reload` leaves it dangling.
const std::string* Find(const std::string& key, Kind kind) {
    const auto found = Loaded().values.find(key);
    return found != Loaded().values.end() && found->second.kind == kind ? &found->second.text : nullptr;
}

void Set(const std::string& key, Value value) {
    // A new key starts with a zero kind, which equals none of the letters, so even an empty string
    // counts as a change.
    Value& stored = Loaded().values[key];
    Memory().changed |= stored != value;
    stored = std::move(value);
}

} // namespace

// Ignores the kind: a key written by `SetInt` is found here, though `GetString` gives its fallback
// for it.
bool HasKey(const std::string& key) {
    return Loaded().values.contains(key);
}

int GetInt(const std::string& key, int fallback) {
    const std::string* text = Find(key, Kind::Int);
    return text ? ParseInt(*text).value_or(fallback) : fallback;
}

float GetFloat(const std::string& key, float fallback) {
    const std::string* text = Find(key, Kind::Float);
    return text ? ParseFloat(*text).value_or(fallback) : fallback;
}

std::string GetString(const std::string& key, const std::string& fallback) {
    const std::string* text = Find(key, Kind::String);
    return text ? *text : fallback;
}

void SetInt(const std::string& key, int value) {
    Set(key, {Kind::Int, std::to_string(value)});
}

void SetFloat(const std::string& key, float value) {
    // Gives the shortest text that reads back as the same float, such as "0.1" for 0.1f.
    Set(key, {Kind::Float, fmt::format("{}", value)});
}

void SetString(const std::string& key, const std::string& value) {
    Set(key, {Kind::String, value});
}

void DeleteKey(const std::string& key) {
    if (Loaded().values.erase(key) > 0) {
        Memory().changed = true;
    }
}

void Save() {
    // After a failure the next change tries again; trying in every frame would flood the log.
    if (!std::exchange(Memory().changed, false) || Application::Settings().persistentDataPath.empty()) {
        return;
    }
    std::ostringstream file;
    for (const auto& [key, value] : Memory().values) {
        file << static_cast<char>(value.kind) << ' ' << std::quoted(key) << ' ' << std::quoted(value.text) << '\n';
    }
    try {
        Files::WriteAtomically(FilePath(), file.str(), Files::Access::OwnerOnly);
    } catch (const IOException& problem) {
        Debug::LogError(std::string("Settings could not be saved on this device. ") + problem.what());
    }
}

void Reload() {
    // Unsaved changes are lost, and with `loaded` false again the next access reads the file anew.
    Memory() = {};
}

std::string FilePath() {
    return Application::Settings().persistentDataPath + "/preferences";
}

} // namespace Velder::Preferences

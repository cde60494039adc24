/*
 * Merges YAML texts into one JSON table for each language and JSON files into one configuration.
 * Both methods go through their files with ForEachSource and hand the values to MergeInto, which
 * keeps an earlier value and notes a conflict when a later one differs. The conflicts of both
 * gather in the same list, across calls.
 */
#include "tools/data_merger/data_merger.h"

#include <nlohmann/json.hpp>
#include <yaml-cpp/yaml.h>

#include <algorithm>
#include <fstream>
#include <stdexcept>

namespace {

using Json = nlohmann::ordered_json;
namespace fs = std::filesystem;

constexpr const char* FallbackLanguage = "en";

/// Calls `read` with each file of that extension, and puts the file's name before any failure.
template <class Read>
void ForEachSource(const fs::path& folder, const char* extension, Read read) {
    std::vector<fs::path> files;
    // A folder that does not exist counts as an empty one.
    if (fs::exists(folder)) {
        std::copy_if(fs::directory_iterator(folder), {}, std::back_inserter(files),
                     [extension](const fs::path& file) { return file.extension() == extension; });
    }
    // A directory is listed in no certain order; without sorting, the value that wins a conflict
    // and the order of joined arrays could change from run to run.
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        try {
            read(file);
        } catch (const std::exception& failure) {
            throw std::runtime_error(file.string() + ": " + failure.what());
        }
    }
}

// Merging {"a": 2, "l": [1]} into {"a": 1, "l": [1]} gives {"a": 1, "l": [1, 1]} and one conflict,
// at "/a". Repeated array elements are kept.
void MergeInto(Json& target, const Json& source, const std::string& place, std::vector<std::string>& conflicts) {
    // Indexing with a new key below creates a null, which lands here and takes the source's value.
    // A null from an earlier file is therefore replaced without a conflict.
    if (target.is_null()) {
        target = source;
    } else if (target.is_object() && source.is_object()) {
        for (const auto& [key, value] : source.items()) {
            MergeInto(target[key], value, place + "/" + key, conflicts);
        }
    } else if (target.is_array() && source.is_array()) {
        target.insert(target.end(), source.begin(), source.end());
    } else if (target != source) {
        conflicts.push_back(place + " already has another value: " + target.dump());
    }
}

void CheckTextEntry(const YAML::Node& key, const YAML::Node& texts) {
    // The parser counts lines from 0.
    const std::string place = "line " + std::to_string(key.Mark().line + 1) + ": " + key.Scalar();
    if (!texts.IsMap() || !texts[FallbackLanguage]) {
        throw std::runtime_error(place + " needs the form {en: text, es: text}");
    }
    for (const auto& text : texts) {
        // In {en: Hello, friend, es: Hola} the comma ends the text, and `friend` becomes a key
        // without a value.
        if (!text.second.IsScalar()) {
            throw std::runtime_error(place + " has no text for \"" + text.first.Scalar() +
                                     "\"; put a text with commas or braces in quotation marks");
        }
    }
}

} // namespace

std::map<std::string, std::string> DataMerger::MergeTexts(const fs::path& folder) {
    // The fallback language is there from the start, so a folder without texts still gives its
    // file, with an empty table.
    std::map<std::string, Json> tables = {{FallbackLanguage, Json::object()}};
    ForEachSource(folder, ".yaml", [&](const fs::path& file) {
        const YAML::Node entries = YAML::LoadFile(file.string());
        // An empty file loads as null and adds nothing.
        if (!entries.IsMap() && !entries.IsNull()) {
            throw std::runtime_error("the file must map keys to texts");
        }
        for (const auto& entry : entries) {
            CheckTextEntry(entry.first, entry.second);
            const std::string key = entry.first.Scalar();
            for (const auto& text : entry.second) {
                const std::string language = text.first.Scalar();
                MergeInto(tables[language][key], text.second.Scalar(), file.string() + ": " + key + "/" + language,
                          _conflicts);
            }
        }
    });

    std::map<std::string, std::string> files;
    for (const auto& [language, table] : tables) {
        // The table is wrapped in an array of one element and indented by one space.
        files[language] = Json::array({table}).dump(1) + "\n";
    }
    return files;
}

std::string DataMerger::MergeConfiguration(const fs::path& folder) {
    // Starts as an object rather than null, so that even the first file is merged key by key.
    Json configuration = Json::object();
    ForEachSource(folder, ".json", [&](const fs::path& file) {
        const Json part = Json::parse(std::ifstream(file));
        if (!part.is_object()) {
            throw std::runtime_error("the file must hold one object");
        }
        MergeInto(configuration, part, file.string() + ": ", _conflicts);
    });
    return configuration.dump() + "\n";
}

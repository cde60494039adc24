#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

/// Joins the per-feature source files of texts and configuration into the files that the game reads. Sources are taken
/// in the order of their names. One that cannot be read throws, naming the file.
class DataMerger {
public:
    /// Every *.yaml of the folder maps keys to their text in each language. Gives each language's translation file.
    std::map<std::string, std::string> MergeTexts(const std::filesystem::path& folder);

    /// Every *.json of the folder is an object. Objects merge key by key and arrays are appended.
    std::string MergeConfiguration(const std::filesystem::path& folder);

    /// The places where two sources gave different values. The earlier value was kept.
    const std::vector<std::string>& Conflicts() const { return _conflicts; }

private:
    std::vector<std::string> _conflicts;
};

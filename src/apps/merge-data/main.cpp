/*
 * Merges the game's source texts and configuration into the built assets: one JSON file for each
 * language and one for the configuration. A failure ends the run with code 1, and files written
 * before it stay.
 */
#include "tools/data_merger/data_merger.h"

#include <fstream>
#include <iostream>

namespace {

void WriteFile(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream file(path, std::ios::binary);
    // The flush brings a failed write, such as on a full disk, to light here rather than unseen in
    // the destructor.
    if (!(file << text << std::flush)) {
        throw std::runtime_error("cannot write " + path.string());
    }
}

} // namespace

int main(int argumentCount, char** arguments) {
    if (argumentCount != 3) {
        std::cerr << "usage: merge-data SOURCE_ASSETS BUILT_ASSETS\n";
        return 2;
    }
    const std::filesystem::path source = arguments[1];
    const std::filesystem::path built = arguments[2];
    try {
        DataMerger merger;
        for (const auto& [language, text] : merger.MergeTexts(source / "texts")) {
            WriteFile(built / "streaming" / "localization" / (language + ".json"), text);
        }
        WriteFile(built / "resources" / "game.json", merger.MergeConfiguration(source / "config"));
        // Conflicts only warn; the exit code stays 0.
        for (const std::string& conflict : merger.Conflicts()) {
            std::cerr << "warning: " << conflict << '\n';
        }
    } catch (const std::exception& failure) {
        std::cerr << "error: " << failure.what() << '\n';
        return 1;
    }
    return 0;
}

#pragma once

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace Testing {

/// The `playtest` program built beside the running test program.
inline std::filesystem::path PlaytestProgram() {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path() / "playtest";
}

/// The game's texts beside `playtest`, a file for each language, as the local server hands them to the game.
inline std::filesystem::path GameTextsFolder() {
    return PlaytestProgram().parent_path().parent_path() / "assets/streaming/localization";
}

/// The language that the game under `playtest` shows its texts in, started from this program's environment: the one
/// that the locale asks for ("es" for `LANG=es_ES.UTF-8`) where the game has its texts in it, else English.
inline std::string PlayedLanguage() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value && *value) {
            const std::string setting = value;
            const std::string language = setting.substr(0, setting.find_first_of("_.@"));
            return std::filesystem::exists(GameTextsFolder() / (language + ".json")) ? language : "en";
        }
    }
    return "en";
}

/// The text under `key` as the game under `playtest` shows it, read from the game's own file of texts in the language
/// that it plays in; a key that the language lacks reads as in English, as in the game. A journey that looks for a
/// text so passes in every language that the game speaks.
inline std::string Said(const std::string& key) {
    static const std::map<std::string, std::string> texts = [] {
        std::map<std::string, std::string> read;
        // English first, so that the language's own texts then take the place of its.
        for (const std::string& language : {std::string("en"), PlayedLanguage()}) {
            std::ifstream file(GameTextsFolder() / (language + ".json"));
            for (const nlohmann::json& group : nlohmann::json::parse(file)) {
                for (const auto& [name, text] : group.items()) {
                    read[name] = text.get<std::string>();
                }
            }
        }
        return read;
    }();
    const auto found = texts.find(key);
    if (found == texts.end()) {
        ADD_FAILURE() << "the game has no text " << key;
        return key;
    }
    return found->second;
}

/// The text under `key` as `Said` gives it, with `{0}`, `{1}` and so on filled in as the game fills them.
inline std::string Said(const std::string& key, const std::vector<std::string>& values) {
    std::string text = Said(key);
    for (std::size_t value = 0; value < values.size(); ++value) {
        const std::string mark = "{" + std::to_string(value) + "}";
        for (std::size_t at = text.find(mark); at != std::string::npos;
             at = text.find(mark, at + values[value].size())) {
            text.replace(at, mark.size(), values[value]);
        }
    }
    return text;
}

/// One start of the game under `playtest` on `dataDirectory`, played by `script` to its end; says what it printed. The
/// test fails unless every step succeeded and nothing was logged as an error. The script and what the game printed are
/// kept in `scratch`; `options` go to `playtest` as they stand.
inline std::string PlayScript(const std::filesystem::path& scratch, const std::filesystem::path& dataDirectory,
                              const std::string& script, const std::string& options = "") {
    const std::filesystem::path steps = scratch / "steps.txt";
    const std::filesystem::path output = scratch / "output.txt";
    std::ofstream(steps) << script;
    const std::string command = PlaytestProgram().string() + " " + options + " --data-dir " + dataDirectory.string() +
                                " < " + steps.string() + " > " + output.string() + " 2>&1";
    const int status = std::system(command.c_str());
    std::stringstream printed;
    printed << std::ifstream(output).rdbuf();
    EXPECT_EQ(status, 0) << printed.str();
    return printed.str();
}

/// On a new player's first start on the story map, after the terms: the mentor's three lines of welcome, each tapped
/// away once it may be, until the lesson lifts the level button for its tap.
inline const std::string kThroughTheStoryMapsWelcome =
    "wait Mentor/Bubble/Text\nrun 1\ntap TapArea\nrun 1\ntap TapArea\nrun 1\ntap TapArea\nrun 1\n";

/// A new keeper's first start on the dragons map, from the terms through the first level and its lessons to the Build
/// of the farm that the first mission asks for.
inline constexpr std::array kDragonsFirstStartToTheFarmBuilt = {"wait Accept",
                                                                "tap Accept",
                                                                "wait Mentor/Bubble/Text",
                                                                "run 1",
                                                                "tap TapArea",
                                                                "run 1",
                                                                "tap TapArea",
                                                                "run 1",
                                                                "tap BattleButton",
                                                                "wait LevelStartPopup/Play",
                                                                "tap LevelStartPopup/Play",
                                                                "run 4",
                                                                "autoplay",
                                                                "wait WinPopup/Continue",
                                                                "tap WinPopup/Continue",
                                                                "wait Mentor/Bubble/Text",
                                                                "run 1",
                                                                "tap TapArea",
                                                                "run 1",
                                                                "tap MissionsButton",
                                                                "run 1.5",
                                                                "tap mission_button_101",
                                                                "run 2.5",
                                                                "tap Buy"};

} // namespace Testing

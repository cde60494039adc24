#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

/// What the game, or the test tool that drives it, was asked for on the command line.
struct LaunchOptions {
    enum class Program { Game, Playtest };

    /// Throws `Velder::ArgumentException` with a message of one line.
    static LaunchOptions Parse(Program program, std::span<char* const> arguments);
    static std::string Usage(Program program);
    /// `zarn` under the user's data home.
    static std::string PlayersDataDirectory();

    bool help = false;
    /// Empty for the program's default.
    std::string dataDirectory;
    /// Empty for a local server inside the process.
    std::string backend;
    std::string variant = "narrative";
    int width = 1280;
    int height = 720;
    std::string launchUrl;

    // Only a driven game has these.
    /// 1 when none is given; a given one also reaches what the game seeds from the clock.
    std::optional<std::uint32_t> seed;
    /// What the game seeds from the clock takes the seed alone, so that a level deals the same board however long
    /// the run took to come to it.
    bool steadySeed = false;
    int framesPerSecond = 60;
    /// Frames of uneven lengths, as a busy desktop gives a window: most as the frame rate says, some a few times
    /// longer, and now and then a stall of up to two seconds.
    bool unevenFrames = false;
    /// Draws each frame off screen, so that frame times count the drawing.
    bool drawEachFrame = false;
    /// The state that the local server hands a new player; empty for the game's own.
    std::string playerFile;
    /// Whether the local server keeps the latest requests, for a test to look at.
    bool serverKeepsRequests = false;
};

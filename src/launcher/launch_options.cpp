/*
 * Turns a command line into checked launch options, and supplies the help text and the default
 * data folder beside it. Parsing walks the arguments once from left to right over a struct that
 * starts with its defaults, so an option that is not given keeps its default and a repeated one
 * takes its last value. Bad input ends in an ArgumentException from the helpers or the final
 * branch, and no half-filled options are returned.
 */
#include "launcher/launch_options.h"
#include "launcher/usage_texts.h"

#include "engine/core/exception.h"
#include "engine/core/files.h"
#include "engine/core/text/format.h"
#include "engine/window/window.h"

#include <cstdlib>

using namespace Velder;

namespace {

// Both bounds are allowed values. Text that is no number fails with the same message as a number
// out of range.
int ParseBetween(const std::string& option, std::string_view text, int lowest, int highest) {
    const std::optional<int> number = ParseInt(text);
    if (!number || *number < lowest || *number > highest) {
        throw ArgumentException(Format("{0} takes numbers from {1} to {2}, not '{3}'", option, lowest, highest, text));
    }
    return *number;
}

void Require(bool condition, const std::string& problem) {
    if (!condition) {
        throw ArgumentException(problem);
    }
}

} // namespace

LaunchOptions LaunchOptions::Parse(Program program, std::span<char* const> arguments) {
    LaunchOptions options;
    const bool driven = program == Program::Playtest;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string option = arguments[i];
        // Captures the loop's index by reference and moves it on, so the loop does not read the
        // value as an option next. Call it once for each option. An empty value is refused like a
        // missing one.
        const auto value = [&]() -> std::string {
            Require(++i < arguments.size() && *arguments[i], option + " needs a value");
            return arguments[i];
        };

        if (option == "--help") {
            options.help = true;
        } else if (option == "--data-dir") {
            options.dataDirectory = value();
        } else if (option == "--backend") {
            options.backend = value();
            Require(options.backend.starts_with("http://") || options.backend.starts_with("https://"),
                    "--backend takes an http or https address");
        } else if (option == "--variant") {
            options.variant = value();
            Require(options.variant == "narrative" || options.variant == "dragons",
                    "--variant is narrative or dragons");
        } else if (option == "--size") {
            const std::string size = value();
            // For 1280x720 the cross is at 4, so the width is read from "1280" and the height from
            // "720".
            const std::size_t cross = size.find('x');
            Require(cross != std::string::npos, "--size looks like 1280x720");
            // A picture drawn off screen may be smaller than a window can be.
            options.width = ParseBetween(option, size.substr(0, cross), driven ? 160 : Window::SmallestWidth, 8192);
            options.height = ParseBetween(option, size.substr(cross + 1), driven ? 160 : Window::SmallestHeight, 8192);
        } else if (option == "--launch-url") {
            options.launchUrl = value();
        } else if (driven && option == "--seed") {
            options.seed = ParseBetween(option, value(), 0, INT32_MAX);
            // Both seed options write the same seed, so the later one also decides this flag:
            // --steady-seed 5 --seed 7 leaves 7 and false.
            options.steadySeed = false;
        } else if (driven && option == "--steady-seed") {
            options.seed = ParseBetween(option, value(), 0, INT32_MAX);
            options.steadySeed = true;
        } else if (driven && option == "--fps") {
            options.framesPerSecond = ParseBetween(option, value(), 1, 1000);
        } else if (driven && option == "--uneven") {
            options.unevenFrames = true;
        } else if (driven && option == "--draw") {
            options.drawEachFrame = true;
        } else if (driven && option == "--player") {
            options.playerFile = value();
            Require(Files::IsFile(options.playerFile), "there is no file " + options.playerFile);
        } else {
            // The options that need a driven game also end here when the program is the game
            // itself.
            throw ArgumentException("unknown option " + option + "; try --help");
        }
    }
    return options;
}

std::string LaunchOptions::Usage(Program program) {
    return std::string(program == Program::Game ? UsageTexts::GameUsage : UsageTexts::PlaytestUsage) +
           UsageTexts::SharedOptions;
}

std::string LaunchOptions::PlayersDataDirectory() {
    // Only an absolute path counts. With /data the result is /data/zarn; a relative or empty value
    // falls through to HOME.
    if (const char* dataHome = std::getenv("XDG_DATA_HOME"); dataHome && *dataHome == '/') {
        return std::string(dataHome) + "/zarn";
    }
    const char* home = std::getenv("HOME");
    Require(home && *home, "there is no home folder; give --data-dir");
    return std::string(home) + "/.local/share/zarn";
}

#include "launcher/launch_options.h"

#include "engine/core/exception.h"
#include "engine/core/files.h"
#include "engine/core/text/format.h"
#include "engine/window/window.h"

#include <cstdlib>

using namespace Velder;

namespace {

constexpr const char* SharedOptions =
    R"(  --backend URL                use this backend (default: a local one, started with the game)
  --variant narrative|dragons  which of the two maps the local backend gives a new player (default: narrative)
  --launch-url URL             start as if opened by this link
  --help                       show this text

The texts are in English or in Spanish, as the desktop's language says: LANG=es_ES.UTF-8 for Spanish.
)";

constexpr const char* GameUsage = R"(Usage: zarn [options]

  --data-dir DIR               where progress is kept (default: zarn under the XDG data home)
  --size WxH                   the window's first size, at least 320x180; it can be resized (default: 1280x720)
)";

constexpr const char* PlaytestUsage = R"(Usage: playtest [options] < steps
Plays the game without a window. The steps, one to a line, with pixels counted from the top left:

  wait NAME          run until an active object of that name, or a/b path, exists
  line               run until a cutscene holds on a line or a caption, typed out whole, for a tap
  tap NAME | X Y     press and release; fails if something else is in the way
  drag X1 Y1 X2 Y2
  key Escape
  type TEXT
  run SECONDS
  skip SECONDS       move the wall clock
  autoplay [SECONDS]  play the running level until something waits for a tap, or for that long at most
  tree [NAME]        print the active objects, with texts and where to tap
  shot FILE.png
  echo TEXT          print the text, which marks a place in what the script prints
  times              the real time since the start or the last times, of its frames, and memory
  memory [pictures]  where the memory lies: files, heap, blocks of their own, textures on the device; and each
                     picture on the device
  states FILE        write the drawing states that the frames have met so far, in the order met, a line each

  --seed N                     repeats a run (default: 1)
  --fps N                      frames to a second (default: 60)
  --player FILE                the state of a new player
  --draw                       draw every frame off screen, as a window would
  --data-dir DIR               where progress is kept (default: a fresh temporary folder)
  --size WxH                   the size of the picture (default: 1280x720)
)";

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
            const std::size_t cross = size.find('x');
            Require(cross != std::string::npos, "--size looks like 1280x720");
            // A picture drawn off screen may be smaller than a window can be.
            options.width = ParseBetween(option, size.substr(0, cross), driven ? 160 : Window::SmallestWidth, 8192);
            options.height = ParseBetween(option, size.substr(cross + 1), driven ? 160 : Window::SmallestHeight, 8192);
        } else if (option == "--launch-url") {
            options.launchUrl = value();
        } else if (driven && option == "--seed") {
            options.seed = ParseBetween(option, value(), 0, INT32_MAX);
        } else if (driven && option == "--fps") {
            options.framesPerSecond = ParseBetween(option, value(), 1, 1000);
        } else if (driven && option == "--draw") {
            options.drawEachFrame = true;
        } else if (driven && option == "--player") {
            options.playerFile = value();
            Require(Files::IsFile(options.playerFile), "there is no file " + options.playerFile);
        } else {
            throw ArgumentException("unknown option " + option + "; try --help");
        }
    }
    return options;
}

std::string LaunchOptions::Usage(Program program) {
    return std::string(program == Program::Game ? GameUsage : PlaytestUsage) + SharedOptions;
}

std::string LaunchOptions::PlayersDataDirectory() {
    if (const char* dataHome = std::getenv("XDG_DATA_HOME"); dataHome && *dataHome == '/') {
        return std::string(dataHome) + "/zarn";
    }
    const char* home = std::getenv("HOME");
    Require(home && *home, "there is no home folder; give --data-dir");
    return std::string(home) + "/.local/share/zarn";
}

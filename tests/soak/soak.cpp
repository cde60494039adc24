#include "kill_run.h"
#include "random_play.h"

#include "engine/core/application.h"
#include "engine/render/screen.h"
#include "launcher/driver/screen_reader.h"
#include "launcher/launch_options.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace Velder;
namespace fs = std::filesystem;

namespace {

struct SoakOptions {
    std::string variant = "narrative";
    /// The window's size at each start, as a device's across or upright.
    int width = 1280;
    int height = 720;
    /// "en" or "es": the language that the game's texts are in, as the desktop's setting gives it.
    std::string language = "en";
    /// Whether the random play now and then turns the window, or gives it another device's shape.
    bool turns = false;
    long steps = 3000;
    std::uint32_t seed = 1;
    long checkEvery = 250;
    /// Where the game's data of each start is kept, as it was before that start; empty to keep nothing.
    std::string keep;
    /// To replay one start in this process: the data kept before it, its number and its first step.
    std::string replay;
    int start = 0;
    long from = 1;
    /// Above 0, the game is killed this many times instead.
    long kills = 0;
    long stepsPerStart = 40;
    /// With kills, the one moment at which they all come.
    std::string only;
};

SoakOptions ParseSoakOptions(int argc, char** argv) {
    SoakOptions options;
    for (int at = 1; at < argc; at += 2) {
        const std::string name = argv[at];
        if (name == "--turns") {
            options.turns = true;
            --at;
            continue;
        }
        if (at + 1 == argc) {
            throw std::invalid_argument(name + " needs a value");
        }
        const std::string value = argv[at + 1];
        if (name == "--variant") {
            options.variant = value;
        } else if (name == "--size") {
            // The game's own reading of the size, with its limits.
            std::string size = value;
            std::vector<char*> arguments = {const_cast<char*>("--size"), size.data()};
            const LaunchOptions launch = LaunchOptions::Parse(LaunchOptions::Program::Playtest, arguments);
            options.width = launch.width;
            options.height = launch.height;
        } else if (name == "--language") {
            if (value != "en" && value != "es") {
                throw std::invalid_argument("--language is en or es");
            }
            options.language = value;
        } else if (name == "--steps") {
            options.steps = std::stol(value);
        } else if (name == "--seed") {
            options.seed = static_cast<std::uint32_t>(std::stoul(value));
        } else if (name == "--keep") {
            options.keep = value;
        } else if (name == "--replay") {
            options.replay = value;
        } else if (name == "--start") {
            options.start = std::stoi(value);
        } else if (name == "--from") {
            options.from = std::stol(value);
        } else if (name == "--kills") {
            options.kills = std::stol(value);
        } else if (name == "--steps-per-start") {
            options.stepsPerStart = std::stol(value);
        } else if (name == "--check-every") {
            options.checkEvery = std::stol(value);
        } else if (name == "--only") {
            if (!IsKillMoment(value)) {
                throw std::invalid_argument("no kill comes at the moment " + value);
            }
            options.only = value;
        } else {
            throw std::invalid_argument("unknown option " + name);
        }
    }
    return options;
}

/// The map, the seed, and the window's shape and the language where they are not the usual ones.
std::string Described(const SoakOptions& soak) {
    std::string described = soak.variant + " seed " + std::to_string(soak.seed);
    if (soak.width != 1280 || soak.height != 720 || soak.turns) {
        described += " at " + std::to_string(soak.width) + "x" + std::to_string(soak.height);
        if (soak.turns) {
            described += " turning";
        }
    }
    if (soak.language != "en") {
        described += " in " + soak.language;
    }
    return described;
}

/// One start of the game, from step `first`: plays until all the steps are done or the player leaves the game, which
/// can be done from the map. Writes the step reached to `reached`; exits 0 when all are done, 3 when the game quit.
[[noreturn]] void PlayOneStart(const SoakOptions& soak, const std::string& dataDirectory, long first, int start,
                               const std::string& reached) {
    LaunchOptions options;
    options.variant = soak.variant;
    options.seed = soak.seed + static_cast<std::uint32_t>(start);
    options.dataDirectory = dataDirectory;
    std::vector<std::string> recent;
    long step = first;
    options.width = soak.width;
    options.height = soak.height;
    const auto fail = [&](const std::string& what) {
        std::cerr << "soak: " << Described(soak) << ", start " << start << ", step " << step << ", the window "
                  << Screen::Width() << "x" << Screen::Height() << ": " << what << "\nthe last steps were:\n";
        for (const std::string& line : recent) {
            std::cerr << "  " << line << '\n';
        }
        std::_Exit(EXIT_FAILURE);
    };
    const auto note = [&] { std::ofstream(reached) << step; };
    try {
        GameDriver driver(options);
        RandomPlayer player(driver, options.seed.value_or(1), soak.turns);
        if (!ReachMap(driver)) {
            fail("the map never showed");
        }
        std::size_t errorsSeen = 0;
        for (; step <= soak.steps; ++step) {
            note();
            recent.push_back(player.Step());
            if (std::getenv("SOAK_TRACE")) {
                std::cerr << "step " << step << ": " << recent.back() << '\n';
            }
            if (recent.size() > 30) {
                recent.erase(recent.begin());
            }
            if (driver.Errors().size() > errorsSeen) {
                fail("the game logged: " + driver.Errors()[errorsSeen]);
            }
            if (Application::IsQuitRequested()) {
                break;
            }
            if (step % soak.checkEvery == 0 || step == soak.steps) {
                if (!ReachMap(driver)) {
                    if (!soak.keep.empty()) {
                        driver.Shoot(soak.keep + "/unreached.png");
                    }
                    fail("the map could not be reached again; what takes a tap:\n" + DescribeTappables() +
                         ScreenReader::Tree("SystemDialog"));
                }
                recent.push_back("(back on the map)");
            }
            errorsSeen = driver.Errors().size();
        }
        const bool quit = Application::IsQuitRequested();
        ++step;
        note();
        driver.Close();
        if (!driver.Errors().empty()) {
            fail("the game logged on closing: " + driver.Errors().front());
        }
        std::exit(quit ? 3 : EXIT_SUCCESS);
    } catch (const std::exception& failure) {
        fail(failure.what());
    }
    std::_Exit(EXIT_FAILURE);
}

} // namespace

int main(int argc, char** argv) {
    constexpr const char* Usage =
        "usage: soak [--variant narrative|dragons] [--size WxH] [--language en|es] [--turns]\n"
        "            [--steps N] [--seed S] [--check-every N]\n"
        "            [--keep DIR] [--replay DIR/start-K --start K --from STEP]\n"
        "       soak [--variant narrative|dragons] [--size WxH] [--language en|es] [--seed S] --kills N\n"
        "            [--steps-per-start N] [--only step|write|purchase|level|won|clock]\n"
        "--size is the window's at each start (default: 1280x720); --turns now and then turns it, or gives it\n"
        "another device's shape, across or upright. A replay takes the run's --size, --language and --turns.\n";
    if (argc == 2 && std::string_view(argv[1]) == "--help") {
        std::cout << Usage;
        return EXIT_SUCCESS;
    }
    SoakOptions soak;
    try {
        soak = ParseSoakOptions(argc, argv);
    } catch (const std::exception& failure) {
        std::cerr << "soak: " << failure.what() << "\n" << Usage;
        return EXIT_FAILURE;
    }
    // The texts are in the language that the desktop's setting gives, as for the game itself.
    ::setenv("LC_ALL", soak.language == "es" ? "es_ES.UTF-8" : "en_US.UTF-8", 1);
    if (soak.kills > 0) {
        return RunKills({.variant = soak.variant,
                         .width = soak.width,
                         .height = soak.height,
                         .seed = soak.seed,
                         .kills = soak.kills,
                         .stepsPerStart = soak.stepsPerStart,
                         .only = soak.only});
    }
    if (!soak.replay.empty()) {
        const fs::path copy = fs::temp_directory_path() / ("zarn-soak-replay-" + std::to_string(::getpid()));
        fs::remove_all(copy);
        fs::create_directories(copy / "game");
        fs::copy(soak.replay, copy / "game", fs::copy_options::recursive);
        PlayOneStart(soak, (copy / "game").string(), soak.from, soak.start, (copy / "reached").string());
    }

    // The game starts once in a process, so each start after the player has left runs in a process of its own.
    const fs::path directory = fs::temp_directory_path() / ("zarn-soak-" + std::to_string(::getpid()));
    fs::remove_all(directory);
    fs::create_directories(directory);
    const std::string reached = (directory / "reached").string();
    long first = 1;
    int start = 0;
    int status = EXIT_FAILURE;
    for (;; ++start) {
        if (!soak.keep.empty()) {
            const fs::path kept = fs::path(soak.keep) / ("start-" + std::to_string(start));
            fs::remove_all(kept);
            fs::create_directories(kept);
            if (fs::exists(directory / "game")) {
                fs::copy(directory / "game", kept, fs::copy_options::recursive);
            }
            std::cerr << "soak: start " << start << " from step " << first << ", its data kept in " << kept << '\n';
        }
        std::cout << std::flush;
        const pid_t child = ::fork();
        if (child == 0) {
            PlayOneStart(soak, (directory / "game").string(), first, start, reached);
        }
        int waited = 0;
        ::waitpid(child, &waited, 0);
        std::ifstream(reached) >> first;
        if (!WIFEXITED(waited)) {
            std::cerr << "soak: " << Described(soak) << ", start " << start << ", step " << first
                      << ": the game died of signal " << WTERMSIG(waited) << '\n';
            break;
        }
        if (WEXITSTATUS(waited) != 3) {
            status = WEXITSTATUS(waited);
            break;
        }
        if (first > soak.steps) {
            status = EXIT_SUCCESS;
            break;
        }
    }
    fs::remove_all(directory);
    if (status == EXIT_SUCCESS) {
        std::cout << "soak: " << Described(soak) << ": " << soak.steps << " steps in " << start + 1
                  << " start(s), the map reached again after each " << soak.checkEvery << "\n";
    }
    return status;
}

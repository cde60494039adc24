#include "engine/core/text/format.h"
#include "engine/input/key_code.h"
#include "engine/scene/velder_entity.h"
#include "game/match3/session/session_info.h"
#include "launcher/driver/game_driver.h"
#include "launcher/driver/screen_reader.h"

#include "engine/core/application.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace Velder;
namespace fs = std::filesystem;

namespace {

struct SoakOptions {
    std::string variant = "narrative";
    long steps = 3000;
    std::uint32_t seed = 1;
    long checkEvery = 250;
    /// Where the game's data of each start is kept, as it was before that start; empty to keep nothing.
    std::string keep;
    /// To replay one start in this process: the data kept before it, its number and its first step.
    std::string replay;
    int start = 0;
    long from = 1;
};

SoakOptions ParseSoakOptions(int argc, char** argv) {
    SoakOptions options;
    for (int at = 1; at + 1 < argc; at += 2) {
        const std::string name = argv[at];
        const std::string value = argv[at + 1];
        if (name == "--variant") {
            options.variant = value;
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
        } else if (name == "--check-every") {
            options.checkEvery = std::stol(value);
        } else {
            throw std::invalid_argument("unknown option " + name);
        }
    }
    return options;
}

constexpr float Width = 1280;
constexpr float Height = 720;
constexpr std::string_view MapMark = "BattleButton";

/// Plays at random, as a restless player would, and says what each step did.
class RandomPlayer {
public:
    RandomPlayer(GameDriver& driver, std::uint32_t seed) : _driver(driver), _random(seed) {}

    std::string Step() {
        const int kind = Uniform(0, 99);
        if (kind < 45) {
            // Most taps land on something that takes one, so that play gets somewhere.
            const std::vector<Ref<VelderEntity>> tappables = ScreenReader::Tappables();
            if (!tappables.empty()) {
                const Ref<VelderEntity>& chosen = tappables[Uniform(0, static_cast<int>(tappables.size()) - 1)];
                if (const std::optional<Vector2> point = ScreenReader::TapPoint(chosen)) {
                    _driver.Tap(*point);
                    return Format("tap {0} {1}", point->x, point->y);
                }
            }
        }
        if (kind < 65) {
            const Vector2 point = Anywhere();
            _driver.Tap(point);
            return Format("tap {0} {1}", point.x, point.y);
        }
        if (kind < 82) {
            const Vector2 from = Anywhere();
            const Vector2 to = Uniform(0, 1) ? Anywhere() : from + Vector2{Offset(), Offset()};
            _driver.Drag(from, to);
            return Format("drag {0} {1} {2} {3}", from.x, from.y, to.x, to.y);
        }
        if (kind < 90) {
            _driver.Press(KeyCode::Escape);
            return "key Escape";
        }
        if (kind < 96) {
            const float seconds = static_cast<float>(Uniform(1, 30)) / 10;
            _driver.Run(seconds);
            return Format("run {0}", seconds);
        }
        static constexpr double Jumps[] = {5, 60, 600, 3600, 6 * 3600, 86400, 3 * 86400};
        const double seconds = Jumps[Uniform(0, static_cast<int>(std::size(Jumps)) - 1)];
        _driver.Skip(seconds);
        return Format("skip {0}", seconds);
    }

private:
    int Uniform(int low, int high) { return std::uniform_int_distribution(low, high)(_random); }
    float Offset() { return static_cast<float>(Uniform(-200, 200)); }
    Vector2 Anywhere() {
        return {static_cast<float>(Uniform(0, Width - 1)), static_cast<float>(Uniform(0, Height - 1))};
    }

    GameDriver& _driver;
    std::mt19937 _random;
};

bool ShowsMap() {
    for (const Ref<VelderEntity>& button : ScreenReader::FindAll(MapMark)) {
        if (ScreenReader::TapPoint(button)) {
            return true;
        }
    }
    return false;
}

std::string DescribeTappables() {
    std::string described;
    for (const Ref<VelderEntity>& button : ScreenReader::FindAll(MapMark)) {
        described += Format("{0} is covered by {1}\n", MapMark, ScreenReader::DescribeObstacle(button));
    }
    for (const Ref<VelderEntity>& tappable : ScreenReader::Tappables()) {
        described += ScreenReader::Tree(tappable->Name()) + "\n";
    }
    return described;
}

/// Goes back to the map as a player would: the back key, the buttons that close or leave a screen, and the automatic
/// player for a level that is running. Says whether the map came back.
bool ReachMap(GameDriver& driver) {
    static constexpr std::string_view Ways[] = {"DialogButton1", "DialogButton0", "Accept", "Continue", "Close",
                                                "Quit",          "Exit",          "Skip",   "Tap",      "PauseButton"};
    for (int attempt = 0; attempt < 40; ++attempt) {
        if (driver.RunUntil(ShowsMap, 3)) {
            return true;
        }
        bool tapped = false;
        if (std::getenv("SOAK_TRACE")) {
            std::cerr << "not yet on the map: " << DescribeTappables();
        }
        for (const std::string_view way : Ways) {
            for (const Ref<VelderEntity>& button : ScreenReader::FindAll(way)) {
                if (const std::optional<Vector2> point = ScreenReader::TapPoint(button); point && !tapped) {
                    if (std::getenv("SOAK_TRACE")) {
                        std::cerr << "back to the map: " << way << '\n';
                    }
                    driver.Tap(*point);
                    tapped = true;
                }
            }
        }
        if (!tapped && SessionInfo::current && SessionInfo::current->rule) {
            // A lesson on the board holds the pause button back until its moves are made.
            try {
                driver.Autoplay();
                tapped = true;
            } catch (const GameDriver::Failure&) {
            }
        }
        if (!tapped) {
            driver.Press(KeyCode::Escape);
        }
    }
    return driver.RunUntil(ShowsMap, 5);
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
    const auto fail = [&](const std::string& what) {
        std::cerr << "soak: " << soak.variant << " seed " << soak.seed << ", start " << start << ", step " << step
                  << ": " << what << "\nthe last steps were:\n";
        for (const std::string& line : recent) {
            std::cerr << "  " << line << '\n';
        }
        std::_Exit(EXIT_FAILURE);
    };
    const auto note = [&] { std::ofstream(reached) << step; };
    try {
        GameDriver driver(options);
        RandomPlayer player(driver, options.seed);
        if (!ReachMap(driver)) {
            fail("the map never showed");
        }
        std::size_t errorsSeen = 0;
        for (; step <= soak.steps; ++step) {
            note();
            recent.push_back(player.Step());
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
    SoakOptions soak;
    try {
        soak = ParseSoakOptions(argc, argv);
    } catch (const std::exception& failure) {
        std::cerr << "soak: " << failure.what()
                  << "\nusage: soak [--variant narrative|dragons] [--steps N] [--seed S] [--check-every N]\n"
                     "            [--keep DIR] [--replay DIR/start-K --start K --from STEP]\n";
        return EXIT_FAILURE;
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
            std::cerr << "soak: " << soak.variant << " seed " << soak.seed << ", start " << start << ", step " << first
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
        std::cout << "soak: " << soak.variant << " seed " << soak.seed << ": " << soak.steps << " steps in "
                  << start + 1 << " start(s), the map reached again after each " << soak.checkEvery << "\n";
    }
    return status;
}

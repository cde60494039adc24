#include "kill_run.h"

#include "random_play.h"

#include "engine/core/application.h"
#include "engine/core/files.h"
#include "engine/core/text/format.h"
#include "framework/core/dependency/services.h"
#include "game/match3/rules/level_rule.h"
#include "game/match3/session/session_assistant.h"
#include "game/match3/session/session_info.h"
#include "game/meta/hub/player_manager.h"
#include "game/meta/model/player_model.h"
#include "launcher/driver/screen_reader.h"
#include "server/http/json.h"
#include "server/options.h"
#include "server/server.h"
#include "server/storage/database.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <random>
#include <sstream>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace Velder;
using Tessaro::Dependency::Services;
namespace fs = std::filesystem;

namespace {

constexpr double FirstStart = 1'800'000'000;
/// What the small coin bundle of the shop brings.
constexpr int BundleCoins = 300;

struct Paths {
    explicit Paths(const fs::path& root)
        : root(root),
          game(root / "game"),
          database(root / "server.sqlite"),
          newPlayer(root / "new_player.json"),
          socket(root / "ask"),
          purchase(root / "purchase"),
          won(root / "won"),
          killed(root / "killed") {}

    fs::path root, game, database, newPlayer, socket, purchase, won, killed;
};

/// Where the server stands for the player who logged in last.
struct Acknowledged {
    std::uint64_t user = 0;
    /// -1 while the server holds no state of the player's own.
    int level = -1;
    int coins = -1;
    /// Orders whose purchase command the server has carried out.
    int orders = 0;
};

// The server's side.

std::string Describe(LocalServer::Server& server, LocalServer::Database& database) {
    Acknowledged acknowledged;
    acknowledged.user = server.LastUserId();
    if (const std::optional<std::string> state = server.PlayerState(acknowledged.user)) {
        const LocalServer::Json player = LocalServer::Json::parse(*state);
        acknowledged.level = player.value("level", 0);
        acknowledged.coins = player.contains("resources") ? player["resources"].value("c", 0) : 0;
    }
    acknowledged.orders = std::stoi(database.Value("SELECT COUNT(*) FROM orders WHERE synchronized = 1").value_or("0"));
    return Format("{0} {1} {2} {3}\n", acknowledged.user, acknowledged.level, acknowledged.coins, acknowledged.orders);
}

/// How the server took the end of the level attempt with this id: "1" once it has counted it as won with the one
/// level-up event of its win, else "0", then how many more ends of that attempt came and were not counted.
std::string WonEnd(LocalServer::Server& server, const std::string& uid) {
    const std::optional<std::string> end = server.LevelEnd(server.LastUserId(), uid);
    if (!end) {
        return "0 0";
    }
    const LocalServer::Json taken = LocalServer::Json::parse(*end);
    const bool won = taken["result"] == "Success" && taken.value("level_ups", 0) == 1;
    return Format("{0} {1}", won ? 1 : 0, taken.value("sent_again", 0));
}

/// The local server in a process of its own, on the game's clock. It answers
/// "state", "end UID" (`WonEnd`) and "quit" on a local socket.
[[noreturn]] void Serve(const Paths& paths, const std::string& variant, int ready) {
    try {
        LocalServer::Options options = LocalServer::ShippedOptions();
        options.databasePath = paths.database;
        options.variant = variant;
        options.newPlayerPath = paths.newPlayer;
        // The driven game keeps its wall clock in its data directory.
        options.clock = [clock = (paths.game / "clock").string()] {
            return static_cast<std::int64_t>(ParseDouble(Files::Read(clock).value_or("")).value_or(FirstStart));
        };
        LocalServer::Server server(options);
        LocalServer::Database database(paths.database);

        const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::snprintf(address.sun_path, sizeof address.sun_path, "%s", paths.socket.c_str());
        if (::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(listener, 4) != 0) {
            throw std::runtime_error("cannot listen on " + paths.socket.string());
        }
        const std::string url = server.BaseUrl() + "\n";
        if (::write(ready, url.data(), url.size()) != static_cast<ssize_t>(url.size())) {
            throw std::runtime_error("cannot hand over the server's address");
        }
        ::close(ready);
        for (;;) {
            const int asker = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (asker < 0) {
                continue;
            }
            char command[64] = {};
            const ssize_t count = ::read(asker, command, sizeof command - 1);
            const std::string_view asked(command, std::max<ssize_t>(count, 0));
            if (asked.starts_with("quit")) {
                ::close(asker);
                break;
            }
            const std::string answer =
                asked.starts_with("end ") ? WonEnd(server, std::string(asked.substr(4))) : Describe(server, database);
            (void)!::write(asker, answer.data(), answer.size());
            ::close(asker);
        }
    } catch (const std::exception& failure) {
        std::cerr << "soak: the local server failed: " << failure.what() << '\n';
        std::_Exit(EXIT_FAILURE);
    }
    std::_Exit(EXIT_SUCCESS);
}

std::string Tell(const Paths& paths, const std::string& command) {
    const int connection = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", paths.socket.c_str());
    if (::connect(connection, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(connection);
        throw std::runtime_error("the local server does not answer");
    }
    (void)!::write(connection, command.data(), command.size());
    std::string answer;
    char block[256];
    while (const ssize_t count = ::read(connection, block, sizeof block)) {
        if (count < 0) {
            break;
        }
        answer.append(block, count);
    }
    ::close(connection);
    return answer;
}

Acknowledged Ask(const Paths& paths) {
    Acknowledged acknowledged;
    std::istringstream(Tell(paths, "state")) >> acknowledged.user >> acknowledged.level >> acknowledged.coins >>
        acknowledged.orders;
    return acknowledged;
}

// The game's side.

enum class Moment { Step, Write, Purchase, Level, Won, Clock, None };

/// The names that `--only` takes, in the order of the moments.
constexpr const char* MomentNames[] = {"step", "write", "purchase", "level", "won", "clock"};

struct Plan {
    Moment moment = Moment::None;
    /// The step before which the kill comes, or the purchase is made.
    long step = 0;
    /// Frames run after that step or purchase before the kill.
    int frames = 0;
    /// The stage of a write at which the kill comes, counting all of them from
    /// the start, or for a purchase from the answer on the store's sheet; 0 for
    /// none. For a level to be won, 1 has the kill come in the first write of the
    /// player once the server has the level's end.
    int write = 0;
    /// For a level: whether the kill comes before the end of the level is
    /// confirmed.
    bool beforeContinue = false;
    /// When the clock kills.
    int milliseconds = 0;
};

int killAtWrite = 0;
int writesSeen = 0;
std::string killedNote;
std::string killedDuring = "write";

int KillInsideWrite(const std::string& path, Files::WriteStage stage) {
    if (++writesSeen == killAtWrite) {
        static constexpr const char* Stages[] = {"before", "drafted", "replaced"};
        std::ofstream(killedNote) << killedDuring << ' ' << fs::path(path).filename().string() << ' '
                                  << Stages[static_cast<int>(stage)] << '\n';
        std::raise(SIGKILL);
    }
    return 0;
}

/// For a kill once the server has a won level's end: the attempt before the level's, and what notes the win for the
/// next start.
std::string attemptBefore;
const Paths* serverPaths = nullptr;
std::function<void()> noteWin;

/// Kills at the device's first write of its copy of the player once the server has counted the running level's end.
/// The copy that the kill leaves still holds the end's report, which the next start sends again.
int KillOnceTheServerHasTheEnd(const std::string& path, Files::WriteStage stage) {
    if (stage != Files::WriteStage::Starting || fs::path(path).filename() != "player.json") {
        return 0;
    }
    const std::string attempt = Services::Resolve<PlayerManager>()->PlayerModel->LevelGUID;
    if (attempt.empty() || attempt == attemptBefore) {
        return 0;
    }
    int counted = 0;
    std::istringstream(Tell(*serverPaths, "end " + attempt)) >> counted;
    if (counted == 1) {
        noteWin();
        std::ofstream(killedNote)
            << "level, once the server has counted its end, inside the next write of player.json\n";
        std::raise(SIGKILL);
    }
    return 0;
}

/// The number after the first label below the path, or -1.
int LabelNumber(std::string_view path, std::string_view after = "") {
    const std::string tree = ScreenReader::Tree(path);
    const std::size_t from = after.empty() ? 0 : tree.find(after);
    const std::size_t label = from == std::string::npos ? from : tree.find("Label \"", from);
    if (label == std::string::npos) {
        return -1;
    }
    try {
        return std::stoi(tree.substr(label + 7));
    } catch (const std::exception&) {
        return -1;
    }
}

int ShownLevel() {
    return LabelNumber("BattleButton");
}

int ShownCoins() {
    return LabelNumber("ResourceBar", "Coins");
}

bool Shows(std::string_view path) {
    return !ScreenReader::FindAll(path).empty();
}

/// Whether the running level has met its goals: its win is certain from then.
bool GoalsMet() {
    const Velder::Ref<SessionInfo> session = SessionInfo::current;
    return session && session->rule && session->rule->TargetIsReached();
}

/// The least coins that the running level's win pays: what it has earned and
/// what is still to be counted of its reward.
int WinPaysAtLeast() {
    const Velder::Ref<SessionAssistant> owner = SessionAssistant::main;
    const Velder::Ref<SessionInfo> session = SessionInfo::current;
    return owner && session && session->rule ? owner->CoinsEarnedThisLevel + session->rule->CoinsLeftToCount() : 0;
}

/// The paid transactions that the store holds; the draft of one that a kill cut
/// short is none.
long Unconsumed(const Paths& paths) {
    const fs::path held = paths.game / "keystore" / "purchases";
    std::error_code noneYet;
    long count = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(held, noneYet)) {
        count += entry.path().extension() == ".value";
    }
    return count;
}

/// One start: reaches the map, checks what it holds, plays to the planned
/// moment and dies there.
[[noreturn]] void PlayUntilKilled(const KillRun& run, const Paths& paths, const std::string& backend, int start,
                                  const Plan& plan, const Acknowledged& before) {
    std::vector<std::string> recent;
    const auto fail = [&](const std::string& what) {
        std::cerr << "soak: " << run.variant << " seed " << run.seed << ", start " << start << ": " << what
                  << "\nthe last steps were:\n";
        for (const std::string& line : recent) {
            std::cerr << "  " << line << '\n';
        }
        std::_Exit(EXIT_FAILURE);
    };
    const bool trace = std::getenv("SOAK_TRACE") != nullptr;
    const auto kill = [&](const std::string& note) {
        if (trace) {
            std::cerr << "start " << start << ": killed, " << note << '\n';
        }
        std::ofstream(paths.killed) << note << '\n';
        std::raise(SIGKILL);
    };
    killedNote = paths.killed.string();
    if (plan.moment == Moment::Write) {
        killAtWrite = plan.write;
        Files::ObserveWrites(&KillInsideWrite);
    }
    try {
        LaunchOptions options;
        options.variant = run.variant;
        options.width = run.width;
        options.height = run.height;
        options.seed = run.seed + static_cast<std::uint32_t>(start);
        options.dataDirectory = paths.game;
        options.backend = backend;
        GameDriver driver(options);
        const auto noErrors = [&] {
            if (!driver.Errors().empty()) {
                fail("the game logged: " + driver.Errors().front());
            }
        };
        if (!ReachMap(driver)) {
            fail("the map never showed");
        }
        // A paid transaction that an earlier start left is handed over again and
        // settled first.
        if (!driver.RunUntil([&] { return Unconsumed(paths) == 0 && !Shows("BlockPurchaseScreen(Clone)"); }, 60)) {
            fail("a paid transaction stays unconsumed with the server up");
        }
        if (!ReachMap(driver)) {
            fail("the map did not come back after the purchases were settled");
        }
        for (int tries = 0, last = -2; tries < 20 && ShownCoins() != last; ++tries) {
            last = ShownCoins();
            driver.Run(1);
        }
        noErrors();

        const int level = ShownLevel();
        const int coins = ShownCoins();
        if (trace) {
            std::cerr << Format("start {0}: the server had level {1}, {2} coins, {3} "
                                "orders; the map offers level {4} "
                                "with {5} coins\n",
                                start, before.level, before.coins, before.orders, level, coins);
        }
        if (before.level >= 0 && level < before.level + 1) {
            fail(Format("the map offers level {0}, but the server had acknowledged "
                        "{1} levels",
                        level, before.level));
        }
        if (before.level >= 0 && level == before.level + 1 && coins < before.coins) {
            fail(Format("the player holds {0} coins, but the server had acknowledged {1}", coins, before.coins));
        }
        // A start killed once a level's goals were met, before its win popup:
        // the win and what it had earned by then are kept, and only once.
        if (std::ifstream won(paths.won); won) {
            int wonLevel = 0;
            int coinsBefore = 0;
            int pays = 0;
            int streakBefore = 0;
            std::string attempt;
            won >> wonLevel >> coinsBefore >> pays >> streakBefore >> attempt;
            won.close();
            if (level != wonLevel + 1) {
                fail(Format("level {0} was won before the kill, but the map offers level {1}", wonLevel, level));
            }
            if (coins < coinsBefore + pays || (pays > 0 && coins >= coinsBefore + 2 * pays)) {
                fail(Format("level {0}, won with {1} coins, paid at least {2} coins, but the player holds {3}",
                            wonLevel, coinsBefore, pays, coins));
            }
            const Velder::Ref<PlayerModel> player = Services::Resolve<PlayerManager>()->PlayerModel;
            if (player->LevelAttempts != 1 || player->LevelStreak != (streakBefore < 0 ? 1 : streakBefore + 1)) {
                fail(Format("level {0}, won after a streak of {1}, left {2} attempts and a streak of {3}", wonLevel,
                            streakBefore, player->LevelAttempts, player->LevelStreak));
            }
            // The win's end reaches the server, whether the stopped start had sent it or not, and counts once there
            // however many times it came. The device holds its report until the server has answered for it.
            int counted = 0;
            int sentAgain = 0;
            const auto settled = [&] {
                std::istringstream(Tell(paths, "end " + attempt)) >> counted >> sentAgain;
                const std::string copy = Files::Read((paths.game / "player.json").string()).value_or("");
                return counted == 1 && copy.find(attempt) == std::string::npos;
            };
            for (int tries = 0; tries < 60 && !settled(); ++tries) {
                driver.Run(0.5);
            }
            if (counted != 1) {
                fail(Format("the end of level {0}, won before the kill, never reached the server as won with one "
                            "level-up",
                            wonLevel));
            }
            if (!settled()) {
                fail(Format("the device still holds the end of level {0}, which the server has had", wonLevel));
            }
            std::ofstream(paths.root / "wins", std::ios::app) << attempt << ' ' << sentAgain << '\n';
            fs::remove(paths.won);
        }
        if (std::ifstream pending(paths.purchase); pending) {
            int coinsBefore = 0;
            int ordersBefore = 0;
            pending >> coinsBefore >> ordersBefore;
            const Acknowledged now = Ask(paths);
            const int brought = coins - coinsBefore;
            if (brought != 0 && brought != BundleCoins) {
                fail(Format("a bundle of {0} coins bought with {1} brought {2}{3}", BundleCoins, coinsBefore, brought,
                            brought == 2 * BundleCoins ? ": it was granted twice" : ""));
            }
            if (now.orders > ordersBefore && brought != BundleCoins) {
                fail(Format("the server synchronized the order, but the player holds "
                            "{0} coins, not {1}",
                            coins, coinsBefore + BundleCoins));
            }
            std::ofstream(paths.root / "purchases", std::ios::app) << (brought ? "granted\n" : "unpaid\n");
            pending.close();
            fs::remove(paths.purchase);
        }
        if (plan.moment == Moment::None) {
            driver.Close();
            noErrors();
            std::_Exit(EXIT_SUCCESS);
        }

        RandomPlayer player(driver, options.seed.value_or(1));
        for (long step = 1; step <= run.stepsPerStart; ++step) {
            if (plan.moment == Moment::Step && step == plan.step) {
                driver.Run(plan.frames / 60.f);
                kill("step");
            }
            if (plan.moment == Moment::Purchase && step == plan.step) {
                if (!ReachMap(driver)) {
                    driver.Shoot((paths.root / "unreached.png").string());
                    fail("the map could not be reached for a purchase; what takes a tap:\n" + DescribeTappables());
                }
                // The coins before the purchase must be the server's, so that the next
                // start can count what it brought.
                bool acknowledged = false;
                for (int tries = 0; tries < 40 && !acknowledged; ++tries) {
                    driver.Run(0.5);
                    const Acknowledged now = Ask(paths);
                    acknowledged = now.level + 1 == ShownLevel() && now.coins == ShownCoins();
                }
                if (acknowledged) {
                    std::ofstream(paths.purchase) << ShownCoins() << ' ' << Ask(paths).orders << '\n';
                    recent.push_back("purchase of the small bundle");
                    try {
                        driver.Tap("Coins/Plus");
                        driver.Tap("Small2/StoreItemCell(Clone)/Buy");
                        if (plan.write > 0) {
                            killedDuring = "purchase, inside the write of";
                            killAtWrite = writesSeen + plan.write;
                            Files::ObserveWrites(&KillInsideWrite);
                        }
                        driver.Tap("SystemDialog/DialogButton0");
                    } catch (const GameDriver::Failure& failure) {
                        // A level or a popup was in the way; nothing was paid if the sheet
                        // was not answered.
                        recent.push_back(std::string("the purchase could not be made: ") + failure.what());
                    }
                    for (int frame = 0; frame < plan.frames; ++frame) {
                        driver.RunFrame();
                    }
                    noErrors();
                    kill("purchase");
                }
            }
            if (plan.moment == Moment::Level && step == plan.step && ReachMap(driver)) {
                recent.push_back("a level from the map, to its end");
                try {
                    driver.Tap("BattleButton");
                    driver.Tap("LevelStartPopup/Play");
                    driver.Autoplay();
                    if (!plan.beforeContinue) {
                        driver.Tap(Shows("WinPopup/Continue") ? "WinPopup/Continue" : "Close");
                    }
                } catch (const GameDriver::Failure& failure) {
                    recent.push_back(std::string("the level could not be played through: ") + failure.what());
                }
                for (int frame = 0; frame < plan.frames; ++frame) {
                    driver.RunFrame();
                }
                noErrors();
                kill(plan.beforeContinue ? "level, before its end is confirmed" : "level, after its end is confirmed");
            }
            if (plan.moment == Moment::Won && step == plan.step && ReachMap(driver)) {
                recent.push_back("a level from the map, to its goals");
                for (int tries = 0, last = -2; tries < 20 && ShownCoins() != last; ++tries) {
                    last = ShownCoins();
                    driver.Run(1);
                }
                const int wonLevel = ShownLevel();
                const int coinsBefore = ShownCoins();
                const Velder::Ref<PlayerModel> books = Services::Resolve<PlayerManager>()->PlayerModel;
                const int streakBefore = books->LevelStreak;
                const auto noteWon = [&] {
                    std::ofstream(paths.won) << wonLevel << ' ' << coinsBefore << ' ' << WinPaysAtLeast() << ' '
                                             << streakBefore << ' ' << books->LevelGUID << '\n';
                };
                if (plan.write > 0) {
                    attemptBefore = books->LevelGUID;
                    serverPaths = &paths;
                    noteWin = noteWon;
                    Files::ObserveWrites(&KillOnceTheServerHasTheEnd);
                }
                bool met = false;
                try {
                    driver.Tap("BattleButton");
                    driver.Tap("LevelStartPopup/Play");
                    // The automatic player plays only while it is asked to, so it is asked a second at a time,
                    // for ten minutes of game time at most, until the goals are met or the level asks something.
                    const auto ended = [] { return GoalsMet() || Shows("BuyMoreMovesPopup") || Shows("WinPopup"); };
                    for (int second = 0; second < 600 && !ended(); ++second) {
                        driver.Autoplay(1.f);
                    }
                    met = ended();
                } catch (const GameDriver::Failure& failure) {
                    recent.push_back(std::string("the level could not be played: ") + failure.what());
                }
                met = met && GoalsMet();
                if (plan.write > 0) {
                    // Plays on, for a minute at most, until the server has the level's end.
                    for (int frame = 0; met && frame < 3600; ++frame) {
                        driver.RunFrame();
                    }
                    Files::ObserveWrites(nullptr);
                    noteWin = nullptr;
                }
                for (int frame = 0; met && frame < plan.frames && !Shows("WinPopup"); ++frame) {
                    driver.RunFrame();
                }
                noErrors();
                // No win leaves the streak as it was, so a changed one says that the level's end is recorded.
                const bool recorded = books->LevelStreak != streakBefore;
                if (met) {
                    noteWon();
                }
                kill(!met                ? "level, not won"
                     : Shows("WinPopup") ? "level, once its goals are met, on its win popup"
                     : recorded          ? "level, once its goals are met, before its win popup"
                                         : "level, once its goals are met, before its end is recorded");
            }
            recent.push_back(player.Step());
            if (trace) {
                std::cerr << "start " << start << ", step " << step << ": " << recent.back() << '\n';
            }
            if (recent.size() > 30) {
                recent.erase(recent.begin());
            }
            noErrors();
            if (Application::IsQuitRequested()) {
                driver.Close();
                noErrors();
                std::_Exit(3);
            }
        }
        kill("end");
    } catch (const std::exception& failure) {
        fail(failure.what());
    }
    std::_Exit(EXIT_FAILURE);
}

Plan Choose(std::mt19937& random, long stepsPerStart) {
    const auto uniform = [&](int low, int high) { return std::uniform_int_distribution(low, high)(random); };
    Plan plan;
    const int kind = uniform(0, 99);
    const int steps = static_cast<int>(stepsPerStart);
    if (kind < 20) {
        plan.moment = Moment::Step;
        plan.step = uniform(1, steps);
        plan.frames = uniform(0, 90);
    } else if (kind < 45) {
        plan.moment = Moment::Write;
        plan.write = uniform(1, 60);
    } else if (kind < 57) {
        plan.moment = Moment::Level;
        plan.step = uniform(1, std::max(steps / 2, 1));
        plan.beforeContinue = uniform(0, 1) == 1;
        plan.frames = uniform(0, 300);
    } else if (kind < 65) {
        plan.moment = Moment::Won;
        plan.step = uniform(1, std::max(steps / 2, 1));
        // The goals' end, the bonus and the board's leaving take some seconds.
        plan.frames = uniform(0, 1500);
        // A third die once the server has the level's end, before the device lets go of its report.
        plan.write = uniform(0, 2) == 0 ? 1 : 0;
    } else if (kind < 90) {
        plan.moment = Moment::Purchase;
        plan.step = uniform(1, std::max(steps / 2, 1));
        // Inside one of the writes that follow the payment, or from the first frame
        // after it to well after the backend has seen the order.
        plan.write = uniform(0, 1) ? uniform(1, 12) : 0;
        plan.frames = uniform(0, 600);
    } else {
        plan.moment = Moment::Clock;
        // Most starts play for a second or two.
        plan.milliseconds = uniform(200, 2500);
    }
    return plan;
}

void WriteNewPlayer(const Paths& paths) {
    // Past the lessons, so that the shop can be reached from the first start.
    std::ofstream(paths.newPlayer) << R"({"level_attempts": 1, "resources": {"c": 500, "s": 0, "f": 50, "l": 5},
        "dragons": [{"id": 1, "level": 1, "feed_step": 0}, {"id": 2, "level": 1, "feed_step": 0}],
        "tutorials": {"tutorialsCompleted": [1, 2, 3, 4, 5, 20, 21, 22]}, "music_active": true,
        "sound_active": true, "legal_version": 0, "core_islands": [1]})";
}

} // namespace

bool IsKillMoment(const std::string& name) {
    return std::ranges::find(MomentNames, name) != std::end(MomentNames);
}

int RunKills(const KillRun& run) {
    const Paths paths(fs::temp_directory_path() / ("zarn-kills-" + std::to_string(::getpid())));
    fs::remove_all(paths.root);
    fs::create_directories(paths.game);
    WriteNewPlayer(paths);

    // The server starts before anything else runs here, so this process forks no
    // threads.
    int ready[2];
    if (::pipe(ready) != 0) {
        std::cerr << "soak: no pipe\n";
        return EXIT_FAILURE;
    }
    std::cout << std::flush;
    const pid_t server = ::fork();
    if (server == 0) {
        ::close(ready[0]);
        Serve(paths, run.variant, ready[1]);
    }
    ::close(ready[1]);
    std::string backend;
    for (char letter; ::read(ready[0], &letter, 1) == 1 && letter != '\n';) {
        backend += letter;
    }
    ::close(ready[0]);
    if (backend.empty()) {
        ::waitpid(server, nullptr, 0);
        return EXIT_FAILURE;
    }

    std::mt19937 random(run.seed);
    std::map<std::string, int> kills;
    int quits = 0;
    int status = EXIT_SUCCESS;
    int start = 0;
    for (long killed = 0; status == EXIT_SUCCESS; ++start) {
        Plan plan = killed < run.kills ? Choose(random, run.stepsPerStart) : Plan{};
        while (!run.only.empty() && plan.moment != Moment::None &&
               MomentNames[static_cast<int>(plan.moment)] != run.only) {
            plan = Choose(random, run.stepsPerStart);
        }
        const Acknowledged before = Ask(paths);
        fs::remove(paths.killed);
        std::cout << std::flush;
        const pid_t game = ::fork();
        if (game == 0) {
            PlayUntilKilled(run, paths, backend, start, plan, before);
        }
        int waited = 0;
        if (plan.moment == Moment::Clock) {
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(plan.milliseconds);
            while (::waitpid(game, &waited, WNOHANG) == 0) {
                if (std::chrono::steady_clock::now() >= deadline) {
                    std::ofstream(paths.killed) << "clock\n";
                    ::kill(game, SIGKILL);
                    ::waitpid(game, &waited, 0);
                    break;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        } else {
            ::waitpid(game, &waited, 0);
        }
        if (WIFSIGNALED(waited) && WTERMSIG(waited) == SIGKILL) {
            std::string moment;
            std::getline(std::ifstream(paths.killed), moment);
            ++kills[moment.empty() ? "unknown" : moment];
            ++killed;
        } else if (WIFEXITED(waited) && WEXITSTATUS(waited) == 3) {
            ++quits;
        } else if (WIFEXITED(waited) && WEXITSTATUS(waited) == EXIT_SUCCESS && plan.moment == Moment::None) {
            break;
        } else {
            if (WIFSIGNALED(waited)) {
                std::cerr << "soak: " << run.variant << " seed " << run.seed << ", start " << start
                          << ": the game died of signal " << WTERMSIG(waited) << '\n';
            }
            status = EXIT_FAILURE;
        }
    }
    Tell(paths, "quit");
    ::waitpid(server, nullptr, 0);

    if (status == EXIT_SUCCESS) {
        std::map<std::string, int> purchases;
        std::ifstream bought(paths.root / "purchases");
        for (std::string line; std::getline(bought, line);) {
            ++purchases[line];
        }
        std::cout << "soak: " << run.variant << " seed " << run.seed << ": " << start << " starts, " << quits
                  << " left by the player; every start reached the map and held "
                     "what the server had acknowledged\n"
                  << "kills:\n";
        for (const auto& [moment, count] : kills) {
            std::cout << "  " << count << "  " << moment << '\n';
        }
        std::cout << "purchases: " << purchases["granted"] << " granted once, " << purchases["unpaid"]
                  << " killed before the payment, none granted twice\n";
        std::map<std::string, int> wins;
        std::ifstream checked(paths.root / "wins");
        for (std::string attempt; checked >> attempt;) {
            checked >> wins[attempt];
        }
        const auto again = std::ranges::count_if(wins, [](const auto& win) { return win.second > 0; });
        std::cout << "levels won before a kill: " << wins.size()
                  << ", each with its books and its end counted once by the server; " << again
                  << " of those ends came again and were not counted twice\n";
        // A run of won levels only that won none has tested nothing of what it is for.
        if (run.only == "won" && wins.empty()) {
            std::cerr << "soak: " << run.variant << " seed " << run.seed << ": no level was won before a kill\n";
            status = EXIT_FAILURE;
        }
    }
    if (status == EXIT_SUCCESS) {
        fs::remove_all(paths.root);
    } else {
        std::cerr << "soak: the game's data and the server's database are kept in " << paths.root << '\n';
    }
    return status;
}

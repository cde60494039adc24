// Hosts a tiny lockstep match, as a hosting program and its players' devices would, and prints the state hashes it
// sees. By default every side runs in this process; with --serve PORT it is only the match server, which serves over
// TCP, prints its port and then its referee's hash, and with --join PORT only a player, which prints its own hash
// and its end. With
// --replay it plays a replay file instead and prints the hash it reaches.
#include "engine/assets/resources.h"
#include "engine/core/application.h"
#include "engine/core/exception.h"
#include "engine/core/time.h"
#include "framework/data/attributes/attr.h"
#include "framework/data/json/json_attr_serializer.h"
#include "framework/lockstep/lockstep_client.h"
#include "framework/lockstep/lockstep_network_server.h"
#include "framework/lockstep/match/tiny_game.h"
#include "framework/lockstep/match/tiny_match_host.h"
#include "framework/lockstep/match/tiny_replay.h"
#include "framework/lockstep/match/tiny_tcp_network_installer.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fmt/core.h>
#include <functional>
#include <string>
#include <thread>

using namespace Testing;

namespace {

struct Arguments {
    int players = 2;
    int turns = 300;
    unsigned seed = 1;
    std::string record;
    std::string replay;
    /// The port to serve on; 0 for any free one.
    int serve = -1;
    int join = 0;
};

bool Parse(int argc, char** argv, Arguments& arguments) {
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        const std::string value = argv[i + 1];
        if (option == "--players") {
            arguments.players = std::atoi(value.c_str());
        } else if (option == "--turns") {
            arguments.turns = std::atoi(value.c_str());
        } else if (option == "--seed") {
            arguments.seed = static_cast<unsigned>(std::atoll(value.c_str()));
        } else if (option == "--record") {
            arguments.record = value;
        } else if (option == "--replay") {
            arguments.replay = value;
        } else if (option == "--serve") {
            arguments.serve = std::atoi(value.c_str());
        } else if (option == "--join") {
            arguments.join = std::atoi(value.c_str());
        } else {
            return false;
        }
    }
    return argc % 2 == 1 && arguments.players > 0 && arguments.turns > 0;
}

using Clock = std::chrono::steady_clock;

/// Runs frames on real time until the condition holds; false after `seconds`.
bool RunReally(TinyMatchHost& host, const std::function<bool()>& condition, float seconds) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(static_cast<int>(seconds * 1000));
    Clock::time_point last = Clock::now();
    while (!condition()) {
        if (Clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        const Clock::time_point now = Clock::now();
        host.Frame(std::chrono::duration<float>(now - last).count());
        last = now;
    }
    return true;
}

void UseTcpPort(int port) {
    const auto transport = Velder::Resources::Load<TinyTcpNetworkInstaller>("Installers/TinyTcp");
    transport->Network.Config.ServerPort = port;
}

int Serve(const Arguments& arguments) {
    UseTcpPort(arguments.serve);
    const auto host = Velder::Make<TinyMatchHost>(TinyMatchHost::Options{
        .ServerInstallers = "Installers/TinyTcpMatch", .Players = arguments.players, .FinishTurn = arguments.turns});
    // Port 0 serves on a free port, which the players are to be told.
    if (const auto tcp = host->Server->NetworkServer().As<Tessaro::Network::TcpSocketNetworkServer>()) {
        std::printf("port %d\n", tcp->LocalPort());
        std::fflush(stdout);
    }
    bool started = false;
    const bool ended = RunReally(
        *host,
        [&] {
            started = started || host->Server->Running();
            return started && !host->Server->Running();
        },
        arguments.turns * 0.1f + 60);
    std::printf("%s\n", fmt::format("hash {:016x}", host->Referee->FinishHash()).c_str());
    host->Dispose();
    return ended ? 0 : 1;
}

int Join(const Arguments& arguments) {
    UseTcpPort(arguments.join);
    const auto host = Velder::Make<TinyMatchHost>(TinyMatchHost::Options{.ClientInstallers = "Installers/TinyTcpMatch",
                                                                         .FinishTurn = arguments.turns,
                                                                         .CommandChance = 0.02,
                                                                         .Seed = arguments.seed,
                                                                         .Serve = false,
                                                                         .ConnectOnJoin = false});
    const auto player = host->Join();
    // The server may not listen yet.
    const bool connected = RunReally(
        *host,
        [&] {
            try {
                player->Connect();
                return true;
            } catch (const Velder::IOException&) {
                return false;
            }
        },
        20);
    const bool ended = connected && RunReally(*host, [&] { return player->Ends > 0; }, arguments.turns * 0.1f + 60);
    std::printf("%s\n", fmt::format("hash {:016x}", player->Game->FinishHash()).c_str());
    if (player->End) {
        std::printf("end %s\n", Tessaro::Attributes::JsonAttrSerializer().SerializeString(player->End).c_str());
    }
    host->Dispose();
    return ended ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    Arguments arguments;
    if (!Parse(argc, argv, arguments)) {
        std::fprintf(stderr, "usage: %s [--players N] [--turns N] [--seed N] [--record FILE] [--replay FILE]\n",
                     argv[0]);
        return 2;
    }
    if (!arguments.replay.empty()) {
        const auto hash = ReplayHash(arguments.replay, arguments.turns);
        if (!hash) {
            std::fprintf(stderr, "The replay %s does not reach turn %d\n", arguments.replay.c_str(), arguments.turns);
            return 1;
        }
        std::printf("%s\n", fmt::format("hash {:016x}", *hash).c_str());
        return 0;
    }
    auto& roots = Velder::Application::Settings().assetRoots;
    roots.insert(roots.begin(), Velder::Application::InstallDirectory() + "/source-tests/framework/lockstep/assets");
    if (arguments.serve >= 0 || arguments.join > 0) {
        // Processes meet on real time.
        return arguments.serve >= 0 ? Serve(arguments) : Join(arguments);
    }
    // The whole match in one process repeats exactly from its seed.
    Velder::Time::UseSimulatedClock(1'800'000'000);
    const auto host = Velder::Make<TinyMatchHost>(
        TinyMatchHost::Options{.Players = arguments.players, .FinishTurn = arguments.turns, .Seed = arguments.seed});
    for (int i = 0; i < arguments.players; ++i) {
        host->Join();
    }
    const bool ended = host->RunUntil([&] { return host->AllEnded(); }, arguments.turns * 0.1f + 60);
    for (const auto& player : host->Players) {
        std::printf("%s\n", fmt::format("hash {:016x}", player->Game->FinishHash()).c_str());
    }
    if (!arguments.record.empty()) {
        SaveReplay(*host->Players.front(), arguments.record);
    }
    host->Dispose();
    return ended ? 0 : 1;
}

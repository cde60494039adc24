// Hosts a tiny lockstep match in one process, as a hosting program and its players' devices would, and prints each
// player's state hash. With --replay it plays a replay file instead and prints the hash it reaches.
#include "engine/core/application.h"
#include "engine/core/time.h"
#include "framework/lockstep/match/tiny_game.h"
#include "framework/lockstep/match/tiny_match_host.h"
#include "framework/lockstep/match/tiny_replay.h"

#include <cstdio>
#include <cstdlib>
#include <fmt/core.h>
#include <string>

using namespace Testing;

namespace {

struct Arguments {
    int players = 2;
    int turns = 300;
    unsigned seed = 1;
    std::string record;
    std::string replay;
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
        } else {
            return false;
        }
    }
    return argc % 2 == 1 && arguments.players > 0 && arguments.turns > 0;
}

} // namespace

int main(int argc, char** argv) {
    Arguments arguments;
    if (!Parse(argc, argv, arguments)) {
        std::fprintf(stderr, "usage: %s [--players N] [--turns N] [--seed N] [--record FILE] [--replay FILE]\n",
                     argv[0]);
        return 2;
    }
    Velder::Time::UseSimulatedClock(1'800'000'000);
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

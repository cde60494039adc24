// Hosts a tiny replicated-scene match, as a hosting program and its players' devices would: the server drops balls
// that its physics lets fall onto the ground, the players nudge a crate, a late player joins, and one ball is
// destroyed. It prints, for each player, how many objects its scene holds and whether that scene is the server's.
#include "engine/core/application.h"
#include "engine/core/time.h"
#include "framework/multiplayer/controllers/network_client_scene_controller.h"
#include "framework/multiplayer/controllers/network_server_scene_controller.h"
#include "framework/multiplayer/match/tiny_scene_host.h"
#include "framework/multiplayer/transform/transform.h"
#include "framework/multiplayer/views/velder_network_client_scene_controller.h"

#include <cstdio>
#include <cstdlib>
#include <string>

using namespace Testing;

int main(int argc, char** argv) {
    int players = 2;
    std::string installers = "Installers/TinySceneMatch";
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--players" && i + 1 < argc) {
            players = std::atoi(argv[++i]);
        } else if (option == "--slow") {
            installers = "Installers/TinySlowSceneMatch";
        } else {
            std::fprintf(stderr, "usage: %s [--players N] [--slow]\n", argv[0]);
            return 2;
        }
    }
    if (players < 1) {
        std::fprintf(stderr, "There must be a player\n");
        return 2;
    }
    auto& roots = Velder::Application::Settings().assetRoots;
    roots.insert(roots.begin(), Velder::Application::InstallDirectory() + "/source-tests/framework/multiplayer/assets");
    Velder::Time::UseSimulatedClock(1'800'000'000);

    const auto host = Velder::Make<TinySceneHost>(installers);
    for (int i = 0; i + 1 < players; ++i) {
        host->Join();
    }
    host->LayGround();
    const auto crate = host->PlaceCrate({0, 0.5f, 5});
    const auto first = host->DropBall({-2, 10, 0});
    const auto second = host->DropBall({2, 20, 0});
    host->Run(1);
    for (const auto& player : host->Players) {
        player->Controller->ApplyAction(Velder::Make<Nudge>(crate->Id, 1));
    }
    host->Run(1);
    host->Join();
    host->Server->Destroy(first->Id);
    // By now the balls rest on the ground.
    host->Run(4);

    int index = 0;
    for (const auto& player : host->Players) {
        const auto& ctrl = player->Controller;
        std::printf("player %d objects %d same %s\n", ++index, ctrl->Scene()->ObjectsCount(),
                    host->SeesTheServersScene(*player) ? "yes" : "no");
    }
    std::printf("crate %.2f nudges %d\n", host->Server->FindObject(crate->Id)->Transform->Position.X,
                host->ServerRules->Applied);
    const bool ok = host->AllSeeTheServersScene() && host->Server->FindObject(second->Id);
    std::fflush(stdout);
    host->Dispose();
    return ok ? 0 : 1;
}

#include "in_process_journey.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

namespace {

using Testing::InProcessJourney;
namespace fs = std::filesystem;

/// How the backend keeps a purchase from being settled before the player closes the game.
struct HeldBack {
    const char* name;
    std::function<void(LocalServer::Interventions&)> hold;
};

class APurchaseUnsettledAtQuit : public InProcessJourney, public testing::WithParamInterface<HeldBack> {};

/// A purchase still unsettled when the player closes the game is neither lost nor paid twice: the next start pays the
/// small bundle's 300 coins once, and the store holds no transaction unconsumed. The backend may have validated the
/// order with its answer lost, never had the command that carries it out, or carried that command out with its answer
/// lost.
TEST_P(APurchaseUnsettledAtQuit, IsPaidOnceAtTheNextStart) {
    const std::string player = PastTheTutorials(R"("level": 6, )");
    FirstStartOnTheDragonsMap(player);
    {
        LocalServer::Server server(ServerOptionsOfTheGame("dragons"));
        GetParam().hold(server.Intervene());
        PlayBefore(std::string(kBuySmallCoins) + "run 3\n", "--backend " + server.BaseUrl());
        server.Intervene().Clear();
    }
    GameDriver& game = Start("dragons", player);
    game.Wait("BattleButton");
    EXPECT_TRUE(RunWatching([] { return ShownCoins() == 800; }, 60)) << ShownCoins();
    EXPECT_TRUE(game.RunUntil([&] { return ServerCopy().find(R"("c":800)") != std::string::npos; }, 60))
        << ServerCopy();
    game.Run(30);
    EXPECT_EQ(ShownCoins(), 800);
    std::error_code none;
    EXPECT_TRUE(fs::is_empty(GameDirectory() / "keystore" / "purchases", none));
    EXPECT_TRUE(driver->Errors().empty()) << driver->Errors().front();
}

INSTANTIATE_TEST_SUITE_P(, APurchaseUnsettledAtQuit,
                         testing::Values(HeldBack{"ValidationsAnswerLost",
                                                  [](LocalServer::Interventions& server) {
                                                      server.LoseAnswer("purchase/google_play", 503,
                                                                        LocalServer::Interventions::Always);
                                                  }},
                                         HeldBack{"CommandNeverArrived",
                                                  [](LocalServer::Interventions& server) {
                                                      server.Fail("packet", 503, LocalServer::Interventions::Always);
                                                  }},
                                         HeldBack{"CommandsAnswerLost",
                                                  [](LocalServer::Interventions& server) {
                                                      server.LoseAnswer("packet", 503,
                                                                        LocalServer::Interventions::Always);
                                                  }}),
                         [](const testing::TestParamInfo<HeldBack>& info) { return std::string(info.param.name); });

} // namespace

#include "in_process_journey.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <regex>
#include <string>
#include <tuple>

namespace {

using Testing::InProcessJourney;
namespace fs = std::filesystem;

/// What a player does on the dragons map, seconds before the game is killed.
struct Done {
    const char* name;
    std::function<void(GameDriver&)> play;
    /// What the player's saved state must hold of it.
    std::regex kept;
};

/// The Lotus's egg opened for the empty nature habitat, until its reveal waits for the claim.
void ToTheLotussReveal(GameDriver& game) {
    game.Tap("HatchingButton");
    game.Tap("HatchingScreen/Button");
    game.Tap(InProcessJourney::kEmptyNatureHome);
    game.Wait("Unlocked/Content/Continue");
}

/// The Lotus in the habitat picked for it: so from its reveal on, before its claim, or a game killed during the reveal
/// keeps it owned and homeless.
constexpr const char* kTheLotusAtHome = R"("node_id":7,"building_id":30,"dragon":9,)";

/// What the backend does with the game's packets meanwhile.
struct Backend {
    const char* name;
    std::function<void(InProcessJourney&, GameDriver&)> set;
};

class AChangeKilledSecondsLater : public InProcessJourney,
                                  public testing::WithParamInterface<std::tuple<Done, Backend>> {
protected:
    /// The data directory as a kill would leave it now: its files are written whole, each in one step.
    fs::path KilledNow() const {
        const fs::path killed = GameDirectory().parent_path() / "killed";
        fs::copy(GameDirectory(), killed, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        return killed;
    }
};

/// A breeding begun, a dragon hatched or revealed, or a habitat built, is kept on the device at once: a game killed a
/// few seconds later, long before the next automatic save, with a backend that took nothing of it, finds it again at
/// the next start; also while the backend holds a packet unanswered, which the next save would wait for.
TEST_P(AChangeKilledSecondsLater, IsThereAtTheNextStart) {
    const auto& [done, backend] = GetParam();
    GameDriver& game = Start("dragons", ALotusKeeper());
    game.Tap("Accept");
    game.Tap("NewsPopup(Clone)/Frame/Close");
    game.Run(1);
    backend.set(*this, game);
    done.play(game);
    game.Run(2);
    const fs::path killed = KilledNow();
    EXPECT_TRUE(std::regex_search(Read(killed / "player.json"), done.kept)) << Read(killed / "player.json");
    EXPECT_TRUE(game.Errors().empty()) << game.Errors().front();

    // Offline, so that only the device's copy can bring it back.
    Testing::PlayScript(killed.parent_path(), killed, "wait BattleButton\nrun 2\n",
                        "--variant dragons --backend http://127.0.0.1:9/");
    EXPECT_TRUE(std::regex_search(Read(killed / "player.json"), done.kept)) << Read(killed / "player.json");
}

INSTANTIATE_TEST_SUITE_P(
    , AChangeKilledSecondsLater,
    testing::Combine(testing::Values(Done{"ABreedingBegun",
                                          [](GameDriver& game) {
                                              game.Tap("BreedingButton");
                                              game.Wait("ParentCell_0_LEFT/Button");
                                              game.Tap("ParentCell_0_LEFT/Button");
                                              game.Run(1);
                                              game.Tap("ParentCell_1_RIGHT/Button");
                                              game.Run(1.5f);
                                              game.Tap("BreedingFront/Breed");
                                          },
                                          std::regex(R"("dragonBreedingId":[1-9])")},
                                     Done{"ALotusHatched",
                                          [](GameDriver& game) {
                                              ToTheLotussReveal(game);
                                              game.Tap("Unlocked/Content/Continue");
                                              game.Tap("RenameDragonPopup/Confirm");
                                          },
                                          std::regex(R"("id":9,)")},
                                     Done{"ALotusRevealed", ToTheLotussReveal, std::regex(kTheLotusAtHome)},
                                     Done{"AHabitatBuilt",
                                          [](GameDriver& game) {
                                              game.Tap(InProcessJourney::kUnbuiltWaterHome);
                                              game.Tap("HabitatBuild/Buy");
                                              game.Wait(InProcessJourney::kBuiltWaterHome);
                                          },
                                          std::regex(R"("node_id":4,)")}),
                     testing::Values(Backend{"RefusingPackets",
                                             [](InProcessJourney& journey, GameDriver&) {
                                                 journey.Server().Intervene().Fail("packet", 503,
                                                                                   LocalServer::Interventions::Always);
                                             }},
                                     Backend{"HoldingAPacket",
                                             [](InProcessJourney& journey, GameDriver& game) {
                                                 journey.Server().Intervene().Stall("packet");
                                                 // Until the next packet is out.
                                                 game.Run(22);
                                             }})),
    [](const testing::TestParamInfo<std::tuple<Done, Backend>>& info) {
        return std::string(std::get<0>(info.param).name) + std::get<1>(info.param).name;
    });

} // namespace

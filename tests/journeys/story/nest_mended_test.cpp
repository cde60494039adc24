#include "../in_process/screen_areas.h"
#include "../journey.h"

#include "launcher/driver/game_driver.h"
#include "launcher/driver/screen_reader.h"
#include "support/screen_extent.h"

#include "engine/ui/rect_transform.h"
#include "framework/core/dependency/services.h"
#include "framework/device/locale/i_localization_manager.h"
#include "game/meta/cutscenes/player/timeline_controller.h"
#include "game/meta/hub/player_manager.h"
#include "game/meta/map/map_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <regex>
#include <sstream>
#include <utility>

namespace {

namespace fs = std::filesystem;
using namespace Velder;
using Tessaro::Dependency::Services;

/// The story map's keeper with the nest's first step done and the dragon that it was for, Coral, hatched: what the
/// road's first leg saves, a step before its end.
std::string BeforeTheNestIsMended() {
    std::stringstream saved;
    saved << std::ifstream(fs::path(STORY_LEGS) / "after_the_nest.json").rdbuf();
    std::string player =
        std::regex_replace(saved.str(), std::regex(R"re("missions":\[[^\]]*\])re"),
                           R"("missions":[{"id":1,"current_step":1,"pending_progress":false,"new":false},)"
                           R"({"id":2,"current_step":1,"pending_progress":false,"new":false}])");
    return std::regex_replace(player, std::regex(R"re("s":\d+)re"), R"("s":10)");
}

/// What a figure on the map draws, its shadow aside, on the screen.
Rect Drawn(const Ref<VelderEntity>& figure) {
    Testing::Extent extent;
    for (const Ref<Transform>& part : figure->GetTransform()->Children()) {
        if (part->Entity()->Name() != "Shadow") {
            extent.AddDrawn(part->Entity());
        }
    }
    return extent.Area();
}

/// The dragons that the keeper has on the first island.
constexpr const char* kDragons[] = {"Ember(Clone)", "Ripple(Clone)", "Sprout(Clone)", "Coral(Clone)", "Frost(Clone)"};

class NestMended : public Testing::Journey {
protected:
    /// The story map for a keeper whom the local server hands out as given.
    LaunchOptions Keeper(const std::string& player, std::pair<int, int> window = {1280, 720}) const {
        const fs::path newPlayer = FileNamed("keeper.json");
        std::ofstream(newPlayer) << player;
        LaunchOptions options;
        options.playerFile = newPlayer.string();
        // A game of its own for each window, which starts where the keeper stands.
        options.dataDirectory =
            FileNamed("game" + std::to_string(window.first) + "x" + std::to_string(window.second)).string();
        options.variant = "narrative";
        options.width = window.first;
        options.height = window.second;
        return options;
    }

    /// Pays the nest's last step from the missions' list, which starts the nest-mended cutscene.
    static void PayTheNestsLastStep(GameDriver& game) {
        game.Wait("BattleButton");
        game.Run(2);
        game.Tap("WyrmhallButton");
        game.Tap("Missions");
        game.Run(2);
        game.Tap("mission_button_2");
    }

    /// How many times the map manager has taken the cutscene's skip button away.
    static int SkipsDisabled() {
        return Ref<MapManager>(Services::Resolve<PlayerManager>()->MapManager)->SkipDisabledCount();
    }

    /// Ends the nest-mended cutscene, watched to its last line or skipped: the map manager takes the skip button away,
    /// once, and the button is not left standing over the map.
    void ExpectNoSkipButtonAfterTheCutscene(bool skip) const {
        GameDriver game(Keeper(BeforeTheNestIsMended()));
        PayTheNestsLastStep(game);
        // The first mission is done, so the cutscene offers its skip button.
        ASSERT_TRUE(game.RunUntil([] { return !ScreenReader::FindAll("GUI_Timeline/Skip").empty(); }));
        const int before = SkipsDisabled();
        if (skip) {
            // Past the moment the egg is laid into the nest.
            game.Run(4);
            ASSERT_FALSE(ScreenReader::FindAll("GUI_Timeline/Skip").empty());
            game.Tap("GUI_Timeline/Skip");
        } else {
            for (int taps = 0; ScreenReader::FindAll("BattleButton").empty(); ++taps) {
                ASSERT_LT(taps, 100) << "the cutscene does not end";
                if (!ScreenReader::FindAll("RenameDragonPopup/Confirm").empty()) {
                    game.Tap("RenameDragonPopup/Confirm");
                } else {
                    game.Tap(Vector2{640, 300});
                }
                game.Run(1);
            }
        }
        game.Wait("BattleButton");
        game.Run(2);
        EXPECT_EQ(SkipsDisabled(), before + 1);
        EXPECT_TRUE(ScreenReader::FindAll("GUI_Timeline/Skip").empty());
        EXPECT_TRUE(ScreenReader::FindAll("NestEgg").empty()) << "the cutscene's egg is left in the nest";
        EXPECT_TRUE(game.Errors().empty()) << game.Errors().front();
    }
};

TEST_F(NestMended, TheCutsceneWatchedToItsEndLeavesNoSkipButton) {
    ExpectNoSkipButtonAfterTheCutscene(false);
}

TEST_F(NestMended, TheCutsceneSkippedLeavesNoSkipButton) {
    ExpectNoSkipButtonAfterTheCutscene(true);
}

// Once the nest is mended, Orin and Mira stand on either side of it in full view, not so close behind the row of
// dragons that Coral and Frost stand over their feet.
TEST_F(NestMended, TheIslandersStandByTheNestInFullViewOfTheDragonsBeforeThem) {
    GameDriver game(Keeper(BeforeTheNestIsMended()));
    PayTheNestsLastStep(game);
    while (!game.RunUntil([] { return !ScreenReader::FindAll("RenameDragonPopup/Confirm").empty(); }, 0.5f)) {
        game.WaitForLine();
        game.Tap(Vector2{640, 300});
    }
    // While the player names the dragon, a tap does not move the cutscene on; the name does.
    const Ref<TimelineController> cutscenes = Ref<MapManager>(Services::Resolve<PlayerManager>()->MapManager)->Timeline;
    game.Tap(Vector2{640, 300});
    game.Run(1);
    EXPECT_TRUE(cutscenes->IsPaused());
    EXPECT_FALSE(ScreenReader::FindAll("RenameDragonPopup/Confirm").empty());
    game.Tap("RenameDragonPopup/Confirm");
    game.WaitForLine();
    game.Tap(Vector2{640, 300});
    game.Wait("BattleButton");
    game.Run(2);

    for (const char* islander : {"Orin", "Mira"}) {
        const Ref<VelderEntity> person = Testing::Only(islander);
        ASSERT_TRUE(person) << islander;
        for (const char* dragon : kDragons) {
            const Ref<VelderEntity> standing = Testing::Only(dragon);
            ASSERT_TRUE(standing) << dragon;
            EXPECT_FALSE(Drawn(person).Overlaps(Drawn(standing))) << dragon << " stands over " << islander;
        }
    }
    EXPECT_TRUE(game.Errors().empty()) << game.Errors().front();
}

// The sign over the nest shows nothing until the cutscene gives it its picture and its words: not while the camera
// flies to the nest, before the cutscene plays, and never as an empty board or with the key of its words.
TEST_F(NestMended, TheNestsSignIsNeverShownWithoutItsWords) {
    GameDriver game(Keeper(BeforeTheNestIsMended()));
    PayTheNestsLastStep(game);
    const std::string broken = Testing::Said("LID_CS_NEST_SIGN_BROKEN");
    std::vector<std::string> unready;
    ASSERT_TRUE(game.RunUntil([&] {
        const Ref<VelderEntity> text = Testing::Only("Sign/Text");
        const std::string words = text ? ScreenReader::TextOf(text) : "";
        if (text && words != broken) {
            unready.push_back(words);
        }
        return words == broken;
    }));
    EXPECT_TRUE(unready.empty()) << "the sign showed \"" << unready.front() << "\" in " << unready.size() << " frames";
    EXPECT_TRUE(game.Errors().empty()) << game.Errors().front();
}

/// The keeper after the nest, with Halo bred for the signal fire and its first step paid: the fire's last step is
/// a tap away.
std::string BeforeTheSignalFireIsLit() {
    std::stringstream saved;
    saved << std::ifstream(fs::path(STORY_LEGS) / "after_the_nest.json").rdbuf();
    std::string player =
        std::regex_replace(saved.str(), std::regex(R"re("id":3,"current_step":0)re"), R"("id":3,"current_step":1)");
    player = std::regex_replace(player, std::regex(R"re("dragons":\[)re"),
                                R"("dragons":[{"id":9,"level":1,"feed_step":0},)");
    return std::regex_replace(player, std::regex(R"re("s":\d+)re"), R"("s":10)");
}

// The banner of the goal that the signal fire's cutscene brings stands clear of the skip button on an upright phone,
// not over the button's left end with half of "Skip" under it.
TEST_F(NestMended, UprightTheNewGoalsBannerStandsClearOfTheSkipButton) {
    GameDriver game(Keeper(BeforeTheSignalFireIsLit(), {720, 1280}));
    // The news greets the keeper first.
    game.Tap("NewsPopup(Clone)/Frame/Close");
    game.Wait("BattleButton");
    game.Run(2);
    game.Tap("WyrmhallButton");
    game.Tap("Missions");
    game.Run(2);
    game.Tap("mission_button_3");
    // The banner, settled in view beside the skip button.
    int settled = 0;
    Rect before;
    bool seen = false;
    for (int frame = 0; frame < 60 * 60 && !seen; ++frame) {
        game.Run(1.f / 60);
        const Ref<VelderEntity> banner = Testing::Only("GUI_Timeline/Mission");
        const Ref<VelderEntity> skip = Testing::Only("GUI_Timeline/Skip");
        const Rect now = banner ? Testing::OnScreen(banner) : Rect{};
        settled = now.height > 0 && now == before ? settled + 1 : 0;
        before = now;
        if (settled == 5 && skip && now.YMax() < 1280) {
            seen = true;
            EXPECT_FALSE(now.Overlaps(Testing::OnScreen(skip)))
                << "the banner at " << Testing::Describe(now) << ", the skip button at "
                << Testing::Describe(Testing::OnScreen(skip));
        }
        if (frame % 60 == 59 && !ScreenReader::FindAll("GUI_Timeline/Dialogue").empty()) {
            game.Tap(Vector2{10, 640});
        }
    }
    EXPECT_TRUE(seen) << "no banner of a new goal in the cutscene";
    EXPECT_TRUE(game.Errors().empty()) << game.Errors().front();
}

/// Whether the map shows the first island's nest broken, whole, or both or neither as a pair of flags.
std::pair<bool, bool> NestOnTheMap() {
    return {!ScreenReader::FindAll("Islands Matrix/i01_nest_ruined").empty(),
            !ScreenReader::FindAll("Islands Matrix/i01_nest").empty()};
}

// The nest that the second mission mends stands broken on the map until its last step, and whole from then on: it
// turns whole as the cutscene lays the egg in, stays whole when the cutscene is skipped, and is whole at the next
// start of a keeper whose nest was mended.
TEST_F(NestMended, TheNestStandsBrokenOnTheMapUntilItIsMended) {
    GameDriver game(Keeper(BeforeTheNestIsMended()));
    game.Wait("BattleButton");
    EXPECT_EQ(NestOnTheMap(), std::pair(true, false)) << "before the last step";
    PayTheNestsLastStep(game);
    ASSERT_TRUE(game.RunUntil([] { return NestOnTheMap() == std::pair(false, true); }, 6))
        << "the nest is not mended in the cutscene";
    game.Tap("GUI_Timeline/Skip");
    for (int taps = 0; ScreenReader::FindAll("BattleButton").empty(); ++taps) {
        ASSERT_LT(taps, 20) << "the cutscene does not end";
        if (!ScreenReader::FindAll("RenameDragonPopup/Confirm").empty()) {
            game.Tap("RenameDragonPopup/Confirm");
        }
        game.Run(1);
    }
    game.Run(2);
    EXPECT_EQ(NestOnTheMap(), std::pair(false, true)) << "after the cutscene";
    EXPECT_TRUE(game.Errors().empty()) << game.Errors().front();
}

TEST_F(NestMended, TheMendedNestStandsWholeAtTheNextStart) {
    std::stringstream saved;
    saved << std::ifstream(fs::path(STORY_LEGS) / "after_the_nest.json").rdbuf();
    GameDriver game(Keeper(saved.str()));
    // The news open over the map at the start of a keeper who has them.
    game.Tap("NewsPopup/Close");
    game.Wait("BattleButton");
    EXPECT_EQ(NestOnTheMap(), std::pair(false, true));
    EXPECT_TRUE(game.Errors().empty()) << game.Errors().front();
}

// The note "Mended by Mira and Orin" comes with the mended nest and goes by itself before the lines: it holds the
// cutscene for no tap that nothing asks for, and speaks the player's language like the sign beneath it.
TEST_F(NestMended, TheMendedNestsNoteGoesByItselfInThePlayersLanguage) {
    GameDriver game(Keeper(BeforeTheNestIsMended()));
    game.Wait("BattleButton");
    Services::Resolve<Tessaro::Locale::ILocalizationManager>()->SetCurrentLanguage("es");
    PayTheNestsLastStep(game);

    std::vector<std::string> shown;
    const auto noteRead = [&shown] {
        const Ref<VelderEntity> note = Testing::Only("Sign/Note/Text");
        if (note && note->IsActiveInHierarchy()) {
            shown.push_back(ScreenReader::TextOf(note));
        }
        return !ScreenReader::FindAll("GUI_Timeline/Dialogue/Bubble/Text").empty();
    };
    EXPECT_TRUE(game.RunUntil(noteRead, 12)) << "the cutscene waits on the note for a tap";
    ASSERT_FALSE(shown.empty()) << "the note never showed";
    EXPECT_EQ(std::ranges::count(shown, "Reparado por Mira y Orin"), std::ssize(shown))
        << "the note read \"" << shown.front() << "\"";
    Services::Resolve<Tessaro::Locale::ILocalizationManager>()->SetCurrentLanguage("en");
    EXPECT_TRUE(game.Errors().empty()) << game.Errors().front();
}

// The mended nest's sign reads whole while it is up, for a keeper whose dragons were stored without their places, as
// a player made by hand or by an older game is: they stand where their kinds stand on the map, in the row before the
// nest, and not where the map's origin lies, behind Orin and over the start of the sign's words.
TEST_F(NestMended, NoDragonStandsOverTheMendedNestsSignForAKeeperStoredWithoutTheirPlaces) {
    const std::string placeless =
        std::regex_replace(BeforeTheNestIsMended(),
                           std::regex(R"re(("name":"[^"]*"),"position":\[[^\]]*\],"rotation":\[[^\]]*\])re"), "$1");
    ASSERT_EQ(placeless.find(R"("name":"Coral","position")"), std::string::npos);
    GameDriver game(Keeper(placeless));
    PayTheNestsLastStep(game);
    Ref<VelderEntity> text;
    ASSERT_TRUE(game.RunUntil([&] {
        text = Testing::Only("Sign/Text");
        return text && ScreenReader::TextOf(text) == Testing::Said("LID_CS_NEST_SIGN_MENDED");
    }));
    game.Run(0.5f);
    ASSERT_TRUE(text->IsActiveInHierarchy()) << "the sign is gone";
    Testing::Extent words;
    for (const Vector3& corner : text->GetComponent<RectTransform>()->WorldCorners()) {
        words.Add(corner);
    }
    for (const char* dragon : kDragons) {
        const Ref<VelderEntity> standing = Testing::Only(dragon);
        ASSERT_TRUE(standing) << dragon;
        EXPECT_FALSE(Drawn(standing).Overlaps(words.Area())) << dragon << " stands over the sign";
    }
    EXPECT_TRUE(game.Errors().empty()) << game.Errors().front();
}

} // namespace

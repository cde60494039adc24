#include "../journey.h"

#include "launcher/driver/game_driver.h"
#include "launcher/driver/screen_reader.h"

#include "framework/core/dependency/services.h"
#include "framework/device/locale/i_localization_manager.h"
#include "framework/device/locale/localization.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <regex>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using Tessaro::Dependency::Services;
using Testing::kFromTheFirstLevelToTheFirstMissionsEgg;
using Testing::kThroughTheStoryMapsFirstLevel;

/// Seconds that no egg needs more than to hatch.
constexpr double kLongestHatching = 600;
/// Seconds that no pair of dragons needs more than to make an egg.
constexpr double kLongestBreeding = 900;

/// What a leg builds on in a saved player: the level, missions, lessons, features, stars, dragons and what was granted.
std::string Progress(const std::string& saved) {
    std::string progress;
    std::smatch found;
    for (const char* part : {R"re(^\{"level":(\d+))re", R"re("s":(\d+))re", R"re("missions":(\[[^\]]*\]))re",
                             R"re("features_unlocked":(\{[^}]*\}))re", R"re("dragonHatchingId":(\d+))re"}) {
        progress += std::regex_search(saved, found, std::regex(part)) ? found[1].str() + "\n" : "none\n";
    }
    // The lessons in the order of their ids: which of two lessons ends first does not matter to the road.
    if (std::regex_search(saved, found, std::regex(R"re("tutorialsCompleted":\[([0-9,]*)\])re"))) {
        std::vector<int> lessons;
        std::stringstream ids(found[1].str());
        for (std::string id; std::getline(ids, id, ',');) {
            lessons.push_back(std::stoi(id));
        }
        std::ranges::sort(lessons);
        for (const int lesson : lessons) {
            progress += "lesson " + std::to_string(lesson) + "\n";
        }
    }
    // Each dragon with the name that the player gave it, if any, and its place on the map, to a hundredth: the next leg
    // and the journeys that start from a leg's player show it there.
    const std::regex dragon(
        R"re(\{"id":(\d+),"level":(\d+),"feed_step":(\d+),"name":"([^"]*)","position":\[([-0-9.e]+),([-0-9.e]+),([-0-9.e]+)\])re");
    const auto hundredths = [](const std::string& number) {
        return std::to_string(std::lround(std::stod(number) * 100));
    };
    std::ptrdiff_t read = 0;
    for (auto each = std::sregex_iterator(saved.begin(), saved.end(), dragon); each != std::sregex_iterator(); ++each) {
        progress += "dragon " + (*each)[1].str() + " level " + (*each)[2].str() + " fed " + (*each)[3].str() +
                    " named \"" + (*each)[4].str() + "\" at " + hundredths((*each)[5]) + " " + hundredths((*each)[6]) +
                    " " + hundredths((*each)[7]) + "\n";
        ++read;
    }
    // A record laid out otherwise, or a name with a quote in it, would drop out of both sides of the comparison alike.
    const std::regex record(R"re("feed_step":)re");
    EXPECT_EQ(read, std::distance(std::sregex_iterator(saved.begin(), saved.end(), record), std::sregex_iterator()))
        << "a dragon's record that the progress does not read";
    // The gifts from the news by their messages and the purchases by their products, each granted once.
    const std::regex granted(R"re("order":"([^"]*)","product":"([^"]*)")re");
    for (auto each = std::sregex_iterator(saved.begin(), saved.end(), granted); each != std::sregex_iterator();
         ++each) {
        const std::string order = (*each)[1].str();
        progress += "granted " + (order.starts_with("inbox:") ? order : "product " + (*each)[2].str()) + "\n";
    }
    return progress;
}

/// The story map played as a new player plays it, only through what the screen shows: taps, the wall clock and the
/// automatic player on the levels. The road is long, so it goes in legs; each leg starts from the player that the
/// previous leg's end saved, kept beside this file.
class StoryPlayedThrough : public Testing::Journey {
protected:
    ~StoryPlayedThrough() override { driver.reset(); }

    /// Where a leg got stuck, what the screen showed.
    void TearDown() override {
        if (HasFailure() && driver) {
            std::cout << ScreenReader::Tree() << std::endl;
        }
    }

    /// The game in this process, on the journey's data directory, after the runs of `playtest` before it.
    GameDriver& Start(const std::string& newPlayer = {}) {
        LaunchOptions options;
        options.playerFile = newPlayer;
        options.dataDirectory = FileNamed("game").string();
        options.variant = "narrative";
        driver = std::make_unique<GameDriver>(options);
        return *driver;
    }

    static bool Shows(std::string_view path) { return !ScreenReader::FindAll(path).empty(); }

    /// Ends the leg where the road is blocked.
    static void Require(bool holds, const std::string& what) {
        if (!holds) {
            throw GameDriver::Failure(what);
        }
    }

    /// Taps the mentor's lines away until a lesson asks for more than a tap, or none is left.
    void TapThroughLessons() {
        while (driver->RunUntil([] { return Shows("TutorialScreenView/TapArea") && Shows("TapToContinue"); }, 2)) {
            driver->Tap("TutorialScreenView/TapArea");
            driver->Run(1);
        }
    }

    /// Plays the next level from the map until it is won, giving up a lost try and refilling the lives with coins.
    void WinNextLevel() {
        driver->Tap("BattleButton");
        for (int attempt = 1;; ++attempt) {
            Require(attempt <= 30, "the level was lost thirty times");
            driver->Tap("LevelStartPopup/Play");
            driver->Run(4);
            driver->Autoplay();
            if (Shows("WinPopup")) {
                // Now and then the popup asks how the level was instead of showing its button.
                if (Shows("WinPopup/Rating/Good")) {
                    driver->Tap("WinPopup/Rating/Good");
                    driver->Run(1);
                }
                driver->Tap(Shows("WinPopup/Continue") ? "WinPopup/Continue" : "WinPopup/Shade");
                driver->Wait("BattleButton");
                driver->Run(2);
                ++won;
                return;
            }
            // Out of moves: the player gives up, and the level offers another try.
            ++lost;
            driver->Tap("BuyMoreMovesPopup/Quit");
            Require(
                driver->RunUntil([] { return Shows("LevelStartPopup/Play") || Shows("NotEnoughLives/Refill/Buy"); }),
                "no other try is offered");
            driver->Run(1);
            if (Shows("NotEnoughLives/Refill/Buy")) {
                // The last life went with that try: the player refills them with coins.
                driver->Tap("NotEnoughLives/Refill/Buy");
                driver->Run(2);
                ++refills;
                driver->Tap("BattleButton");
            }
        }
    }

    /// Opens the egg in the hatchery once its time is up, watches the new dragon come out and keeps its name.
    void OpenEgg() {
        driver->Skip(kLongestHatching);
        driver->Tap("HatchingScreen/Button");
        Require(driver->RunUntil(
                    [] { return Shows("HatchingScreen/Continue") || Shows("DragonDuplicatedPopup/Claim"); }, 30),
                "the egg does not open");
        // A dragon that the player has already is worth coins instead.
        if (Shows("DragonDuplicatedPopup/Claim")) {
            ++duplicates;
            driver->Tap("DragonDuplicatedPopup/Claim");
            driver->Wait("BattleButton");
            driver->Run(2);
            return;
        }
        driver->Tap("HatchingScreen/Continue");
        driver->Tap("RenameDragonPopup/Confirm");
        // The new dragon joins the others in the missions' list of dragons.
        driver->Wait("MissionsPopup/Dragons");
        driver->Run(2);
        TapThroughLessons();
        // After the first dragon the lesson has the list closed, then points at the breeding button, whose tap ends
        // it; the keeper looks and comes back, to breed where a mission asks.
        if (Shows("MissionsPopup/Close")) {
            driver->Tap("MissionsPopup/Close");
            if (driver->RunUntil([] { return Shows("TutorialScreenView/Arrow"); }, 2)) {
                driver->Tap("BreedingButton");
                driver->Wait("BreedingFront/Top/Back");
                driver->Run(1);
                driver->Tap("BreedingFront/Top/Back");
            }
            driver->Run(1);
        }
    }

    /// Breeds the two parents that the breeding screen offers, and takes their egg to the hatchery.
    void Breed() {
        TapThroughLessons();
        driver->Tap("BreedingFront/Breed");
        driver->Skip(kLongestBreeding);
        driver->Tap("BreedingFront/SpeedUp");
        driver->Wait("HatchingScreen/Button");
        driver->Run(1);
    }

    /// Plays the mission through its button in the missions list: wins the stars that each step costs, breeds the
    /// dragon that it needs, watches what each step plays and takes what the finished mission gives.
    void PlayMission(int id) {
        const std::string button = "mission_button_" + std::to_string(id);
        for (int visit = 1;; ++visit) {
            Require(visit < 40, "the mission " + std::to_string(id) + " does not end");
            if (Shows("MissionsPopup/Close")) {
                driver->Tap("MissionsPopup/Close");
                driver->Run(1);
            }
            const int stars = Stars();
            OpenMissions();
            // A finished mission's completion plays as the list opens.
            driver->Run(3);
            TapThroughLessons();
            if (TakeWhatTheMissionGave()) {
                continue;
            }
            if (!Shows(button)) {
                driver->Tap("MissionsPopup/Close");
                driver->Run(1);
                return;
            }
            const std::string offer = ScreenReader::TextOf(driver->Wait(button));
            const bool breeds = offer.find(Said("LID_MISSION_BUTTON_BREED_STATE")) != std::string::npos;
            if (breeds || offer.find(Said("LID_MISSION_BUTTON_HATCH_DRAGON")) != std::string::npos) {
                driver->Tap(button);
                if (breeds) {
                    Breed();
                }
                OpenEgg();
                if (Shows("MissionsPopup/Close")) {
                    driver->Tap("MissionsPopup/Close");
                }
                continue;
            }
            const std::optional<int> cost = NumberIn(offer.substr(offer.rfind('|') + 1));
            Require(cost.has_value(), "the button of the mission " + std::to_string(id) + " offers \"" + offer +
                                          "\", neither a price nor a dragon to breed or hatch");
            if (stars < *cost) {
                driver->Tap("MissionsPopup/Close");
                while (Stars() < *cost) {
                    WinNextLevel();
                }
                continue;
            }
            const std::string cell = "mission_" + std::to_string(id);
            const std::string before = ScreenReader::TextOf(driver->Wait(cell));
            driver->Tap(button);
            driver->Run(2);
            if (!Shows("MissionsPopup")) {
                WatchCutscene();
                continue;
            }
            // A step without a cutscene is counted in the list at once.
            driver->Run(2);
            if (Shows(cell) && before.find('/') != std::string::npos) {
                EXPECT_NE(ScreenReader::TextOf(driver->Wait(cell)), before);
            }
            driver->Tap("MissionsPopup/Close");
            driver->Run(1);
        }
    }

    /// Takes the egg or the island's reward that a finished mission gives, with the lessons that come with them.
    bool TakeWhatTheMissionGave() {
        if (Shows("DragonEggObtainedPopup/Take")) {
            TapThroughLessons();
            driver->Tap("DragonEggObtainedPopup/Take");
            driver->Run(2);
            TapThroughLessons();
            ++eggs;
            // The hatchery holds one egg at a time: this one hatches before anything is bred.
            driver->Tap("HatchingButton");
            OpenEgg();
            return true;
        }
        if (Shows("IslandCompletePopup/Continue")) {
            ++islands;
            driver->Tap("IslandCompletePopup/Continue");
            driver->Run(3);
            TapThroughLessons();
            return true;
        }
        return false;
    }

    /// Through the dragons, whose button is there from the start, and their popup's other tab.
    void OpenMissions() {
        driver->Tap("WyrmhallButton");
        driver->Tap("Missions");
        driver->Run(1);
    }

    /// Taps through the lines of a cutscene, once to finish the typing and once to go on, naming whom it asks to be
    /// named, until the map's buttons are back.
    void WatchCutscene() {
        Require(driver->RunUntil([] { return !Shows("BattleButton"); }, 5), "no cutscene plays");
        for (int taps = 0; !Shows("BattleButton") || Shows("GUI_Timeline/Dialogue"); ++taps) {
            Require(taps < 100, "the cutscene does not end");
            if (Shows("GUI_Timeline/Dialogue")) {
                // The map's buttons stay away while the cutscene speaks, even after the naming popup has closed.
                EXPECT_FALSE(Shows("BattleButton"));
                const std::string line = ScreenReader::TextOf(driver->Wait("GUI_Timeline/Dialogue/Bubble/Text"));
                if (lines.empty() || lines.back() != line) {
                    lines.push_back(line);
                }
            }
            if (Shows("RenameDragonPopup/Confirm")) {
                // The cutscene's skip button does not stand over the popup that the cutscene opened.
                EXPECT_FALSE(Shows("GUI_Timeline/Skip"));
                driver->Tap("RenameDragonPopup/Confirm");
            } else {
                driver->Tap(Velder::Vector2{640, 300});
            }
            driver->Run(1);
        }
        driver->Run(1);
    }

    /// Ends the leg: the player that it saved is where the next leg starts. With `STORY_RECORD` set in the environment,
    /// it becomes that start; otherwise the two must agree.
    void EndLeg(const std::string& next) {
        std::cout << "won " << won << ", lost " << lost << ", refilled " << refills << ", duplicates " << duplicates
                  << ", eggs " << eggs << ", islands " << islands << std::endl;
        EXPECT_TRUE(driver->Errors().empty()) << driver->Errors().front();
        // Long enough for the game to save.
        driver->Run(25);
        const fs::path saved = FileNamed("game/player.json");
        const fs::path start = fs::path(STORY_LEGS) / next;
        if (std::getenv("STORY_RECORD")) {
            fs::copy_file(saved, start, fs::copy_options::overwrite_existing);
        }
        EXPECT_EQ(Progress(Read(saved)), Progress(Read(start)));
    }

    /// Starts a leg from where the one before it ended.
    GameDriver& StartLeg(const std::string& start) {
        GameDriver& game = Start((fs::path(STORY_LEGS) / start).string());
        // The news open over the map at each start; the inbox is the server's, which this leg has new.
        game.Tap("NewsPopup/Close");
        game.Run(1);
        return game;
    }

    /// A text as the game shows it in the player's language, so that the road reads the screen in any language.
    static std::string Said(const std::string& key) {
        return Services::Resolve<Tessaro::Locale::ILocalizationManager>()->Localization()->Get(key);
    }

    /// The stars or coins that the map's bar shows, or -1 while it shows no number.
    static int Stars() { return Counted("Stars"); }
    static int Coins() { return Counted("Coins"); }
    static int Counted(const std::string& bar) {
        const auto labels = ScreenReader::FindAll("ResourceBar/" + bar + "/Label");
        return labels.empty() ? -1 : NumberIn(ScreenReader::TextOf(labels.front())).value_or(-1);
    }

    /// The number that a label's text is, as a counter or a price shows it, if it is one.
    static std::optional<int> NumberIn(const std::string& text) {
        const bool digits = !text.empty() && text.size() < 10 &&
                            std::ranges::all_of(text, [](unsigned char character) { return std::isdigit(character); });
        return digits ? std::optional(std::stoi(text)) : std::nullopt;
    }

    static std::string Read(const fs::path& file) {
        std::stringstream text;
        text << std::ifstream(file).rdbuf();
        return text.str();
    }

    std::unique_ptr<GameDriver> driver;
    /// The cutscenes' lines as they showed, in order.
    std::vector<std::string> lines;
    int won = 0;
    int lost = 0;
    int refills = 0;
    int duplicates = 0;
    int eggs = 0;
    int islands = 0;
};

TEST_F(StoryPlayedThrough, FromTheFirstStartThroughTheLessonsAndARestartToTheNestMended) {
    // The first start: the terms, the mentor's welcome, the first level, the first mission's cutscene and the
    // mentor's hint at the missions.
    Play(std::string(kThroughTheStoryMapsFirstLevel) + kFromTheFirstLevelToTheFirstMissionsEgg);

    // Started again, the lesson on hatching and breeding comes back over the egg that the mission gave.
    GameDriver& game = Start();
    game.Wait("BattleButton");
    game.Run(3);
    TapThroughLessons();
    game.Tap("HatchingButton");
    OpenEgg();
    // The next mission asks for a dragon that only breeding gives, and has two steps with a cutscene each.
    PlayMission(2);
    // The news opened with the nest; the first one holds coins.
    game.Tap("NewsButton");
    game.Tap("NewsPopup/Button");
    game.Run(2);
    // The nest's second cutscene greets the new dragon by the name that the hatchery gave it.
    std::string welcome = Said("LID_CS_NEST_MENDED_3");
    welcome.replace(welcome.find("$$DRAGON_NAME_7"), 15, Said("LID_DRAGON_CORAL_NAME"));
    EXPECT_NE(std::ranges::find(lines, welcome), lines.end());
    EXPECT_EQ(eggs, 1);
    EndLeg("after_the_nest.json");
}

TEST_F(StoryPlayedThrough, FromTheNestThroughKeepersRestRestoredToTheRopeBridge) {
    StartLeg("after_the_nest.json");
    PlayMission(3);
    PlayMission(4);
    // Keeper's Rest.
    EXPECT_EQ(islands, 1);
    EXPECT_EQ(eggs, 1);
    EndLeg("after_the_bridge.json");
}

TEST_F(StoryPlayedThrough, FromTheRopeBridgeToBloomvaleRestored) {
    StartLeg("after_the_bridge.json");
    PlayMission(5);
    PlayMission(6);
    // Bloomvale.
    EXPECT_EQ(islands, 1);
    EXPECT_EQ(eggs, 1);
    EndLeg("after_bloomvale.json");
}

TEST_F(StoryPlayedThrough, FromBloomvaleToTheLastIslandWithABundleOfCoinsFromTheShop) {
    GameDriver& game = StartLeg("after_bloomvale.json");
    const int coins = Coins();
    // A bundle of coins from the shop, paid on the store's sheet.
    game.Tap("Coins/Plus");
    game.Tap("Small2/StoreItemCell/Buy");
    game.Tap("SystemDialog/DialogButton0");
    ASSERT_TRUE(game.RunUntil([] { return Shows("BattleButton") && !Shows("StorePopup"); }));
    game.Run(5);
    EXPECT_EQ(Coins(), coins + 300);
    PlayMission(7);
    PlayMission(8);
    EndLeg("on_frostpeak.json");
}

TEST_F(StoryPlayedThrough, ThePortalWakesWithADragonOfThreeElementsAndPointsToTheSnowShrine) {
    StartLeg("on_frostpeak.json");
    PlayMission(9);
    // Frostpeak still has its shrine, windmill, cottage and statue to mend.
    EXPECT_EQ(islands, 0);
    OpenMissions();
    EXPECT_TRUE(Shows("mission_button_10"));
    EXPECT_NE(ScreenReader::Tree("MissionsPopup").find("Title \"" + Said("LID_MISSION_10_NAME") + "\""),
              std::string::npos)
        << ScreenReader::Tree("MissionsPopup");
    EndLeg("after_the_portal.json");
}

TEST_F(StoryPlayedThrough, FromThePortalThroughTheSnowShrineToTheWindmill) {
    StartLeg("after_the_portal.json");
    PlayMission(10);
    // The windmill needs a dragon of three elements, bred from those of two.
    PlayMission(11);
    EXPECT_EQ(eggs, 1);
    EXPECT_EQ(islands, 0);
    EndLeg("after_the_windmill.json");
}

TEST_F(StoryPlayedThrough, TheCottageAndTheStatueRestoreTheLastIslandAsTheLastLevelIsWon) {
    StartLeg("after_the_windmill.json");
    PlayMission(12);
    PlayMission(13);
    // Frostpeak.
    EXPECT_EQ(islands, 1);
    EXPECT_EQ(eggs, 1);
    // The statue took the stars of the last levels: none is left over, and no level is left to play.
    EXPECT_EQ(Stars(), 0);
    // The statue's last line, caught as it starts to type, says that the story has come to its end.
    const std::string last = Said("LID_CS_STATUE_3");
    EXPECT_TRUE(std::ranges::any_of(
        lines, [&](const std::string& line) { return line.starts_with(last.substr(0, last.find(','))); }));
    OpenMissions();
    const std::string done = Said("LID_END_OF_CONTENT_REACHED");
    EXPECT_NE(ScreenReader::Tree("MissionsPopup").find(done.substr(0, done.find('!') + 1)), std::string::npos)
        << ScreenReader::Tree("MissionsPopup");
    std::string restored = Said("LID_PERCENTAGE_COMPLETE_ISLAND");
    restored.replace(restored.find("{0}"), 3, "100");
    EXPECT_NE(ScreenReader::Tree("MissionsPopup").find("Label \"" + restored + "\""), std::string::npos);
    EndLeg("at_the_end.json");
    EXPECT_NE(Read(FileNamed("game/player.json")).find(R"({"level":65,)"), std::string::npos);
}

/// What the missions after the nest restore, one of each island's structures to a line.
const std::vector<std::string> kStructures = {"i01_lighthouse", "i02_bridge",      "i02_garden", "i02_fountain",
                                              "i03_tower",      "i03_observatory", "i03_portal", "i03_shrine",
                                              "i03_windmill",   "i03_cottage",     "i03_statue"};

TEST_F(StoryPlayedThrough, AfterTheNestEveryStructureStillStandsInRuins) {
    StartLeg("after_the_nest.json");
    for (const std::string& structure : kStructures) {
        EXPECT_TRUE(Shows("Islands Matrix/" + structure + "_ruined")) << structure;
        EXPECT_FALSE(Shows("Islands Matrix/" + structure + "_works")) << structure;
        EXPECT_FALSE(Shows("Islands Matrix/" + structure)) << structure;
    }
}

TEST_F(StoryPlayedThrough, AtTheEndEveryStructureStandsWholeAgainAfterARestart) {
    StartLeg("at_the_end.json");
    for (const std::string& structure : kStructures) {
        EXPECT_TRUE(Shows("Islands Matrix/" + structure)) << structure;
        EXPECT_FALSE(Shows("Islands Matrix/" + structure + "_ruined")) << structure;
        EXPECT_FALSE(Shows("Islands Matrix/" + structure + "_works")) << structure;
    }
    // The portal that stood half built between its steps is whole too.
    EXPECT_FALSE(Shows("Islands Matrix/i03_portal_rising"));
    EXPECT_TRUE(driver->Errors().empty()) << driver->Errors().front();
}

} // namespace

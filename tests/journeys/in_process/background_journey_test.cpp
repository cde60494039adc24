#include "in_process_journey.h"

#include "engine/assets/scene_manager.h"
#include "engine/core/application.h"
#include "launcher/driver/game_driver.h"
#include "launcher/driver/screen_reader.h"
#include "server/server.h"

#include <gtest/gtest.h>

#include <string>

using namespace Velder;

namespace {

using Testing::InProcessJourney;

/// Sends the game to the background for that long, as a minimised window or a phone's home button does, and back.
void Away(GameDriver& game, double seconds) {
    Application::SetPaused(true);
    game.Run(0.5f);
    game.Skip(seconds);
    Application::SetPaused(false);
    game.Run(0.5f);
}

std::size_t Logins(InProcessJourney& journey) {
    return journey.Server().Requests().To("user/login").size();
}

constexpr const char* kClaim = "Unlocked/Content/Continue";

bool ShowsLevel(const std::string& number) {
    return ScreenReader::Tree("BattleButton").find("Label \"" + number + "\"") != std::string::npos;
}

} // namespace

// A short absence leaves the game as it was. After one longer than the configured restart time the game is loaded
// again from its first scene, with the progress that it had and a command queue that sends again; inside a level it
// goes on with the board as it was.
TEST_F(InProcessJourney, ALongAbsenceLoadsTheGameAgainWithItsProgressAndAShortOneOrALevelGoesOnAsItWas) {
    GameDriver& game = OnTheStoryMap(PastTheTutorials());
    WinTheNextLevel(game);
    game.Run(3);
    const std::size_t logins = Logins(*this);
    const Ref<VelderEntity> map = ScreenReader::FindAll("BattleButton").front();

    Away(game, 60);
    EXPECT_EQ(Logins(*this), logins);
    EXPECT_TRUE(map);
    EXPECT_TRUE(ShowsLevel("2")) << ScreenReader::Tree("BattleButton");

    Away(game, 2 * 60 * 60);
    game.Wait("BattleButton");
    game.Run(3);
    EXPECT_FALSE(map);
    EXPECT_EQ(Logins(*this), logins + 1);
    EXPECT_TRUE(ShowsLevel("2")) << ScreenReader::Tree("BattleButton");
    WinTheNextLevel(game);
    EXPECT_TRUE(RunWatching(
        [this] {
            return Server().PlayerState(Server().LastUserId()).value_or("").find("\"level\":2") != std::string::npos;
        },
        30));

    game.Tap("BattleButton");
    game.Tap("LevelStartPopup/Play");
    const Ref<VelderEntity> board = game.Wait("UIAssistant/Top/Bar/Moves");
    game.Run(2);
    Away(game, 2 * 60 * 60);
    game.Run(2);
    EXPECT_EQ(Logins(*this), logins + 1);
    EXPECT_TRUE(board);
    game.Autoplay();
    game.Tap("WinPopup/Continue");
    game.Wait("BattleButton");
    game.Run(3);
    EXPECT_TRUE(ShowsLevel("4")) << ScreenReader::Tree("BattleButton");
    EXPECT_TRUE(game.Errors().empty()) << game.Errors().front();
}

TEST_F(InProcessJourney, ALongAbsenceLoadsTheDragonsMapAgain) {
    GameDriver& game = Start("dragons", PastTheTutorials());
    game.Tap("Accept");
    game.Run(5);
    const Ref<VelderEntity> map = ScreenReader::FindAll("MapInput").front();
    Away(game, 2 * 60 * 60);
    game.Run(5);
    EXPECT_FALSE(map);
    EXPECT_TRUE(Shows("MapInput"));
    EXPECT_EQ(SceneManager::ActiveScene().name, "DragonCoreScene");
    EXPECT_EQ(Logins(*this), 2u);
    EXPECT_TRUE(game.Errors().empty()) << game.Errors().front();
}

// A game that loads while it is away, as a minimised window goes on loading, has seen no departure of its own to count
// from: coming back to the map then loads nothing again.
TEST_F(InProcessJourney, ComingBackToAMapThatLoadedWhileAwayLoadsNothingAgain) {
    GameDriver& game = Start("narrative", PastTheTutorials());
    // The studio's logo counts its time on the game's clock, which stands still while away, and takes the taps on it.
    ASSERT_TRUE(game.RunUntil([] { return Shows("Accept") && !Shows("Intro"); }, 2));
    Application::SetPaused(true);
    game.Tap("Accept");
    game.Wait("BattleButton");
    game.Run(3);
    const Ref<VelderEntity> map = ScreenReader::FindAll("BattleButton").front();
    Application::SetPaused(false);
    game.Run(3);
    EXPECT_TRUE(map);
    EXPECT_EQ(Logins(*this), 1u);
    EXPECT_TRUE(game.Errors().empty()) << game.Errors().front();
}

// The news open at every start of a map that finds an unread message, the game's load after a long absence as much
// as the first: what the player has seen stays closed, and what came meanwhile opens them.
TEST_F(InProcessJourney, AfterALongAbsenceTheNewsOpenForAMessageThatCameMeanwhileAndNotForThoseSeen) {
    GameDriver& game = Start("dragons", PastTheTutorials());
    game.Tap("Accept");
    game.Tap("NewsPopup(Clone)/Frame/Close");
    // The inbox hears that the welcome has been seen.
    game.Run(30);
    const std::size_t logins = Logins(*this);
    Away(game, 2 * 60 * 60);
    ASSERT_TRUE(game.RunUntil([&] { return Logins(*this) > logins && Shows("MapInput"); }, 30));
    game.Run(5);
    EXPECT_FALSE(Shows("NewsPopup(Clone)"));

    Server().PatchLoginAnswers(R"({"game_data": {"messages": [{"message_id": "later", "creation_ts": 1, "tags": [],
        "payload": {"message_type": "Update", "subject_key": "LID_WELCOME_GIFT_HEADER",
                    "body_key": "LID_WELCOME_GIFT_BODY", "button_key": "LID_WELCOME_GIFT_BUTTON"}}]}})");
    Away(game, 2 * 60 * 60);
    ASSERT_TRUE(game.RunUntil([&] { return Logins(*this) > logins + 1 && Shows("MapInput"); }, 30));
    EXPECT_TRUE(game.RunUntil([] { return Shows("NewsPopup(Clone)/Frame/Close"); }, 5));
    EXPECT_TRUE(game.Errors().empty()) << game.Errors().front();
}

// The hatching cinematic plays on the game's own time, which stands while the game is away: the player who leaves it
// two seconds in finds no claim waiting half a minute later, and on coming back sees the rest of it before the claim.
TEST_F(InProcessJourney, AHatchingLeftTwoSecondsInStandsWhileTheGameIsAwayAndGoesOnWhenItComesBack) {
    GameDriver& game = Start("dragons", ALotusKeeper());
    game.Tap("Accept");
    game.Tap("NewsPopup(Clone)/Frame/Close");
    game.Run(1);
    game.Tap("HatchingButton");
    game.Tap("HatchingScreen/Button");
    game.Tap(kEmptyNatureHome);
    game.Run(2);
    ASSERT_FALSE(Shows(kClaim)) << "the cinematic is over within two seconds";
    const std::string twoSecondsIn = ScreenReader::Tree();

    Application::SetPaused(true);
    game.Run(30);
    EXPECT_FALSE(Shows(kClaim));
    EXPECT_EQ(ScreenReader::Tree(), twoSecondsIn) << "the cinematic moved on while the game was away";

    Application::SetPaused(false);
    game.Run(0.5f);
    EXPECT_NE(ScreenReader::Tree(), twoSecondsIn) << "the cinematic does not go on";
    EXPECT_FALSE(Shows(kClaim));
    game.Wait(kClaim);
    game.Tap(kClaim);
    game.Tap("RenameDragonPopup/Confirm");
    game.Run(3);
    EXPECT_TRUE(game.Errors().empty()) << game.Errors().front();
}

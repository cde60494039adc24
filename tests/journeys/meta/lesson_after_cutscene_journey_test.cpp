#include "meta_game_journey.h"
#include "screen_areas.h"

#include <gtest/gtest.h>

#include <string>

using Testing::MetaGameJourney;
using Testing::Only;

// The game closed just after the first mission's cutscene, as the lesson that follows it begins: at the next start
// the story map gives that lesson again, pointing at the dragons button through which the mission is finished,
// and through it the player comes to the mission's egg. Without it the player had no hint of where to go.
TEST_F(MetaGameJourney, ALessonLostToAQuitAfterAMissionsCutsceneComesBackAtTheNextStart) {
    PlayBefore("wait Accept\ntap Accept\nwait Mentor/Bubble/Text\n"
               "run 1\ntap TapArea\nrun 1\ntap TapArea\nrun 1\ntap TapArea\nrun 1\n"
               "tap BattleButton\nwait LevelStartPopup/Play\ntap LevelStartPopup/Play\nrun 4\nautoplay\n"
               "wait WinPopup/Continue\ntap WinPopup/Continue\nwait Mentor/Bubble/Text\nrun 1\ntap TapArea\nrun 1.5\n"
               "tap mission_button_1\nwait Dialogue\n"
               "line\ntap 640 300\nline\ntap 640 300\nline\ntap 640 300\n"
               "wait BattleButton\nwait Mentor/Bubble/Text\nrun 1\n",
               "--variant narrative");
    GameDriver& game = Start("narrative");
    game.Wait("Mentor/Bubble/Text");
    game.Run(1);
    EXPECT_NE(game.Execute("tree Mentor/Bubble/Text").find("tap your dragons here, then Missions"), std::string::npos)
        << game.Execute("tree");
    EXPECT_TRUE(Only("TutorialScreenView/Arrow") || Only("WyrmhallButton")) << game.Execute("tree");
    game.Tap("TapArea");
    game.Run(1);
    game.Tap("WyrmhallButton");
    game.Wait("Missions");
    game.Tap("Missions");
    game.Run(3);
    EXPECT_NE(game.Execute("tree").find("A new egg!"), std::string::npos) << game.Execute("tree");
    EXPECT_TRUE(game.Errors().empty()) << game.Errors().front();
}

#include "../journey.h"
#include "in_process_journey.h"

#include "engine/core/text/strings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Testing::InProcessJourney;
using Testing::kThroughTheStoryMapsFirstLevel;
using Velder::KeyCode;

namespace {

constexpr const char* kLockedHome = "N004_(island:001,building:20) - Map/Buildings/HabitatWater";
constexpr const char* kEmptyHome = "N007_(island:002,building:30) - Map/Buildings/HabitatNature";
constexpr const char* kStay = "SystemDialog/Panel/ButtonRow/DialogButton1";

GameDriver& OnTheDragonsMap(InProcessJourney& journey) {
    GameDriver& game = journey.Start("dragons", journey.ALotusKeeper());
    game.Tap("Accept");
    game.Tap("NewsPopup(Clone)/Frame/Close");
    game.Run(1);
    return game;
}

/// From the map, the egg taken out of the hatchery: the map waits for the new dragon's home.
void ToTheChoiceOfAHome(GameDriver& game) {
    game.Tap("HatchingButton");
    game.Tap("HatchingScreen/Button");
    game.Run(2);
}

std::string Line(GameDriver& game) {
    return game.Execute("tree Dialogue/Bubble/Text");
}

/// From a new player's first start through the first level to the first line of the first mission's cutscene.
void ToTheFirstMissionsCutscene(GameDriver& game) {
    InProcessJourney::ToTheFirstMissionsDialogue(game);
    game.WaitForLine();
}

} // namespace

// A building's menu is what the player opened last on the dragons map: the back key closes it, and only on the map
// with nothing open does it ask whether to leave the game.
TEST_F(InProcessJourney, TheBackKeyClosesABuildingsMenuBeforeItAsksToLeaveTheGame) {
    GameDriver& game = OnTheDragonsMap(*this);
    game.Tap(kLockedHome);
    game.Run(1);
    ASSERT_TRUE(Shows("GUI_BuildingsMenu_Core/HabitatBuild/Buy")) << game.Execute("tree");

    game.Press(KeyCode::Escape);
    game.Run(1);
    EXPECT_FALSE(Shows("SystemDialog")) << game.Execute("tree");
    EXPECT_FALSE(Shows("GUI_BuildingsMenu_Core")) << game.Execute("tree");

    game.Press(KeyCode::Escape);
    game.Run(1);
    EXPECT_TRUE(Shows("SystemDialog")) << game.Execute("tree");
    EXPECT_TRUE(game.Errors().empty()) << game.Errors().front();
}

// While the map waits for the new dragon's home, the back key ends the choice: the arrows go, the HUD comes back, the
// question to leave is not asked, and the egg waits in the hatchery to be placed again.
TEST_F(InProcessJourney, TheBackKeyEndsTheChoiceOfAHomeAndTheEggWaitsInTheHatchery) {
    GameDriver& game = OnTheDragonsMap(*this);
    ToTheChoiceOfAHome(game);
    ASSERT_TRUE(Shows("SelectionArrow(Clone)")) << game.Execute("tree");

    game.Press(KeyCode::Escape);
    game.Run(1);
    EXPECT_FALSE(Shows("SystemDialog")) << game.Execute("tree");
    EXPECT_FALSE(Shows("SelectionArrow(Clone)")) << game.Execute("tree");
    EXPECT_TRUE(Shows("HatchingButton")) << game.Execute("tree");

    ToTheChoiceOfAHome(game);
    game.Tap(kEmptyHome);
    game.Wait("Unlocked/Content/Continue");
    EXPECT_TRUE(game.Errors().empty()) << game.Errors().front();
}

// In a cutscene the back key asks whether to leave the game, as everywhere with nothing open, and the story waits
// behind the question; staying lets it go on from where it stood, and the tap on the answer does not also tap a line
// away.
TEST_F(InProcessJourney, TheStoryWaitsBehindTheQuestionToCloseTheGame) {
    GameDriver& game = Start("narrative");
    ToTheFirstMissionsCutscene(game);
    const std::string first = Line(game);
    ASSERT_NE(first.find(Testing::Said("LID_CS_CAMP_1")), std::string::npos) << first;

    // Tapped away, the first line gives way to the next one a few seconds later, unless the question stands.
    game.Tap(Velder::Vector2{640, 300});
    game.Press(KeyCode::Escape);
    game.Run(6);
    ASSERT_TRUE(Shows("SystemDialog")) << game.Execute("tree");
    EXPECT_EQ(Line(game).find(Testing::Said("LID_CS_CAMP_2")), std::string::npos) << Line(game);

    game.Tap(kStay);
    game.Run(6);
    const std::string second = Line(game);
    EXPECT_NE(second.find(Testing::Said("LID_CS_CAMP_2")), std::string::npos) << second;

    game.Press(KeyCode::Escape);
    game.Run(1);
    game.Tap(kStay);
    game.Run(6);
    EXPECT_FALSE(Shows("SystemDialog")) << game.Execute("tree");
    EXPECT_EQ(Line(game), second) << "the line waits for a tap of its own";

    game.Tap(Velder::Vector2{640, 300});
    game.WaitForLine();
    EXPECT_NE(Line(game).find(Testing::Said("LID_CS_CAMP_3")), std::string::npos) << Line(game);
    EXPECT_TRUE(game.Errors().empty()) << game.Errors().front();
}

// The store's sheet over the shop stands for the phone's own, which the back key dismisses: the purchase is
// cancelled, nothing is paid or granted, and the shop stays open for another try.
TEST_F(InProcessJourney, TheBackKeyDismissesTheStoresSheetAndCancelsThePurchase) {
    GameDriver& game = OnTheStoryMap(PastTheTutorials());
    game.Tap("Coins/Plus");
    game.Tap("Small2/StoreItemCell(Clone)/Buy");
    ASSERT_TRUE(Shows("SystemDialog")) << game.Execute("tree");

    game.Press(KeyCode::Escape);
    EXPECT_TRUE(RunWatching([] { return !Shows("SystemDialog") && !Shows("BlockPurchaseScreen(Clone)"); }, 5))
        << game.Execute("tree");
    EXPECT_TRUE(Shows("StorePopup(Clone)")) << game.Execute("tree");
    RunWatching([] { return false; }, 6);
    EXPECT_EQ(ShownCoins(), 500);
    // As the sheet's own Cancel does: asked, shown, cancelled.
    EXPECT_EQ(PaymentSteps(), (std::vector<std::string>{"1000", "1001", "1002"}));
    EXPECT_TRUE(game.Errors().empty()) << game.Errors().front();
}

// While the player types a new dragon's name, the back key first only ends the typing, as it puts a phone's keyboard
// away: the naming popup stays with what was typed, and the next press closes it as its close button does, keeping
// the name offered and going on to the dragons' missions.
TEST_F(InProcessJourney, TheBackKeyWhileANameIsTypedEndsOnlyTheTyping) {
    GameDriver& game = OnTheDragonsMap(*this);
    ToTheChoiceOfAHome(game);
    game.Tap(kEmptyHome);
    game.Tap("Unlocked/Content/Continue");
    game.Wait("RenameDragonPopup/Confirm");
    game.Run(1);
    game.Tap("RenameDragonPopup/Frame/Content/Name");
    game.Type("Pip");

    game.Press(KeyCode::Escape);
    game.Run(1);
    EXPECT_FALSE(Shows("SystemDialog")) << game.Execute("tree");
    EXPECT_NE(game.Execute("tree RenameDragonPopup/Frame/Content/Name").find("Pip"), std::string::npos)
        << game.Execute("tree");

    game.Press(KeyCode::Escape);
    game.Run(1);
    EXPECT_FALSE(Shows("RenameDragonPopup")) << game.Execute("tree");
    EXPECT_TRUE(Shows("MissionsPopupCore")) << game.Execute("tree");
    EXPECT_EQ(game.Execute("tree").find("Pip"), std::string::npos) << game.Execute("tree");
    EXPECT_TRUE(game.Errors().empty()) << game.Errors().front();
}

// The story map's lessons hold the back key while they speak, also where their hand points into the missions popup
// that the lesson opened: the popup, the mentor and the hand stay, and the lesson goes on with the taps it names.
// Afterwards "Tap the dragon button" waits for its tap on the dragons button in the same way.
TEST_F(InProcessJourney, OnTheStoryMapTheBackKeyWaitsWhileALessonPointsIntoTheMissionsPopup) {
    GameDriver& game = Start("narrative");
    for (const std::string& step :
         Velder::Strings::Split(std::string(kThroughTheStoryMapsFirstLevel) + "tap TapArea\nrun 1.5", '\n', true)) {
        game.Execute(step);
    }
    ASSERT_TRUE(Shows("TutorialScreenView/Arrow")) << game.Execute("tree");
    game.Press(KeyCode::Escape);
    game.Run(1);
    EXPECT_FALSE(Shows("SystemDialog")) << game.Execute("tree");
    EXPECT_TRUE(Shows("TutorialScreenView/Arrow")) << game.Execute("tree");
    EXPECT_NE(game.Execute("tree Mentor/Bubble/Text").find(Testing::Said("LID_TUT_MISSION_2")), std::string::npos)
        << game.Execute("tree");

    game.Tap("mission_button_1");
    game.Wait("Dialogue");
    ThroughTheFirstMissionsCutscene(game);
    ASSERT_NE(game.Execute("tree Mentor/Bubble/Text").find(Testing::Said("LID_TUT_MISSION_3")), std::string::npos)
        << game.Execute("tree");
    game.Press(KeyCode::Escape);
    game.Run(1);
    EXPECT_FALSE(Shows("SystemDialog")) << game.Execute("tree");
    EXPECT_NE(game.Execute("tree Mentor/Bubble/Text").find(Testing::Said("LID_TUT_MISSION_3")), std::string::npos)
        << game.Execute("tree");
    EXPECT_TRUE(game.Errors().empty()) << game.Errors().front();
}

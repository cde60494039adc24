/*
 * Plays scripted sessions of the dragons variant and judges them by the text they print. A test
 * writes a saved player to a JSON file, hands its path to the game with a script of taps, waits
 * and runs, and gets the whole printout back as one string. Echo steps in the script put markers
 * into that string, and Between cuts it at them, so that a check sees just the stretch it is
 * about. The markers in a script and the ones given to Between must therefore agree word for word
 * and stand in the same order.
 */
#include "journey.h"

#include <string>

using Testing::Journey;

namespace {

/// A keeper of four dragons on the dragons map whose Lotus is ready in the hatchery, with two parents free to breed.
const char* const kLotusKeeper =
    R"({"level": 16, "level_attempts": 1, "resources": {"c": 1200, "s": 3, "f": 120, "l": 5},
 "dragons": [{"id": 1, "level": 3, "feed_step": 0}, {"id": 2, "level": 3, "feed_step": 0},
             {"id": 7, "level": 2, "feed_step": 0}, {"id": 3, "level": 2, "feed_step": 0}],
 "hatching": {"dragonHatchingId": 9, "hatchingFinishTimestamp": 1},
 "tutorials": {"tutorialsCompleted": [1, 2, 3, 4, 5, 20, 21, 22]}, "music_active": true, "sound_active": true,
 "legal_version": 0, "core_islands": [1, 2],
 "buildings": [{"node_id": 1, "building_id": 11, "dragon": 1}, {"node_id": 2, "building_id": 21, "dragon": 2},
               {"node_id": 3, "building_id": 10, "dragon": 7}, {"node_id": 6, "building_id": 1},
               {"node_id": 7, "building_id": 30}, {"node_id": 9, "building_id": 31, "dragon": 3}]})";

/// From the start past the welcome news to the map.
const char* const kToTheMap = "wait Accept\n"
                              "tap Accept\n"
                              "wait NewsPopup/Frame/Close\n"
                              "tap NewsPopup/Frame/Close\n"
                              "wait BattleButton\n"
                              "run 1\n";

// Adds nothing to Journey. TEST_F takes the suite's name from the fixture class, so these tests
// get a suite name of their own while they use Journey's helpers.
class DragonsScreensJourney : public Journey {};

/// What was printed from `from` up to the next `to` after it, or to the end.
std::string Between(const std::string& printed, const std::string& from, const std::string& to = "") {
    // The first occurrence counts, so a marker must not turn up earlier in the printout. The piece
    // begins with the marker itself, which means that it is empty just when the marker was never
    // printed; the tests rely on this to tell whether a script got that far.
    const std::size_t start = printed.find(from);
    if (start == std::string::npos) {
        return {};
    }
    // If `to` never comes, find gives npos, and npos less start is still at least as long as what
    // is left, so substr stops at the end of the text. A missing end marker thus makes the piece
    // longer and not empty.
    return printed.substr(start, to.empty() ? std::string::npos : printed.find(to, start) - start);
}

// What each screen brought leaves the device when it goes, its backdrop among them (5.5 MB at 1280x720), where only a
// scene change would let it go; the map's own pictures stay through both.
TEST_F(DragonsScreensJourney,
       WhatTheHatcheryAndTheBreedingGroundShowedLeavesTheDeviceWhenTheyCloseAndTheMapKeepsItsOwn) {
    const std::string file = FileNamed("keeper.json").string();
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // on disk before the game reads it.
    std::ofstream(file) << kLotusKeeper;
    // Drawn, so that pictures go to the device.
    const std::string printed = Play(std::string(kToTheMap) + "tap HatchingButton\n"
                                                              "run 1\n"
                                                              "echo in the hatchery\n"
                                                              "memory pictures\n"
                                                              "tap HatchingScreen/Back\n"
                                                              "wait BattleButton\n"
                                                              "run 1\n"
                                                              "echo after the hatchery\n"
                                                              "memory pictures\n"
                                                              "tap BreedingButton\n"
                                                              "wait ParentCell_0_LEFT/Button\n"
                                                              "run 1\n"
                                                              "echo in the breeding ground\n"
                                                              "memory pictures\n"
                                                              "tap BreedingFront/Top/Back\n"
                                                              "wait BattleButton\n"
                                                              "run 1\n"
                                                              "echo after the breeding ground\n"
                                                              "memory pictures\n",
                                     "--variant dragons --player " + file + " --draw --size 320x180");
    // Each piece ends where the next echo begins, so the four picture listings don't overlap.
    // Every echo stands right before its own "memory pictures" step, which puts the listing after
    // its marker.
    const std::string inTheHatchery = Between(printed, "in the hatchery", "after the hatchery");
    const std::string afterTheHatchery = Between(printed, "after the hatchery", "in the breeding ground");
    const std::string inTheBreedingGround = Between(printed, "in the breeding ground", "after the breeding ground");
    const std::string afterTheBreedingGround = Between(printed, "after the breeding ground");
    // The last marker shows that the script came to its last echo. Without this check an empty
    // piece would pass the searches below that expect a picture to be absent.
    ASSERT_FALSE(afterTheBreedingGround.empty()) << printed;
    // While a screen is open its backdrop has to be listed. This gives the later absence its
    // meaning: the same path is looked for, and it is known to appear when the picture is there.
    EXPECT_NE(inTheHatchery.find("/Backgrounds/hatchery.png"), std::string::npos) << printed;
    EXPECT_NE(inTheBreedingGround.find("/Backgrounds/breeding.png"), std::string::npos) << printed;
    // Both backdrops are looked for in both pieces, so a hatchery picture that came back or stayed
    // on until after the breeding ground would be noticed too.
    for (const std::string& onTheMap : {afterTheHatchery, afterTheBreedingGround}) {
        EXPECT_EQ(onTheMap.find("/Backgrounds/hatchery.png"), std::string::npos) << printed;
        EXPECT_EQ(onTheMap.find("/Backgrounds/breeding.png"), std::string::npos) << printed;
        // Guards the other direction: letting go of too much would also pass the two checks above,
        // but it would drop pictures that the map still needs.
        for (const char* mapPicture : {"/Scenery/atlas.0.png", "/Backgrounds/map_sky.png", "/Buildings/atlas.0.png"}) {
            EXPECT_NE(onTheMap.find(mapPicture), std::string::npos) << mapPicture << "\n" << printed;
        }
    }
}

// The hatchery and the breeding ground go at once when their back button is tapped, and the map's settings button
// stands under it: the second tap of a double tap on it, if it reached that button, would open the settings. A tap on
// the settings a moment later opens them.
TEST_F(DragonsScreensJourney, ADoubleTapOnAScreensBackButtonLeavesTheSettingsUnderItClosed) {
    const std::string file = FileNamed("keeper.json").string();
    std::ofstream(file) << kLotusKeeper;
    // The second tap of each pair is given as a point, because the button it first hit has gone
    // with its screen by then. The tree steps print where the buttons stand, for the checks on the
    // layout below. The settings button's own tree comes before the first echo, since its name
    // contains the word that must not show up in the pieces after the markers.
    const std::string printed = Play(std::string(kToTheMap) + "tree SettingsButton\n"
                                                              "tap HatchingButton\n"
                                                              "run 1\n"
                                                              "tree HatchingScreen/Back\n"
                                                              "tap HatchingScreen/Back\n"
                                                              "run 0.05\n"
                                                              "tap 70 60\n"
                                                              "run 1\n"
                                                              "echo after the hatchery\n"
                                                              "tree GUI_Settings(Clone)\n"
                                                              "tap BreedingButton\n"
                                                              "wait ParentCell_0_LEFT/Button\n"
                                                              "run 1\n"
                                                              "tree BreedingFront/Top/Back\n"
                                                              "tap BreedingFront/Top/Back\n"
                                                              "run 0.05\n"
                                                              "tap 70 60\n"
                                                              "run 1\n"
                                                              "echo after the breeding ground\n"
                                                              "tree GUI_Settings(Clone)\n"
                                                              "tap HatchingButton\n"
                                                              "run 1\n"
                                                              "tap HatchingScreen/Back\n"
                                                              "run 0.5\n"
                                                              "tap 66 62\n"
                                                              "run 1\n"
                                                              "echo a moment later\n"
                                                              "tree GUI_Settings(Clone)/Frame/Title\n",
                                     "--variant dragons --player " + file);
    const std::string later = Between(printed, "a moment later");
    ASSERT_FALSE(later.empty()) << printed;
    // The fixed points in the script are worth something only while the layout agrees with them.
    // The settings button is tapped at 66 62, and the double taps at 70 60 fall 4 and 2 units from
    // there.
    EXPECT_NE(printed.find("SettingsButton [tap 66 62]"), std::string::npos) << printed;
    // The first and the last occurrence differ only if the text was printed at least twice, once
    // for each screen's back button. If it was not printed at all, both searches give npos, and
    // the check fails as well.
    const std::size_t firstBack = printed.find("Back [tap 70 60]");
    EXPECT_NE(firstBack, printed.rfind("Back [tap 70 60]")) << "both back buttons stand over it: " << printed;
    // The first piece stops at the breeding ground's marker and the second at the last one, so the
    // settings that are opened on purpose at the end don't count against either.
    for (const std::string& shown : {Between(printed, "after the hatchery", "after the breeding ground"),
                                     Between(printed, "after the breeding ground", "a moment later")}) {
        EXPECT_EQ(shown.find("Settings"), std::string::npos) << printed;
    }
    // The counterpart of the absence above: half a second after the back button a tap does open
    // the settings, so the button works and the earlier taps were held off by their timing.
    EXPECT_NE(later.find("Title \"" + Testing::Said("settings.popup_title") + "\""), std::string::npos) << printed;
}

// "To the hatchery" and the busy hatchery's "Go there" close what they stand on at once, and the hatchery's button
// comes up under the finger: the second tap of a double tap on them, if it reached that button, would buy the new egg's
// hatching or open the egg that lies there. A tap a moment later buys the hatching.
TEST_F(DragonsScreensJourney, ADoubleTapThatSendsTheKeeperToTheHatcheryLeavesItsEggAsItWas) {
    // One way to the hatchery: the state it starts in, the steps up to the button that leads
    // there, and what to expect on arrival.
    struct Case {
        // JSON that takes the place of the keeper's "hatching" entry.
        const char* hatchery;
        const char* first;
        // Played twice, 0.05 seconds apart. It is a point and not a name, so that the second tap
        // lands on whatever has come up there.
        const char* second;
        // The hatchery button's line as the tree prints it, with its tap point.
        const char* button;
        // A tap played after the first look at the hatchery; a case without one is not checked for
        // a purchase.
        const char* later;
    };
    // In the first case dragon id 0 stands for a free hatchery, and the tap at 640 640 falls 32
    // units from the button at 640 608. In the second, egg 3 lies there with a finish time long
    // past, so the way leads through the busy popup, and 640 540 falls 8 units from the button at
    // 640 548.
    const Case cases[] = {
        {R"("hatching": {"dragonHatchingId": 0, "hatchingFinishTimestamp": 0})", "", "tap 640 640\n",
         "Button [tap 640 608]", "tap 640 640\n"},
        {R"("hatching": {"dragonHatchingId": 3, "hatchingFinishTimestamp": 1})",
         "tap BreedingFront/SpeedUp\nwait HatchingBusyPopup/Frame/Go\nrun 1\n", "tap 640 540\n", "Button [tap 640 548]",
         ""},
    };
    // Has to stay a reference: the address of `test` less the start of the array gives the case's
    // index, 0 or 1, which names its data folder. A copy would have an address outside the array.
    for (const Case& test : cases) {
        std::string keeper = kLotusKeeper;
        // Must match the text in kLotusKeeper character for character. Otherwise find gives npos
        // and replace throws std::out_of_range.
        const std::string lotus = R"("hatching": {"dragonHatchingId": 9, "hatchingFinishTimestamp": 1})";
        // The replaced part ends at its closing brace, so the comma after it in the keeper still
        // separates the entries. The added breeding entry has a finish time long past and names
        // dragons 1 and 2, which the keeper owns, as parents.
        keeper.replace(keeper.find(lotus), lotus.size(),
                       std::string(test.hatchery) +
                           R"(, "breeding": {"dragonBreedingId": 4, "breedingFinishTimestamp": 1, )"
                           R"("dragonBreedingParentLeftId": 1, "dragonBreedingParentRightId": 2})");
        const std::string file = FileNamed("keeper.json").string();
        std::ofstream(file) << keeper;
        // Each keeper starts on a data folder of its own, as a new player.
        const std::string printed =
            Testing::PlayScript(FileNamed(""), FileNamed("game-" + std::to_string(&test - cases)),
                                std::string(kToTheMap) +
                                    "tap BreedingButton\n"
                                    "wait BreedingFront/SpeedUp\n"
                                    "run 1\n" +
                                    test.first + test.second + "run 0.05\n" + test.second +
                                    "run 1\n"
                                    "echo at once\n"
                                    "tree HatchingScreen\n" +
                                    test.later +
                                    "run 1\n"
                                    "echo a moment later\n"
                                    "tree HatchingScreen\n",
                                "--variant dragons --player " + file);
        const std::string atOnce = Between(printed, "at once", "a moment later");
        const std::string later = Between(printed, "a moment later");
        ASSERT_FALSE(later.empty()) << printed;
        // Shows that the hatchery is open and its button stands where the second tap went, so that
        // tap had something to hit.
        EXPECT_NE(atOnce.find(test.button), std::string::npos) << printed;
        // The keeper starts with 1200, and the amount is unchanged after the double tap.
        EXPECT_NE(atOnce.find("Label \"1200\""), std::string::npos) << printed;
        if (*test.later != 0) {
            // The later tap costs 1, from 1200 to 1199, and the button then offers to open the
            // egg. It goes to the same point as the double tap, which proves that the point does
            // reach the button.
            EXPECT_NE(later.find("Label \"1199\""), std::string::npos) << printed;
            EXPECT_NE(later.find("Label \"" + Testing::Said("LID_HATCHERY_OPEN_EGG") + "\""), std::string::npos)
                << printed;
        }
    }
}

// The third dragon opens Mossy Glade, whose Claim hands its egg to the hatchery; on a square screen the hatchery's
// button comes up almost where Claim stood, and the second tap of a double tap on Claim, if it reached that button,
// would buy the egg's hatching. A tap a moment later buys it.
TEST_F(DragonsScreensJourney, ADoubleTapOnTheOpenedIslandsClaimLeavesItsEggHatching) {
    const std::string file = FileNamed("keeper.json").string();
    // Two dragons own homes, and the third, id 7, is ready in the hatchery. Building 11 on node 3
    // has no "dragon" entry, so it is free to take the newcomer; the script taps it at 450 416.
    std::ofstream(file) << R"({"level": 4, "resources": {"c": 900, "s": 0, "f": 80, "l": 5},
 "dragons": [{"id": 1, "level": 1, "feed_step": 0}, {"id": 2, "level": 1, "feed_step": 0}],
 "hatching": {"dragonHatchingId": 7, "hatchingFinishTimestamp": 1},
 "missions": [{"id": 101, "current_step": 1}, {"id": 102, "current_step": 1}, {"id": 103, "current_step": 0}],
 "tutorials": {"tutorialsCompleted": [20, 21, 22]}, "legal_version": 1, "core_islands": [1],
 "buildings": [{"node_id": 1, "building_id": 10, "dragon": 1}, {"node_id": 2, "building_id": 20, "dragon": 2},
               {"node_id": 5, "building_id": 1}, {"node_id": 3, "building_id": 11}]})";
    // Doesn't begin with kToTheMap, whose first step waits for Accept: this player starts at the
    // news. The taps at bare points hold for the 900x900 size given at the end, and another size
    // would move the buttons away from them.
    const std::string printed = Play("wait NewsPopup/Frame/Close\n"
                                     "tap NewsPopup/Frame/Close\n"
                                     "wait BattleButton\n"
                                     "run 1\n"
                                     "tap HatchingButton\n"
                                     "wait HatchingScreen/Button\n"
                                     "run 1\n"
                                     "tap HatchingScreen/Button\n"
                                     "run 3\n"
                                     "tree N003_(island:001,building:11) - Map/Buildings/HabitatFire\n"
                                     "tap 450 416\n"
                                     "wait HatchingScreen/Continue\n"
                                     "run 1\n"
                                     "tap HatchingScreen/Continue\n"
                                     "wait RenameDragonPopup/Confirm\n"
                                     "run 1\n"
                                     "tap RenameDragonPopup/Confirm\n"
                                     "wait DragonEggObtainedPopupCore(Clone)/Frame/Content/Take\n"
                                     "run 2\n"
                                     "tree DragonEggObtainedPopupCore(Clone)/Frame/Content/Take\n"
                                     "tap 450 683\n"
                                     "run 0.05\n"
                                     "tap 450 683\n"
                                     "run 1\n"
                                     "echo at once\n"
                                     "tree HatchingScreen\n"
                                     "tap 450 683\n"
                                     "run 1\n"
                                     "echo a moment later\n"
                                     "tree HatchingScreen\n",
                                     "--variant dragons --player " + file + " --size 900x900");
    const std::string atOnce = Between(printed, "at once", "a moment later");
    const std::string later = Between(printed, "a moment later");
    ASSERT_FALSE(later.empty()) << printed;
    // Confirms that the tap for the new dragon's home went to the building on node 3 and not to a
    // neighbour or the bare map.
    EXPECT_NE(printed.find("HabitatFire [tap 450 416]"), std::string::npos) << printed;
    EXPECT_NE(printed.find("Take [tap 450 683]"), std::string::npos) << printed;
    // The button's tap point is 18 units below the 683 where Claim was tapped, close enough for
    // the second tap to land on it.
    EXPECT_NE(atOnce.find("Button [tap 450 701]"), std::string::npos) << "the hatchery's button under it\n" << printed;
    EXPECT_NE(atOnce.find("Label \"900\""), std::string::npos) << printed;
    // The same point, tapped once more after a second, brings 900 down to 899. The unchanged 900
    // above is therefore due to the timing of the second tap and not to a tap that missed.
    EXPECT_NE(later.find("Label \"899\""), std::string::npos) << printed;
    EXPECT_NE(later.find("Label \"" + Testing::Said("LID_HATCHERY_OPEN_EGG") + "\""), std::string::npos) << printed;
}

} // namespace

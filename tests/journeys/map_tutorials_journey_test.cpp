#include "journey.h"

using Testing::Journey;
using Testing::kFromTheFirstLevelToTheFirstMissionsEgg;
using Testing::kTheFirstEggHatchedAndNamed;
using Testing::kTheNextLevelWonByTheAutomaticPlayer;
using Testing::kThroughTheStoryMapsFirstLevel;
using Testing::Said;

namespace {

/// Each text in order, after the previous one.
void ExpectInOrder(const std::string& printed, const std::vector<std::string>& expected) {
    std::size_t previous = 0;
    for (const std::string& text : expected) {
        const std::size_t found = printed.find(text, previous);
        EXPECT_NE(found, std::string::npos) << text << "\n" << printed;
        previous = found == std::string::npos ? previous : found;
    }
}

} // namespace

// A new keeper on the dragons map is sent to win a star, then spends it through the missions popup on a farm,
// collects its food and feeds a dragon, whatever the back button does meanwhile; only then do the map's buttons come
// back, and a later start replays nothing.
TEST_F(Journey, TheDragonsMapTutorialsLeadFromTheFirstStarToAFedDragon) {
    const std::string options = "--variant dragons";
    const std::string printed = Play("wait Accept\n"
                                     "tap Accept\n"
                                     "wait Mentor/Bubble/Text\n"
                                     "run 1\n"
                                     "tree Mentor/Bubble\n"
                                     "tap TapArea\n"
                                     "run 1\n"
                                     "tap TapArea\n"
                                     "run 1\n"
                                     "tree Mentor/Bubble\n" +
                                         kTheNextLevelWonByTheAutomaticPlayer +
                                         "tree Mentor/Bubble\n"
                                         "tap TapArea\n"
                                         "run 1\n"
                                         "tap MissionsButton\n"
                                         "run 1.5\n"
                                         "tree Mentor/Bubble\n"
                                         "tap mission_button_101\n"
                                         "run 2.5\n"
                                         "tap Buy\n"
                                         "run 4\n"
                                         "tree Mentor/Bubble\n"
                                         "tap TapArea\n"
                                         "run 1\n"
                                         "tap Collect\n"
                                         "run 1.5\n"
                                         "tap DragonButton\n"
                                         "run 1.5\n"
                                         "tap dragon_view_1\n"
                                         "run 1.5\n"
                                         "tree Mentor/Bubble\n"
                                         // The back button leaves the screen under the lesson alone.
                                         "key Escape\n"
                                         "run 1\n"
                                         "tap Feed\n"
                                         "run 1\n"
                                         "tree Found/Bar\n"
                                         "tap DragonDetailView(Clone)/Close\n"
                                         "run 1\n"
                                         "tap MissionsPopupCore(Clone)/Frame/Close\n"
                                         "run 1\n"
                                         // The farm built in the lesson completes the first goal, which is told once
                                         // the lesson is over.
                                         "tree GUI_Timeline/Mission\n"
                                         "tree GUI_HUDCore\n",
                                     options);
    ExpectInOrder(printed, {Said("LID_TUT_CORE_WELCOME_1"), Said("LID_TUT_CORE_PLAY"), Said("LID_TUT_CORE_STAR"),
                            Said("LID_TUT_CORE_MISSION"), Said("LID_TUT_CORE_FEED"), Said("LID_TUT_CORE_FEED_DRAGON"),
                            "Text \"" + Said("LID_GOAL_COMPLETE_TITLE") + "\"",
                            "Text \"" + Said("LID_MISSION_CORE_FARM_NAME") + "\"", "HatchingButton"});
    EXPECT_EQ(printed.find("TutorialScreenView_Core", printed.find("HatchingButton")), std::string::npos);

    // The inbox opens over the map at a later start, and no tutorial comes back.
    const std::string again = Play("wait NewsPopup(Clone)/Frame\n"
                                   "run 2\n"
                                   "tree Mentor\n",
                                   options);
    EXPECT_EQ(again.find("Bubble"), std::string::npos) << again;
}

// On the story map the first star leads into the missions popup, which the lesson opens itself, and the mission
// that it points at is paid and plays its cutscene; then the mentor shows the way back to the missions, where the
// mission, once ticked off, gives its egg, and the hatching lesson follows once the egg is claimed.
TEST_F(Journey, TheStoryMapTutorialsLeadFromTheFirstStarIntoTheFirstCutscene) {
    const std::string printed = Play(std::string(kThroughTheStoryMapsFirstLevel) +
                                         "tree Mentor/Bubble\n"
                                         "tap TapArea\n"
                                         "run 1\n"
                                         "tree Mentor/Bubble\n"
                                         "tap mission_button_1\n"
                                         "wait Dialogue\n"
                                         "tree GUI_Timeline\n"
                                         "line\n"
                                         "tap 640 300\n"
                                         "line\n"
                                         "tap 640 300\n"
                                         "line\n"
                                         "tap 640 300\n"
                                         "wait BattleButton\n"
                                         // Back on the map, the mentor shows where the missions are.
                                         "wait Mentor/Bubble/Text\n"
                                         "run 1\n"
                                         "tree Mentor/Bubble\n"
                                         // The dragons button opens the missions, where the finished mission is ticked
                                         // off and gives its egg.
                                         "tap WyrmhallButton\n"
                                         "wait Missions\n"
                                         "run 1\n"
                                         "tap Missions\n"
                                         "wait DragonEggObtainedPopup(Clone)/Frame\n"
                                         "run 2\n"
                                         // The hatching lesson lets the popup be read and claimed, and speaks after it.
                                         "tree DragonEggObtainedPopup(Clone)\n"
                                         "tap DragonEggObtainedPopup(Clone)/Frame/Content/Take\n"
                                         "run 1.5\n"
                                         "tree Mentor/Bubble\n",
                                     "--variant narrative");
    ExpectInOrder(printed, {Said("LID_TUT_MISSION_1"), Said("LID_TUT_MISSION_2"), "GUI_Timeline",
                            Said("LID_TUT_MISSION_3"), "Take [tap", Said("LID_TUT_HATCH_1")});
    // The next mission asks for a dragon, but its lesson waits for a list that shows it: the popup closed for the egg.
    EXPECT_EQ(printed.find(Said("LID_TUT_DRAGON_REQUIRED")), std::string::npos) << printed;
}

// On the story map the hatching lesson that follows the first mission's egg speaks of that egg alone; the breeding
// lesson waits until the egg is opened, so the egg that Ember and Ripple then make finds the hatchery free, not
// "Hatchery busy".
TEST_F(Journey, TheStoryMapsBreedingLessonWaitsForTheFirstEggToOpen) {
    const std::string printed =
        Play(std::string(kThroughTheStoryMapsFirstLevel) + kFromTheFirstLevelToTheFirstMissionsEgg +
                 "tap DragonEggObtainedPopup(Clone)/Frame/Content/Take\n"
                 "run 1.5\n"
                 "echo -- the egg waits\n"
                 "tree Mentor/Bubble\n"
                 "tap TapArea\n"
                 "run 1\n"
                 "tree Mentor/Bubble\n"
                 "tree TutorialScreenView\n"
                 "echo -- the egg opens\n" +
                 kTheFirstEggHatchedAndNamed +
                 "wait MissionsPopup/Dragons\n"
                 "run 2\n"
                 "tree Mentor/Bubble\n"
                 "tap TapArea\n"
                 "run 1\n"
                 "tree Mentor/Bubble\n"
                 "tap TapArea\n"
                 "run 1\n"
                 "tree Mentor/Bubble\n"
                 "tap TapArea\n"
                 "run 1\n"
                 "tap MissionsPopup/Close\n"
                 "run 1.5\n"
                 "tree Mentor/Bubble\n"
                 "echo -- breeding\n"
                 "tap BreedingButton\n"
                 "wait ParentCell_0_LEFT/Button\n"
                 "tap ParentCell_0_LEFT/Button\n"
                 "run 1\n"
                 "tap ParentCell_1_RIGHT/Button\n"
                 "run 1.5\n"
                 "tap BreedingFront/Breed\n"
                 "skip 60\n"
                 "run 3\n"
                 "tap BreedingFront/SpeedUp\n"
                 "wait HatchingScreen/Button\n"
                 "run 1\n"
                 "tree HatchingBusyPopup\n",
             "--variant narrative");
    const std::size_t waits = printed.find("-- the egg waits");
    const std::size_t opens = printed.find("-- the egg opens");
    const std::size_t breeding = printed.find("-- breeding");
    ASSERT_NE(waits, std::string::npos) << printed;
    ASSERT_NE(opens, std::string::npos) << printed;
    ASSERT_NE(breeding, std::string::npos) << printed;
    const std::string whileTheEggWaits = printed.substr(waits, opens - waits);
    ExpectInOrder(whileTheEggWaits, {Said("LID_TUT_HATCH_1"), Said("LID_TUT_HATCH_2")});
    EXPECT_EQ(whileTheEggWaits.find(Said("LID_TUT_BREED_1")), std::string::npos) << whileTheEggWaits;
    EXPECT_EQ(whileTheEggWaits.find("breed"), std::string::npos) << whileTheEggWaits;
    ExpectInOrder(printed.substr(opens, breeding - opens), {Said("LID_TUT_AFTER_HATCHING"), Said("LID_TUT_BREED_1"),
                                                            Said("LID_TUT_BREED_2"), Said("LID_TUT_BREED_3")});
    EXPECT_EQ(printed.find("HatchingBusyPopup", breeding), std::string::npos) << printed.substr(breeding);
}

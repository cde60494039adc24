#include "journey.h"

#include <filesystem>
#include <string>
#include <vector>

using Testing::Journey;
using Testing::kFromTheFirstLevelToTheFirstMissionsEgg;
using Testing::kTheFirstEggHatchedAndNamed;
using Testing::kThroughTheStoryMapsFirstLevel;

namespace {

/// The story map's first level won, as its win popup's Continue goes back to the map.
std::string ThroughTheStoryMapsFirstLevelsWin() {
    const std::string whole = kThroughTheStoryMapsFirstLevel;
    const std::string won = "tap WinPopup/Continue\n";
    return whole.substr(0, whole.rfind(won) + won.size());
}

/// On from the first mission's egg: the egg claimed, the hatching lesson's line tapped away, the egg hatched through
/// the hatchery that the lesson's arrow then points at, and the dragon named, as the lesson after the hatching begins
/// over the missions popup.
std::string ThroughTheFirstHatching() {
    return std::string(kThroughTheStoryMapsFirstLevel) + kFromTheFirstLevelToTheFirstMissionsEgg +
           "tap DragonEggObtainedPopup(Clone)/Frame/Content/Take\n"
           "run 1.5\n"
           "tap TapArea\n"
           "run 1\n" +
           kTheFirstEggHatchedAndNamed;
}

struct MentorsFirstMoment {
    const char* lesson;
    std::string options;
    std::string toTheLesson;
    /// Where the player taps, from the top left of a 1280x720 window.
    const char* tap;
    /// What that tap opened under the mentor, or the line of the lesson that took his place.
    std::string opened;
    /// The mentor's line, which stays until he may be tapped away.
    std::string line;
};

// A mentor's line may be tapped away only once it has stood for a moment. Taps before that stop at the lesson: the
// button under him would open its screen under him, and the tap after that would take his line away over it.
TEST_F(Journey, ATapBeforeTheMentorMayBeTappedAwayOpensNothingUnderHim) {
    const std::string firstStart = "wait Accept\ntap Accept\n";
    // The first sentence of the lines that say which dragon a mission needs and how to get it.
    std::string needsADragon = Testing::Said("LID_TUT_DRAGON_REQUIRED");
    needsADragon.erase(needsADragon.find('.') + 1);
    const std::vector<MentorsFirstMoment> moments = {
        {"the story map's welcome, on Play", "--variant narrative", firstStart, "1110 640", "LevelStartPopup",
         Testing::Said("LID_TUT_WELCOME_1")},
        {"the story map's welcome, on the settings", "--variant narrative", firstStart, "66 62", "GUI_Settings",
         Testing::Said("LID_TUT_WELCOME_1")},
        {"the dragons map's welcome, on Play", "--variant dragons", firstStart, "1110 640", "LevelStartPopup",
         Testing::Said("LID_TUT_CORE_WELCOME_1")},
        {"the first star's lesson, back from the first level", "--variant narrative",
         ThroughTheStoryMapsFirstLevelsWin(), "1110 640", "LevelStartPopup", Testing::Said("LID_TUT_MISSION_1")},
        {"the lesson after the first hatching, on the missions tab", "--variant narrative", ThroughTheFirstHatching(),
         "590 176", needsADragon, Testing::Said("LID_TUT_AFTER_HATCHING")},
    };
    for (const MentorsFirstMoment& moment : moments) {
        const std::string printed = Play(moment.toTheLesson +
                                             "wait BlackScreen\n"
                                             "run 0.2\n"
                                             "tap " +
                                             moment.tap +
                                             "\n"
                                             "run 1.5\n"
                                             "tree Stack\n"
                                             "tree Mentor/Bubble\n",
                                         moment.options);
        std::filesystem::remove_all(FileNamed("game"));
        EXPECT_EQ(printed.find(moment.opened), std::string::npos) << moment.lesson << "\n" << printed;
        EXPECT_NE(printed.find(moment.line), std::string::npos) << moment.lesson << "\n" << printed;
    }
}

} // namespace

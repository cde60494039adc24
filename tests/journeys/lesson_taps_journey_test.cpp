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
    const char* opened;
    /// The mentor's line, which stays until he may be tapped away.
    const char* line;
};

// A mentor's line may be tapped away only once it has stood for a moment. Taps before that stop at the lesson: the
// button under him would open its screen under him, and the tap after that would take his line away over it.
TEST_F(Journey, ATapBeforeTheMentorMayBeTappedAwayOpensNothingUnderHim) {
    const std::string firstStart = "wait Accept\ntap Accept\n";
    const std::vector<MentorsFirstMoment> moments = {
        {"the story map's welcome, on Play", "--variant narrative", firstStart, "1110 640", "LevelStartPopup",
         "Welcome to the islands!"},
        {"the story map's welcome, on the settings", "--variant narrative", firstStart, "66 62", "GUI_Settings",
         "Welcome to the islands!"},
        {"the dragons map's welcome, on Play", "--variant dragons", firstStart, "1110 640", "LevelStartPopup",
         "Welcome, keeper!"},
        {"the first star's lesson, back from the first level", "--variant narrative",
         ThroughTheStoryMapsFirstLevelsWin(), "1110 640", "LevelStartPopup", "You won your first star!"},
        {"the lesson after the first hatching, on the missions tab", "--variant narrative", ThroughTheFirstHatching(),
         "590 176", "This mission needs a dragon", "What a beauty!"},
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

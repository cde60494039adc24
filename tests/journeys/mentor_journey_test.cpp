#include "journey.h"

using Testing::Journey;

// The first level's mentor, answered through the real input: each line is tapped away, the guided swap is dragged
// where the hand shows it, and the level is the player's again at the end.
TEST_F(Journey, TheMentorOfTheFirstLevelTeachesTheSwapAndHandsTheLevelOver) {
    const std::string printed = Play("wait Accept\n"
                                     "tap Accept\n"
                                     "wait BattleButton\n"
                                     "tap BattleButton\n"
                                     "wait LevelStartPopup/Play\n"
                                     "tap LevelStartPopup/Play\n"
                                     "wait SpeechBubble/Tap\n"
                                     "run 1\n"
                                     "tree SpeechBubble\n"
                                     "tap SpeechBubble/Tap\n"
                                     "run 1.2\n"
                                     "tree SpeechBubble\n"
                                     "tap SpeechBubble/Tap\n"
                                     "run 1.5\n"
                                     "tree Hand\n"
                                     // A swap that the mentor does not ask for is refused.
                                     "drag 380 280 425 280\n"
                                     "run 1\n"
                                     "tree Moves/Count\n"
                                     "drag 470 415 470 462\n"
                                     "wait SpeechBubble/Tap\n"
                                     "run 1\n"
                                     "tree SpeechBubble\n"
                                     "tree Moves/Count\n"
                                     "tap SpeechBubble/Tap\n"
                                     "run 1.5\n"
                                     "tree SpeechBubble\n"
                                     "tap SpeechBubble/Tap\n"
                                     "run 2\n"
                                     "tree TutorialScreenView(Clone)\n"
                                     "tap 640 360\n"
                                     "run 1.5\n"
                                     "tree SpeechBubble\n"
                                     "tap SpeechBubble/Tap\n"
                                     "wait PauseButton\n"
                                     "autoplay\n"
                                     "wait WinPopup/Continue\n"
                                     "tree WinPopup\n");
    const auto at = [&](const std::string& text) { return printed.find(text); };
    const std::vector<std::string> lines = {"Hello again!", "Swap the piece",     "Well done!",
                                            "rocket",       "a hammer as a gift", "Now collect the red pieces",
                                            "WinPopup"};
    std::size_t previous = 0;
    for (const std::string& line : lines) {
        const std::size_t found = printed.find(line, previous);
        EXPECT_NE(found, std::string::npos) << line << "\n" << printed;
        previous = found == std::string::npos ? previous : found;
    }
    EXPECT_NE(at("Hand"), std::string::npos) << printed;
    // The refused swap cost no move; the guided one did.
    EXPECT_NE(at("Count \"20\""), std::string::npos) << printed;
    EXPECT_NE(at("Count \"19\""), std::string::npos) << printed;
    EXPECT_LT(at("Count \"20\""), at("Count \"19\"")) << printed;
}

#include "journey.h"

using Testing::Journey;

// The first level's mentor: its first lines are tapped away through the real input, then the automatic player
// makes the swap that the hand shows and answers the rest of the script, and the level is played to its win.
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
                                     "tree Moves/Count\n"
                                     "autoplay\n"
                                     "wait WinPopup/Continue\n"
                                     "tree WinPopup\n"
                                     "tree SpeechBubble\n");
    const std::vector<std::string> expected = {"Hello again!", "Swap the piece", "Hand", "Count \"20\"", "WinPopup"};
    std::size_t previous = 0;
    for (const std::string& text : expected) {
        const std::size_t found = printed.find(text, previous);
        EXPECT_NE(found, std::string::npos) << text << "\n" << printed;
        previous = found == std::string::npos ? previous : found;
    }
    // The bubble is gone with the dialogue.
    EXPECT_EQ(printed.find("SpeechBubble", printed.find("WinPopup")), std::string::npos) << printed;
}

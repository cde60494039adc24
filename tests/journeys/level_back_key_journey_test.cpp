#include "journey.h"

using Testing::Journey;

namespace {

/// From the first start to the board of level 31, once the goals that open it have gone.
const std::string kToTheBoard = std::string(Testing::kToTheBoardFromTheMap) + "run 5\n";

class LevelBackKey : public Journey {
protected:
    std::string Options() const { return StoryMapPlayer(Testing::PlayerBeforeLevel(31)); }
};

} // namespace

// On a board the back key is the pause button: it opens the pause menu and folds it away again, and the game never
// asks whether to leave it. Leaving before the first move is free.
TEST_F(LevelBackKey, OnABoardTheBackKeyPausesAndLeavingBeforeAMoveCostsNoLife) {
    const std::string printed = Play(std::string(kToTheBoard) + "key Escape\n"
                                                                "run 1\n"
                                                                "echo opened\n"
                                                                "tree DropDownPause/Panel/Quit\n"
                                                                "tree SystemDialog\n"
                                                                "key Escape\n"
                                                                "run 1\n"
                                                                "echo folded\n"
                                                                "tree DropDownPause\n"
                                                                "tree SystemDialog\n"
                                                                "key Escape\n"
                                                                "run 1\n"
                                                                "tap DropDownPause/Panel/Quit\n"
                                                                "wait BattleButton\n"
                                                                "run 2\n"
                                                                "echo map\n"
                                                                "tree ResourceBar/Lives\n",
                                     Options());
    const std::size_t opened = printed.find("opened");
    const std::size_t folded = printed.find("folded");
    const std::size_t map = printed.find("map\n");
    ASSERT_NE(map, std::string::npos) << printed;
    EXPECT_NE(printed.find("Quit [tap", opened), std::string::npos) << printed;
    EXPECT_EQ(printed.find("DropDownPause", folded), std::string::npos) << printed;
    EXPECT_EQ(printed.find("SystemDialog"), std::string::npos) << printed;
    EXPECT_NE(printed.find("\"5\"", map), std::string::npos) << printed;
}

// After a move the back key still pauses, the menu's way out asks first, and the back key on that question goes on
// with the level, where the next press pauses again.
TEST_F(LevelBackKey, AfterAMoveTheBackKeyClosesTheQuestionAndTheLevelGoesOn) {
    const std::string printed = Play(std::string(kToTheBoard) + "autoplay 3\n"
                                                                "run 2\n"
                                                                "key Escape\n"
                                                                "run 1\n"
                                                                "tap DropDownPause/Panel/Quit\n"
                                                                "wait PausePopup(Clone)/Frame/Content/Continue\n"
                                                                "key Escape\n"
                                                                "run 1\n"
                                                                "echo back\n"
                                                                "tree PausePopup(Clone)\n"
                                                                "tree SystemDialog\n"
                                                                "key Escape\n"
                                                                "run 1\n"
                                                                "tree DropDownPause/Panel/Quit\n",
                                     Options());
    const std::size_t back = printed.find("back\n");
    ASSERT_NE(back, std::string::npos) << printed;
    EXPECT_EQ(printed.find("PausePopup", back), std::string::npos) << printed;
    EXPECT_EQ(printed.find("SystemDialog"), std::string::npos) << printed;
    EXPECT_NE(printed.find("Quit [tap", back), std::string::npos) << printed;
}

// After a move, leaving through the pause menu costs a life and offers the level again; closed, the map counts the
// lives left and the time to the next one.
TEST_F(LevelBackKey, AfterAMoveLeavingCostsALifeAndTheLevelIsOfferedAgain) {
    const std::string printed = Play(std::string(kToTheBoard) +
                                         "autoplay 3\n"
                                         "run 2\n" +
                                         std::string(Testing::kLeaveTheLevelThroughThePause) +
                                         "echo again\n"
                                         "tree LevelStartPopup\n"
                                         "tap LevelStartPopup/Close\n"
                                         "wait BattleButton\n"
                                         "run 2\n"
                                         "echo map\n"
                                         "tree ResourceBar/Lives\n",
                                     Options());
    const std::size_t again = printed.find("again\n");
    const std::size_t map = printed.find("map\n");
    ASSERT_NE(map, std::string::npos) << printed;
    EXPECT_NE(printed.find("TryAgain \"" + Testing::Said("LID_MATCH3_TRY_AGAIN") + "\"", again), std::string::npos)
        << printed;
    EXPECT_NE(printed.find("Title \"" + Testing::Said("LID_MATCH3_LEVEL", {"31"}) + "\"", again), std::string::npos)
        << printed;
    EXPECT_NE(printed.find("Label \"4\"", map), std::string::npos) << printed;
    EXPECT_EQ(printed.find("Countdown \"" + Testing::Said("LID_LIVES_FULL") + "\"", map), std::string::npos)
        << "a life is on its way back: " << printed;
}

// While the mentor of the first level speaks, the pause button is away and the back key waits, as in the map's
// lessons: it neither asks to leave the game nor brings the map's own lesson onto the board.
TEST_F(Journey, TheBackKeyWaitsWhileTheFirstLevelsMentorSpeaks) {
    const std::string printed = Play(std::string(Testing::kToTheFirstLevelsFirstLine) + "key Escape\n"
                                                                                        "run 1\n"
                                                                                        "echo pressed\n"
                                                                                        "tree\n");
    const std::size_t pressed = printed.find("pressed\n");
    ASSERT_NE(pressed, std::string::npos) << printed;
    EXPECT_EQ(printed.find("SystemDialog", pressed), std::string::npos) << printed;
    EXPECT_EQ(printed.find("TutorialScreenView", pressed), std::string::npos) << printed;
    EXPECT_NE(printed.find(Testing::Said("LID_MENTOR_WELCOME"), pressed), std::string::npos) << printed;
}

// On the first levels of the dragons map the board has no pause button. The back key waits there, during the
// mentor's lesson and after it: it neither asks to leave the game nor brings the map's lessons onto the board, and
// the level goes on.
TEST_F(Journey, OnTheDragonsMapsFirstLevelTheBackKeyWaitsDuringAndAfterItsLesson) {
    const std::string printed = Play("wait Accept\n"
                                     "tap Accept\n"
                                     "wait Mentor/Bubble/Text\n"
                                     "run 1\n"
                                     "tap TapArea\n"
                                     "run 1\n"
                                     "tap TapArea\n"
                                     "run 1\n"
                                     "tap BattleButton\n"
                                     "wait LevelStartPopup/Play\n"
                                     "tap LevelStartPopup/Play\n"
                                     "wait SpeechBubble/Tap\n"
                                     "run 1\n"
                                     "key Escape\n"
                                     "run 1\n"
                                     "echo during\n"
                                     "tree SystemDialog\n"
                                     "tree TutorialScreenView\n" +
                                         std::string(Testing::kToTheFirstLevelsLastLine) +
                                         "tap SpeechBubble/Tap\n"
                                         "run 3\n"
                                         "key Escape\n"
                                         "run 2\n"
                                         "echo after\n"
                                         "tree SpeechBubble\n"
                                         "tree SystemDialog\n"
                                         "tree TutorialScreenView\n"
                                         "tree Moves/Count\n"
                                         "autoplay 1\n"
                                         "run 2\n"
                                         "echo played\n"
                                         "tree Moves/Count\n",
                                     "--variant dragons");
    const std::size_t during = printed.find("during\n");
    const std::size_t after = printed.find("after\n");
    const std::size_t played = printed.find("played\n");
    ASSERT_NE(played, std::string::npos) << printed;
    EXPECT_EQ(printed.find("SystemDialog", during), std::string::npos) << printed;
    EXPECT_EQ(printed.find("TutorialScreenView", during), std::string::npos) << printed;
    EXPECT_EQ(printed.find("SpeechBubble", after), std::string::npos) << printed;
    EXPECT_NE(printed.find("Count \"19\"", after), std::string::npos) << printed;
    EXPECT_NE(printed.find("Count \"", played), std::string::npos) << printed;
    EXPECT_EQ(printed.find("Count \"19\"", played), std::string::npos) << printed;
}

// The automatic player plays for the seconds it is given and then leaves the board alone, as later steps expect: the
// moves stand while the game runs on, and a later call plays on from there.
TEST_F(LevelBackKey, AutoplayStopsPlayingWhenItsTimeIsUp) {
    const std::string printed = Play(std::string(kToTheBoard) + "autoplay 3\n"
                                                                "run 2\n"
                                                                "echo stopped\n"
                                                                "tree UIAssistant/Top/Bar/Moves/Count\n"
                                                                "run 6\n"
                                                                "echo later\n"
                                                                "tree UIAssistant/Top/Bar/Moves/Count\n"
                                                                "autoplay 3\n"
                                                                "run 2\n"
                                                                "echo again\n"
                                                                "tree UIAssistant/Top/Bar/Moves/Count\n",
                                     Options());
    const auto count = [&](std::string_view after) {
        const std::size_t at = printed.find("Count \"", printed.find(after));
        return at == std::string::npos ? std::string() : printed.substr(at, printed.find('\n', at) - at);
    };
    ASSERT_NE(printed.find("again\n"), std::string::npos) << printed;
    ASSERT_FALSE(count("stopped\n").empty()) << printed;
    EXPECT_EQ(count("later\n"), count("stopped\n")) << printed;
    EXPECT_NE(count("again\n"), count("later\n")) << printed;
}

#include "journey.h"

#include <string>
#include <string_view>

using Testing::Journey;
using Testing::Said;

namespace {

/// From the first start into the first level until its mentor's first line waits for a tap, then the steps.
std::string AtTheFirstLine(const std::string& steps) {
    return Testing::kToTheFirstLevelsFirstLine + steps;
}

void ExpectInOrder(const std::string& printed, const std::vector<std::string>& texts) {
    std::size_t previous = 0;
    for (const std::string& text : texts) {
        const std::size_t found = printed.find(text, previous);
        EXPECT_NE(found, std::string::npos) << text << "\n" << printed;
        previous = found == std::string::npos ? previous : found;
    }
}

/// What the journey printed from the first `from` on, `from` included, up to the first `to` after it: from the start
/// where `from` is empty, and to the end where `to` is empty or not printed. Empty where `from` was not printed.
std::string Between(const std::string& printed, std::string_view from, std::string_view to = {}) {
    const std::size_t begin = from.empty() ? 0 : printed.find(from);
    if (begin == std::string::npos) {
        return "";
    }
    const std::size_t end = to.empty() ? std::string::npos : printed.find(to, begin);
    return printed.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
}

} // namespace

// The first level's mentor: its first lines are tapped away through the real input, then the automatic player
// makes the swap that the hand shows and answers the rest of the script, and the level is played to its win.
TEST_F(Journey, TheMentorOfTheFirstLevelTeachesTheSwapAndHandsTheLevelOver) {
    const std::string printed = Play(AtTheFirstLine("tree SpeechBubble\n"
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
                                                    "tree SpeechBubble\n"));
    ExpectInOrder(printed, {Said("LID_MENTOR_WELCOME"), Said("LID_MENTOR_SWAP"), "Hand", "Count \"20\"", "WinPopup"});
    // The bubble is gone with the dialogue.
    EXPECT_EQ(printed.find("SpeechBubble", printed.find("WinPopup")), std::string::npos) << printed;
}

// A player who taps quickly through the first lines reads the swap's line all the same: taps made as it comes up, the
// rest of a double tap among them, and a tap just after it stands whole are lost. The hand that the line speaks of
// shows from the moment the line comes, and stays once a tap after a moment has closed the line.
TEST_F(Journey, TheSwapsLineStandsThroughQuickTapsMadeAsItComesUp) {
    const std::string printed = Play(AtTheFirstLine("tap 640 360\n"
                                                    "run 0.25\n"
                                                    "tap 640 360\n"
                                                    "run 0.35\n"
                                                    "tap 640 360\n"
                                                    "run 1\n"
                                                    "echo --- tapped quickly ---\n"
                                                    "tree SpeechBubble/Frame/Text\n"
                                                    "tree Hand\n"
                                                    "tap 640 360\n"
                                                    "run 1.5\n"
                                                    "echo --- tapped after reading ---\n"
                                                    "tree SpeechBubble\n"
                                                    "tree Hand\n"));
    ASSERT_NE(printed.find("--- tapped after reading ---"), std::string::npos) << printed;
    const std::string whileQuick = Between(printed, "--- tapped quickly ---", "--- tapped after reading ---");
    EXPECT_NE(whileQuick.find(Said("LID_MENTOR_SWAP")), std::string::npos) << whileQuick;
    EXPECT_NE(whileQuick.find("Hand"), std::string::npos) << whileQuick;
    const std::string afterReading = Between(printed, "--- tapped after reading ---");
    EXPECT_NE(afterReading.find("Hand"), std::string::npos) << afterReading;
    EXPECT_EQ(afterReading.find(Said("LID_MENTOR_SWAP")), std::string::npos) << afterReading;
}

// The rocket's lesson asks for two taps on the rocket, which set it off only once the mentor is done. A player who
// taps its line away at once is told again while the hand shows the rocket, in the dialogue's last line; the two taps
// that follow that line set the rocket off and spend a move.
TEST_F(Journey, TheFirstLevelsRocketGoesOffAtTheTwoTapsItsLessonAsksFor) {
    const std::string printed =
        Play(AtTheFirstLine(Testing::kToTheFirstLevelsRocketLine + "tree SpeechBubble/Frame/Text\n"
                                                                   "tap SpeechBubble/Tap\n"
                                                                   "wait SpeechBubble/Tap\n"
                                                                   "run 1\n"
                                                                   "echo again\n"
                                                                   "tree SpeechBubble/Frame/Text\n"
                                                                   "tree Hand\n"
                                                                   "tap SpeechBubble/Tap\n"
                                                                   "run 1.5\n"
                                                                   "tree SpeechBubble\n"
                                                                   "tree Moves/Count\n"
                                                                   "tap 612 320\n"
                                                                   "tap 612 320\n"
                                                                   "run 2\n"
                                                                   "tree Moves/Count\n"));
    ExpectInOrder(printed, {Said("LID_MENTOR_ROCKET"), "again", Said("LID_MENTOR_ROCKET_AGAIN"), "Hand", "Count \"19\"",
                            "Count \"18\""});
    EXPECT_EQ(printed.find("SpeechBubble", printed.find("Hand")), std::string::npos) << printed;
}

// The line that sends the player off to collect the red pieces comes once the rocket stands on the board, and the
// rocket's own line follows it at once. Said before the rocket came, it left the board looking like the player's for
// a second while the mentor stepped away to put the rocket down, and the swap that it asked for was lost.
TEST_F(Journey, TheGoalsLineOfTheFirstLevelLeadsStraightIntoTheRocketsLine) {
    const std::string toTheRocketsLine = Testing::kToTheFirstLevelsRocketLine;
    const std::string nextLine = "tap SpeechBubble/Tap\n"
                                 "wait SpeechBubble/Tap\n"
                                 "run 1\n";
    const std::string toTheGoalsLine = toTheRocketsLine.substr(0, toTheRocketsLine.rfind(nextLine));
    const std::string printed = Play(AtTheFirstLine(toTheGoalsLine + "tree SpeechBubble/Frame/Text\n"
                                                                     "tree Slot_2x4\n"
                                                                     "echo --- the goals' line tapped away ---\n"
                                                                     "tap SpeechBubble/Tap\n"
                                                                     "run 0.5\n"
                                                                     "tree SpeechBubble/Frame/Text\n"));
    ASSERT_NE(printed.find("--- the goals' line tapped away ---"), std::string::npos) << printed;
    const std::string goals = Between(printed, "", "--- the goals' line tapped away ---");
    EXPECT_NE(goals.find(Said("LID_MENTOR_GOALS")), std::string::npos) << goals;
    EXPECT_NE(goals.find("HorizontalGrayBomb"), std::string::npos) << goals;
    const std::string after = Between(printed, "--- the goals' line tapped away ---");
    EXPECT_NE(after.find(Said("LID_MENTOR_ROCKET")), std::string::npos) << after;
}

// A player who taps a line away and at once makes the move that it asked for, at a real pace, makes that move: the
// cells that the hand shows open as the line goes, with the mentor still beside the board. The level's colours and
// falls are drawn from what the game seeds between the scenes, which here leaves the clock out: the board that
// settles within two seconds of the swap is the same however long the first taps waited.
TEST_F(Journey, TheSwapThatALineAsksForIsTakenAsSoonAsTheLineIsTappedAway) {
    const std::string printed = Play(AtTheFirstLine("tap SpeechBubble/Tap\n"
                                                    "wait SpeechBubble/Tap\n"
                                                    "run 1\n"
                                                    "tap SpeechBubble/Tap\n"
                                                    "run 0.15\n"
                                                    "drag 668 432 668 488\n"
                                                    "run 2\n"
                                                    "tree Moves/Count\n"
                                                    "tree SpeechBubble/Frame/Text\n"),
                                     "--steady-seed 1");
    ExpectInOrder(printed, {"Count \"19\"", Said("LID_MENTOR_WELL_DONE")});
}

// A player who does what the hand shows while its line still stands makes the move at the first drag: the line goes
// with the press, and the lesson goes on once the board has settled.
TEST_F(Journey, TheSwapThatTheHandShowsIsTakenByTheFirstDragWhileItsLineStillStands) {
    const std::string printed = Play(AtTheFirstLine("tap SpeechBubble/Tap\n"
                                                    "wait SpeechBubble/Tap\n"
                                                    "run 1\n"
                                                    "tree SpeechBubble/Frame/Text\n"
                                                    "drag 668 432 668 488\n"
                                                    "run 2\n"
                                                    "tree Moves/Count\n"
                                                    "tree SpeechBubble/Frame/Text\n"));
    ExpectInOrder(printed, {Said("LID_MENTOR_SWAP"), "Count \"19\"", Said("LID_MENTOR_WELL_DONE")});
}

// While the swap's line stands, a tap or a drag elsewhere, on cells that the lesson keeps closed, is the player's wish
// to go on and nothing more: the line goes, the board takes neither, no move is spent, and the lesson waits with the
// hand on its swap, which the next drag makes. The drag elsewhere would have lined up three fires.
class ElsewhereWhileTheSwapsLineStands : public Journey, public ::testing::WithParamInterface<const char*> {};

TEST_P(ElsewhereWhileTheSwapsLineStands, OnlyClosesTheLine) {
    const std::string printed = Play(AtTheFirstLine(std::string("tap SpeechBubble/Tap\n"
                                                                "wait SpeechBubble/Tap\n"
                                                                "run 1\n"
                                                                "tree SpeechBubble/Frame/Text\n") +
                                                    GetParam() +
                                                    "run 2\n"
                                                    "echo --- elsewhere ---\n"
                                                    "tree SpeechBubble\n"
                                                    "tree Hand\n"
                                                    "tree Moves/Count\n"
                                                    "echo --- the swap ---\n"
                                                    "drag 668 432 668 488\n"
                                                    "run 2\n"
                                                    "tree Moves/Count\n"
                                                    "tree SpeechBubble/Frame/Text\n"));
    ASSERT_NE(printed.find("--- the swap ---"), std::string::npos) << printed;
    EXPECT_NE(Between(printed, "", "--- elsewhere ---").find(Said("LID_MENTOR_SWAP")), std::string::npos) << printed;
    const std::string then = Between(printed, "--- elsewhere ---", "--- the swap ---");
    EXPECT_EQ(then.find("SpeechBubble"), std::string::npos) << then;
    EXPECT_NE(then.find("Hand"), std::string::npos) << then;
    EXPECT_NE(then.find("Count \"20\""), std::string::npos) << then;
    ExpectInOrder(Between(printed, "--- the swap ---"), {"Count \"19\"", Said("LID_MENTOR_WELL_DONE")});
}

INSTANTIATE_TEST_SUITE_P(Journey, ElsewhereWhileTheSwapsLineStands,
                         ::testing::Values("tap 722 377\n", "drag 722 377 722 322\n"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return info.index == 0 ? std::string("ATap") : std::string("ADrag");
                         });

// The level is the player's again the moment the mentor's last line has gone: two taps on the rocket just after it
// set the rocket off.
TEST_F(Journey, TheRocketGoesOffAtTwoTapsMadeAsTheLastLineGoes) {
    const std::string printed = Play(AtTheFirstLine(Testing::kToTheFirstLevelsLastLine + "tap SpeechBubble/Tap\n"
                                                                                         "run 0.15\n"
                                                                                         "tap 612 320\n"
                                                                                         "tap 612 320\n"
                                                                                         "run 2\n"
                                                                                         "tree Moves/Count\n"));
    EXPECT_NE(printed.find("Count \"18\""), std::string::npos) << printed;
}

// The last line asks for two taps on the rocket that the hand shows, and a player who makes them while it stands
// sets the rocket off: the first tap on the rocket takes the line away and reaches the rocket too. A tap elsewhere
// only takes the line away, as every line's does.
TEST_F(Journey, TheRocketGoesOffAtTheTwoTapsOnItThatTheLastLineAsksFor) {
    const std::string printed =
        Play(AtTheFirstLine(Testing::kToTheFirstLevelsLastLine + "tree SpeechBubble/Frame/Text\n"
                                                                 "tap 612 320\n"
                                                                 "run 0.25\n"
                                                                 "tap 612 320\n"
                                                                 "run 2\n"
                                                                 "echo --- two taps on the rocket ---\n"
                                                                 "tree SpeechBubble\n"
                                                                 "tree Moves/Count\n"));
    ASSERT_NE(printed.find("--- two taps on the rocket ---"), std::string::npos) << printed;
    EXPECT_NE(Between(printed, "", "--- two taps on the rocket ---").find(Said("LID_MENTOR_ROCKET_AGAIN")),
              std::string::npos)
        << printed;
    const std::string after = Between(printed, "--- two taps on the rocket ---");
    EXPECT_EQ(after.find("SpeechBubble"), std::string::npos) << after;
    EXPECT_NE(after.find("Count \"18\""), std::string::npos) << after;
}

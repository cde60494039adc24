#include "journey.h"

#include <ostream>
#include <regex>
#include <string>
#include <vector>

namespace {

/// The first level that brings in an obstacle, and the mentor's lines on it, in the order he says them.
struct ObstacleLesson {
    int level;
    /// The mentor's lines in order, by the keys of their texts.
    std::vector<std::string> lines;
};

void PrintTo(const ObstacleLesson& lesson, std::ostream* out) {
    *out << "level " << lesson.level;
}

/// The moves left that the board's counter showed, in the order printed.
std::vector<int> MovesShown(const std::string& printed) {
    std::vector<int> moves;
    const std::regex count(R"re(Count "(\d+)")re");
    for (auto each = std::sregex_iterator(printed.begin(), printed.end(), count); each != std::sregex_iterator();
         ++each) {
        moves.push_back(std::stoi((*each)[1].str()));
    }
    return moves;
}

/// Whether the level's lesson speaks of something that no cell holds, the clock or the whole board, and so shows none.
bool WithoutAHand(int level) {
    return level == 21 || level == 65;
}

class ObstacleLessonJourney : public Testing::Journey, public ::testing::WithParamInterface<ObstacleLesson> {};

// A player who meets an obstacle for the first time is told what it is and how it is cleared: the mentor says each line
// until it is tapped away, with his hand on the board, and then gives the board back. The wall clock jumping on does
// not hold the level, and the automatic player's moves are counted.
TEST_P(ObstacleLessonJourney, TheMentorSaysWhatTheObstacleIsAndGivesTheBoardBack) {
    const ObstacleLesson& lesson = GetParam();
    std::string steps = std::string(Testing::kToTheStartPopupFromTheMap) + "tap LevelStartPopup/Play\n";
    for (std::size_t line = 0; line < lesson.lines.size(); ++line) {
        steps += "wait SpeechBubble/Tap\n"
                 "run 1\n"
                 "echo --- a line ---\n"
                 "tree SpeechBubble/Frame/Text\n"
                 "tree Hand\n"
                 "tap SpeechBubble/Tap\n";
    }
    steps += "run 1.5\n"
             "echo --- the board ---\n"
             "tree SpeechBubble\n"
             "tree Moves/Count\n"
             "skip 60\n"
             "autoplay 8\n"
             "tree Moves/Count\n";
    const std::string printed = Play(steps, StoryMapPlayer(Testing::PlayerBeforeLevel(lesson.level)));

    const std::size_t board = printed.find("--- the board ---");
    ASSERT_NE(board, std::string::npos) << printed;
    std::size_t previous = 0;
    for (const std::string& line : lesson.lines) {
        const std::size_t said = printed.find("--- a line ---", previous);
        ASSERT_NE(said, std::string::npos) << printed;
        const std::size_t next = printed.find("---", said + 14);
        const std::string shown = printed.substr(said, next - said);
        EXPECT_NE(shown.find("Text \"" + Testing::Said(line) + "\""), std::string::npos) << shown;
        EXPECT_EQ(shown.find("Hand") != std::string::npos, !WithoutAHand(lesson.level))
            << "the lesson's hand on the board\n"
            << shown;
        previous = said + 1;
    }
    const std::string after = printed.substr(board);
    EXPECT_EQ(after.find("SpeechBubble"), std::string::npos) << after;
    const std::vector<int> moves = MovesShown(after);
    ASSERT_EQ(moves.size(), 2U) << after;
    EXPECT_LT(moves[1], moves[0]) << after;
}

INSTANTIATE_TEST_SUITE_P(
    Obstacles, ObstacleLessonJourney,
    ::testing::Values(ObstacleLesson{11, {"LID_MENTOR_ROCK"}}, ObstacleLesson{15, {"LID_MENTOR_COOKIE"}},
                      ObstacleLesson{17, {"LID_MENTOR_GRASS"}}, ObstacleLesson{21, {"LID_MENTOR_TIMER"}},
                      ObstacleLesson{41, {"LID_MENTOR_COLOUR_BOMB"}}, ObstacleLesson{42, {"LID_MENTOR_HONEY"}},
                      ObstacleLesson{43, {"LID_MENTOR_PAPER_PLANE"}},
                      ObstacleLesson{44, {"LID_MENTOR_OIL", "LID_MENTOR_ICE"}},
                      ObstacleLesson{45, {"LID_MENTOR_AREA_BOMB"}}, ObstacleLesson{46, {"LID_MENTOR_CRATE"}},
                      ObstacleLesson{48, {"LID_MENTOR_CHAINED_CRATE"}}, ObstacleLesson{50, {"LID_MENTOR_SPEAKER"}},
                      ObstacleLesson{52, {"LID_MENTOR_TELEPORT"}}, ObstacleLesson{54, {"LID_MENTOR_IRON_BLOCK"}},
                      ObstacleLesson{56, {"LID_MENTOR_GUMMY_BEAR", "LID_MENTOR_GUMMY_BEAR_FREE"}},
                      ObstacleLesson{58, {"LID_MENTOR_APPLE_TREE"}},
                      ObstacleLesson{60, {"LID_MENTOR_LIGHT_BOX", "LID_MENTOR_TARGETS"}},
                      ObstacleLesson{63, {"LID_MENTOR_WALLS"}}, ObstacleLesson{64, {"LID_MENTOR_FALLING_UP"}},
                      ObstacleLesson{65, {"LID_MENTOR_TALL_BOARD"}}),
    [](const ::testing::TestParamInfo<ObstacleLesson>& info) { return "Level" + std::to_string(info.param.level); });

} // namespace

#include "journey.h"

#include <ostream>
#include <regex>
#include <string>
#include <vector>

namespace {

/// The first level that brings in an obstacle, and the mentor's lines on it, in the order he says them.
struct ObstacleLesson {
    int level;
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
        EXPECT_NE(shown.find("Text \"" + line + "\""), std::string::npos) << shown;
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
    ::testing::Values(
        ObstacleLesson{11,
                       {"Rocks! They fall like pieces, but they never match. Match pieces right beside a rock to "
                        "break it."}},
        ObstacleLesson{15,
                       {"Cookies! Match pieces right beside one to break it. Not every broken cookie counts for your "
                        "goal, so break a few more!"}},
        ObstacleLesson{17,
                       {"Grass has grown over these cells. Match pieces on the grass, or blast them, to clear it "
                        "all!"}},
        ObstacleLesson{21, {"Beat the clock! Reach your goals before the time shown up top runs out."}},
        ObstacleLesson{41,
                       {"A colour\u00A0bomb! Swap it with any piece, and every piece of that colour on the board goes "
                        "with it."}},
        ObstacleLesson{
            42,
            {"The honey holds these pinecones. Match pieces beside the honey to break it, layer\u00A0by\u00A0"
             "layer: once it breaks, the pinecone goes too!"}},
        ObstacleLesson{43,
                       {"Paper\u00A0planes! Swap one, or tap it twice: it knocks the four pieces around it, then flies "
                        "off to one that your goals need."}},
        ObstacleLesson{44,
                       {"Oil has spilled under these pieces. Match the pieces that stand on it, or blast them, to "
                        "wipe it away.",
                        "Ice holds its piece in place. Match pieces beside the ice to break it."}},
        ObstacleLesson{45, {"Bombs! Swap one, or tap it twice, and it blasts the pieces all around it."}},
        ObstacleLesson{46,
                       {"Crates! Every piece you match beside one knocks a layer off it, and so does a "
                        "blast."}},
        ObstacleLesson{48,
                       {"These crates are chained together: break one, and the chained crates beside it break "
                        "too, one after another."}},
        ObstacleLesson{50,
                       {"Speakers never break. Every piece you match beside one plays a note, and so does a blast "
                        "on it: collect the notes!"}},
        ObstacleLesson{52,
                       {"Pieces that fall into these rings come out on the other side of the board, and fall on "
                        "from there."}},
        ObstacleLesson{54, {"Nothing breaks these iron\u00A0blocks: not a match, not a blast. Play around them!"}},
        ObstacleLesson{56,
                       {"A gummy\u00A0bear hides under each patch of grass. Match on the grass to clear it.",
                        "Once the grass over a bear is all gone, one more match there sets it free!"}},
        ObstacleLesson{58,
                       {"An apple\u00A0tree! Every piece you match beside it shakes an apple off, and so does a blast "
                        "on the tree. Pick every apple!"}},
        ObstacleLesson{60,
                       {"Each piece you match beside this box of lights, or a blast on it, puts one of its lights out.",
                        "When its last light goes out, the box leaves targets: match beside them to collect them!"}},
        ObstacleLesson{
            63,
            {"The lines between some cells are walls: nothing falls through a wall, and the pieces on its two "
             "sides cannot be swapped."}},
        ObstacleLesson{64, {"Upside down! Here pieces fall upwards, and new ones come in from the bottom."}},
        ObstacleLesson{
            65, {"This board is bigger than the screen. Clear what you see, and it moves on to show you more!"}}),
    [](const ::testing::TestParamInfo<ObstacleLesson>& info) { return "Level" + std::to_string(info.param.level); });

} // namespace

#include "meta_game_journey.h"
#include "screen_areas.h"

#include "engine/render/renderers/sprite_renderer.h"
#include "engine/render/screen.h"
#include "engine/scene/velder_entity.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

using namespace Velder;

namespace {

using Testing::Describe;
using Testing::MetaGameJourney;
using Testing::Only;
using Testing::OnScreen;

/// The first level of an obstacle, and for each of the mentor's lines on it the cell that his hand shows, if any.
struct ObstacleLesson {
    int level;
    std::vector<std::optional<int2>> pointedAt;
};

void PrintTo(const ObstacleLesson& lesson, std::ostream* out) {
    *out << "level " << lesson.level;
}

class ObstacleLessonInSightJourney : public MetaGameJourney, public ::testing::WithParamInterface<ObstacleLesson> {};

// At 1280x720, each line of the mentor on an obstacle leaves the whole board in sight: neither his bubble nor his
// figure stands over a cell, and his hand rests on the obstacle's cell that the line speaks of.
TEST_P(ObstacleLessonInSightJourney, EachLineLeavesTheBoardInSightWhileTheHandShowsTheObstacle) {
    const ObstacleLesson& lesson = GetParam();
    GameDriver& game = OnTheStoryMap(PastTheTutorials(R"("level": )" + std::to_string(lesson.level - 1) + ","));
    Screen::SetResolution(1280, 720);
    game.Tap("BattleButton");
    game.Wait("LevelStartPopup/Play");
    game.Tap("LevelStartPopup/Play");
    for (std::size_t line = 0; line < lesson.pointedAt.size(); ++line) {
        const std::string which = "line " + std::to_string(line + 1);
        game.Wait("SpeechBubble/Tap");
        game.Run(1.5f);
        if (const char* folder = std::getenv("ZARN_SHOTS")) {
            game.Shoot(std::string(folder) + "/level_" + std::to_string(lesson.level) + "_" + std::to_string(line + 1) +
                       ".png");
        }
        const Rect board = Testing::CellsOnScreen();
        ASSERT_GT(board.width, 0) << which;
        for (const char* covering : {"SpeechBubble/Frame", "Dialogue/Canvas/Orin"}) {
            const Ref<VelderEntity> found = Only(covering);
            ASSERT_TRUE(found) << which << ": " << covering;
            EXPECT_FALSE(OnScreen(found).Overlaps(board))
                << which << ": " << covering << " " << Describe(OnScreen(found)) << " covers the board "
                << Describe(board);
        }
        const Ref<VelderEntity> hand = Only("Hand");
        if (!lesson.pointedAt[line]) {
            EXPECT_FALSE(hand) << which;
            game.Tap("SpeechBubble/Tap");
            continue;
        }
        ASSERT_TRUE(hand) << which;
        const Ref<Slot> pointed = Slot::all.GetOr(*lesson.pointedAt[line]);
        ASSERT_TRUE(pointed) << which;
        EXPECT_LT((hand->GetTransform()->Position() - pointed->GetTransform()->Position()).Magnitude(), 0.01f) << which;
        EXPECT_TRUE(hand->GetComponentInChildren<SpriteRenderer>()->IsEnabled()) << which;
        game.Tap("SpeechBubble/Tap");
    }
    ASSERT_TRUE(game.RunUntil([] { return ScreenReader::FindAll("Dialogue").empty(); }, 10));
    EXPECT_TRUE(game.Errors().empty()) << game.Errors().front();
}

INSTANTIATE_TEST_SUITE_P(
    Obstacles, ObstacleLessonInSightJourney,
    ::testing::Values(ObstacleLesson{11, {int2{3, 3}}}, ObstacleLesson{15, {int2{3, 0}}},
                      ObstacleLesson{17, {int2{3, 3}}}, ObstacleLesson{21, {std::nullopt}},
                      ObstacleLesson{41, {int2{4, 3}}}, ObstacleLesson{42, {int2{3, 0}}},
                      ObstacleLesson{43, {int2{3, 3}}}, ObstacleLesson{44, {int2{4, 4}, int2{3, 3}}},
                      ObstacleLesson{45, {int2{4, 2}}}, ObstacleLesson{46, {int2{4, 3}}},
                      ObstacleLesson{48, {int2{2, 4}}}, ObstacleLesson{50, {int2{4, 2}}},
                      ObstacleLesson{52, {int2{1, 4}}}, ObstacleLesson{54, {int2{4, 4}}},
                      ObstacleLesson{56, {int2{2, 4}, int2{2, 4}}}, ObstacleLesson{58, {int2{2, 4}}},
                      ObstacleLesson{60, {int2{3, 5}, int2{3, 5}}}, ObstacleLesson{61, {int2{2, 6}, int2{6, 6}}},
                      ObstacleLesson{62, {int2{4, 4}}}, ObstacleLesson{63, {int2{4, 3}}},
                      ObstacleLesson{64, {int2{3, 0}}}, ObstacleLesson{65, {std::nullopt}}),
    [](const ::testing::TestParamInfo<ObstacleLesson>& info) { return "Level" + std::to_string(info.param.level); });

} // namespace

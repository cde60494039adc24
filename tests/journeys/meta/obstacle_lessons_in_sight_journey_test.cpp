#include "meta_game_journey.h"
#include "screen_areas.h"

#include "engine/render/renderers/sprite_renderer.h"
#include "engine/render/screen.h"
#include "engine/scene/velder_entity.h"
#include "game/meta/tutorials/overlay/tutorial_keep_clear.h"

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

/// The first level of an obstacle, and for each of the mentor's lines on it the cell that his hand shows, if any; and
/// the screen that it is played on.
struct ObstacleLesson {
    int level;
    std::vector<std::optional<int2>> pointedAt;
    Vector2 screen{1280, 720};
};

void PrintTo(const ObstacleLesson& lesson, std::ostream* out) {
    *out << "level " << lesson.level << " at " << Testing::ShapeName(lesson.screen);
}

/// What the board shows a player on the screen: its cells, and the chutes where new pieces come in.
std::vector<Rect> BoardOnScreen() {
    std::vector<Rect> board{Testing::CellsOnScreen()};
    for (const Ref<VelderEntity>& chute : ScreenReader::FindAll("Chute")) {
        board.push_back(WorldScreenArea(chute));
    }
    return board;
}

/// The same lessons on another screen.
std::vector<ObstacleLesson> At(std::vector<ObstacleLesson> lessons, Vector2 screen) {
    for (ObstacleLesson& lesson : lessons) {
        lesson.screen = screen;
    }
    return lessons;
}

const std::vector<ObstacleLesson> kLessons = {{11, {int2{3, 3}}},
                                              {15, {int2{3, 0}}},
                                              {17, {int2{3, 3}}},
                                              {21, {std::nullopt}},
                                              {41, {int2{4, 3}}},
                                              {42, {int2{3, 0}}},
                                              {43, {int2{3, 3}}},
                                              {44, {int2{4, 4}, int2{3, 3}}},
                                              {45, {int2{4, 2}}},
                                              {46, {int2{4, 3}}},
                                              {48, {int2{2, 4}}},
                                              {50, {int2{4, 2}}},
                                              {52, {int2{1, 4}}},
                                              {54, {int2{4, 4}}},
                                              {56, {int2{2, 4}, int2{2, 4}}},
                                              {58, {int2{2, 4}}},
                                              {60, {int2{3, 5}, int2{3, 5}}},
                                              {61, {int2{2, 6}, int2{6, 6}}},
                                              {62, {int2{4, 4}}},
                                              {63, {int2{4, 3}}},
                                              {64, {int2{3, 0}}},
                                              {65, {std::nullopt}}};

class ObstacleLessonInSightJourney : public MetaGameJourney, public ::testing::WithParamInterface<ObstacleLesson> {};

// Across and upright, each line of the mentor on an obstacle leaves the whole board and the boosters' button in sight:
// neither his bubble nor his figure stands over a cell, a chute or the button, and his hand rests on the obstacle's
// cell that the line speaks of. Upright
// he stands below a board that takes the screen's width, shorter where the room under it is low, as under the
// chutes along the bottom of level 64, whose pieces fall upwards.
TEST_P(ObstacleLessonInSightJourney, EachLineLeavesTheBoardInSightWhileTheHandShowsTheObstacle) {
    const ObstacleLesson& lesson = GetParam();
    GameDriver& game = OnTheStoryMap(PastTheTutorials(R"("level": )" + std::to_string(lesson.level - 1) + ","));
    Screen::SetResolution(static_cast<int>(lesson.screen.x), static_cast<int>(lesson.screen.y));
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
        const std::vector<Rect> board = BoardOnScreen();
        ASSERT_GT(board.front().width, 0) << which;
        for (const char* covering : {"SpeechBubble/Frame", "Dialogue/Canvas/Orin"}) {
            const Ref<VelderEntity> found = Only(covering);
            ASSERT_TRUE(found) << which << ": " << covering;
            for (const Rect& shown : board) {
                EXPECT_FALSE(OnScreen(found).Overlaps(shown))
                    << which << ": " << covering << " " << Describe(OnScreen(found)) << " covers " << Describe(shown)
                    << " of the board";
            }
        }
        // The boosters' button, in his corner, stays in sight: he stands beside it, a little shorter where the room
        // beside the board is narrow. He had stood over it in every lesson from level 41 on.
        if (const Ref<VelderEntity> button = Only("BoosterPanel/Button")) {
            EXPECT_FALSE(OnScreen(Only("Dialogue/Canvas/Orin")).Overlaps(OnScreen(button)))
                << which << ": Orin " << Describe(OnScreen(Only("Dialogue/Canvas/Orin")))
                << " covers the boosters' button " << Describe(OnScreen(button));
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

std::string NameOf(const ::testing::TestParamInfo<ObstacleLesson>& info) {
    return "Level" + std::to_string(info.param.level);
}

INSTANTIATE_TEST_SUITE_P(Obstacles, ObstacleLessonInSightJourney, ::testing::ValuesIn(kLessons), NameOf);
INSTANTIATE_TEST_SUITE_P(ObstaclesUpright, ObstacleLessonInSightJourney, ::testing::ValuesIn(At(kLessons, {720, 1280})),
                         NameOf);

} // namespace

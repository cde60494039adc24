#include "in_process_journey.h"
#include "screen_areas.h"

#include "engine/render/renderers/sprite_renderer.h"
#include "engine/render/screen.h"
#include "engine/scene/velder_entity.h"
#include "game/meta/tutorials/overlay/tutorial_keep_clear.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

using namespace Velder;

namespace {

using Testing::Describe;
using Testing::InProcessJourney;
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

class ObstacleLessonInSightJourney : public InProcessJourney, public ::testing::WithParamInterface<ObstacleLesson> {
protected:
    /// Starts the lesson's level on its screen, for a player who has won the level before.
    GameDriver& StartTheLesson(const ObstacleLesson& lesson) {
        GameDriver& game = OnTheStoryMap(PastTheTutorials(R"("level": )" + std::to_string(lesson.level - 1) + ","));
        Screen::SetResolution(static_cast<int>(lesson.screen.x), static_cast<int>(lesson.screen.y));
        game.Tap("BattleButton");
        game.Wait("LevelStartPopup/Play");
        game.Tap("LevelStartPopup/Play");
        return game;
    }

    /// Looks at each of the lesson's lines as it stands, once its bubble has come in, taps it away, and waits for the
    /// dialogue to end. `look` is told the line's index and how to name it.
    static void OnEachLine(GameDriver& game, const ObstacleLesson& lesson,
                           const std::function<void(std::size_t, const std::string&)>& look) {
        for (std::size_t line = 0; line < lesson.pointedAt.size(); ++line) {
            const std::string which = "line " + std::to_string(line + 1);
            game.Wait("SpeechBubble/Tap");
            game.Run(1.5f);
            look(line, which);
            if (HasFatalFailure()) {
                return;
            }
            game.Tap("SpeechBubble/Tap");
        }
        ASSERT_TRUE(game.RunUntil([] { return ScreenReader::FindAll("Dialogue").empty(); }, 10));
    }
};

/// The mentor's figure covers nothing of the board nor the boosters' button.
void ExpectTheFigureClear(const std::string& which, const std::vector<Rect>& board) {
    const Ref<VelderEntity> figure = Only("Dialogue/Canvas/Orin");
    ASSERT_TRUE(figure) << which;
    for (const Rect& shown : board) {
        EXPECT_FALSE(OnScreen(figure).Overlaps(shown))
            << which << ": Orin " << Describe(OnScreen(figure)) << " covers " << Describe(shown) << " of the board";
    }
    if (const Ref<VelderEntity> button = Only("BoosterPanel/Button")) {
        EXPECT_FALSE(OnScreen(figure).Overlaps(OnScreen(button)))
            << which << ": Orin " << Describe(OnScreen(figure)) << " covers the boosters' button "
            << Describe(OnScreen(button));
    }
}

// Across, at 4:3 and upright, each line of the mentor on an obstacle leaves the whole board and the boosters' button in
// sight: his figure stands over no cell, chute or button, and his hand rests on the obstacle's cell that the line
// speaks of. (His bubble, which may stand over cells that the lesson does not point at, is seen to in its own
// journey.) Upright he stands below a board that takes the screen's width, shorter where
// the room under it is low, as under the chutes along the bottom of level 64, whose pieces fall upwards.
TEST_P(ObstacleLessonInSightJourney, EachLineLeavesTheBoardInSightWhileTheHandShowsTheObstacle) {
    const ObstacleLesson& lesson = GetParam();
    GameDriver& game = StartTheLesson(lesson);
    OnEachLine(game, lesson, [&](std::size_t line, const std::string& which) {
        if (const char* folder = std::getenv("ZARN_SHOTS")) {
            game.Shoot(std::string(folder) + "/level_" + std::to_string(lesson.level) + "_" + std::to_string(line + 1) +
                       ".png");
        }
        const std::vector<Rect> board = BoardOnScreen();
        ASSERT_GT(board.front().width, 0) << which;
        // The boosters' button, in his corner, stays in sight: he stands beside it, a little shorter where the room
        // beside the board is narrow, or in the other corner where it is too narrow for him there.
        ExpectTheFigureClear(which, board);
        const Ref<VelderEntity> hand = Only("Hand");
        if (!lesson.pointedAt[line]) {
            EXPECT_FALSE(hand) << which;
            return;
        }
        ASSERT_TRUE(hand) << which;
        const Ref<Slot> pointed = Slot::all.GetOr(*lesson.pointedAt[line]);
        ASSERT_TRUE(pointed) << which;
        EXPECT_LT((hand->GetTransform()->Position() - pointed->GetTransform()->Position()).Magnitude(), 0.01f) << which;
        EXPECT_TRUE(hand->GetComponentInChildren<SpriteRenderer>()->IsEnabled()) << which;
    });
    if (HasFatalFailure()) {
        return;
    }
    EXPECT_TRUE(game.Errors().empty()) << game.Errors().front();
}

class MentorOnEveryShapeJourney : public ObstacleLessonInSightJourney {};

// On every shape of screen from an upright tablet's to 21:9 the mentor's figure leaves the board and the boosters'
// button in sight on each line: beside the button, shorter under the board, or, where the room beside a board is too
// narrow for him beside the button, in the other corner: at 4:3 in every lesson from level 41 on, on a square screen
// on level 42 and on an upright tablet's on level 64.
TEST_P(MentorOnEveryShapeJourney, HisFigureLeavesTheBoardAndTheBoostersButtonInSight) {
    const ObstacleLesson& lesson = GetParam();
    GameDriver& game = StartTheLesson(lesson);
    OnEachLine(game, lesson,
               [](std::size_t, const std::string& which) { ExpectTheFigureClear(which, BoardOnScreen()); });
    if (HasFatalFailure()) {
        return;
    }
    EXPECT_TRUE(game.Errors().empty()) << game.Errors().front();
}

/// The lessons on boards of the most different shapes: with cut corners, square, with chutes along the bottom, deep,
/// and in the left corner; on each shape of screen that a tablet or a wide phone has.
std::vector<ObstacleLesson> OnEveryShape() {
    const std::array levels{11, 41, 42, 48, 60, 64, 65};
    std::vector<ObstacleLesson> lessons;
    for (const Vector2 screen : {Vector2{1536, 2048}, Vector2{1024, 1024}, Vector2{1024, 768}, Vector2{1680, 720}}) {
        for (const ObstacleLesson& lesson : At(kLessons, screen)) {
            if (std::ranges::find(levels, lesson.level) != levels.end()) {
                lessons.push_back(lesson);
            }
        }
    }
    return lessons;
}

std::string NameOf(const ::testing::TestParamInfo<ObstacleLesson>& info) {
    return "Level" + std::to_string(info.param.level);
}

INSTANTIATE_TEST_SUITE_P(Obstacles, ObstacleLessonInSightJourney, ::testing::ValuesIn(kLessons), NameOf);
INSTANTIATE_TEST_SUITE_P(ObstaclesUpright, ObstacleLessonInSightJourney, ::testing::ValuesIn(At(kLessons, {720, 1280})),
                         NameOf);
// At 4:3 a board nine cells wide leaves beside it a column narrower than the bubble's own shape, low between the
// dragon's charge and the mentor's head: the bubble takes a narrower, taller shape there, and the mentor stands
// shorter where even that needs more room.
INSTANTIATE_TEST_SUITE_P(ObstaclesAtFourThree, ObstacleLessonInSightJourney,
                         ::testing::ValuesIn(At(kLessons, {1024, 768})), NameOf);
INSTANTIATE_TEST_SUITE_P(Shapes, MentorOnEveryShapeJourney, ::testing::ValuesIn(OnEveryShape()),
                         [](const ::testing::TestParamInfo<ObstacleLesson>& info) {
                             return NameOf(info) + "_" + Testing::ShapeName(info.param.screen);
                         });

} // namespace

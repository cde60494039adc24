#include "in_process_journey.h"

#include "engine/assets/scene_manager.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/scene/transform.h"
#include "game/match3/board/slot.h"
#include "game/match3/rules/match_three_swap_rule.h"
#include "game/match3/session/project.h"
#include "game/match3/session/session_info.h"
#include "game/match3/view/camera/game_camera.h"

#include <gtest/gtest.h>

#include <string>

using namespace Velder;

namespace {

using Testing::InProcessJourney;

/// Where the middle of a cell of the board lies on the screen, from the top left, as a drag takes it.
Vector2 CellOnScreen(int2 cell) {
    const Ref<Slot> slot = Slot::all.At(cell);
    const Vector2 middle = GameCamera::camera->WorldToScreenPoint(slot->GetTransform()->Position()).XY();
    return {middle.x, Screen::Size().y - middle.y};
}

/// Swaps two pieces that make a line, as the player would, so that the level counts as played.
void MakeAMove(GameDriver& game) {
    const Ref<MatchThreeSwapRule> rule = SessionInfo::current->rule.As<MatchThreeSwapRule>();
    ASSERT_TRUE(rule);
    const std::vector<MatchThreeSwapRule::Move> moves = rule->FindMoves();
    ASSERT_FALSE(moves.empty()) << "the board offers no move";
    const int before = SessionInfo::current->GetMovesCount();
    game.Drag(CellOnScreen(moves.front().from), CellOnScreen(moves.front().to));
    game.Run(2);
    ASSERT_EQ(SessionInfo::current->GetMovesCount(), before - 1) << "the swap was not taken as a move";
}

class LastLifeJourney : public InProcessJourney, public ::testing::WithParamInterface<std::string> {};

} // namespace

// A level lost to its clock with the last life gone leads back to the player's own map, which offers lives and asks
// nothing else: not the story's map, which the dragons map's keeper was never given, and on neither map the question
// whether to close the game.
TEST_P(LastLifeJourney, ALevelLostToTheClockWithTheLastLifeLeadsBackToThePlayersOwnMap) {
    const std::string& variant = GetParam();
    // The next level, the twenty-first, has a clock of two minutes.
    GameDriver& game =
        Start(variant, PastTheTutorials(R"("level": 20, "lives": {"nextLifeTimestamp": 1800001800},)", R"("l": 1)"));
    game.Tap("Accept");
    ASSERT_TRUE(game.RunUntil([] { return Shows("BattleButton") || Shows("NewsPopup(Clone)/Frame/Close"); }));
    game.Run(1);
    if (Shows("NewsPopup(Clone)/Frame/Close")) {
        game.Tap("NewsPopup(Clone)/Frame/Close");
        game.Run(1);
    }
    game.Tap("BattleButton");
    game.Tap("LevelStartPopup/Play");
    // The clock stands while the mentor speaks of it.
    game.Wait("SpeechBubble/Tap");
    game.Run(1);
    game.Tap("SpeechBubble/Tap");
    game.Run(5);
    MakeAMove(game);
    ASSERT_TRUE(game.RunUntil([] { return Shows("NotEnoughLives"); }, 180)) << "no offer of lives after the loss";
    EXPECT_EQ(SceneManager::ActiveScene().name, variant == "dragons" ? "DragonCoreScene" : "MainScene");
    game.Run(2);
    EXPECT_FALSE(Shows("SystemDialog")) << "the game asks whether to close it\n" << ScreenReader::Tree("SystemDialog");
    EXPECT_TRUE(game.Errors().empty()) << game.Errors().front();
}

INSTANTIATE_TEST_SUITE_P(BothMaps, LastLifeJourney, ::testing::Values("narrative", "dragons"));

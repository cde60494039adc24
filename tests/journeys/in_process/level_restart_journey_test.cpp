#include "in_process_journey.h"

#include "engine/assets/scene_manager.h"
#include "game/match3/levels/level_assistant.h"
#include "game/match3/session/session_assistant.h"
#include "game/match3/session/session_info.h"

#include <gtest/gtest.h>

using namespace Velder;
using Testing::InProcessJourney;

// A level restarted while lives are left loads the board scene anew, whose level loader starts the player's next
// level again as a retry, with a new session and a new owner of it.
TEST_F(InProcessJourney, RestartingALevelWithLivesLeftLoadsTheBoardAgainAndStartsTheSameLevelAsARetry) {
    GameDriver& game = OnTheStoryMap(PastTheTutorials());
    game.Tap("BattleButton");
    game.Tap("LevelStartPopup/Play");
    game.Run(5);
    const Ref<SessionAssistant> first = SessionAssistant::main;
    const Ref<SessionInfo> session = SessionInfo::current;
    ASSERT_TRUE(first);
    ASSERT_TRUE(session);
    const int level = session->Level();
    ASSERT_NE(LevelAssistant::Origin, "Retry");

    first->RestartLevel();
    ASSERT_TRUE(game.RunUntil(
        [&] {
            return SessionInfo::current && SessionInfo::current != session && SessionAssistant::main &&
                   Ref<SessionAssistant>(SessionAssistant::main) != first;
        },
        30));
    EXPECT_EQ(SessionInfo::current->Level(), level);
    EXPECT_EQ(LevelAssistant::Origin, "Retry");
    EXPECT_EQ(SceneManager::ActiveScene().name, "Game");
    EXPECT_TRUE(game.Errors().empty()) << game.Errors().front();
}

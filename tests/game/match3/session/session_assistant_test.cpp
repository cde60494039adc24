/*
 * Tests the session owner in two settings: a bare board scene with no meta game, and one backed by
 * the shipped game's services. The first group follows a session from start to quit through the
 * static SessionInfo::current and the project's listeners. The second checks what reaches the
 * player: levels, coins, stars and tutorial funnel events. Because much of this state is static,
 * tests set it explicitly and clear it afterwards.
 */
#include "../board_fixture.h"
#include "engine/assets/resources.h"
#include "engine/core/preferences.h"
#include "framework/backend/sync/i_command_queue.h"
#include "framework/core/dependency/services.h"
#include "game/match3/board/field_assistant.h"
#include "game/match3/chips/i_chip.h"
#include "game/match3/chips/special_piece_frame.h"
#include "game/match3/kit/content/content.h"
#include "game/match3/levels/level_assistant.h"
#include "game/match3/levels/level_design.h"
#include "game/match3/rules/level_rule.h"
#include "game/match3/session/project.h"
#include "game/match3/session/session_assistant.h"
#include "game/match3/session/session_info.h"
#include "game/meta/analytics/track_manager.h"
#include "game/meta/economy/currencies/coins_manager.h"
#include "game/meta/economy/currencies/special_piece.h"
#include "game/meta/economy/resources/resource_pool.h"
#include "game/meta/hub/player_manager.h"
#include "game/meta/model/game_model.h"
#include "game/meta/model/player_model.h"

#include "../../meta/analytics/recording_tracker.h"
#include "../../shipped_game.h"
#include "../rules/inert_rule.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

using namespace Velder;

namespace {

/// The session owner of a board scene that has not started yet, so that no debug panel or service is asked for.
class SessionAssistantTest : public Testing::BoardTest {
protected:
    // The content is spawned before the assistant, which sorts the available templates into its
    // own lists when the scene starts.
    SessionAssistantTest() {
        WriteAsset("resources/Pieces.yaml", R"(
library:
  SwapRule: { MatchThreeSwapRule: ~ }
  SimpleChip: { SimpleChip: ~ }
  Slot: { Slot: ~ }
)");
        Spawn("{ Content: { cItems: [Pieces/SwapRule, Pieces/SimpleChip, Pieces/Slot] }, FieldAssistant: ~ }");
        assistant = Spawn("{ SessionAssistant: ~ }")->GetComponent<SessionAssistant>();
        // As a level opened from the editor, the session asks for no goal screen and no meta game.
        Preferences::SetInt("LevelFromEditor", 1);
    }

    ~SessionAssistantTest() override {
        // The current session and the selected design are static and would otherwise be carried
        // into the next test.
        SessionInfo::current = nullptr;
        LevelDesign::selected = nullptr;
        ILiveContent::KillEverything();
        Project::ClearDelegates();
    }

    // Only the number is set, which is enough to tell through Level() which design a session was
    // made from.
    static Ref<LevelDesign> Design(int number) {
        const Ref<LevelDesign> design = Make<LevelDesign>();
        design->number = number;
        return design;
    }

    Ref<SessionAssistant> assistant;
};

} // namespace

TEST_F(SessionAssistantTest, TheTemplatesAreSortedByKindWhenTheSceneStarts) {
    // Of the three templates in the content, only SimpleChip is a chip; the rule and the slot must
    // not end up in this list.
    ASSERT_EQ(assistant->chipPrefabs.size(), 1u);
    EXPECT_EQ(assistant->chipPrefabs[0], Content::GetPrefab<IChip>("SimpleChip"));
    EXPECT_TRUE(assistant->blockPrefabs.empty());
    EXPECT_EQ(SessionAssistant::main, assistant);
}

TEST_F(SessionAssistantTest, StartingMakesANewSessionCurrentAndRunsItsRule) {
    const Ref<LevelDesign> design = Design(4);
    assistant->StartSession(design);
    const Ref<SessionInfo> first = SessionInfo::current;
    ASSERT_TRUE(first);
    EXPECT_EQ(first->Level(), 4);
    // The session holds its own copy of the design, so the level number matches while the object
    // differs.
    EXPECT_NE(first->design, design);
    // The assistant subscribes when a session starts; the quitting test relies on the same
    // listener being gone afterwards.
    EXPECT_TRUE(Project::onCompletedLevel.HasListeners());

    Preferences::SetInt("LevelFromEditor", 1);
    LevelDesign::selected = Design(9);
    // Given a null session, the assistant builds one from LevelDesign::selected, hence level 9.
    // With no selected design either, the call below throws.
    assistant->StartSession(Ref<SessionInfo>());
    EXPECT_NE(SessionInfo::current, first);
    EXPECT_EQ(SessionInfo::current->Level(), 9);
    LevelDesign::selected = nullptr;
    EXPECT_THROW(assistant->StartSession(Ref<SessionInfo>()), InvalidOperationException);
}

TEST_F(SessionAssistantTest, QuittingStopsPlayTakesTheBoardDownAndDropsTheListeners) {
    assistant->StartSession(Design(2));
    SessionInfo::current->isPlaying = true;
    // A locker is added by hand so that the list is not empty beforehand and the last check really
    // shows that Quit clears it.
    ISlotContent::rainbowLockers.push_back(SessionInfo::current->rule);
    assistant->Quit();
    EXPECT_FALSE(SessionInfo::current->isPlaying);
    EXPECT_FALSE(Project::onCompletedLevel.HasListeners());
    EXPECT_TRUE(ILiveContent::all.empty());
    EXPECT_TRUE(ISlotContent::rainbowLockers.empty());
}

TEST_F(SessionAssistantTest, RestartingWithoutLivesQuitsInstead) {
    assistant->StartSession(Design(2));
    SessionInfo::current->isPlaying = true;
    // The same signs as after Quit are expected: play has stopped and no live content is left.
    assistant->RestartLevel();
    EXPECT_FALSE(SessionInfo::current->isPlaying);
    EXPECT_TRUE(ILiveContent::all.empty());
}

/// With the meta game's services, as in a level started from the map; the board scene is not started.
class SessionRewardTest : public Testing::EngineTest {
protected:
    // The expectations below build on these starting values: level 6, 100 coins under "c" and 2
    // stars under "s".
    SessionRewardTest() { Testing::ParseShippedGame(R"({"level": 6, "resources": {"c": 100, "s": 2}})"); }

    // Member initialisers run before the constructor body, so this object is spawned before the
    // shipped game is parsed. Being inactive, it does not start up without the services.
    const Ref<SessionAssistant> assistant =
        Spawn("{ active: false, SessionAssistant: {} }")->GetComponent<SessionAssistant>();
};

TEST_F(SessionRewardTest, ContinuingAfterAWinRaisesTheLevelAndPaysItsCoinsAndAStarWithoutChangingAutoSync) {
    const Ref<PlayerManager> hub = Tessaro::Dependency::Services::Resolve<PlayerManager>();
    const Ref<Tessaro::ServerSync::ICommandQueue> queue =
        Tessaro::Dependency::Services::Resolve<Tessaro::ServerSync::ICommandQueue>();
    const Ref<PlayerModel> player = hub->PlayerModel;
    ASSERT_EQ(player->Level, 6);
    // Both settings are tried, since a value that was merely forced to one state would pass a
    // single round.
    for (const bool autoSync : {false, true}) {
        queue->SetAutoSyncEnabled(autoSync);
        assistant->CoinsEarnedThisLevel = 45;
        assistant->PlayNextLevel();
        EXPECT_EQ(queue->AutoSyncEnabled(), autoSync);
    }
    // Two rounds were played from the starting values: level 6 + 2 = 8, coins 100 + 2 × 45 = 190,
    // stars 2 + 2 = 4.
    EXPECT_EQ(player->Level, 8);
    EXPECT_EQ(hub->CoinsManager->CoinsAmount(), 190);
    EXPECT_EQ(player->Resources->Get("s"), 4);
}

TEST_F(SessionRewardTest, ASpecialPiecesCoinsAreCountedForTheLevelAndPaidOnlyWithItsReward) {
    const Ref<SessionAssistant> playing = Spawn("{ SessionAssistant: {} }")->GetComponent<SessionAssistant>();
    // One frame lets the newly spawned assistant start, after which its CoinsManager is available.
    RunFrames(1);
    ASSERT_TRUE(playing->CoinsManager);
    const int coins = playing->CoinsManager->CoinsAmount();
    // The shipped coins table gives a bomb 2 coins and nothing to a piece of no kind; without a HUD no coin flies.
    playing->CollectCoins(SpecialPiece::BOMB, {1, 2, 0});
    playing->CollectCoins(SpecialPiece::BOMB, {1, 2, 0});
    playing->CollectCoins(SpecialPiece::NONE, {1, 2, 0});
    // Two bombs at 2 coins each and a piece of no kind make 2 + 2 + 0 = 4. The player's balance
    // stays as it was, because the sum is paid out with the level's reward.
    EXPECT_EQ(playing->CoinsEarnedThisLevel, 4);
    EXPECT_EQ(playing->CoinsManager->CoinsAmount(), coins);
}

TEST_F(SessionRewardTest, ASpecialPiecePaysItsCoinsOnlyWhileTheLevelPlaysOutItsLastPiecesAndNeverInTheEditor) {
    const Ref<SessionAssistant> playing = Spawn("{ SessionAssistant: {} }")->GetComponent<SessionAssistant>();
    RunFrames(1);
    ASSERT_EQ(SessionAssistant::main, playing);
    // The rule stands on an inactive entity and its mode is set by hand, so the test alone decides
    // which phase the level is in.
    const Ref<Testing::InertRule> rule = Spawn("{ active: false }")->AddComponent<Testing::InertRule>();
    SessionInfo::current = Make<SessionInfo>(Make<LevelDesign>());
    SessionInfo::current->rule = rule;
    // The counter adds up over the whole level, so each call measures the difference rather than
    // the total.
    const auto coinsFromABomb = [&] {
        const int before = playing->CoinsEarnedThisLevel;
        SpecialPieceFrame::CollectCoins(SpecialPiece::BOMB, {1, 2, 0});
        return playing->CoinsEarnedThisLevel - before;
    };

    EXPECT_EQ(coinsFromABomb(), 0) << "in play";
    rule->mode = PlayingMode::Bonus;
    EXPECT_EQ(coinsFromABomb(), 2);
    // This flag is static and has to be reset below, or later tests would count as started from
    // the editor.
    LevelAssistant::fromLevelEditor = true;
    EXPECT_EQ(coinsFromABomb(), 0) << "from the editor";
    LevelAssistant::fromLevelEditor = false;
    // This fixture has no destructor that clears the session, so the test does it itself.
    SessionInfo::current = nullptr;
}

// The first move after a tutorial's dialogue on one of the first four levels is a step of the levels' funnel, once;
// other levels have no such step, and a move that follows no dialogue reports none.
TEST_F(SessionRewardTest, TheFirstMoveAfterATutorialOfTheFirstFourLevelsIsAFunnelStep) {
    const Ref<SessionAssistant> playing = Spawn("{ SessionAssistant: {} }")->GetComponent<SessionAssistant>();
    RunFrames(1);
    ASSERT_EQ(SessionAssistant::main, playing);
    const Ref<Testing::RecordingTracker> tracker = Make<Testing::RecordingTracker>();
    const Ref<TrackManager> tracking =
        Make<TrackManager>(tracker, nullptr, Tessaro::Dependency::Services::Resolve<GameModel>());
    // The recording tracker is put in place once the assistant has started, so the events of the
    // moves below reach it.
    Ref<PlayerManager>(playing->PlayerManager)->TrackManager = tracking;
    // Returns only the funnel events and then empties the recorder, so each call covers just what
    // happened since the previous one.
    const auto funnelSteps = [&] {
        std::vector<std::string> steps;
        std::ranges::copy_if(tracker->Events, std::back_inserter(steps),
                             [](const std::string& event) { return event.starts_with("funnel "); });
        tracker->Events.clear();
        return steps;
    };
    // Level 9 stands for the levels beyond the first four and expects no step.
    const std::pair<int, std::vector<std::string>> cases[] = {{1, {"funnel 10130 M3Level"}},
                                                              {2, {"funnel 10630 M3Level"}},
                                                              {3, {"funnel 11230 M3Level"}},
                                                              {4, {"funnel 12730 M3Level"}},
                                                              {9, {}}};
    for (const auto& [level, expected] : cases) {
        const Ref<LevelDesign> design = Make<LevelDesign>();
        design->number = level;
        const Ref<SessionInfo> session = Make<SessionInfo>(design);
        session->SetMovesByConfig(10);
        EXPECT_TRUE(session->BurnMove(false));
        EXPECT_EQ(funnelSteps(), std::vector<std::string>{}) << "level " << level << ": no dialogue before the move";
        // The flag is set on the session's own design; the local design is a separate object that
        // the session does not read.
        session->design->movesAfterTutorial = true;
        EXPECT_TRUE(session->BurnMove(false));
        EXPECT_EQ(funnelSteps(), expected) << "level " << level;
        // The reported move has cleared the flag, which is why the third move stays silent.
        EXPECT_FALSE(session->design->movesAfterTutorial);
        EXPECT_TRUE(session->BurnMove(false));
        EXPECT_EQ(funnelSteps(), std::vector<std::string>{}) << "level " << level << ": reported once";
    }
}

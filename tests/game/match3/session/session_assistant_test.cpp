#include "../board_fixture.h"
#include "engine/core/preferences.h"
#include "game/match3/board/field_assistant.h"
#include "game/match3/chips/i_chip.h"
#include "game/match3/kit/content/content.h"
#include "game/match3/levels/level_design.h"
#include "game/match3/rules/level_rule.h"
#include "game/match3/session/project.h"
#include "game/match3/session/session_assistant.h"
#include "game/match3/session/session_info.h"

#include <gtest/gtest.h>

using namespace Velder;

namespace {

/// The session owner of a board scene that has not started yet, so that no debug panel or service is asked for.
class SessionAssistantTest : public Testing::BoardTest {
protected:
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
        SessionInfo::current = nullptr;
        LevelDesign::selected = nullptr;
        ILiveContent::KillEverything();
        Project::ClearDelegates();
    }

    static Ref<LevelDesign> Design(int number) {
        const Ref<LevelDesign> design = Make<LevelDesign>();
        design->number = number;
        return design;
    }

    Ref<SessionAssistant> assistant;
};

} // namespace

TEST_F(SessionAssistantTest, TheTemplatesAreSortedByKindWhenTheSceneStarts) {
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
    EXPECT_NE(first->design, design);
    EXPECT_TRUE(Project::onCompletedLevel.HasListeners());

    Preferences::SetInt("LevelFromEditor", 1);
    LevelDesign::selected = Design(9);
    assistant->StartSession(Ref<SessionInfo>());
    EXPECT_NE(SessionInfo::current, first);
    EXPECT_EQ(SessionInfo::current->Level(), 9);
    LevelDesign::selected = nullptr;
    EXPECT_THROW(assistant->StartSession(Ref<SessionInfo>()), InvalidOperationException);
}

TEST_F(SessionAssistantTest, QuittingStopsPlayTakesTheBoardDownAndDropsTheListeners) {
    assistant->StartSession(Design(2));
    SessionInfo::current->isPlaying = true;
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
    assistant->RestartLevel();
    EXPECT_FALSE(SessionInfo::current->isPlaying);
    EXPECT_TRUE(ILiveContent::all.empty());
}

/*
 * Checks the levels that introduce blockers in two ways: by reading their designs, and by letting
 * the automatic player play them. The fixture spawns the piece registry and the board's
 * assistants, and clears the static state of the board afterwards. Load turns a level's text asset
 * into a design; the first test walks the records of that design, and the second makes a session
 * from it and runs the session's rule until play has started and then stopped.
 */
#include "engine/assets/resources.h"
#include "engine/core/asset.h"
#include "engine/core/preferences.h"
#include "engine/core/random.h"
#include "game/match3/board/slot.h"
#include "game/match3/goals/i_level_goal.h"
#include "game/match3/kit/content/content.h"
#include "game/match3/levels/level_assistant.h"
#include "game/match3/levels/level_design.h"
#include "game/match3/rules/level_rule.h"
#include "game/match3/session/project.h"
#include "game/match3/session/session_info.h"
#include "support/engine_test.h"

using namespace Velder;

namespace {

/// The levels that bring in the blockers and the older bombs, one new kind each, on the board scene's own registry.
class BlockerLevelsTest : public Testing::EngineTest, public testing::WithParamInterface<int> {
protected:
    BlockerLevelsTest() {
        Spawn("{ base: Match3Rules/Registry }");
        Spawn("{ Project: {} }");
        Spawn("{ FieldAssistant: {} }");
        Spawn("{ active: false, SessionAssistant: {} }");
    }

    ~BlockerLevelsTest() override {
        // The cells, lockers and delegates are static and outlive a test. A gravity locker left
        // over from one level, for example, would still be registered when the next one is played.
        ILiveContent::KillEverything();
        Slot::all.Clear();
        Slot::allActive.Clear();
        ISlotContent::gravityLockers.clear();
        ISlotContent::rainbowLockers.clear();
        Project::ClearDelegates();
    }

    static Ref<LevelDesign> Load(int number) {
        const Ref<TextAsset> text = Resources::Load<TextAsset>("Levels/level_" + std::to_string(number));
        // A missing level gives null rather than an error, so the tests assert on the design
        // before using it.
        return text ? LevelDesign::FromText(text->text) : nullptr;
    }
};

/// Each level and the blocker that it brings in.
const std::vector<std::pair<int, std::string>> Introduced{
    {42, "Pinecone"},  {44, "Oil"},           {46, "Sandwich"},  {48, "SandwichLinked"}, {50, "MusicGenerator"},
    {52, "Teleport"},  {54, "UndeadBlocker"}, {56, "GummyBear"}, {58, "Apples"},         {60, "ExplodingTarget"},
    {62, "SimpleBomb"}};

TEST_F(BlockerLevelsTest, EachLevelReadsNamesOnlyTemplatesThatExistAndShowsItsBlocker) {
    for (const auto& [number, blocker] : Introduced) {
        SCOPED_TRACE(number);
        const Ref<LevelDesign> design = Load(number);
        // This ends the whole test, so the levels after a missing one are not looked at; the
        // expectations further down let the loop go on.
        ASSERT_TRUE(design);
        EXPECT_EQ(design->number, number);
        ASSERT_FALSE(design->goals.empty());
        for (const Ref<LevelGoalInfo>& goal : design->goals) {
            EXPECT_TRUE(goal->prefab);
        }
        // A blocker may be placed in a cell or as a big object, so both lists can set the flag,
        // and a hit in either is enough.
        bool shown = false;
        for (const Ref<SlotSettings>& cell : design->slots) {
            for (const Ref<SlotContent>& content : cell->content) {
                EXPECT_TRUE(Content::GetPrefab(content->name)) << content->name;
                shown = shown || content->name == blocker;
            }
        }
        for (const Ref<BigObjectSettings>& big : design->bigObjects) {
            EXPECT_TRUE(Content::GetPrefab(big->content->name)) << big->content->name;
            shown = shown || big->content->name == blocker;
        }
        EXPECT_TRUE(shown) << blocker;
    }
}

// The automatic player takes each level to its end, won or lost, without a hang.
TEST_P(BlockerLevelsTest, TheAutomaticPlayerTakesTheLevelToAnEnd) {
    const int number = GetParam();
    // Each level gets its own fixed seed, 42 * 31 = 1302 for level 42, so that a run of it starts
    // from the same random state every time.
    Random::Seed(static_cast<std::uint64_t>(number) * 31);
    const Ref<LevelDesign> design = Load(number);
    ASSERT_TRUE(design);
    Preferences::SetInt("LevelFromEditor", 1);
    LevelAssistant::RunAI();
    // The session has to be current before its rule runs, because the rule is reached through it.
    SessionInfo::current = Make<SessionInfo>(design);
    SessionInfo::current->rule->Run();
    // Both waits watch this session, even if another one becomes current meanwhile.
    const Ref<SessionInfo> session = SessionInfo::current;
    // Play has to be seen starting first: while isPlaying is still false, the wait for the end
    // would succeed at once.
    EXPECT_TRUE(RunUntil([&] { return session->isPlaying; }, 60));
    EXPECT_TRUE(RunUntil([&] { return !session->isPlaying; }, 900));
}

// The same eleven numbers as in Introduced. A level added to one list is not picked up by the
// other.
INSTANTIATE_TEST_SUITE_P(Levels, BlockerLevelsTest, testing::Values(42, 44, 46, 48, 50, 52, 54, 56, 58, 60, 62));

} // namespace

/*
 * Checks how an ingredient leaves the board through its exit, and when generators may make
 * another. The fixture sets up a playing session with straight falling, puts the exit holder at
 * the bottom of an empty column and an ingredient above it, so running frames is enough to make it
 * fall and be taken. The generation tests call the condition directly and steer it through the
 * goal's static counters, the session's goals and the random seed. The session and those counters
 * are static and are put back after each test.
 */
#include "../rules_fixture.h"
#include "engine/assets/resources.h"
#include "engine/core/random.h"
#include "game/match3/board/hit_context.h"
#include "game/match3/goals/ingredients_goal.h"
#include "game/match3/kit/content/content.h"
#include "game/match3/levels/level_design.h"
#include "game/match3/pieces/ingredient_chip.h"
#include "game/match3/pieces/ingredient_holder.h"
#include "game/match3/session/project.h"
#include "game/match3/session/session_info.h"

using namespace Velder;

namespace {

class IngredientsTest : public Testing::RulesTest {
protected:
    IngredientsTest() {
        for (const char* path : {"Match3/Content/Ingredient", "Match3/Content/IngredientHolder"}) {
            Content::main->cItems.push_back({Resources::Load<VelderEntity>(path), path});
        }
        Content::main->Initialize();
        const Ref<LevelDesign> design = Make<LevelDesign>();
        design->fieldSize = {3, 2};
        design->chipPhysic = "Straight";
        // The session is made current and playing before the board is drawn and the pieces are set
        // up.
        SessionInfo::current = Make<SessionInfo>(design);
        SessionInfo::current->isPlaying = true;
        // Three columns of two cells; the exit is under the bottom left one.
        DrawBoard({"-GR", "-BY"});
        holder = Content::Emit<IngredientHolder>("IngredientHolder");
        holder->Setup(At(0, 0));
        ingredient = Content::Emit<IngredientChip>("Ingredient");
        ingredient->Setup(At(0, 1));
    }

    ~IngredientsTest() override {
        SessionInfo::current = nullptr;
        IngredientsGoal::activeCount = IngredientsGoal::targetCount = 0;
        // The tests change this chance, so it goes back to 0.4 for whatever runs next.
        IngredientsGoal::generateRandomValue = 0.4f;
    }

    Ref<IngredientHolder> holder;
    Ref<IngredientChip> ingredient;
};

TEST_F(IngredientsTest, NothingButItsExitTakesAnIngredient) {
    At(2, 1)->Chip()->Kill();
    // The cell is emptied explicitly after the kill, before the ingredient is set up in it. Column
    // 2 is away from the exit, so nothing there should take it.
    At(2, 1)->SetChip(nullptr);
    const Ref<IngredientChip> away = Content::Emit<IngredientChip>("Ingredient");
    away->Setup(At(2, 1));
    const Ref<HitContext> blast = Make<HitContext>(At(1, 1), At(2, 1), HitReason::BombExplosion);
    EXPECT_EQ(away->Hit(blast), 0);
    RunFrames(10);
    EXPECT_FALSE(away->destroying);
    EXPECT_EQ(At(2, 1)->Chip(), away);
}

TEST_F(IngredientsTest, AnIngredientIsCollectedAsItLandsInTheExitCellAndFreesItAtOnce) {
    std::vector<HitReason> hits;
    Project::onHitSolution.Add(&listener, [&](const Ref<HitContext>& hit) { hits.push_back(hit->reason); });
    std::vector<Ref<ISlotContent>> destroyed;
    Project::onSlotContentDestroyed.Add(&listener,
                                        [&](const Ref<ISlotContent>& content) { destroyed.push_back(content); });
    // The wait ends as soon as the ingredient starts to go, so the checks below see the cell at
    // that moment and not some frames later.
    ASSERT_TRUE(RunUntil([&] { return ingredient->destroying; }, 5)) << "it falls into the exit cell and is taken";
    // Being collected counts as exactly one hit, with Reaction as its reason.
    EXPECT_EQ(hits, std::vector<HitReason>{HitReason::Reaction});
    EXPECT_FALSE(At(0, 0)->Chip().Is<IngredientChip>()) << "the cell is free for the next chip at once";
    ASSERT_TRUE(RunUntil([&] { return !destroyed.empty(); }, 5));
    EXPECT_EQ(destroyed, std::vector<Ref<ISlotContent>>{ingredient});
}

TEST_F(IngredientsTest, AnIngredientStandingOnTheExitGoesAtTheNextSwap) {
    // One set straight on the exit's cell has not fallen there.
    ingredient->Kill();
    const Ref<IngredientChip> second = Content::Emit<IngredientChip>("Ingredient");
    second->Setup(At(0, 0));
    RunFrames(2);
    // Two frames pass without the exit taking it, so the swap event below is what does. It also
    // empties the cell before Raise returns.
    ASSERT_FALSE(second->destroying);
    Project::onSwapSuccess.Raise();
    EXPECT_TRUE(second->destroying);
    EXPECT_FALSE(At(0, 0)->Chip());
}

TEST_F(IngredientsTest, GeneratorsMakeIngredientsOnlyWhileTheGoalWantsMoreThanTheBoardHolds) {
    // The board holds one ingredient.
    struct Case {
        int active;
        int target;
        float chance;
        bool made;
    };
    const Ref<IngredientsGoal> goal = Spawn("{ IngredientsGoal: {} }")->GetComponent<IngredientsGoal>();
    // The condition looks for the goal in the session and refuses without one, as the next test
    // shows.
    SessionInfo::current->goals.push_back(goal);
    // Both counters must exceed the one ingredient on the board: 5 and 5 pass, while an active
    // count of 1, or a target of 1 or 0, does not. A chance of 2 lets the draw pass, and 0 stops
    // it even when the counters would allow it.
    for (const Case& each : {Case{5, 5, 2, true}, Case{1, 5, 2, false}, Case{5, 1, 2, false}, Case{5, 0, 2, false},
                             Case{5, 5, 0, false}}) {
        SCOPED_TRACE(testing::Message() << each.active << " " << each.target << " " << each.chance);
        IngredientsGoal::activeCount = each.active;
        IngredientsGoal::targetCount = each.target;
        IngredientsGoal::generateRandomValue = each.chance;
        EXPECT_EQ(ingredient->GenerationCondition(), each.made);
    }
}

TEST_F(IngredientsTest, TheGenerationTestDrawsItsChanceBeforeAskingTheGoalButNotUnderARainbowLock) {
    IngredientsGoal::activeCount = IngredientsGoal::targetCount = 5;
    IngredientsGoal::generateRandomValue = 2;
    Random::Seed(7);
    // The first two values after the seed serve as a ruler. After seeding again, the next value
    // tells how many draws the condition made: second means one, first means none.
    const float first = Random::Value();
    const float second = Random::Value();

    Random::Seed(7);
    EXPECT_FALSE(ingredient->GenerationCondition()) << "the level has no ingredients goal";
    EXPECT_EQ(Random::Value(), second);

    // With the goal present and the counters high, the lock is left as the reason for refusing,
    // and it does so before a value is drawn.
    SessionInfo::current->goals.push_back(Spawn("{ IngredientsGoal: {} }")->GetComponent<IngredientsGoal>());
    ISlotContent::rainbowLockers.push_back(ingredient);
    Random::Seed(7);
    EXPECT_FALSE(ingredient->GenerationCondition());
    EXPECT_EQ(Random::Value(), first);
}

} // namespace

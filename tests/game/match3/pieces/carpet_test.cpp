#include "../rules_fixture.h"
#include "engine/assets/resources.h"
#include "game/match3/board/field_assistant.h"
#include "game/match3/board/hit_context.h"
#include "game/match3/goals/carpet_goals.h"
#include "game/match3/kit/content/content.h"
#include "game/match3/levels/level_design.h"
#include "game/match3/pieces/blockers/carpet.h"
#include "game/match3/pieces/shared_region.h"
#include "game/match3/session/project.h"

using namespace Velder;

namespace {

class CarpetTest : public Testing::RulesTest {
protected:
    CarpetTest() {
        for (const char* path :
             {"Match3/Content/Carpet", "Match3/Content/CarpetHolder", "Match3/Content/CarpetRenderers/Carpets",
              "Match3/Content/CarpetRenderers/CarpetHolders"}) {
            Content::main->cItems.push_back({Resources::Load<VelderEntity>(path), path});
        }
        Content::main->Initialize();
        DrawBoard({"RGB", "GBR"});
    }

    template <class T>
    Ref<T> Lay(const char* name, int2 cell) {
        const Ref<T> content = Content::Emit<T>(name);
        content->Setup(At(cell.x, cell.y));
        content->OnSetup(At(cell.x, cell.y));
        return content;
    }
};

TEST_F(CarpetTest, CarpetsAreDrawnAsOneRegionThatGrowsWithEachNewOne) {
    Lay<Carpet>("Carpet", {0, 0});
    RunFrames(30);
    const Ref<SlotRenderer> region = SharedRegion<Carpet>::sRenderer;
    ASSERT_TRUE(region);
    EXPECT_EQ(region->slots, (std::vector<int2>{{0, 0}}));

    const Ref<Carpet> second = Lay<Carpet>("Carpet", {1, 0});
    RunFrames(30);
    EXPECT_EQ(SharedRegion<Carpet>::sRenderer, region) << "one renderer for every carpet";
    EXPECT_EQ(region->slots, (std::vector<int2>{{0, 0}, {1, 0}}));
    EXPECT_EQ(second->Hit(Make<HitContext>(At(1, 0))), 0);
    EXPECT_FALSE(second->destroying);
    EXPECT_FALSE(SharedRegion<CarpetHolder>::sRenderer) << "the holders have a region of their own";
}

TEST_F(CarpetTest, TheTargetedGoalCountsAHolderUnderACarpetAsCovered) {
    const Ref<TargetedCarpetGoal> goal = Spawn("{ TargetedCarpetGoal: {} }")->GetComponent<TargetedCarpetGoal>();
    Lay<CarpetHolder>("CarpetHolder", {0, 0});
    Lay<CarpetHolder>("CarpetHolder", {2, 1});
    EXPECT_FALSE(goal->IsComplete());
    EXPECT_EQ(goal->count, 2);

    // A carpet laid over a holder, as a design may place them, leaves the holder there: its cell is never marked.
    Lay<Carpet>("Carpet", {0, 0});
    ASSERT_TRUE(At(0, 0)->Find<CarpetHolder>());
    EXPECT_FALSE(goal->IsComplete());
    EXPECT_EQ(goal->count, 1);
    Lay<Carpet>("Carpet", {1, 0});
    EXPECT_EQ(goal->count, 1) << "carpet beside the holders changes nothing";
    Lay<Carpet>("Carpet", {2, 1});
    EXPECT_TRUE(goal->IsComplete());
}

TEST_F(CarpetTest, AHolderGoesOnceItsCellIsMarkedForCarpet) {
    const Ref<CarpetHolder> holder = Lay<CarpetHolder>("CarpetHolder", {2, 1});
    RunFrames(5);
    Project::onSwapSuccess.Raise();
    EXPECT_EQ(At(2, 1)->Find<CarpetHolder>(), holder) << "an unmarked cell keeps it";

    At(2, 1)->SetPutCarpet(true);
    ASSERT_TRUE(At(2, 1)->PutCarpet());
    Project::onSwapSuccess.Raise();
    EXPECT_FALSE(At(2, 1)->Find<CarpetHolder>());
}

TEST_F(CarpetTest, ACellOfTheDesignShowsTheHoldersTagOnlyWhereItListsAHolder) {
    const Ref<SlotSettings> cell = Make<SlotSettings>(2, 1);
    cell->content.push_back(Make<SlotContent>("Carpet", SlotContent::Type::Modifier));
    EXPECT_FALSE(CarpetHolder::IsTagVisible(cell));
    cell->content.push_back(Make<SlotContent>("CarpetHolder", SlotContent::Type::Modifier));
    EXPECT_TRUE(CarpetHolder::IsTagVisible(cell));
}

} // namespace

/*
 * Lays carpet and holder prefabs on a small board and checks how carpet is drawn, counted and
 * spread. A cell has two separate states here: the mark read through PutCarpet(), which a hit can
 * leave behind, and the carpet piece itself, found with Has<Carpet>(). The spreading tests spawn a
 * CarpetGoal and lay one carpet, then build a HitContext and read the marks back from the slots.
 * The region renderers and Slot::all are static, so the tests reach them directly.
 */
#include "../rules_fixture.h"
#include "engine/assets/resources.h"
#include "game/match3/board/field_assistant.h"
#include "game/match3/board/hit_context.h"
#include "game/match3/goals/carpet_goals.h"
#include "game/match3/kit/content/content.h"
#include "game/match3/levels/level_design.h"
#include "game/match3/pieces/blockers/carpet.h"
#include "game/match3/pieces/bombs/cross_gray_bomb.h"
#include "game/match3/pieces/shared_region.h"
#include "game/match3/session/project.h"

#include <gmock/gmock.h>

using namespace Velder;
using testing::UnorderedElementsAre;

namespace {

class CarpetTest : public Testing::RulesTest {
protected:
    CarpetTest() {
        for (const char* path :
             {"Match3/Content/Carpet", "Match3/Content/CarpetHolder", "Match3/Content/CarpetRenderers/Carpets",
              "Match3/Content/CarpetRenderers/CarpetHolders"}) {
            Content::main->cItems.push_back({Resources::Load<VelderEntity>(path), path});
        }
        // The prefabs are listed first and Initialize runs after them, so that Lay can emit them
        // by name.
        Content::main->Initialize();
        DrawBoard({"RGB", "GBR"});
    }

    template <class T>
    Ref<T> Lay(const char* name, int2 cell) {
        // Both setup steps are run by hand on the same slot, Setup before OnSetup.
        const Ref<T> content = Content::Emit<T>(name);
        content->Setup(At(cell.x, cell.y));
        content->OnSetup(At(cell.x, cell.y));
        return content;
    }
};

TEST_F(CarpetTest, CarpetsAreDrawnAsOneRegionThatGrowsWithEachNewOne) {
    Lay<Carpet>("Carpet", {0, 0});
    RunFrames(30);
    // Kept from before the second carpet, so that the comparison below tells a region that grew
    // from one that was replaced.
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
    // The count is of holders still without carpet: 2 at first, 1 after the carpet at (0, 0),
    // still 1 after the one at (1, 0), where no holder lies. The carpet at (2, 1) completes the
    // goal.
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
    // The swap event makes the holder look at its cell's mark. Raising it once without a mark
    // shows that the event alone does not remove the holder.
    Project::onSwapSuccess.Raise();
    EXPECT_EQ(At(2, 1)->Find<CarpetHolder>(), holder) << "an unmarked cell keeps it";

    At(2, 1)->SetPutCarpet(true);
    // Read back first, so that a failure on the last line points at the holder and not at the
    // mark.
    ASSERT_TRUE(At(2, 1)->PutCarpet());
    Project::onSwapSuccess.Raise();
    EXPECT_FALSE(At(2, 1)->Find<CarpetHolder>());
}

TEST_F(CarpetTest, AMatchOrAnExplosionThroughCarpetMarksTheCellsItHitsAndOneWithoutDoesNothing) {
    const Ref<CarpetGoal> goal = Spawn("{ CarpetGoal: {} }")->GetComponent<CarpetGoal>();
    goal->SetInfo(Make<LevelGoalInfo>(), nullptr, false);
    // Gathers the marked cells in the order Slot::all yields them, which is why the results are
    // compared without regard to order.
    const auto marked = [&] {
        std::vector<int2> cells;
        for (const auto& [position, slot] : Slot::all) {
            if (slot->PutCarpet()) {
                cells.push_back(position);
            }
        }
        return cells;
    };
    const auto cells = [&](std::initializer_list<int2> positions) {
        std::vector<Ref<Slot>> slots;
        for (const int2 position : positions) {
            slots.push_back(At(position.x, position.y));
        }
        return HitContext::Cells(slots);
    };
    Lay<Carpet>("Carpet", {0, 0});

    // The context is built and dropped, since building it is what leaves the marks. The first set
    // holds the cells a hit comes from, empty for these matches, and the second the cells it
    // strikes.
    Make<HitContext>(cells({}), cells({{0, 1}, {1, 1}, {2, 1}}), HitReason::Matching);
    EXPECT_TRUE(marked().empty()) << "a match beside carpet spreads none";
    Make<HitContext>(cells({}), cells({{0, 0}, {1, 0}, {2, 0}}), HitReason::Matching);
    EXPECT_THAT(marked(), UnorderedElementsAre(int2{1, 0}, int2{2, 0})) << "the carpeted cell itself needs no mark";

    // An explosion from a carpeted cell marks what it hits and covers the special piece that fired at once.
    At(1, 0)->SetPutCarpet(false);
    At(2, 0)->SetPutCarpet(false);
    At(2, 0)->Chip()->Kill();
    Content::Emit<IChip>("LinePiece")->Setup(At(2, 0));
    Make<HitContext>(cells({{0, 0}, {2, 0}}), cells({{0, 1}, {1, 1}}), HitReason::BombExplosion);
    EXPECT_THAT(marked(), UnorderedElementsAre(int2{2, 0}, int2{0, 1}, int2{1, 1}));
    RunFrames(2);
    EXPECT_TRUE(At(2, 0)->Has<Carpet>());
    EXPECT_FALSE(At(1, 1)->Has<Carpet>()) << "a hit cell is covered only when the hit lands";
    // The earlier marks stay, so a reaction that spread carpet would show as a fourth cell, (2,
    // 1).
    Make<HitContext>(cells({{1, 1}}), cells({{2, 1}}), HitReason::Reaction);
    EXPECT_THAT(marked(), UnorderedElementsAre(int2{2, 0}, int2{0, 1}, int2{1, 1})) << "a reaction is no explosion";
}

TEST_F(CarpetTest, ALinePieceCarriesCarpetOnlyBeyondTheCarpetItCrosses) {
    const Ref<CarpetGoal> goal = Spawn("{ CarpetGoal: {} }")->GetComponent<CarpetGoal>();
    goal->SetInfo(Make<LevelGoalInfo>(), nullptr, false);
    DrawBoard({"RGBYRGBY"});
    Lay<Carpet>("Carpet", {4, 0});
    const Ref<CrossGrayBomb> rocket =
        Spawn("{ CrossGrayBomb: { left: true, right: true } }")->GetComponent<CrossGrayBomb>();
    rocket->Setup(At(2, 0));
    // The row leaves out cell 2, because the bomb's own cell is passed as the source.
    std::vector<Ref<Slot>> row;
    for (int x = 0; x < 8; ++x) {
        if (x != 2) {
            row.push_back(At(x, 0));
        }
    }
    // The reason is again Reaction, but this time the source cell holds a line bomb. It fires both
    // ways from 2 and meets carpet at 4: cells 0 and 1 lie on the other side, 3 comes before the
    // carpet, 4 is already covered, so 5, 6 and 7 are marked.
    Make<HitContext>(HitContext::Cells({At(2, 0)}), HitContext::Cells(row), HitReason::Reaction);
    std::vector<int> marked;
    for (int x = 0; x < 8; ++x) {
        if (At(x, 0)->PutCarpet()) {
            marked.push_back(x);
        }
    }
    EXPECT_EQ(marked, (std::vector<int>{5, 6, 7}));
}

TEST_F(CarpetTest, ACellOfTheDesignShowsTheHoldersTagOnlyWhereItListsAHolder) {
    // No board slot is involved: the answer comes from the names in the design's record of the
    // cell, and carpet alone does not count.
    const Ref<SlotSettings> cell = Make<SlotSettings>(2, 1);
    cell->content.push_back(Make<SlotContent>("Carpet", SlotContent::Type::Modifier));
    EXPECT_FALSE(CarpetHolder::IsTagVisible(cell));
    cell->content.push_back(Make<SlotContent>("CarpetHolder", SlotContent::Type::Modifier));
    EXPECT_TRUE(CarpetHolder::IsTagVisible(cell));
}

} // namespace

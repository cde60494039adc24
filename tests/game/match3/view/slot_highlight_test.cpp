/*
 * Checks that SlotHighlight raises the sprites of chosen slots above the board and later restores
 * each one's own layer and order. The fixture registers one slot at (2, 3) with two child sprites,
 * and puts the highlight on a second entity beside a SlotRenderer that receives the framed cells.
 * Tests start Show and Hide as routines and often check the result with no frame in between, so
 * that work has to happen before the routine first waits. Hiding by itself also needs a running
 * session, which StartSession() sets up.
 */
#include "engine/render/renderers/sprite_renderer.h"
#include "engine/render/sorting_layer.h"
#include "game/match3/board/slot.h"
#include "game/match3/levels/level_design.h"
#include "game/match3/session/session_info.h"
#include "game/match3/view/meshes/slot_renderer.h"
#include "game/match3/view/slot_highlight.h"
#include "support/engine_test.h"

using namespace Velder;

namespace {

class SlotHighlightTest : public Testing::EngineTest {
protected:
    SlotHighlightTest() {
        const Ref<VelderEntity> slotEntity = VelderEntity::Create("Slot");
        Slot::all.Set({2, 3}, slotEntity->AddComponent<Slot>());
        chip = VelderEntity::Create("Chip", slotEntity->GetTransform())->AddComponent<SpriteRenderer>();
        chip->SetSortingLayerName("Chips");
        chip->sortingOrder = 3;
        decoration = VelderEntity::Create("Sparkle", slotEntity->GetTransform())->AddComponent<SpriteRenderer>();
        decoration->SetSortingLayerName("Effects");
        decoration->sortingOrder = 7;

        const Ref<VelderEntity> overlay = VelderEntity::Create("Highlight");
        overlay->AddComponent<SlotRenderer>();
        highlight = overlay->AddComponent<SlotHighlight>();
        highlight->Background = VelderEntity::Create("Shade", overlay->GetTransform());
        highlight->Background->SetActive(false);
        // Off by default here, so that the tests without a session decide themselves when to hide.
        highlight->autohide = false;
        highlight->Initialize();
    }

    ~SlotHighlightTest() override {
        // Both are static and outlive the fixture; left filled, they would carry this slot and
        // session into the next test.
        Slot::all.Clear();
        SessionInfo::current = nullptr;
    }

    /// A running level with moves to make.
    void StartSession() {
        WriteAsset("resources/Rules.yaml", "library: { SwapRule: { MatchThreeSwapRule: ~ } }");
        Spawn("{ Content: { cItems: [Rules/SwapRule] } }");
        const Ref<LevelDesign> design = Make<LevelDesign>();
        // Starts above 19, so that setting 19 later is a real change in moves.
        design->movesCount = 20;
        SessionInfo::current = Make<SessionInfo>(design);
    }

    Ref<SpriteRenderer> chip;
    Ref<SpriteRenderer> decoration;
    Ref<SlotHighlight> highlight;
};

TEST_F(SlotHighlightTest, ShowingLiftsThePiecesAndHidingPutsEachBackAsItWas) {
    highlight->StartRoutine(highlight->Show({{2, 3}, {9, 9}}));
    EXPECT_TRUE(highlight->IsShown());
    EXPECT_TRUE(highlight->Background->IsActiveSelf());
    EXPECT_EQ(chip->SortingLayerName(), "Foreground");
    // The chip gains 20 (3 + 20 = 23) while the decoration keeps its 7, so hiding can't simply
    // apply one common shift; each sprite's old values have to be remembered.
    EXPECT_EQ(chip->sortingOrder, 23);
    EXPECT_EQ(decoration->SortingLayerName(), "Foreground");
    EXPECT_EQ(decoration->sortingOrder, 7);
    // A cell without a slot is framed all the same.
    EXPECT_EQ(highlight->Entity()->GetComponent<SlotRenderer>()->slots.size(), 2u);

    highlight->StartRoutine(highlight->Hide(false));
    EXPECT_FALSE(highlight->IsShown());
    EXPECT_FALSE(highlight->Background->IsActiveSelf());
    EXPECT_EQ(chip->SortingLayerName(), "Chips");
    EXPECT_EQ(chip->sortingOrder, 3);
    EXPECT_EQ(decoration->SortingLayerName(), "Effects");
    EXPECT_EQ(decoration->sortingOrder, 7);
    EXPECT_TRUE(highlight->Entity()->GetComponent<SlotRenderer>()->slots.empty());
}

TEST_F(SlotHighlightTest, HidingWhatIsHiddenChangesNothingButKillingStillKills) {
    highlight->StartRoutine(highlight->Hide(false));
    EXPECT_EQ(chip->SortingLayerName(), "Chips");
    EXPECT_EQ(chip->sortingOrder, 3);
    EXPECT_EQ(highlight->GetAnimationNames(), (std::vector<std::string>{"Show", "Hide"}));
    RunFrames(1);
    ASSERT_TRUE(highlight);

    highlight->HideAndKill();
    // The kill shows after a frame, when the reference to the destroyed component turns false.
    RunFrames(1);
    EXPECT_FALSE(highlight);
}

TEST_F(SlotHighlightTest, AMoveOrABoosterHidesItByItselfAndLeavesItAlive) {
    StartSession();
    highlight->autohide = true;
    // The unary plus turns each lambda into a plain function pointer; two lambdas have different
    // types and could not share one list otherwise. The second pass shows the same highlight
    // again, which proves it can be reused after hiding itself.
    for (const auto act :
         {+[] { SessionInfo::current->SetMovesByConfig(19); }, +[] { ++SessionInfo::current->boostersCount; }}) {
        highlight->StartRoutine(highlight->Show({{2, 3}}));
        RunFrames(3);
        ASSERT_TRUE(highlight->IsShown()) << "nothing has changed yet";
        act();
        RunFrames(2);
        EXPECT_FALSE(highlight->IsShown());
        EXPECT_EQ(chip->SortingLayerName(), "Chips");
        ASSERT_TRUE(highlight) << "it stays for the next time";
    }
}

} // namespace

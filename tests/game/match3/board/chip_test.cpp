/*
 * Checks how chips fall, are pushed by explosions, sort, glow, save their colour and end, and how
 * the generation masks decide where a chip may appear. The fixture writes two small prefabs and
 * lists them in a Content, and its helpers build cells from them and put chips in those cells. The
 * cells go into the shared Slot::all, so each test builds just the cells it needs and the
 * destructor empties the map again. Tests that need real clips or glow settings add shipped
 * prefabs to Content and initialize it once more before looking them up.
 */
#include "engine/assets/resources.h"
#include "engine/render/renderers/sprite_renderer.h"
#include "game/match3/board/generators/generated_chip_controller.h"
#include "game/match3/board/slot.h"
#include "game/match3/chips/physics/i_chip_physic.h"
#include "game/match3/chips/physics/straight_chip_physic.h"
#include "game/match3/chips/simple_chip.h"
#include "game/match3/effects/players/content_animator.h"
#include "game/match3/kit/content/content.h"
#include "game/match3/levels/level_design.h"
#include "game/match3/rules/match_three_swap_rule.h"
#include "game/match3/session/project.h"
#include "support/engine_test.h"

#include <pugixml.hpp>

using namespace Velder;

namespace {

// A block that still lets its cell hold a chip, so a chip can sit under it while the block alone
// decides whether an explosion reaches it.
class Crate final : public IBlock {
public:
    bool CanItContainChip() const override { return true; }
};

/// A chip whose generation condition counts how often it is asked.
class CountedChip final : public IChip, public IGeneratedWithCondition {
public:
    // Counts the question before answering, so a refusal is counted as well.
    bool GenerationCondition() override {
        ++asked;
        return answer;
    }

    int asked = 0;
    bool answer = true;
};

// The prefabs are listed by path but emitted by the last part of it: "Pieces/Plain" is asked for
// as "Plain". Plain has sprites and no animator, which is enough wherever no clip has to play.
class ChipTest : public Testing::EngineTest {
protected:
    ChipTest() {
        WriteAsset("resources/Pieces/Plain.yaml", R"(
SimpleChip: { normalSprite: Sprite, glowSprite: Glow }
children:
  Sprite: { SpriteRenderer: { sortingOrder: 1 } }
  Glow: { SpriteRenderer: { sortingOrder: 2 } }
)");
        WriteAsset("resources/Pieces/Cell.yaml", "Slot: {}\n");
        Spawn("Content: { cItems: [Pieces/Plain, Pieces/Cell] }");
    }

    // Slot::all is static and outlives the fixture. Cells left in it would still be registered at
    // their positions when the next test starts.
    ~ChipTest() override {
        ILiveContent::KillEverything();
        Slot::all.Clear();
    }

    // World position equals grid position, so neighbouring cells are exactly one unit apart. The
    // explosion test's distances rest on this.
    Ref<Slot> MakeCell(int2 position, bool active = true) {
        const Ref<Slot> slot = Content::Emit<Slot>("Cell");
        slot->position = position;
        slot->isActiveSlot = active;
        slot->GetTransform()->SetPosition({static_cast<float>(position.x), static_cast<float>(position.y), 0});
        Slot::all.Set(position, slot);
        return slot;
    }

    Ref<SimpleChip> PutChip(const Ref<Slot>& slot) {
        const Ref<SimpleChip> chip = Content::Emit<SimpleChip>("Plain");
        chip->Setup(slot);
        return chip;
    }
};

TEST_F(ChipTest, TheRulesAreNamedWithoutTheirEndingAndAnUnknownNameFallsStraight) {
    EXPECT_TRUE(IChipPhysic::Physics().Find("Straight"));
    EXPECT_TRUE(IChipPhysic::Physics().Find("Realistic"));
    // The exact count makes this fail when another rule is registered, so a new rule has to be
    // added here too.
    EXPECT_EQ(IChipPhysic::Physics().size(), 2u);
    EXPECT_TRUE(IChipPhysic::DefaultPhysic().Is<StraightChipPhysic>());
}

TEST_F(ChipTest, AStraightFallTakesAFreeTargetOfItsCellAtRandom) {
    const Ref<Slot> top = MakeCell({1, 1});
    const Ref<Slot> below = MakeCell({1, 0});
    const Ref<Slot> left = MakeCell({0, 1});
    top->falling = {{Side::Bottom, below}, {Side::Left, left}};
    const Ref<IChipPhysic> straight = IChipPhysic::Physics().At("Straight");

    int belowCount = 0;
    // With two equally likely targets, 400 draws give 200 on average with a standard deviation of
    // 10. The bounds of 140 and 260 lie six deviations out, so chance practically never fails the
    // test, while a clear bias does.
    for (int draw = 0; draw < 400; ++draw) {
        const Ref<Slot> target = straight->GetFallingSlot(top);
        ASSERT_TRUE(target == below || target == left);
        belowCount += target == below;
    }
    EXPECT_GT(belowCount, 140);
    EXPECT_LT(belowCount, 260);

    // A cell that holds a chip is no longer a free target: first only the left one remains, then
    // none, and the result is null.
    PutChip(below);
    EXPECT_EQ(straight->GetFallingSlot(top), left);
    PutChip(left);
    EXPECT_FALSE(straight->GetFallingSlot(top));
}

TEST_F(ChipTest, AnExplosionPushesFreeChipsAwayWithAFallOff) {
    const Ref<SimpleChip> centre = PutChip(MakeCell({0, 0}));
    const Ref<SimpleChip> near = PutChip(MakeCell({1, 0}));
    const Ref<SimpleChip> edge = PutChip(MakeCell({2, 0}));
    const Ref<SimpleChip> far = PutChip(MakeCell({3, 0}));
    const Ref<Slot> blocked = MakeCell({0, 1});
    const Ref<SimpleChip> shielded = PutChip(blocked);
    blocked->block = VelderEntity::Create("Block")->AddComponent<Crate>();
    const Ref<SimpleChip> outside = PutChip(MakeCell({-1, 0}, false));

    // The radius is 2 and the force 10. The chip at the centre has no direction to be pushed in,
    // and at distance 2 the fall-off reaches zero. The chip at distance 3 shows that the radius
    // really cuts off: squaring drops the sign, so ((2 - 3) / 2)² would push it by 2.5 as well.
    // The shielded and the outside chip are both at distance 1, like the near one, so only the
    // block and the inactive cell keep them still.
    IChip::Explode({0, 0, 0}, 2, 10);

    EXPECT_EQ(centre->impuls, Vector3::Zero);
    // (1, 0) × 10 × ((2 - 1) / 2)²
    EXPECT_NEAR(near->impuls.x, 2.5f, 1e-5f);
    EXPECT_EQ(edge->impuls, Vector3::Zero);
    EXPECT_EQ(far->impuls, Vector3::Zero);
    EXPECT_EQ(shielded->impuls, Vector3::Zero);
    EXPECT_EQ(outside->impuls, Vector3::Zero);
}

TEST_F(ChipTest, SortingStepsMoveTheSpritesAndKeepTheGlowOnTop) {
    const Ref<SimpleChip> chip = PutChip(MakeCell({0, 0}));
    // With false the two steps are subtracted: the sprite goes from 1 to -1 and the glow from 2 to
    // 0, which keeps the glow one above. The reset must bring back the prefab's own orders.
    chip->SetOrderInLayer(false, 2);
    EXPECT_EQ(chip->normalSprite->sortingOrder, -1);
    EXPECT_EQ(chip->glowSprite->sortingOrder, 0);
    chip->ResetOrderInLayer();
    EXPECT_EQ(chip->normalSprite->sortingOrder, 1);
    EXPECT_EQ(chip->glowSprite->sortingOrder, 2);
}

TEST_F(ChipTest, APlainChipKeepsItsColourInTheDesign) {
    const Ref<SimpleChip> chip = PutChip(MakeCell({0, 0}));
    chip->color = ItemColor::Purple;
    pugi::xml_document document;
    pugi::xml_node element = document.append_child("content");
    chip->Serialize(element);
    // The colour is stored as its number, so renumbering ItemColor would change what saved designs
    // mean.
    EXPECT_EQ(element.attribute("color").as_int(), 4);

    const Ref<SlotContent> record = Make<SlotContent>("SimpleChip", SlotContent::Type::Chip);
    // Reading fills the record and not the chip, so the colour is looked up in the record.
    chip->Deserialize(element, record);
    EXPECT_EQ(record->Item("color")->ItemColor, ItemColor::Purple);
}

TEST_F(ChipTest, ACollectedChipEndsWithoutAnAnimationAfterOneFrame) {
    const Ref<SimpleChip> chip = PutChip(MakeCell({0, 0}));
    chip->hasBeenCollected = true;
    Routine destroying = chip->Destroying();
    // The first step yields once and the second ends the routine, with no clip to wait for.
    EXPECT_TRUE(destroying.MoveNext());
    EXPECT_FALSE(destroying.MoveNext());
}

TEST_F(ChipTest, AMergedChipPlaysItsMergingClipAndAnyOtherItsDestroyingClipAndBothWaitForTheirClip) {
    Content::main->cItems.push_back(
        {Resources::Load<VelderEntity>("Match3/Content/SimpleChip"), "Match3/Content/SimpleChip"});
    // The prefab was added after Content had been set up, so the list is initialized again before
    // the lookup by name.
    Content::main->Initialize();
    const Ref<SimpleChip> shipped = Content::GetPrefab<SimpleChip>("SimpleChip");
    for (const bool merged : {false, true}) {
        SCOPED_TRACE(merged ? "merged" : "matched");
        const Ref<SimpleChip> chip = Content::Emit<SimpleChip>(shipped);
        ASSERT_TRUE(chip && chip->animator);
        chip->bombMerged = merged;
        Routine destroying = chip->Destroying();
        // The routine starts its clip in its first step, so it has to be advanced once before
        // asking what plays.
        ASSERT_TRUE(destroying.MoveNext());
        EXPECT_EQ(chip->animator->IsPlaying("Merging"), merged);
        EXPECT_EQ(chip->animator->IsPlaying("Destroying"), !merged);
        int steps = 1;
        // Frames run between the steps so that the clip can advance. The cap of 1000 turns a
        // routine that never ends into a failure instead of a hang.
        while (destroying.MoveNext() && steps < 1000) {
            RunFrames(1);
            ++steps;
        }
        EXPECT_GT(steps, 2) << "the routine lasts as long as the clip";
        EXPECT_LT(steps, 1000);
    }
}

// Two swapped pieces glow as they pass each other. The glow is a white copy of the piece added over it: at its full
// strength, as it rests, the pieces crossed as two white blobs, and a swap that cut a hint's flash short kept the
// flash's strength. Each glows alike, and softly enough to keep its colour.
TEST_F(ChipTest, ASwappedPieceGlowsSoftlyWhetherOrNotAHintFlashedOnItBefore) {
    for (const char* name : {"SimpleChip", "SimpleBomb", "HorizontalGrayBomb", "Airplane"}) {
        SCOPED_TRACE(name);
        const std::string path = std::string("Match3/Content/") + name;
        Content::main->cItems.push_back({Resources::Load<VelderEntity>(path), path});
        Content::main->Initialize();
        const Ref<IChip> shipped = Content::GetPrefab<IChip>(name);
        ASSERT_TRUE(shipped);
        const Ref<IChip> fresh = Content::Emit<IChip>(shipped);
        const Ref<IChip> hinted = Content::Emit<IChip>(shipped);
        ASSERT_TRUE(fresh && fresh->glowSprite && hinted && hinted->glowSprite);
        RunFrames(15);
        // Stopped at the height of its flash.
        hinted->Flashing();
        // Enough frames for the flash to pass 0.6, well above the 0.5 allowed during a swap, so
        // strength left over from the hint would show below.
        RunFrames(18);
        ASSERT_GT(hinted->glowSprite->Alpha(), 0.6f) << "the hint flashes";
        // The swap's start ends the hint, then lights both pieces.
        Project::onSwapStart.Raise();
        MatchThreeSwapRule::ChangeOrderInLayer(fresh, hinted, false, Side::Right);
        RunFrames(3);
        for (const Ref<IChip>& chip : {fresh, hinted}) {
            EXPECT_TRUE(chip->glowSprite->Entity()->IsActiveInHierarchy());
            EXPECT_GT(chip->glowSprite->Alpha(), 0.2f) << "the glow shows";
            EXPECT_LT(chip->glowSprite->Alpha(), 0.5f) << "the piece shows through its glow";
        }
        // Equal strength on both pieces proves that nothing of the flash is carried into the swap.
        EXPECT_FLOAT_EQ(fresh->glowSprite->Alpha(), hinted->glowSprite->Alpha());
        MatchThreeSwapRule::ResetOrderInLayer(fresh, hinted);
        EXPECT_FALSE(fresh->glowSprite->Entity()->IsActiveSelf());
    }
}

// Masks are clamped to the range 0 to 1, so 7 becomes 1 and -1 becomes 0, and a cell that was
// never set counts as 0.
TEST_F(ChipTest, AProbabilityIsClampedAndDrawnPerCell) {
    GeneratedWithProbability chance;
    chance.SetProbabilityMask({0, 0}, 0.25f);
    chance.SetProbabilityMask({1, 0}, 7);
    chance.SetProbabilityMask({2, 0}, -1);
    EXPECT_EQ(chance.GetMask({1, 0}), 1);
    EXPECT_EQ(chance.GetMask({2, 0}), 0);
    EXPECT_EQ(chance.GetMask({5, 5}), 0);
    int made = 0;
    for (int draw = 0; draw < 2000; ++draw) {
        made += chance.CanItBeGenerated({0, 0});
        EXPECT_FALSE(chance.CanItBeGenerated({2, 0}));
        EXPECT_FALSE(chance.CanItBeGenerated({5, 5}));
    }
    // A chance of 0.25 over 2000 draws gives 500 on average with a deviation of about 19, so the
    // bounds lie some five deviations away.
    EXPECT_GT(made, 400);
    EXPECT_LT(made, 600);
}

TEST_F(ChipTest, AConditionIsAskedOnlyWhereTheCellAllowsIt) {
    const Ref<CountedChip> chip = VelderEntity::Create("Counted")->AddComponent<CountedChip>();
    GeneratedWithCondition condition(chip);
    condition.SetConditionMask({0, 0}, true);
    // A cell without a mask is refused before the chip is asked, so the count stays at 0. The two
    // calls on the allowed cell each ask once, whatever the answer, which makes 2.
    EXPECT_FALSE(condition.CanItBeGenerated({1, 0}));
    EXPECT_EQ(chip->asked, 0);
    EXPECT_TRUE(condition.CanItBeGenerated({0, 0}));
    chip->answer = false;
    EXPECT_FALSE(condition.CanItBeGenerated({0, 0}));
    EXPECT_EQ(chip->asked, 2);
}

} // namespace

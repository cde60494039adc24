/*
 * Checks what wears blocker pieces down, on small boards drawn from rows of letters whose first
 * string is the top row. The fixture registers the piece templates, and Place puts a piece on a
 * cell with a chosen number of layers. Damage then arrives by two separate paths: Slot::Hit
 * strikes the contents of one cell, while MatchGoes only raises the event that a matched chip is
 * about to go, which pieces beside it react to. The tests read the layers, sprites, colours and
 * goals that result, and the last one writes cells to XML and reads them back.
 */
#include "../rules_fixture.h"
#include "engine/assets/resources.h"
#include "engine/render/renderers/sprite_renderer.h"
#include "game/match3/board/hit_context.h"
#include "game/match3/chips/simple_chip.h"
#include "game/match3/goals/blocker_goals.h"
#include "game/match3/goals/collection_goal.h"
#include "game/match3/kit/content/content.h"
#include "game/match3/levels/level_design.h"
#include "game/match3/pieces/blockers/glass.h"
#include "game/match3/pieces/blockers/ground.h"
#include "game/match3/pieces/blockers/honey.h"
#include "game/match3/pieces/blockers/ice.h"
#include "game/match3/pieces/blockers/liquorice_lock.h"
#include "game/match3/session/project.h"

#include <pugixml.hpp>

using namespace Velder;

namespace {

class LayeredBlockersTest : public Testing::RulesTest {
protected:
    LayeredBlockersTest() {
        for (const char* path :
             {"Match3/Content/Ice", "Match3/Content/LiquoriceLock", "Match3/Content/Ground", "Match3/Content/GoldBar",
              "Match3/Content/Glass", "Match3/Content/Honey", "Match3/Content/Effects/StoneBurst"}) {
            // Every template is listed before Initialize runs, and the tests then emit pieces by
            // short names such as "Ice" rather than by these paths.
            Content::main->cItems.push_back({Resources::Load<VelderEntity>(path), path});
        }
        Content::main->Initialize();
    }

    /// Sets a template up on a cell as the board builder does, with `layers` layers.
    template <class T>
    Ref<T> Place(const char* name, int2 cell, int layers) {
        const Ref<T> content = Content::Emit<T>(name);
        // The piece is set up on its cell first and reads its layers from the record afterwards.
        // The record is of the Block kind whatever T is, so a test that needs another kind, or a
        // change between Emit and Setup, writes these steps out itself.
        content->Setup(At(cell.x, cell.y));
        const Ref<SlotContent> record = Make<SlotContent>(name, SlotContent::Type::Block);
        record->Item("layer")->SetInt(layers);
        content->OnSetupByContentInfo(At(cell.x, cell.y), record);
        return content;
    }

    /// A chip of a match starting to go, as the swap rule would destroy it.
    void MatchGoes(int2 cell, std::vector<int2> match) {
        std::vector<Ref<Slot>> group;
        for (const int2 position : match) {
            group.push_back(At(position.x, position.y));
        }
        const Ref<ISlotContent> chip = At(cell.x, cell.y)->Chip();
        // The event hands over nothing but the chip, so the match must be in the chip's context
        // before it is raised. The cell has to hold a chip. Nothing here hits a cell or removes
        // the chip: any layer lost comes from a listener, and a call stands for one chip of the
        // match, not for all of it.
        chip->context = Make<HitContext>(group, group, HitReason::Matching);
        Project::onSlotContentPrepareToDestroy.Raise(chip);
    }
};

TEST_F(LayeredBlockersTest, IceLosesALayerAHitAndBreaksWithoutHurtingItsChip) {
    DrawBoard({"RGB", "GBR"});
    const Ref<ISlotContent> chip = At(1, 0)->Chip();
    const Ref<Ice> ice = Place<Ice>("Ice", {1, 0}, 2);
    EXPECT_FALSE(At(1, 0)->gravity) << "the chip under the ice stays in its cell";
    EXPECT_EQ(ice->renderer->GetSprite(), Resources::Load<Sprite>("Blockers/ice_2"));

    // A hit that leaves a layer pays 0 (2 to 1); the one that takes the last layer pays 1.
    EXPECT_EQ(At(1, 0)->Hit(Make<HitContext>(At(1, 0))), 0);
    EXPECT_EQ(ice->layer, 1);
    EXPECT_EQ(ice->renderer->GetSprite(), Resources::Load<Sprite>("Blockers/ice_1"));

    EXPECT_EQ(At(1, 0)->Hit(Make<HitContext>(At(1, 0))), 1);
    ASSERT_TRUE(RunUntil([&] { return !At(1, 0)->block; }, 3));
    EXPECT_TRUE(At(1, 0)->gravity);
    EXPECT_EQ(At(1, 0)->Chip(), chip);
    EXPECT_FALSE(chip->destroying);
}

TEST_F(LayeredBlockersTest, EachChipMatchedBesideTheIceTakesALayerButAMatchThroughTheIceOnlyItsOwnHit) {
    DrawBoard({"RRR", "GBG", "BGB"});
    const Ref<Ice> ice = Place<Ice>("Ice", {1, 1}, 5);
    // The ice is at (1, 1). The chip at (1, 2) is straight above it and takes a layer, 5 to 4; the
    // one at (0, 2) touches it only at a corner and takes none.
    MatchGoes({1, 2}, {{0, 2}, {1, 2}, {2, 2}});
    EXPECT_EQ(ice->layer, 4) << "only the middle chip touches it";
    MatchGoes({0, 2}, {{0, 2}, {1, 2}, {2, 2}});
    EXPECT_EQ(ice->layer, 4);

    // This match runs down the ice's own column and includes its cell. Its neighbour at (1, 0)
    // must not take a layer as well, or one match would count twice; MatchGoes sends no hit, so
    // the count stays at 4.
    MatchGoes({1, 0}, {{1, 0}, {1, 1}, {1, 2}});
    EXPECT_EQ(ice->layer, 4) << "an ice in the match is hit by the match itself";
}

TEST_F(LayeredBlockersTest, AColouredBlockTakesThePlainChipsColourAndNoneOverAnythingElse) {
    DrawBoard({"B-"});
    const Ref<Ice> over = Content::Emit<Ice>("Ice");
    // Red is set beforehand so that ending up Blue proves the chip's colour replaced it, which is
    // why Place is not used here.
    over->color = ItemColor::Red;
    const Ref<SlotContent> record = Make<SlotContent>("Ice", SlotContent::Type::Block);
    record->Item("layer")->SetInt(1);
    over->Setup(At(0, 0));
    over->OnSetupByContentInfo(At(0, 0), record);
    EXPECT_EQ(over->color, ItemColor::Blue);

    const Ref<LiquoriceLock> empty = Place<LiquoriceLock>("LiquoriceLock", {1, 0}, 1);
    EXPECT_EQ(empty->color, ItemColor::Uncolored);
}

TEST_F(LayeredBlockersTest, ALockIsHitOnlyThroughItsOwnCell) {
    DrawBoard({"RRR", "GBG"});
    const Ref<LiquoriceLock> lock = Place<LiquoriceLock>("LiquoriceLock", {1, 0}, 2);
    // The matched chip at (1, 1) is straight above the lock, where an ice would have lost a layer.
    MatchGoes({1, 1}, {{0, 1}, {1, 1}, {2, 1}});
    EXPECT_EQ(lock->layer, 2);
    At(1, 0)->Hit(Make<HitContext>(At(1, 0)));
    EXPECT_EQ(lock->layer, 1);
}

TEST_F(LayeredBlockersTest, GroundIsDugByPlainChipsMatchedBesideItAndCountsForItsGoals) {
    DrawBoard({"RRR", "G-G"});
    // The ground's record is of the Chip kind, so the cell's chip place is emptied before the
    // ground is set up.
    At(1, 0)->SetChip(nullptr);
    const Ref<Ground> ground = Content::Emit<Ground>("Ground");
    const Ref<SlotContent> record = Make<SlotContent>("Ground", SlotContent::Type::Chip);
    record->Item("layer")->SetInt(3);
    ground->Setup(At(1, 0));
    ground->OnSetupByContentInfo(At(1, 0), record);

    MatchGoes({1, 1}, {{0, 1}, {1, 1}, {2, 1}});
    EXPECT_EQ(ground->layer, 2);
    MatchGoes({0, 1}, {{0, 1}, {1, 1}, {2, 1}});
    EXPECT_EQ(ground->layer, 2) << "a diagonal chip is not beside it";
    EXPECT_EQ(ground->spriteRenderer->GetSprite(), Resources::Load<Sprite>("Blockers/ground_2"));

    const Ref<GoldBar> gold = Content::Emit<GoldBar>("GoldBar");
    const Ref<ILevelGoal> groundGoal = Spawn("{ GroundGoal: {} }")->GetComponent<GroundGoal>();
    const Ref<ILevelGoal> goldGoal = Spawn("{ GoldBarGoal: {} }")->GetComponent<GoldBarGoal>();
    EXPECT_TRUE(ground->IsCompatibleWithGoal(groundGoal));
    EXPECT_TRUE(ground->IsCompatibleWithGoal(goldGoal));
    EXPECT_FALSE(gold->IsCompatibleWithGoal(groundGoal));
    EXPECT_TRUE(gold->IsCompatibleWithGoal(goldGoal));
    // The same object gives two answers by the type it is called through: false as a GoldBar, true
    // as an IGoalExclusive. GoldBar's method therefore does not override the interface's, and
    // turning it into an override would change the answer for callers that hold only the
    // interface.
    const IGoalExclusive& asCapability = *gold;
    EXPECT_TRUE(asCapability.IsCompatibleWithGoal(groundGoal)) << "through its capability it answers as ground";
}

TEST_F(LayeredBlockersTest, TheGroundGoalIsWonOnlyOnceTheGoldBarsItCountsAreGoneToo) {
    DrawBoard({"RGB", "GBR"});
    const Ref<GroundGoal> goal = Spawn("{ GroundGoal: {} }")->GetComponent<GroundGoal>();
    // The target is the template, not the piece on the board.
    goal->target = Content::GetPrefab<ISlotContent>("Ground");
    goal->toDestroyAllTargets = true;
    const Ref<Ground> ground = Place<Ground>("Ground", {0, 0}, 1);
    const Ref<GoldBar> gold = Place<GoldBar>("GoldBar", {1, 0}, 1);

    // The count is read only after ShowValue has run, here and again after the kill below.
    goal->ShowValue(nullptr);
    EXPECT_EQ(goal->count, 2) << "the counter shows the gold bar with the ground";
    ground->Kill();
    goal->ShowValue(nullptr);
    EXPECT_EQ(goal->count, 1);
    EXPECT_FALSE(goal->IsComplete()) << "a gold bar is left, and the counter says so";
    gold->Kill();
    EXPECT_TRUE(goal->IsComplete());
}

TEST_F(LayeredBlockersTest, GlassUnderAChipCracksWithItsCellAndCountsForACollectionOfItsOwnTemplate) {
    DrawBoard({"RG"});
    const Ref<Glass> glass = Place<Glass>("Glass", {0, 0}, 2);
    // Glass has two pictures that follow its layer: the front one in `glass` and the back one in
    // `renderer`.
    EXPECT_EQ(glass->glass->GetSprite(), Resources::Load<Sprite>("Blockers/glass_2"));
    EXPECT_EQ(At(0, 0)->Hit(Make<HitContext>(At(0, 0))), 1) << "the chip above is hit with it and pays its 1";
    EXPECT_EQ(glass->layer, 1);
    EXPECT_EQ(glass->renderer->GetSprite(), Resources::Load<Sprite>("Blockers/glass_back_1"));
    // This hit goes to the glass alone, so the chip adds nothing: taking the last layer pays 3,
    // where the first hit added nothing to the chip's 1.
    EXPECT_EQ(glass->Hit(Make<HitContext>(At(0, 0))), 3);

    const Ref<CollectionGoal> ofGlass = Spawn("{ CollectionGoal: {} }")->GetComponent<CollectionGoal>();
    ofGlass->target = Content::GetPrefab<ISlotContent>("Glass");
    const Ref<CollectionGoal> ofStone = Spawn("{ CollectionGoal: {} }")->GetComponent<CollectionGoal>();
    EXPECT_TRUE(glass->IsCompatibleWithGoal(ofGlass));
    // This goal was given no target, so the glass does not match it.
    EXPECT_FALSE(glass->IsCompatibleWithGoal(ofStone));
}

/// What a cell's snapshot holds for each content, read back into a new design record as the session would.
struct SnapshotRecord {
    std::string name;
    int layer = 0;
    ItemColor color = ItemColor::Unknown;
    // Taken from the XML itself, because the colour read back cannot tell an attribute that was
    // left out from a default.
    bool hasColor = false;
};

std::vector<SnapshotRecord> ReadBack(const Ref<Slot>& cell) {
    pugi::xml_document document;
    pugi::xml_node element = document.append_child("slot");
    cell->Serialize(element);
    std::vector<SnapshotRecord> records;
    for (const Ref<ISlotContent>& content : cell->Content()) {
        // pugixml returns the first child of that name, or an empty node if there is none. Reading
        // an attribute of an empty node is allowed and gives an empty one, so hasColor is then
        // false.
        const pugi::xml_node written = element.child(content->Name().c_str());
        const Ref<SlotContent> record = Make<SlotContent>(content->Name(), SlotContent::Type::Block);
        content->Deserialize(written, record);
        records.push_back({content->Name(), record->Item("layer")->Int(), record->Item("color")->ItemColor,
                           !written.attribute("color").empty()});
    }
    return records;
}

TEST_F(LayeredBlockersTest, ASnapshotOfTheCellKeepsEachBlockersLayerLeftAndItsOwnColour) {
    DrawBoard({"RGB-Y"});
    const Ref<Ice> ice = Place<Ice>("Ice", {0, 0}, 3);
    // One hit takes the ice from 3 to 2, so the snapshot must hold the layers left and not those
    // it was placed with.
    At(0, 0)->Hit(Make<HitContext>(At(0, 0)));
    ASSERT_EQ(ice->layer, 2);
    Place<Glass>("Glass", {1, 0}, 2);
    Place<Honey>("Honey", {2, 0}, 2);
    At(2, 0)->SetChip(nullptr);
    Place<LiquoriceLock>("LiquoriceLock", {3, 0}, 1);
    At(4, 0)->SetChip(nullptr);
    Place<Ground>("Ground", {4, 0}, 3);

    struct Case {
        int2 cell;
        const char* content;
        int layer;
        ItemColor color;
        bool hasColor;
    };
    for (const Case& c :
         {Case{{0, 0}, "Ice", 2, ItemColor::Red, true}, Case{{1, 0}, "Glass", 2, ItemColor::Unknown, false},
          Case{{2, 0}, "Honey", 2, ItemColor::Unknown, false},
          Case{{3, 0}, "LiquoriceLock", 1, ItemColor::Uncolored, true},
          Case{{4, 0}, "Ground", 3, ItemColor::Unknown, false}}) {
        // Without this flag, a cell that lacked the expected piece would skip every check below
        // and pass.
        bool found = false;
        for (const SnapshotRecord& record : ReadBack(At(c.cell.x, c.cell.y))) {
            if (record.name != c.content) {
                continue;
            }
            found = true;
            EXPECT_EQ(record.layer, c.layer) << c.content;
            EXPECT_EQ(record.hasColor, c.hasColor) << c.content;
            // For pieces that write no colour, the Unknown in the table is only a filler and is
            // not compared.
            if (c.hasColor) {
                EXPECT_EQ(record.color, c.color) << c.content;
            }
        }
        EXPECT_TRUE(found) << c.content;
    }
}

} // namespace

/*
 * Checks how dirt, the chips and ice above it, and stones respond to hits, and how the regions
 * that draw dirt follow its layers on the board and in a lesson's frame. The fixture builds cells
 * on demand instead of drawing a whole board, so a test places just the pieces it needs. Blows are
 * handed straight to a piece's Hit, whose return value is the score. Destruction is reported later
 * through a project event that the fixture records, so tests run frames until it arrives. Slots,
 * delegates and dirt renderers are static and have to be cleared between tests.
 */
#include "engine/assets/resources.h"
#include "engine/render/renderers/sprite_renderer.h"
#include "game/match3/board/contents/dirt.h"
#include "game/match3/board/hit_context.h"
#include "game/match3/board/slot.h"
#include "game/match3/chips/destroyable_chip.h"
#include "game/match3/chips/simple_chip.h"
#include "game/match3/kit/content/content.h"
#include "game/match3/levels/level_design.h"
#include "game/match3/session/project.h"
#include "game/match3/view/meshes/slot_renderer.h"
#include "game/match3/view/slot_highlight.h"
#include "support/engine_test.h"

#include <algorithm>
#include <pugixml.hpp>

using namespace Velder;

namespace {

class DirtAndStoneTest : public Testing::EngineTest {
protected:
    DirtAndStoneTest() {
        WriteAsset("resources/Test/Cell.yaml", "Slot: {}\n");
        WriteAsset("resources/Test/Plain.yaml", "SimpleChip: {}\n");
        Spawn("Content: { cItems: [Test/Cell, Test/Plain, Match3/Content/Stone, Match3/Content/Dirt, "
              "Match3/Content/DirtRenderers/DirtLayer1, Match3/Content/DirtRenderers/DirtLayer2, Match3/Content/Ice, "
              "Match3/Content/Effects/StoneBurst, Match3/Content/Effects/DirtBurst] }");
        // The handler is unowned and captures this, so it has to be removed before the fixture
        // goes away; the destructor does so.
        Project::onSlotContentDestroyed.Add(Delegate<void(const Ref<ISlotContent>&)>::Unowned(
            [this](const Ref<ISlotContent>& content) { destroyed.push_back(content); }));
    }

    ~DirtAndStoneTest() override {
        // Delegates go first, so that killing the contents on the next line no longer reaches the
        // handler above.
        Project::ClearDelegates();
        ILiveContent::KillEverything();
        Slot::all.Clear();
        // The regions are kept in a static map, and one left here would be found by the next test.
        Dirt::renderers = {};
    }

    Ref<Slot> Cell(int2 position) {
        // Asking twice for a position gives the same slot, which is how a stone or ice comes to
        // share a cell with dirt.
        if (const Ref<Slot> existing = Slot::HasSlot(position)) {
            return existing;
        }
        const Ref<Slot> slot = Content::Emit<Slot>("Cell");
        slot->position = position;
        // No field is assembled here, so the slot is made active and entered in Slot::all by hand.
        slot->isActiveSlot = true;
        Slot::all.Set(position, slot);
        return slot;
    }

    template <class T>
    Ref<T> Put(const std::string& name, int2 position) {
        const Ref<T> content = Content::Emit<T>(name);
        content->Setup(Cell(position));
        return content;
    }

    Ref<Dirt> PutDirt(int2 position, int layers) {
        const Ref<Dirt> dirt = Put<Dirt>("Dirt", position);
        // The layer count goes in through a design record, the same route a level's data takes.
        // Put has already tied the dirt to its slot, so dirt->slot can be passed on. A count of 0
        // is accepted and used by one test.
        const Ref<SlotContent> record = Make<SlotContent>("Dirt", SlotContent::Type::Modifier);
        record->Item("layer")->SetInt(layers);
        dirt->OnSetupByContentInfo(dirt->slot, record);
        return dirt;
    }

    static std::vector<int2> Drawn(int layer) {
        // A layer with no renderer gives an empty list, so an empty result does not tell a missing
        // region from one without cells.
        const Ref<SlotRenderer> renderer = Dirt::renderers.GetOr(layer);
        return renderer ? renderer->slots : std::vector<int2>{};
    }

    // Exactly one report is required: content reported twice fails this check just as content not
    // reported at all does.
    bool WasDestroyed(const Ref<ISlotContent>& content) const { return std::ranges::count(destroyed, content) == 1; }

    /// A blow as a match deals it: on the matched cells, for the reason given.
    static Ref<HitContext> Blow(const std::vector<Ref<Slot>>& cells, HitReason reason = HitReason::Matching) {
        return Make<HitContext>(cells, cells, reason);
    }

    std::vector<Ref<ISlotContent>> destroyed;
};

TEST_F(DirtAndStoneTest, EachLayerOfDirtHasItsOwnRegion) {
    PutDirt({0, 0}, 1);
    const Ref<Dirt> thick = PutDirt({1, 0}, 2);
    RunFrames(2);
    // Dirt two layers thick is drawn in both regions, so (1, 0) appears in each, while (0, 0) with
    // its single layer is in the first alone.
    EXPECT_EQ(Drawn(1), (std::vector<int2>{{0, 0}, {1, 0}}));
    EXPECT_EQ(Drawn(2), (std::vector<int2>{{1, 0}}));
    // The second region lies a little above the first and draws over it.
    const int baseOrder = Content::GetPrefab<SlotRenderer>("DirtLayer1")->sorting.order;
    for (const int layer : {1, 2}) {
        const Ref<SlotRenderer> region = Dirt::renderers.At(layer);
        EXPECT_EQ(region->sorting.order, baseOrder + layer);
        // The height is 0.02 for each layer: 0.02 for the first region and 0.04 for the second.
        EXPECT_NEAR(region->GetTransform()->Position().y, 0.02f * static_cast<float>(layer), 1e-6f);
        EXPECT_EQ(region->GetTransform()->LocalPosition().z, 0.0f);
    }

    // Taking a layer that is not the last scores nothing. The cell leaves the second region
    // without a frame being run, and stays in the first.
    EXPECT_EQ(thick->Hit(Blow({thick->slot})), 0);
    EXPECT_EQ(thick->layer, 1);
    EXPECT_EQ(Drawn(1), (std::vector<int2>{{0, 0}, {1, 0}}));
    EXPECT_TRUE(Drawn(2).empty());
}

// A lesson's frame shows the grass of the cells it frames above its shade, in the grass's own order below the frame's
// light, and follows the grass as it is cleared; the frame's other cells and the grass outside it show none.
TEST_F(DirtAndStoneTest, ALessonsFrameShowsTheGrassOfItsCellsAboveItsShade) {
    Content::main->cItems.push_back(
        {Resources::Load<VelderEntity>("Match3/Dialogue/SlotHighlight"), "Match3/Dialogue/SlotHighlight"});
    // Initialize is run again because the fixture had already built the content list before this
    // prefab was added.
    Content::main->Initialize();
    PutDirt({0, 0}, 1);
    PutDirt({1, 0}, 2);
    const Ref<Dirt> framed = PutDirt({3, 0}, 1);
    RunFrames(2);
    const Ref<SlotHighlight> highlight = Content::Emit<SlotHighlight>(Content::GetPrefab<SlotHighlight>());
    // Without autohide the frame stays up until the test hides it.
    highlight->autohide = false;
    // (5, 5) has neither slot nor dirt, and the dirt at (0, 0) is left out of the frame. Neither
    // may show up in the frame's grass.
    highlight->StartRoutine(highlight->Show({{1, 0}, {3, 0}, {5, 5}}));
    const auto inFrame = [&](int layer) -> Ref<SlotRenderer> {
        for (const Ref<SlotRenderer>& drawn : highlight->Entity()->GetComponentsInChildren<SlotRenderer>()) {
            // The frame's own renderer is passed over. The rest are told apart by the original
            // they share with the board's region of that layer, and null means the frame shows no
            // grass of that layer.
            if (drawn->Entity() != highlight->Entity() && drawn->original == Dirt::renderers.At(layer)->original) {
                return drawn;
            }
        }
        return nullptr;
    };
    for (const int layer : {1, 2}) {
        const Ref<SlotRenderer> drawn = inFrame(layer);
        ASSERT_TRUE(drawn) << "layer " << layer;
        EXPECT_EQ(drawn->sorting.LayerName(), "Foreground");
        EXPECT_LT(drawn->sorting.order, highlight->Entity()->GetComponent<SlotRenderer>()->sorting.order);
        EXPECT_EQ(drawn->GetTransform()->Position(), Dirt::renderers.At(layer)->GetTransform()->Position());
    }
    EXPECT_GT(inFrame(2)->sorting.order, inFrame(1)->sorting.order);
    EXPECT_EQ(inFrame(1)->slots, (std::vector<int2>{{1, 0}, {3, 0}}));
    EXPECT_EQ(inFrame(2)->slots, (std::vector<int2>{{1, 0}}));

    framed->Hit(Blow({framed->slot}));
    // The frame's copy is given frames to follow the board: the single layer at (3, 0) is gone,
    // and (1, 0) stays.
    RunFrames(2);
    EXPECT_EQ(inFrame(1)->slots, (std::vector<int2>{{1, 0}}));

    highlight->StartRoutine(highlight->Hide(false));
    RunFrames(20);
    EXPECT_FALSE(inFrame(1));
    EXPECT_FALSE(inFrame(2));
    // Hiding removes the frame's copies but leaves the board's region, which now lacks just the
    // cell that was cleaned.
    EXPECT_EQ(Drawn(1), (std::vector<int2>{{0, 0}, {1, 0}}));
}

// What grass hides in play stays hidden under it in a lesson's frame: a gummy bear's picture, on the board's layer
// beneath the grass, is lifted with it, not above it, while the cell's piece stands over both.
TEST_F(DirtAndStoneTest, ALessonsFrameKeepsWhatTheGrassHidesUnderIt) {
    Content::main->cItems.push_back(
        {Resources::Load<VelderEntity>("Match3/Dialogue/SlotHighlight"), "Match3/Dialogue/SlotHighlight"});
    Content::main->Initialize();
    PutDirt({3, 0}, 1);
    // The sorting is read from the real prefab, so the test follows whatever layer and order the
    // bear's picture is given there.
    const Ref<Renderer> authored = Resources::Load<VelderEntity>("Match3/Content/GummyBear")
                                       ->GetTransform()
                                       ->Find("Icon")
                                       ->Entity()
                                       ->GetComponent<Renderer>();
    // Bear and piece are bare sprites placed under the cell's transform, where the frame finds
    // what it has to lift.
    const Ref<SpriteRenderer> bear =
        VelderEntity::Create("Bear", Cell({3, 0})->GetTransform())->AddComponent<SpriteRenderer>();
    bear->sortingLayerId = authored->sortingLayerId;
    bear->sortingOrder = authored->sortingOrder;
    const Ref<SpriteRenderer> piece =
        VelderEntity::Create("Piece", Cell({3, 0})->GetTransform())->AddComponent<SpriteRenderer>();
    piece->SetSortingLayerName("Chips");
    RunFrames(2);
    // In play the bear lies on the grass's layer, beneath it.
    const SortingLayerAndOrder inPlay = Dirt::renderers.At(1)->sorting;
    // These are the premises of the test. Were the bear not beneath the grass on the same layer in
    // play, its order inside the frame would prove nothing.
    ASSERT_EQ(bear->sortingLayerId, inPlay.layerID);
    ASSERT_LT(bear->sortingOrder, inPlay.order);

    const Ref<SlotHighlight> highlight = Content::Emit<SlotHighlight>(Content::GetPrefab<SlotHighlight>());
    highlight->autohide = false;
    highlight->StartRoutine(highlight->Show({{3, 0}}));
    Ref<SlotRenderer> grass;
    for (const Ref<SlotRenderer>& drawn : highlight->Entity()->GetComponentsInChildren<SlotRenderer>()) {
        // The cell has one layer of dirt, so a single renderer besides the frame's own is
        // expected.
        if (drawn->Entity() != highlight->Entity()) {
            grass = drawn;
        }
    }
    ASSERT_TRUE(grass);
    EXPECT_EQ(bear->SortingLayerName(), "Foreground");
    EXPECT_LT(bear->sortingOrder, grass->sorting.order);
    EXPECT_GT(piece->sortingOrder, grass->sorting.order);

    highlight->StartRoutine(highlight->Hide(false));
    RunFrames(20);
    // Hiding has to put back both the layer and the order that the frame changed.
    EXPECT_EQ(bear->sortingLayerId, authored->sortingLayerId);
    EXPECT_EQ(bear->sortingOrder, authored->sortingOrder);
}

TEST_F(DirtAndStoneTest, OnlyABlowAimedAtItsCellCleansDirt) {
    const Ref<Dirt> dirt = PutDirt({0, 0}, 2);
    RunFrames(2);
    // The blow names (1, 0) alone, so the dirt at (0, 0) ignores it even though its own Hit was
    // called.
    EXPECT_EQ(dirt->Hit(Blow({Cell({1, 0})})), 0);
    EXPECT_EQ(dirt->layer, 2);
    // A hit without a context is not tied to a cell and takes a layer, from 2 to 1.
    dirt->Hit(nullptr);
    EXPECT_EQ(dirt->layer, 1);
}

TEST_F(DirtAndStoneTest, TheLastLayerScoresTwoAndLeavesTheRegionsAtOnce) {
    PutDirt({0, 0}, 1);
    // The second patch shares the region with the first, so the region must lose one cell and keep
    // the other.
    const Ref<Dirt> dirt = PutDirt({1, 0}, 1);
    RunFrames(2);
    EXPECT_EQ(dirt->Hit(Blow({dirt->slot})), 2);
    RunFrames(2);
    EXPECT_EQ(Drawn(1), (std::vector<int2>{{0, 0}}));
    // The report of the destruction may come after the cell has left the region, so it is waited
    // for separately.
    EXPECT_TRUE(RunUntil([&] { return WasDestroyed(dirt); }, 2));
}

TEST_F(DirtAndStoneTest, DirtUnderAStoneIsNotCleaned) {
    const Ref<Dirt> dirt = PutDirt({0, 0}, 1);
    Put<StoneChip>("Stone", {0, 0});
    RunFrames(2);
    // The stone stands in the same cell, and a blow aimed right at that cell still takes nothing
    // from the dirt.
    EXPECT_EQ(dirt->Hit(Blow({dirt->slot})), 0);
    EXPECT_EQ(dirt->layer, 1);
}

TEST_F(DirtAndStoneTest, IceWithALayerToSpareShieldsTheDirtUnderIt) {
    for (const int iceLayers : {2, 1, 0}) {
        SCOPED_TRACE(iceLayers);
        // The ice count doubles as the column, so each round gets a fresh cell.
        const int2 cell{iceLayers, 0};
        const Ref<Dirt> dirt = PutDirt(cell, 2);
        Put<ISlotContent>("Ice", cell)->Layered()->layer = iceLayers;
        RunFrames(2);
        EXPECT_EQ(dirt->Hit(Blow({dirt->slot})), 0);
        // With 2 layers of ice the dirt keeps its 2. With 1 or 0 the same blow reaches it and
        // leaves 1. The score is 0 each time, as the last layer of dirt is not reached.
        EXPECT_EQ(dirt->layer, iceLayers > 1 ? 2 : 1);
    }
}

TEST_F(DirtAndStoneTest, DirtWritesItsLayersAsAnAttributeAndRefusesOneThatIsNoNumber) {
    const Ref<Dirt> dirt = PutDirt({0, 0}, 2);
    pugi::xml_document document;
    pugi::xml_node element = document.append_child("c");
    dirt->Serialize(element);
    EXPECT_STREQ(element.attribute("layer").value(), "2");
    const Ref<SlotContent> record = Make<SlotContent>("Dirt", SlotContent::Type::Modifier);
    dirt->Deserialize(element, record);
    EXPECT_EQ(record->Item("layer")->Int(), 2);

    for (const char* bad : {"", "two"}) {
        pugi::xml_node wrong = document.append_child("c");
        // The empty string stands for a node without the attribute, so both a missing and an
        // unreadable number are tried.
        if (*bad != 0) {
            wrong.append_attribute("layer") = bad;
        }
        const Ref<SlotContent> untouched = Make<SlotContent>("Dirt", SlotContent::Type::Modifier);
        EXPECT_ANY_THROW(dirt->Deserialize(wrong, untouched)) << bad;
        // The exception must come before anything is written, leaving the record without the
        // parameter.
        EXPECT_FALSE(untouched->HasParameter("layer")) << bad;
    }
}

TEST_F(DirtAndStoneTest, ABoardWhoseDirtShowedNoLayerLeavesTheNextBoardDrawn) {
    PutDirt({0, 0}, 0);
    RunFrames(2);
    EXPECT_TRUE(Dirt::renderers.empty());
    // Clears the board as the fixture's destructor does, but leaves Dirt::renderers alone, since
    // what carries over in it to the next board is being tested.
    ILiveContent::KillEverything();
    Slot::all.Clear();
    RunFrames(1);

    PutDirt({2, 2}, 1);
    RunFrames(2);
    EXPECT_EQ(Drawn(1), (std::vector<int2>{{2, 2}}));
}

TEST_F(DirtAndStoneTest, AStoneBreaksOnceFromTheMatchBesideIt) {
    const Ref<StoneChip> stone = Put<StoneChip>("Stone", {1, 1});
    const Ref<SimpleChip> left = Put<SimpleChip>("Plain", {0, 1});
    const Ref<SimpleChip> below = Put<SimpleChip>("Plain", {1, 0});
    const Ref<SimpleChip> corner = Put<SimpleChip>("Plain", {0, 0});
    // One context serves all three hits, as in a real match. The stone at (1, 1) has two straight
    // neighbours in it, (0, 1) and (1, 0), and so is reached twice but must break once.
    const Ref<HitContext> match = Blow({left->slot, below->slot, corner->slot});
    left->Hit(match);
    below->Hit(match);
    corner->Hit(match);
    EXPECT_TRUE(RunUntil([&] { return WasDestroyed(stone); }, 2));
    // More frames give a second report time to arrive, which would make the next check fail.
    RunFrames(10);
    EXPECT_TRUE(WasDestroyed(stone));
    EXPECT_TRUE(WasDestroyed(left) && WasDestroyed(below) && WasDestroyed(corner));
}

TEST_F(DirtAndStoneTest, OnlyAStraightNeighbourInAMatchBreaksAStone) {
    // Three near misses surround this stone: a matched chip at its corner, a straight neighbour
    // that is blown up instead of matched, and a straight neighbour that is matched but is itself
    // a stone.
    const Ref<StoneChip> stone = Put<StoneChip>("Stone", {1, 1});
    const Ref<StoneChip> besideStone = Put<StoneChip>("Stone", {1, 2});
    const Ref<SimpleChip> diagonal = Put<SimpleChip>("Plain", {0, 0});
    const Ref<SimpleChip> bombed = Put<SimpleChip>("Plain", {2, 1});
    diagonal->Hit(Blow({diagonal->slot}));
    bombed->Hit(Blow({bombed->slot}, HitReason::BombExplosion));
    EXPECT_TRUE(RunUntil([&] { return WasDestroyed(diagonal) && WasDestroyed(bombed); }, 2));

    besideStone->Hit(Blow({besideStone->slot}));
    EXPECT_TRUE(RunUntil([&] { return WasDestroyed(besideStone); }, 2));
    // The neighbours are gone by now; the extra frames would reveal a break that came late.
    RunFrames(10);
    EXPECT_FALSE(WasDestroyed(stone));
}

} // namespace

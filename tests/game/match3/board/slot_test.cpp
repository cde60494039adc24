/*
 * Checks how a cell holds, shields, hits and releases its contents. The small blocks and modifiers
 * defined here stand in for real pieces: their rewards differ, so the number returned by a hit
 * tells which piece took it. Tests place cells with AddSlot, link them with Slot::InitializeAll
 * where neighbours, falls or hits matter, then attach contents with Put. Destruction runs as a
 * routine over frames, so its later stages show only after RunFrames, RunSeconds or RunUntil.
 * Cells, gravity locks and Project events are static state shared by the whole board, which the
 * fixture empties after each test.
 */
#include "../board_fixture.h"

#include "engine/core/reflection/type_builder.h"
#include "engine/render/renderers/sprite_renderer.h"
#include "game/match3/board/contents/big_object.h"
#include "game/match3/board/field_assistant.h"
#include "game/match3/board/hit_context.h"
#include "game/match3/session/project.h"

#include <gmock/gmock.h>
#include <pugixml.hpp>

using namespace Velder;
using testing::ElementsAre;

namespace {

/// A block that loses layers and then breaks over a few frames.
class Crate final : public IBlock, public ILayered, public IDestroyable {
public:
    // Describing the field lets a test choose the starting layers in YAML, as in "{ Crate: {
    // layer: 2 } }".
    static void Describe(TypeBuilder<Crate>& type) { type.Field("layer", &Crate::layer); }

    bool CanItContainChip() const override { return false; }
    int GetLayerCount() const override { return 3; }
    // Records the layers left after each peel. The hit that breaks the crate adds nothing here, so
    // a crate of three layers ends with 2, 1.
    void OnChangeLayer(int left) override { shown.push_back(left); }
    int DestroyLayerReward() const override { return 1; }
    // Differs from the reward for a layer, so a returned 5 can only be the break and a returned 1
    // only a peeled layer.
    int DestroyReward() const override { return 5; }
    Routine Destroying() override {
        for (int i = 0; i < 3; ++i) {
            co_yield NextFrame{};
        }
    }

    std::vector<int> shown;
};
VELDER_REGISTER(Crate);

// A modifier whose destruction lasts as long as the test wants: the routine yields frame after
// frame until released is set. Setting released before the hit makes the routine finish without
// waiting.
class Moss final : public ISlotModifier, public IDestroyable {
public:
    static void Describe(TypeBuilder<Moss>&) {}

    int DestroyReward() const override { return 2; }
    Routine Destroying() override {
        while (!released) {
            co_yield NextFrame{};
        }
    }

    bool released = false;
};
VELDER_REGISTER(Moss);

/// Covers two by two cells and never breaks.
class Boulder final : public IBigBlock {
public:
    bool CanItContainChip() const override { return false; }
    std::vector<int2> Shape() const override { return {{0, 0}, {1, 0}, {0, 1}, {1, 1}}; }
};
VELDER_REGISTER(Boulder);

class SlotTest : public Testing::BoardTest {};

} // namespace

TEST_F(SlotTest, LinkingFindsNeighboursAndFallsAcrossHoles) {
    // A column with a hole at y = 1, and a cell standing alone beside the top.
    const Ref<Slot> bottom = AddSlot({0, 0});
    const Ref<Slot> top = AddSlot({0, 2});
    const Ref<Slot> lone = AddSlot({1, 2});
    Slot::InitializeAll();

    EXPECT_EQ(top->Near(Side::Right), lone);
    // The cell diagonally below would be (1, 1), which was never added. A missing neighbour and
    // Side::Null both answer null.
    EXPECT_EQ(top->Near(Side::BottomRight), nullptr);
    EXPECT_EQ(top->Near(Side::Null), nullptr);
    // Only one neighbour exists, yet there are nine entries: sides without a cell are kept as null
    // entries rather than left out.
    EXPECT_EQ(top->nearSlot.size(), 9u);
    // The fall skips the empty position y = 1 and links y = 2 straight to y = 0, although the two
    // cells are not neighbours.
    EXPECT_EQ(top->falling.At(Side::Bottom), bottom);
    EXPECT_EQ(lone->falling.At(Side::Bottom), nullptr);
    EXPECT_EQ(bottom->falling.At(Side::Bottom), nullptr);
    EXPECT_EQ(top->EntrySide(), Side::Top);
    // Linking leaves the list of usable cells unset, which means no restriction, not that every
    // cell is barred.
    EXPECT_FALSE(Slot::interactive);
    EXPECT_TRUE(bottom->isActiveSlot);
}

TEST_F(SlotTest, AWallCutsTheFall) {
    const Ref<Slot> lower = AddSlot({0, 0});
    const Ref<Slot> upper = AddSlot({0, 1});
    Slot::InitializeAll();
    ASSERT_EQ(upper->falling.At(Side::Bottom), lower);
    // The lower cell still exists, but the link to it is cut. That is what tells a wall from a
    // hole: a hole has no cell at the position below and is skipped, while a cut link ends the
    // fall.
    upper->nearSlot.Set(Side::Bottom, nullptr);
    // InitializeAll has already stored the fall, so it has to be computed again after the link
    // changes.
    upper->CulculateFallingSlot();
    EXPECT_EQ(upper->falling.At(Side::Bottom), nullptr);
}

TEST_F(SlotTest, TheInteractiveListDecidesWhichCellsThePlayerMayUse) {
    const Ref<Slot> a = AddSlot({0, 0});
    const Ref<Slot> b = AddSlot({1, 0});
    const Ref<Slot> c = AddSlot({2, 0});
    // Before InitializeAll a cell is not usable, even with no list set.
    EXPECT_FALSE(Slot::IsInteractive(a));
    Slot::InitializeAll();
    EXPECT_TRUE(Slot::IsInteractive(a));
    // Once a list is set, only the positions in it stay usable: (1, 0) is missing, so the middle
    // cell drops out while both its neighbours remain.
    Slot::interactive = std::vector<int2>{{0, 0}, {2, 0}};
    EXPECT_TRUE(Slot::IsInteractive(a));
    EXPECT_FALSE(Slot::IsInteractive(b));
    EXPECT_TRUE(Slot::IsInteractive(c));
}

TEST_F(SlotTest, ABlockShieldsTheModifiersUntilItBreaks) {
    const Ref<Slot> slot = AddSlot({0, 0});
    Slot::InitializeAll();
    // Two layers give one peeling hit and one breaking hit: the first returns 1 and leaves one
    // layer, the second returns 5.
    const Ref<Crate> crate = Put<Crate>(slot, "{ Crate: { layer: 2 } }");
    const Ref<Moss> moss = Put<Moss>(slot, "{ Moss: ~ }");
    int layerEvents = 0;
    Object listener;
    Project::onChangeLayer.Add(&listener, [&](const Ref<ISlotContent>&) { ++layerEvents; });

    EXPECT_EQ(slot->GetCurrentContent(), crate);
    // The block comes before the modifiers in the list of contents.
    EXPECT_THAT(slot->Content(), ElementsAre(crate, moss));
    EXPECT_EQ(slot->Hit(), 1);
    EXPECT_THAT(crate->shown, ElementsAre(1));
    EXPECT_EQ(layerEvents, 1);
    EXPECT_FALSE(moss->destroying);

    EXPECT_EQ(slot->Hit(), 5);
    EXPECT_TRUE(crate->destroying);
    EXPECT_FALSE(moss->destroying);
    // No frame has run since the break, so the crate is still in the cell. It earns nothing more
    // and still shields the moss, whose reward of 2 would otherwise be returned.
    EXPECT_EQ(slot->Hit(), 0);
}

TEST_F(SlotTest, WithoutABlockTheModifiersTakeTheHit) {
    const Ref<Slot> slot = AddSlot({0, 0});
    const Ref<Slot> outside = AddSlot({1, 0});
    Slot::InitializeAll();
    const Ref<Moss> moss = Put<Moss>(slot, "{ Moss: ~ }");
    const Ref<Moss> other = Put<Moss>(outside, "{ Moss: ~ }");
    // An inactive cell ignores hits altogether, so its moss survives the same call that destroys
    // the moss next door.
    outside->isActiveSlot = false;

    EXPECT_EQ(outside->Hit(), 0);
    EXPECT_FALSE(other->destroying);
    EXPECT_EQ(slot->Hit(), 2);
    EXPECT_TRUE(moss->destroying);
}

// Follows one destruction through its stages: the hit pays and marks the piece at once, the glow
// starts after the delay, the prepare event and the gravity lock come a frame later, and the
// destroyed events follow once the piece's own routine ends.
TEST_F(SlotTest, DestructionWaitsForTheDelayThenLocksGravityUntilItsAnimationEnds) {
    const Ref<Slot> slot = AddSlot({0, 0});
    Slot::InitializeAll();
    slot->glowSprite = Spawn("{ SpriteRenderer: ~, active: false }")->GetComponent<SpriteRenderer>();
    const Ref<Moss> moss = Put<Moss>(slot, "{ Moss: ~ }");
    std::vector<std::string> events;
    Object listener;
    Project::onSlotContentPrepareToDestroy.Add(&listener,
                                               [&](const Ref<ISlotContent>&) { events.push_back("prepare"); });
    Project::onSlotContentDestroyed.Add(&listener, [&](const Ref<ISlotContent>& gone) {
        // By the time listeners hear of the destruction the cell has already let go of the piece,
        // so they may look at the cell as it will be from now on.
        EXPECT_FALSE(slot->Content().size());
        EXPECT_EQ(gone, moss);
        events.push_back("destroyed");
    });
    Project::onSomeContentDestroyed.Add(&listener, [&] { events.push_back("some"); });

    const Ref<HitContext> blow = Make<HitContext>(slot, HitReason::Matching);
    blow->delay = 0.5f;
    EXPECT_EQ(slot->Hit(blow), 2);
    EXPECT_TRUE(moss->destroying);
    EXPECT_EQ(moss->context, blow);
    // The delay is taken when the hit lands. Clearing it on the shared context afterwards must not
    // bring the destruction forward, which the dark glow after 0.45 s confirms.
    blow->delay = 0;

    RunSeconds(0.45f);
    EXPECT_FALSE(slot->glowSprite->Entity()->IsActiveSelf());
    EXPECT_TRUE(events.empty());
    // The search runs from 0.45 s to about 0.65 s, a window around the delay of 0.5 s.
    EXPECT_TRUE(RunUntil([&] { return slot->glowSprite->Entity()->IsActiveSelf(); }, 0.2f));
    EXPECT_TRUE(events.empty());
    RunFrames(1);
    EXPECT_THAT(events, ElementsAre("prepare"));
    // The piece itself is the entry in the list, and it stays there for as long as its routine
    // runs.
    EXPECT_THAT(ISlotContent::gravityLockers, ElementsAre(moss));

    RunFrames(5);
    EXPECT_THAT(ISlotContent::gravityLockers, ElementsAre(moss));
    // A piece already being destroyed pays nothing when hit again.
    EXPECT_EQ(slot->Hit(), 0);
    moss->released = true;
    RunFrames(2);
    EXPECT_THAT(events, ElementsAre("prepare", "destroyed", "some"));
    EXPECT_TRUE(ISlotContent::gravityLockers.empty());
    // The reference tests false once its object has been destroyed, even though the variable was
    // never cleared.
    EXPECT_FALSE(moss);
    // The glow has a time of its own and outlasts the piece, so it needs these further frames to
    // go out.
    RunSeconds(0.3f);
    EXPECT_FALSE(slot->glowSprite->Entity()->IsActiveSelf());
}

TEST_F(SlotTest, AListenerThatFailsOnAPieceAboutToGoNeitherKeepsItInItsCellNorReachesTheListenersAfterIt) {
    const Ref<Slot> slot = AddSlot({0, 0});
    Slot::InitializeAll();
    const Ref<Moss> moss = Put<Moss>(slot, "{ Moss: ~ }");
    // Released in advance, so nothing but the failing listener could hold the destruction up.
    moss->released = true;
    Object listener;
    int later = 0;
    Project::onSlotContentPrepareToDestroy.Add(
        &listener, [](const Ref<ISlotContent>&) { throw InvalidOperationException("the goal's counter is gone"); });
    // Added after the throwing listener and therefore never reached: the exception ends that one
    // round of calls, but not the destruction that raised the event.
    Project::onSlotContentPrepareToDestroy.Add(&listener, [&](const Ref<ISlotContent>&) { ++later; });
    int destroyed = 0;
    Project::onSlotContentDestroyed.Add(&listener, [&](const Ref<ISlotContent>&) { ++destroyed; });
    ExpectLoggedError("the goal's counter is gone");

    EXPECT_EQ(slot->Hit(), 2);
    EXPECT_TRUE(RunUntil([&] { return !moss; }, 1));
    EXPECT_EQ(later, 0);
    EXPECT_EQ(destroyed, 1);
    EXPECT_TRUE(slot->Content().empty());
    EXPECT_TRUE(ISlotContent::gravityLockers.empty());
}

TEST_F(SlotTest, LayersPeelOneByOneBeforeTheBreak) {
    const Ref<Slot> slot = AddSlot({0, 0});
    Slot::InitializeAll();
    const Ref<Crate> crate = Put<Crate>(slot, "{ Crate: { layer: 3 } }");
    // A content accepts a hit without a context. From layer 3 the calls leave 2, then 1, and the
    // third breaks the crate.
    EXPECT_EQ(crate->Hit(nullptr), 1);
    EXPECT_EQ(crate->Hit(nullptr), 1);
    EXPECT_FALSE(crate->destroying);
    EXPECT_EQ(crate->Hit(nullptr), 5);
    EXPECT_TRUE(crate->destroying);
    EXPECT_THAT(crate->shown, ElementsAre(2, 1));
    EXPECT_TRUE(RunUntil([&] { return !crate; }, 1));
    EXPECT_EQ(slot->block, nullptr);
}

TEST_F(SlotTest, HidingRemovesAtOnceWithoutEvents) {
    const Ref<Slot> slot = AddSlot({0, 0});
    Slot::InitializeAll();
    const Ref<Moss> moss = Put<Moss>(slot, "{ Moss: ~ }");
    // Starts a destruction whose routine would wait on released for ever, so Hide has to cut it
    // short as well as remove the piece.
    slot->Hit();
    int events = 0;
    Object listener;
    Project::onSlotContentPrepareToDestroy.Add(&listener, [&](const Ref<ISlotContent>&) { ++events; });
    Project::onSlotContentDestroyed.Add(&listener, [&](const Ref<ISlotContent>&) { ++events; });
    moss->Hide();
    // The one entry left is the cell, which AddSlot registers as live content too. The moss leaves
    // the list within the call, while its object goes in the following frames.
    EXPECT_TRUE(ILiveContent::all.size() == 1u);
    RunFrames(3);
    EXPECT_FALSE(moss);
    EXPECT_EQ(events, 0);
    EXPECT_TRUE(ISlotContent::gravityLockers.empty());
}

TEST_F(SlotTest, KillingAContentReleasesEveryLockItHeld) {
    const Ref<Slot> slot = AddSlot({0, 0});
    const Ref<Moss> moss = Put<Moss>(slot, "{ Moss: ~ }");
    // The locks are placed by hand, without a destruction behind them. One left over by a dead
    // piece would go on holding chips up, so Kill has to clear both lists.
    ISlotContent::gravityLockers.push_back(moss);
    ISlotContent::rainbowLockers.push_back(moss);
    moss->Kill();
    EXPECT_TRUE(ISlotContent::gravityLockers.empty());
    EXPECT_TRUE(ISlotContent::rainbowLockers.empty());
}

TEST_F(SlotTest, CarpetIsRefusedWhereTheNextHitWouldNotClearTheCell) {
    const Ref<Slot> slot = AddSlot({0, 0});
    const Ref<Crate> crate = Put<Crate>(slot, "{ Crate: { layer: 2 } }");
    // With two layers the next hit only peels one and the cell stays covered, so the request is
    // refused. With one layer left the same request is accepted.
    slot->SetPutCarpet(true);
    EXPECT_FALSE(slot->PutCarpet());
    crate->layer = 1;
    slot->SetPutCarpet(true);
    EXPECT_TRUE(slot->PutCarpet());
    slot->SetPutCarpet(false);
    EXPECT_FALSE(slot->PutCarpet());

    const Ref<Slot> guarded = AddSlot({1, 0});
    // A permanent blocker refuses carpet even at one layer, where an ordinary crate would allow
    // it.
    guarded->UndeadBlocker = Put<Crate>(guarded, "{ Crate: { layer: 1 } }");
    guarded->SetPutCarpet(true);
    EXPECT_FALSE(guarded->PutCarpet());
}

TEST_F(SlotTest, DetachedBlocksGiveWayToThePermanentOne) {
    const Ref<Slot> slot = AddSlot({0, 0});
    const Ref<Crate> keeper = Put<Crate>(slot, "{ Crate: { layer: 1 } }");
    slot->UndeadBlocker = keeper;
    const Ref<Crate> crate = Put<Crate>(slot, "{ Crate: { layer: 1 } }");
    EXPECT_EQ(slot->block, crate);
    // The keeper is not the current block at this point, so detaching it must leave the crate in
    // place.
    slot->DetachContent(keeper);
    EXPECT_EQ(slot->block, crate);
    slot->DetachContent(crate);
    // The cell falls back to its UndeadBlocker instead of becoming empty, even though the keeper
    // was detached a moment ago.
    EXPECT_EQ(slot->block, keeper);
    EXPECT_EQ(slot->GetColor(), ItemColor::Unknown);
}

TEST_F(SlotTest, ABigBlockLeavesAllItsCellsAtOnce) {
    // The second pair is a size, not a far corner: this makes the four cells from (0, 0) to (1,
    // 1).
    AddSlots({{0, 0}, {2, 2}});
    const Ref<Slot> anchor = Slot::HasSlot(0, 0);
    const Ref<Crate> keeper = Put<Crate>(Slot::HasSlot(1, 1), "{ Crate: { layer: 1 } }");
    Slot::HasSlot(1, 1)->UndeadBlocker = keeper;
    const Ref<Boulder> boulder = Spawn("{ Boulder: ~ }")->GetComponent<Boulder>();
    // The anchor is at (0, 0), so the offsets of the shape are also the grid positions of the
    // cells it covers.
    for (const int2 offset : boulder->Shape()) {
        Slot::HasSlot(offset)->AttachContent(boulder);
    }
    anchor->DetachContent(boulder);
    EXPECT_EQ(Slot::HasSlot(0, 0)->block, nullptr);
    EXPECT_EQ(Slot::HasSlot(1, 0)->block, nullptr);
    EXPECT_EQ(Slot::HasSlot(0, 1)->block, nullptr);
    // Detaching from the anchor reaches this cell too, and here the permanent block returns where
    // the other three become empty.
    EXPECT_EQ(Slot::HasSlot(1, 1)->block, keeper);
}

TEST_F(SlotTest, ContentsNameTheClipsTheyPlay) {
    const Ref<Slot> slot = AddSlot({0, 0});
    const Ref<Crate> crate = Put<Crate>(slot, "{ Crate: { layer: 1 } }");
    const Ref<Moss> moss = Put<Moss>(slot, "{ Moss: ~ }");
    // The crate has layers, so it adds LayerDown after the names it shares with the moss.
    EXPECT_THAT(crate->GetAnimationNames(), ElementsAre("Awake", "Flashing", "Destroying", "LayerDown"));
    EXPECT_THAT(moss->GetSoundNames(), ElementsAre("Awake", "Flashing", "Destroying"));
    EXPECT_THAT(slot->GetAnimationNames(), ElementsAre("Highlight", "Unlight"));
}

TEST_F(SlotTest, ContentsTurnAgainstTheirCellsGravity) {
    const Ref<Slot> slot = AddSlot({0, 0});
    EXPECT_EQ(ISlotContent::GetSideRotation(slot), (Vector3{0, 0, 0}));
    // Replaces the computed falls with a single upward one, so the content is turned upside down.
    slot->falling = {{Side::Top, nullptr}};
    EXPECT_EQ(ISlotContent::GetSideRotation(slot), (Vector3{0, 0, 180}));
    EXPECT_EQ(ISlotContent::GetSideRotation(Side::Right), (Vector3{0, 0, 270}));
    // Diagonal sides give no turn.
    EXPECT_EQ(ISlotContent::GetSideRotation(Side::TopLeft), (Vector3{0, 0, 0}));
}

TEST_F(SlotTest, ABlowWithCellsIsAnnouncedOnceAndOneWithoutIsNot) {
    AddSlots({{0, 0}, {3, 1}});
    std::vector<std::size_t> announced;
    Object listener;
    Project::onHitSolution.Add(&listener, [&](const Ref<HitContext>& blow) {
        EXPECT_EQ(blow->reason, HitReason::BombExplosion);
        announced.push_back(blow->group->size());
    });
    const std::vector<Ref<Slot>> row{Slot::HasSlot(0, 0), Slot::HasSlot(1, 0), Slot::HasSlot(2, 0)};
    // Creating the context is what raises the event. The cells being hit form the group; a single
    // hitter still becomes a hitterGroup of one.
    const Ref<HitContext> withCells = Make<HitContext>(Slot::HasSlot(0, 0), row, HitReason::BombExplosion);
    // The same three cells passed without a separate hitter are the hitters, not the targets. The
    // group stays null and nothing is announced.
    const Ref<HitContext> hitterOnly = Make<HitContext>(row, HitReason::BombExplosion);
    EXPECT_THAT(announced, ElementsAre(3u));
    EXPECT_EQ(withCells->hitterGroup.size(), 1u);
    EXPECT_FALSE(hitterOnly->group);
    EXPECT_EQ(hitterOnly->hitterGroup.size(), 3u);
}

TEST_F(SlotTest, ClearingTheBoardEventsKeepsTheFrameHook) {
    int calls = 0;
    Object listener;
    Project::onSwapStart.Add(&listener, [&] { ++calls; });
    Project::onChipLand.Add(&listener, [&](const Ref<Slot>&) { ++calls; });
    Project::update.Add(&listener, [&] { ++calls; });
    // The fixture makes this call after each test, so whatever it keeps must be able to live on
    // across boards.
    Project::ClearDelegates();
    Project::onSwapStart.Raise();
    Project::onChipLand.Raise(nullptr);
    EXPECT_EQ(calls, 0);
    Project::update.Raise();
    EXPECT_EQ(calls, 1);
}

namespace {

// Adds what chips and carpet need: a Content that lists the carpet template and a FieldAssistant.
// The asset is written before the Content naming it is spawned.
class SlotChipTest : public Testing::BoardTest {
protected:
    SlotChipTest() {
        WriteAsset("resources/Pieces.yaml", R"(
library:
  Carpet: { Carpet: ~ }
)");
        Spawn("{ Content: { cItems: [Pieces/Carpet] }, FieldAssistant: ~ }");
    }

    /// By the template's name, which stays the same when the game's own carpet takes the place of this one.
    static bool HasCarpet(const Ref<Slot>& slot) {
        const std::vector<Ref<ISlotContent>> contents = slot->Content();
        return std::ranges::any_of(contents,
                                   [](const Ref<ISlotContent>& content) { return content->Name() == "Carpet"; });
    }

    Ref<IChip> PutChip(const Ref<Slot>& slot, const std::string& color = "Red") {
        return Put<IChip>(slot, "{ SimpleChip: { color: " + color + " } }");
    }
};

} // namespace

TEST_F(SlotChipTest, AChipTakenByAnotherCellLeavesItsFormerCellEmpty) {
    const Ref<Slot> from = AddSlot({0, 1});
    const Ref<Slot> to = AddSlot({0, 0});
    const Ref<IChip> chip = PutChip(from);
    // The world position is kept through the change of parent, so the chip does not jump to its
    // new cell when it is taken over.
    const Vector3 where = chip->GetTransform()->Position();
    to->SetChip(chip);
    EXPECT_EQ(from->Chip(), nullptr);
    EXPECT_EQ(to->Chip(), chip);
    EXPECT_EQ(chip->slot, to);
    EXPECT_EQ(chip->GetTransform()->Parent(), to->GetTransform());
    EXPECT_EQ(chip->GetTransform()->Position(), where);

    const Ref<IChip> other = PutChip(from, "Blue");
    // Taking the chip back clears three links at once: the blue chip loses its cell, the other
    // cell loses its chip, and the red chip changes owner.
    from->SetChip(chip);
    EXPECT_EQ(other->slot, nullptr);
    EXPECT_EQ(to->Chip(), nullptr);
    from->SetChip(nullptr);
    EXPECT_EQ(chip->slot, nullptr);
}

TEST_F(SlotChipTest, ModifiersAreHitBeforeTheCarpetIsOrderedAndTheChipHit) {
    const Ref<Slot> slot = AddSlot({0, 0});
    Slot::InitializeAll();
    const Ref<Moss> moss = Put<Moss>(slot, "{ Moss: ~ }");
    const Ref<IChip> chip = PutChip(slot);
    slot->SetPutCarpet(true);
    ASSERT_TRUE(slot->PutCarpet());

    std::vector<std::string> order;
    Object listener;
    // Each entry notes which pieces were already being destroyed when the content arrived. "Carpet
    // after moss" without "after chip" therefore proves the order modifiers, carpet, chip.
    Project::onSlotContentAdded.Add(&listener, [&](const Ref<ISlotContent>& added) {
        order.push_back(added->Name() + (moss->destroying ? " after moss" : "") +
                        (chip->destroying ? " after chip" : ""));
    });
    // The moss pays 2 and the chip the remaining 1; the carpet adds nothing to the sum.
    EXPECT_EQ(slot->Hit(), 3);
    EXPECT_THAT(order, ElementsAre("Carpet after moss"));
    EXPECT_TRUE(chip->destroying);

    // Neither a direct request nor another scored hit lays a second carpet, so the count of
    // additions stays at one.
    slot->AddCarpet(nullptr);
    slot->HitAndScore();
    EXPECT_EQ(order.size(), 1u);
    EXPECT_TRUE(HasCarpet(slot));
}

TEST_F(SlotChipTest, AnEmptyCellOrdersCarpetOnlyWhenScored) {
    const Ref<Slot> slot = AddSlot({0, 0});
    Slot::InitializeAll();
    slot->SetPutCarpet(true);
    slot->Hit();
    EXPECT_FALSE(HasCarpet(slot));
    const Ref<HitContext> blow = Make<HitContext>(slot);
    // The carpet waits for the delay of the blow: it is absent right after the call and present
    // 0.3 s later.
    blow->delay = 0.2f;
    slot->HitAndScore(blow);
    EXPECT_FALSE(HasCarpet(slot));
    RunSeconds(0.3f);
    EXPECT_TRUE(HasCarpet(slot));
}

TEST_F(SlotChipTest, PressingAndSelectionFollowWhatStandsOnTheCell) {
    const Ref<Slot> slot = AddSlot({0, 0});
    Slot::InitializeAll();
    slot->selected = Spawn("{ SpriteRenderer: ~, active: false }")->GetComponent<SpriteRenderer>();
    // An empty cell cannot be marked as selected.
    slot->Selected();
    EXPECT_FALSE(slot->selected->Entity()->IsActiveSelf());
    const Ref<IChip> chip = PutChip(slot);
    slot->Selected();
    EXPECT_TRUE(slot->selected->Entity()->IsActiveSelf());
    slot->Unselected();
    EXPECT_FALSE(slot->selected->Entity()->IsActiveSelf());
    // A permanent blocker keeps its cell marked.
    slot->Selected();
    slot->UndeadBlocker = Spawn("{ Crate: { layer: 1 } }")->GetComponent<Crate>();
    slot->Unselected();
    EXPECT_TRUE(slot->selected->Entity()->IsActiveSelf());
    slot->UndeadBlocker = nullptr;

    slot->OnPress();
    EXPECT_TRUE(slot->isPressed);
    // A hit also ends the press, so the cell does not stay pressed under a piece that is going.
    slot->Hit();
    EXPECT_FALSE(slot->isPressed);
}

// Asking for it again while it shows does not lengthen it.
TEST_F(SlotChipTest, ATimedGlowLastsAQuarterOfASecond) {
    const Ref<Slot> slot = AddSlot({0, 0});
    Slot::InitializeAll();
    slot->glowSprite = Spawn("{ SpriteRenderer: ~, active: false }")->GetComponent<SpriteRenderer>();
    slot->ShowGlow();
    EXPECT_TRUE(slot->glowSprite->Entity()->IsActiveSelf());
    RunSeconds(0.15f);
    // Asked for again at 0.15 s. The glow still ends 0.25 s after the first request, so it is out
    // at 0.30 s; a restarted one would last until 0.40 s.
    slot->ShowGlow();
    RunSeconds(0.15f);
    EXPECT_FALSE(slot->glowSprite->Entity()->IsActiveSelf());
    slot->ShowGlow();
    EXPECT_TRUE(slot->glowSprite->Entity()->IsActiveSelf());
}

TEST_F(SlotChipTest, RepaintingReachesTheChipUnlessABlockCoversIt) {
    const Ref<Slot> slot = AddSlot({0, 0});
    const Ref<IChip> chip = PutChip(slot);
    EXPECT_EQ(slot->GetColor(), ItemColor::Red);
    // Universal is not a colour a chip can be repainted to, so the chip stays red.
    slot->Repaint(ItemColor::Universal);
    EXPECT_EQ(slot->GetColor(), ItemColor::Red);
    slot->Repaint(ItemColor::Green);
    EXPECT_EQ(slot->GetColor(), ItemColor::Green);
    EXPECT_THAT(chip->GetAnimationNames(),
                ElementsAre("Awake", "Landing", "Flashing", "Destroying", "Unpress", "Press", "Pressed"));

    Put<Crate>(slot, "{ Crate: { layer: 1 } }");
    slot->Repaint(ItemColor::Blue);
    // Asked of the chip itself, because the cell reports Unknown while a block covers it.
    EXPECT_EQ(chip->Colored()->color, ItemColor::Green);
    EXPECT_EQ(slot->GetColor(), ItemColor::Unknown);
    EXPECT_EQ(slot->GetCurrentType(), &TypeOf<Crate>());
}

TEST_F(SlotChipTest, ASnapshotNamesEachContentOfTheCell) {
    const Ref<Slot> slot = AddSlot({2, -1});
    PutChip(slot, "Orange");
    pugi::xml_document document;
    pugi::xml_node cell = document.append_child("slot");
    slot->Serialize(cell);
    EXPECT_STREQ(cell.attribute("position").as_string(), "(2, -1)");
    // The colour is stored as a number, 5 for Orange, so renumbering the colours would change the
    // meaning of snapshots.
    EXPECT_EQ(cell.first_child().attribute("color").as_int(), 5);
}

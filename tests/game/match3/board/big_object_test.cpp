/*
 * Checks how a big object claims the cells under its shape. MakeCells lays out a bare board in
 * Slot::all, MakeModifier makes an object with a chosen shape, and BigSetup or
 * BigObjectHelper::Setup then claims cells starting from an anchor cell. The tests compare the
 * object's list of slots, in the order of claiming, with the modifiers that the cells hold. They
 * also cover the refusals, which throw and leave the cells claimed so far in the list.
 */
#include "engine/core/exception.h"
#include "game/match3/board/contents/big_object.h"
#include "game/match3/board/slot.h"
#include "support/engine_test.h"

using namespace Velder;

namespace {

/// A modifier whose shape a test chooses.
class ShapedModifier final : public IBigModifier {
public:
    std::vector<int2> Shape() const override { return shape; }

    // The shape holds offsets from the anchor cell, not board positions.
    std::vector<int2> shape = BigObjectHelper::DefaultShape();
};

class BigObjectTest : public Testing::EngineTest {
protected:
    // Slot::all is static, so the cells would still be on the board in the next test.
    ~BigObjectTest() override { Slot::all.Clear(); }

    /// A board of cells at the given positions.
    void MakeCells(const std::vector<int2>& positions) {
        // Each call starts a new board, which lets one test go through two cases without modifiers
        // left on the cells of the first.
        Slot::all.Clear();
        for (const int2 position : positions) {
            const Ref<Slot> slot = VelderEntity::Create("Cell")->AddComponent<Slot>();
            slot->position = position;
            Slot::all.Set(position, slot);
        }
    }

    static std::vector<int2> Positions(const std::vector<Ref<Slot>>& slots) {
        std::vector<int2> positions;
        for (const Ref<Slot>& slot : slots) {
            positions.push_back(slot->position);
        }
        return positions;
    }

    Ref<ShapedModifier> MakeModifier(std::vector<int2> shape) {
        const Ref<ShapedModifier> modifier = VelderEntity::Create("Big")->AddComponent<ShapedModifier>();
        modifier->shape = std::move(shape);
        return modifier;
    }
};

TEST_F(BigObjectTest, TheDefaultSquareClaimsItsFourCellsFromTheLowerLeft) {
    // The fifth cell, (4, 4), lies outside the square anchored at (2, 3) and shows that no more
    // than the shape is claimed.
    MakeCells({{2, 3}, {3, 3}, {2, 4}, {3, 4}, {4, 4}});
    const Ref<ShapedModifier> big = MakeModifier(BigObjectHelper::DefaultShape());
    big->BigSetup(Slot::HasSlot(2, 3));

    EXPECT_EQ(Positions(big->GetSlots()), (std::vector<int2>{{2, 3}, {3, 3}, {2, 4}, {3, 4}}));
    for (const Ref<Slot>& slot : big->GetSlots()) {
        EXPECT_EQ(slot->modifiers, (std::vector<Ref<ISlotModifier>>{big}));
    }
    EXPECT_TRUE(Slot::HasSlot(4, 4)->modifiers.empty());
}

TEST_F(BigObjectTest, RepeatedCellsAndRepeatedSetUpsClaimEachCellOnce) {
    MakeCells({{0, 0}, {1, 0}});
    const Ref<ShapedModifier> big = MakeModifier({{0, 0}, {1, 0}, {1, 0}});
    big->BigSetup(Slot::HasSlot(0, 0));
    // A second set-up with the list that the first one filled. Together with the doubled offset,
    // (1, 0) is met four times and still has to appear once in the list and hold one modifier.
    BigObjectHelper::Setup(Slot::HasSlot(0, 0), big->slots, big);

    EXPECT_EQ(Positions(big->GetSlots()), (std::vector<int2>{{0, 0}, {1, 0}}));
    EXPECT_EQ(Slot::HasSlot(1, 0)->modifiers.size(), 1u);
}

TEST_F(BigObjectTest, AShapeOffTheBoardOrWithoutItsAnchorIsRefused) {
    MakeCells({{0, 0}, {1, 0}});
    // The offset without a cell comes last, so two cells are claimed before the walk fails.
    const Ref<ShapedModifier> overhanging = MakeModifier({{0, 0}, {1, 0}, {2, 0}});
    try {
        overhanging->BigSetup(Slot::HasSlot(0, 0));
        // Reached when nothing was thrown; it records the failure and leaves the test. An
        // exception of another type is not caught here and fails the test as well.
        FAIL() << "a cell without a slot was claimed";
    } catch (const InvalidOperationException& error) {
        EXPECT_STREQ(error.what(), "The big object is located in the place without slot");
    }
    // The cells walked before the gap stay claimed.
    EXPECT_EQ(Positions(overhanging->GetSlots()), (std::vector<int2>{{0, 0}, {1, 0}}));

    MakeCells({{0, 0}, {1, 0}});
    // The cell at (1, 0) exists, so the missing zero offset is the one reason to refuse. The cell
    // is in the list afterwards, which shows that the anchor is checked after the walk.
    const Ref<ShapedModifier> offCentre = MakeModifier({{1, 0}});
    try {
        BigObjectHelper::Setup(Slot::HasSlot(0, 0), offCentre->slots, offCentre);
        FAIL() << "a shape without its anchor was accepted";
    } catch (const InvalidOperationException& error) {
        EXPECT_STREQ(error.what(), "The shape is not centered. It must contain a zero coordinate");
    }
    EXPECT_EQ(Positions(offCentre->GetSlots()), (std::vector<int2>{{1, 0}}));
}

TEST_F(BigObjectTest, AnObjectThatIsNotBigIsLeftAlone) {
    MakeCells({{0, 0}});
    // A modifier, but not a big one: Setup neither throws nor touches the list or the cell.
    const Ref<ISlotContent> plain = VelderEntity::Create("Plain")->AddComponent<ISlotModifier>();
    std::vector<Ref<Slot>> slots;
    BigObjectHelper::Setup(Slot::HasSlot(0, 0), slots, plain);
    EXPECT_TRUE(slots.empty());
    EXPECT_TRUE(Slot::HasSlot(0, 0)->modifiers.empty());
}

} // namespace

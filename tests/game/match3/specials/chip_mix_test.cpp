/*
 * Tests how two pieces are joined into a mix: which of them supplies the routine, how long the mix
 * holds gravity, and when its start effect shows. Small test chips record what is done to them, so
 * the choice of leader can be read from their fields. A mix is first given its pair by Prepare and
 * then set going by Activate.
 */
#include "../board_fixture.h"
#include "../shipped_board_fixture.h"

#include "engine/core/exception.h"
#include "engine/core/reflection/type_builder.h"
#include "game/match3/chips/i_bomb.h"
#include "game/match3/chips/i_chip.h"
#include "game/match3/effects/i_effect.h"
#include "game/match3/kit/content/content.h"
#include "game/match3/pieces/mixes/i_chip_mix.h"
#include <algorithm>

using namespace Velder;

namespace {

/// A piece that leads a mix with its own priority and notes whom it mixed with.
class LeadingChip final : public IChip, public IMixable {
public:
    static void Describe(TypeBuilder<LeadingChip>& type) { type.Field("priority", &LeadingChip::priority); }

    int GetMixingLogicPriority() const override { return priority; }
    // Mix is static and takes its Refs by value, so they live in the coroutine's frame and the
    // routine does not lean on `this`. Its first step notes the partner, and the second, a frame
    // later, sets `mixed`.
    Routine Mixing(Ref<IChip> secondChip) override { return Mix(Ref<LeadingChip>(this), std::move(secondChip)); }

    static Routine Mix(Ref<LeadingChip> self, Ref<IChip> partner) {
        self->partner = partner;
        co_yield NextFrame{};
        self->mixed = true;
    }

    int priority = 0;
    Ref<IChip> partner;
    bool mixed = false;
};
VELDER_REGISTER(LeadingChip);

class PlainTestChip final : public IChip {
public:
    static void Describe(TypeBuilder<PlainTestChip>&) {}
};
VELDER_REGISTER(PlainTestChip);

class ChipMixTest : public Testing::BoardTest {
protected:
    Ref<IMixableChipMix> Mix() { return Spawn("IMixableChipMix: {}")->GetComponent<IMixableChipMix>(); }
};

TEST_F(ChipMixTest, TheHigherPriorityLeadsAndOnATieTheSecondPieceDoes) {
    const auto low = Spawn("LeadingChip: { priority: 1 }")->GetComponent<LeadingChip>();
    const auto high = Spawn("LeadingChip: { priority: 2 }")->GetComponent<LeadingChip>();
    const auto twin = Spawn("LeadingChip: { priority: 2 }")->GetComponent<LeadingChip>();

    // The leader's logic is only taken here; stepping it shows whose it is.
    const Ref<IMixableChipMix> first = Mix();
    // The leader is passed first here, with priority 2 against 1, so it wins by priority and not
    // by its place.
    first->Prepare(high, low);
    EXPECT_FALSE(high->partner);
    first->logic.MoveNext();
    EXPECT_EQ(high->partner, low);

    const Ref<IMixableChipMix> tie = Mix();
    tie->Prepare(high, twin);
    tie->logic.MoveNext();
    EXPECT_EQ(twin->partner, high);
    // Neither of these chips is IMixable, so there is no routine to take and Prepare throws.
    EXPECT_THROW(Mix()->Prepare(Spawn("PlainTestChip: {}")->GetComponent<PlainTestChip>(),
                                Spawn("PlainTestChip: {}")->GetComponent<PlainTestChip>()),
                 InvalidOperationException);
}

TEST_F(ChipMixTest, AMixHoldsItsColumnsGravityWhileItsPatternRunsAndThenGoes) {
    const auto leader = Spawn("LeadingChip: {}")->GetComponent<LeadingChip>();
    const Ref<IMixableChipMix> mix = Mix();
    // The mix was spawned directly, so it is entered among the live content by hand before it is
    // activated.
    ILiveContent::Add(mix);
    mix->Prepare(Spawn("PlainTestChip: {}")->GetComponent<PlainTestChip>(), leader);
    mix->Activate();
    EXPECT_EQ(std::ranges::count(ISlotContent::gravityLockers, Ref<ILiveContent>(mix)), 1);

    // The leader's routine needs two steps, one frame apart; three frames cover both and the mix's
    // own removal.
    RunFrames(3);
    EXPECT_TRUE(leader->mixed);
    EXPECT_EQ(std::ranges::count(ISlotContent::gravityLockers, Ref<ILiveContent>(mix)), 0);
    EXPECT_FALSE(mix) << "the mix is destroyed once its pattern ends";
}

class ShippedChipMixTest : public Testing::ShippedBoardTest {};

TEST_F(ShippedChipMixTest, AMixShowsItsStartEffectWhereItStandsAsItsPatternBegins) {
    ASSERT_TRUE(Build({"RGBYR", "GBYRG", "BYRGB", "YRGBY", "RGBYR"}));
    const Ref<IChipMix> mix = Content::Emit<IChipMix>("BigExplosion");
    ASSERT_TRUE(mix && mix->mixEffect);
    const Vector3 centre = At(2, 2)->GetTransform()->Position();
    mix->GetTransform()->SetPosition(centre);
    mix->Prepare(PieceAt<IChip>(1, 2), PieceAt<IChip>(2, 2));
    // With no such effect before, the one found after Activate must come from it, and no frame has
    // run in between.
    ASSERT_EQ(ILiveContent::Count<IEffect>({}, mix->mixEffect), 0);

    mix->Activate();
    const std::vector<Ref<IEffect>> shown = ILiveContent::GetAll<IEffect>({}, mix->mixEffect);
    ASSERT_EQ(shown.size(), 1U);
    EXPECT_EQ(shown[0]->GetTransform()->Position(), centre);
}

} // namespace

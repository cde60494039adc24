/*
 * Checks the breeding and hatching slots as plain models, without a hub: parsers fill them from a
 * stored dictionary, the clock decides their state, and serializing writes them back. The
 * fixture's configuration knows a single dragon, 5, and the parsers consult it when they read a
 * slot. Parser and test share the same model objects, so a parse shows up directly in the
 * fixture's fields.
 */
#include "game/meta/dragons/breeding/breeding_model_parser.h"
#include "game/meta/dragons/config/dragon_config_parsers.h"
#include "game/meta/dragons/hatching/hatching_model_parser.h"
#include "game/meta/model/config_model.h"

#include "framework/core/time/time_utils.h"

#include "support/json.h"

#include <gtest/gtest.h>

using namespace Velder;
using Tessaro::Utils::TimeUtils::Timestamp;
using Testing::JsonValue;
using Breeding = BreedingModel::BreedingStateEnum;
using Hatching = HatchingModel::HatchingStateEnum;
using Tessaro::Attributes::AttrDic;

namespace {

class SlotModelsTest : public ::testing::Test {
protected:
    // The tab name is set before parsing because it tells the parser which key of the JSON holds
    // the rows.
    SlotModelsTest() {
        ConfigTables tables;
        DragonsTypeModelParser dragons;
        dragons.DragonsTabName = "dragons";
        tables.Dragons = dragons.Parse(JsonValue(R"({"dragons": [{"id": 5, "asset_name": "five"}]})"));
        _config->Init(std::move(tables));
    }

    // One dictionary holds the keys of both slots, so the same finish time and dragon can be given
    // to either parser. The parents 1 and 2 are not in the configuration, and the slot is accepted
    // all the same.
    Ref<AttrDic> Slot(std::int64_t finish, int dragon) {
        return AttrDic::Of({{"dragonBreedingId", dragon},
                            {"breedingFinishTimestamp", finish},
                            {"dragonBreedingParentLeftId", 1},
                            {"dragonBreedingParentRightId", 2},
                            {"dragonHatchingId", dragon},
                            {"hatchingFinishTimestamp", finish}});
    }

    Ref<ConfigModel> _config = Make<ConfigModel>();
    Ref<BreedingModel> _breeding = Make<BreedingModel>();
    Ref<HatchingModel> _hatching = Make<HatchingModel>();
};

} // namespace

TEST_F(SlotModelsTest, TheStateFollowsTheClock) {
    const std::int64_t now = Timestamp();
    BreedingModelParser breeding(_breeding, _config);
    HatchingModelParser hatching(_hatching, _config);
    // A finish time of 0 means an empty slot even though the dictionary names dragon 5. Otherwise
    // a finish ahead of the clock is a running slot, and one behind it is ready to collect.
    const std::vector<std::tuple<std::int64_t, Breeding, Hatching>> cases = {
        {0, Breeding::EMPTY, Hatching::EMPTY},
        {now + 100, Breeding::BREEDING, Hatching::HATCHING},
        {now - 1, Breeding::PENDING_TO_COLLECT, Hatching::PENDING_TO_COLLECT},
    };
    // The same parsers and models serve all three cases, so each parse has to replace the state
    // left by the one before.
    for (const auto& [finish, breedingState, hatchingState] : cases) {
        breeding.Parse(Slot(finish, 5));
        hatching.Parse(Slot(finish, 5));
        EXPECT_EQ(_breeding->BreedingState(), breedingState) << finish;
        EXPECT_EQ(_hatching->HatchingState(), hatchingState) << finish;
    }
    // Exactly at the finish the egg is ready.
    _breeding->BreedDragon(5, 1, 2, Timestamp());
    EXPECT_EQ(_breeding->BreedingState(), Breeding::PENDING_TO_COLLECT);
}

TEST_F(SlotModelsTest, SlotsSurviveSavingAndCollectingKeepsTheParents) {
    BreedingModelParser parser(_breeding, _config);
    parser.Parse(Slot(Timestamp() + 50, 5));
    auto reloaded = Make<BreedingModel>();
    // A second model is filled from the serialized first one, so a field lost in either direction
    // shows up as a difference.
    BreedingModelParser(reloaded, _config).Parse(parser.Serialize(_breeding));
    EXPECT_EQ(reloaded->BreedingDragonId, 5);
    EXPECT_EQ(reloaded->TimestampFinishBreeding, _breeding->TimestampFinishBreeding);
    EXPECT_EQ(reloaded->BreedingRightParentDragonId, 2);

    // Finishing clears the dragon and its finish time, and both are saved as 0, while the left
    // parent is still saved as 1.
    _breeding->FinishBreed();
    const auto saved = parser.Serialize(_breeding)->AsDic();
    EXPECT_EQ(saved->GetValue("dragonBreedingId")->ToInt(), 0);
    EXPECT_EQ(saved->GetValue("breedingFinishTimestamp")->ToLong(), 0);
    EXPECT_EQ(saved->GetValue("dragonBreedingParentLeftId")->ToInt(), 1);
}

TEST_F(SlotModelsTest, FastForwardLeavesTenSecondsOfARunningOrFinishedSlot) {
    // On an empty slot the call must do nothing. Setting a finish time here would start a slot
    // with no dragon in it.
    _breeding->FastForward();
    _hatching->FastForward();
    EXPECT_EQ(_breeding->BreedingState(), Breeding::EMPTY);
    EXPECT_EQ(_hatching->HatchingState(), Hatching::EMPTY);
    // The two slots approach the ten seconds from opposite sides: breeding that ended 100 seconds
    // ago goes back to running, and hatching with 1000 seconds left is cut short.
    _breeding->BreedDragon(5, 1, 2, Timestamp() - 100);
    _hatching->HatchDragon(5, Timestamp() + 1000);
    _breeding->FastForward();
    _hatching->FastForward();
    EXPECT_EQ(_breeding->TimestampFinishBreeding, Timestamp() + 10);
    EXPECT_EQ(_breeding->BreedingState(), Breeding::BREEDING);
    EXPECT_EQ(_hatching->TimestampFinishHatching, Timestamp() + 10);
    // Speeding up drops the ten seconds that remain, so the egg is ready without the clock moving.
    _hatching->SpeedUpHatching();
    EXPECT_EQ(_hatching->HatchingState(), Hatching::PENDING_TO_COLLECT);
}

TEST_F(SlotModelsTest, AnEggWhoseDragonHasLeftTheConfigurationLeavesTheSlotFreeAndIsKept) {
    BreedingModelParser breeding(_breeding, _config);
    HatchingModelParser hatching(_hatching, _config);
    // Dragon 77 is not in the configuration. The finish time is already past, so a known dragon
    // would be ready to collect here, and EMPTY can only come from the unknown id.
    const auto stored = Slot(Timestamp() - 5, 77);
    breeding.Parse(stored);
    hatching.Parse(stored);
    EXPECT_EQ(_breeding->BreedingState(), Breeding::EMPTY);
    EXPECT_EQ(_hatching->HatchingState(), Hatching::EMPTY);
    // The slot reads as empty, yet serializing gives back the stored id and finish time, so saving
    // the player does not lose the egg.
    EXPECT_EQ(breeding.Serialize(_breeding)->AsDic()->GetValue("dragonBreedingId")->ToInt(), 77);
    EXPECT_EQ(hatching.Serialize(_hatching)->AsDic()->GetValue("hatchingFinishTimestamp")->ToLong(),
              stored->GetValue("hatchingFinishTimestamp")->ToLong());
    // A new egg replaces it.
    _hatching->HatchDragon(5, Timestamp() + 10);
    EXPECT_EQ(_hatching->HatchingState(), Hatching::HATCHING);
}

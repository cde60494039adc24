/*
 * Covers how features of the game are unlocked: reading the table that ties a feature to a
 * mission, reading and saving the player's own list, and the manager that joins the two. The first
 * three tests feed JSON straight to the parsers. The fixture's tests build a player hub and record
 * what the manager's events send. They keep two states apart: whether a feature is open, and
 * whether it is already on the player's list, which decides if it is still to be announced.
 */
#include "../dragons/dragon_hub_test.h"
#include "game/meta/missions/model/mission_model.h"
#include "game/meta/missions/model/missions_model.h"
#include "game/meta/model/config_model.h"
#include "game/meta/model/player_model.h"
#include "game/meta/unlocks/unlock_features_manager.h"
#include "game/meta/unlocks/unlock_features_model.h"
#include "game/meta/unlocks/unlock_features_parsers.h"
#include "game/meta/unlocks/unlock_features_type_model.h"

#include "support/json.h"

#include <gtest/gtest.h>

using namespace Velder;
using Testing::JsonValue;

TEST(UnlockFeaturesTest, ConfiguredNamesMustMatchExactly) {
    const auto unlocks = UnlockFeaturesTypeModelParser().Parse(JsonValue(R"([
        {"name_feature": "HATCHING", "mission_level_completed": 3}, {"name_feature": "breeding"},
        {"name_feature": ""}, {"name_feature": "FLYING", "mission_level_completed": 9}])"));
    // Of the four rows only HATCHING counts: the lower-case, the empty and the unknown name are
    // dropped without an error.
    EXPECT_EQ(unlocks->Count(), 1);
    EXPECT_EQ(unlocks->GetUnlockFeatureByType(FeatureUnlockType::HATCHING)->LevelMission, 3);
    // A feature whose row was dropped is looked up as null, so a caller has to check before
    // reading LevelMission.
    EXPECT_FALSE(unlocks->GetUnlockFeatureByType(FeatureUnlockType::BREEDING));
    // With NEWS named twice, the first time without a level, the whole parse fails instead of
    // keeping either row.
    EXPECT_ANY_THROW(UnlockFeaturesTypeModelParser().Parse(
        JsonValue(R"([{"name_feature": "NEWS"}, {"name_feature": "NEWS", "mission_level_completed": 2}])")));
}

TEST(UnlockFeaturesTest, SavedNamesReadInAnyCaseAndUnknownOnesAreSkipped) {
    auto model = Make<UnlockFeaturesModel>();
    UnlockFeaturesModelParser parser(model);
    parser.Parse(JsonValue(R"({"unlockedFeatures": ["hatching", "TELEPORT", "News"]})"));
    ASSERT_EQ(model->Count(), 2);
    // Ids are positions among the names that were kept: TELEPORT leaves no gap, so News comes at
    // 1, not 2.
    EXPECT_EQ(model->GetFeatureUnlockedById(0), FeatureUnlockType::HATCHING);
    EXPECT_EQ(model->GetFeatureUnlockedById(1), FeatureUnlockType::NEWS);
    // An id past the end gives NONE and does not throw.
    EXPECT_EQ(model->GetFeatureUnlockedById(2), FeatureUnlockType::NONE);
    EXPECT_TRUE(model->IsFeatureUnlocked(FeatureUnlockType::NEWS));
    EXPECT_FALSE(model->IsFeatureUnlocked(FeatureUnlockType::BREEDING));
}

TEST(UnlockFeaturesTest, SavingLeavesOutNone) {
    auto model = Make<UnlockFeaturesModel>();
    model->UnlockFeature(FeatureUnlockType::BREEDING);
    // NONE goes in between two real features, so the comparison also shows that the others keep
    // their order.
    model->UnlockFeature(FeatureUnlockType::NONE);
    model->UnlockFeature(FeatureUnlockType::SKIP_MISSIONS);
    EXPECT_EQ(UnlockFeaturesModelParser(model).Serialize(model)->ToString(),
              JsonValue(R"({"unlockedFeatures": ["BREEDING", "SKIP_MISSIONS"]})")->ToString());
}

namespace {

/// The story's first mission (1) is done and its second (2) is under way; the shipped table opens the missions
/// button, the hatchery, breeding and skipping with the first and the news with the second.
constexpr const char* kPlayer = R"({"missions": [{"id": 1, "current_step": 1, "pending_progress": false, "new": false},
    {"id": 2, "current_step": 0, "pending_progress": false, "new": false}]})";

class UnlockFeaturesManagerTest : public DragonHubTests::DragonHubTest {
protected:
    // Builds a fresh hub for the given core and listens to its manager. Calling it again replaces
    // the hub but leaves what was announced and counted before.
    Ref<UnlockFeaturesManager> Unlocks(const std::string& core) {
        hub = Hub(kPlayer, core);
        const Ref<UnlockFeaturesManager> unlocks = hub->UnlockFeaturesManager;
        unlocks->OnUnlockFeature.Add(&owner, [this](FeatureUnlockType feature) { announced.push_back(feature); });
        unlocks->OnResetFeatures.Add(&owner, [this] { ++resets; });
        return unlocks;
    }

    Ref<PlayerManager> hub;
    Object owner;
    std::vector<FeatureUnlockType> announced;
    int resets = 0;
};

} // namespace

TEST_F(UnlockFeaturesManagerTest, OnTheStoryMapAFeatureOpensWithItsMissionAndIsAnnouncedOnceInTableOrder) {
    const Ref<UnlockFeaturesManager> unlocks = Unlocks("story");
    // Asked before anything has been announced: a feature is open through its mission, not through
    // the player's list.
    EXPECT_TRUE(unlocks->IsFeatureUnlocked(FeatureUnlockType::HATCHING));
    EXPECT_FALSE(unlocks->IsFeatureUnlocked(FeatureUnlockType::NEWS));
    EXPECT_FALSE(unlocks->IsFeatureUnlocked(FeatureUnlockType::NONE)) << "no mission opens it";

    unlocks->UnlockFeatureByMissionLevel();
    const std::vector<FeatureUnlockType> first{FeatureUnlockType::MISSION_BUTTON, FeatureUnlockType::HATCHING,
                                               FeatureUnlockType::BREEDING, FeatureUnlockType::SKIP_MISSIONS};
    EXPECT_EQ(announced, first);
    unlocks->UnlockFeatureByMissionLevel();
    EXPECT_EQ(announced, first);

    hub->PlayerModel->Missions->GetMissionById(2)->CurrentStep = 2;
    EXPECT_TRUE(unlocks->IsFeatureUnlocked(FeatureUnlockType::NEWS)) << "the missions are asked each time";
    unlocks->UnlockFeatureByMissionLevel();
    EXPECT_EQ(announced.back(), FeatureUnlockType::NEWS);
    // The four of the first mission and NEWS; the repeated call above added no duplicates.
    EXPECT_EQ(hub->PlayerModel->UnlockFeatures->Count(), 5);

    // Forgotten, the features stay open and are announced again.
    unlocks->Reset();
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(hub->PlayerModel->UnlockFeatures->Count(), 0);
    EXPECT_TRUE(unlocks->IsFeatureUnlocked(FeatureUnlockType::NEWS));
    // Emptied so that the five counted below come from the second round alone.
    announced.clear();
    unlocks->UnlockFeatureByMissionLevel();
    EXPECT_EQ(announced.size(), 5u);
}

TEST_F(UnlockFeaturesManagerTest, AMissionThatThePlayerHasNotGotKeepsItsFeatureShutOnTheStoryMapOnly) {
    const Ref<UnlockFeaturesManager> unlocks = Unlocks("story");
    // The table is swapped after the manager was made, and the answers below follow the new one.
    // Mission 30 is not among the player's two, which counts as not completed.
    hub->ConfigModel->UnlockFeaturesTypeModel = UnlockFeaturesTypeModelParser().Parse(
        JsonValue(R"([{"name_feature": "NEWS", "mission_level_completed": 30}])"));
    EXPECT_FALSE(unlocks->IsFeatureUnlocked(FeatureUnlockType::NEWS));
    EXPECT_FALSE(unlocks->IsFeatureUnlocked(FeatureUnlockType::HATCHING)) << "a feature without a row is shut";
    unlocks->UnlockFeatureByMissionLevel();
    EXPECT_TRUE(announced.empty());

    const Ref<UnlockFeaturesManager> core = Unlocks("dragons");
    hub->ConfigModel->UnlockFeaturesTypeModel = UnlockFeaturesTypeModelParser().Parse(
        JsonValue(R"([{"name_feature": "NEWS", "mission_level_completed": 30}])"));
    EXPECT_TRUE(core->IsFeatureUnlocked(FeatureUnlockType::NEWS));
    // HATCHING has no row here either, yet it is open: with this core neither a missing row nor a
    // missing mission shuts a feature.
    EXPECT_TRUE(core->IsFeatureUnlocked(FeatureUnlockType::HATCHING));
    // Announcing asks the missions on either map.
    core->UnlockFeatureByMissionLevel();
    EXPECT_TRUE(announced.empty());
}

#include "game/meta/unlocks/unlock_features_parsers.h"

#include "support/json.h"

#include <gtest/gtest.h>

using namespace Velder;
using Testing::JsonValue;

TEST(UnlockFeaturesTest, ConfiguredNamesMustMatchExactly) {
    const auto unlocks = UnlockFeaturesTypeModelParser().Parse(JsonValue(R"([
        {"name_feature": "HATCHING", "mission_level_completed": 3}, {"name_feature": "breeding"},
        {"name_feature": ""}, {"name_feature": "FLYING", "mission_level_completed": 9}])"));
    EXPECT_EQ(unlocks->Count(), 1);
    EXPECT_EQ(unlocks->GetUnlockFeatureByType(FeatureUnlockType::HATCHING)->LevelMission, 3);
    EXPECT_FALSE(unlocks->GetUnlockFeatureByType(FeatureUnlockType::BREEDING));
    EXPECT_ANY_THROW(UnlockFeaturesTypeModelParser().Parse(
        JsonValue(R"([{"name_feature": "NEWS"}, {"name_feature": "NEWS", "mission_level_completed": 2}])")));
}

TEST(UnlockFeaturesTest, SavedNamesReadInAnyCaseAndUnknownOnesAreSkipped) {
    auto model = Make<UnlockFeaturesModel>();
    UnlockFeaturesModelParser parser(model);
    parser.Parse(JsonValue(R"({"unlockedFeatures": ["hatching", "TELEPORT", "News"]})"));
    ASSERT_EQ(model->Count(), 2);
    EXPECT_EQ(model->GetFeatureUnlockedById(0), FeatureUnlockType::HATCHING);
    EXPECT_EQ(model->GetFeatureUnlockedById(1), FeatureUnlockType::NEWS);
    EXPECT_EQ(model->GetFeatureUnlockedById(2), FeatureUnlockType::NONE);
    EXPECT_TRUE(model->IsFeatureUnlocked(FeatureUnlockType::NEWS));
    EXPECT_FALSE(model->IsFeatureUnlocked(FeatureUnlockType::BREEDING));
}

TEST(UnlockFeaturesTest, SavingLeavesOutNone) {
    auto model = Make<UnlockFeaturesModel>();
    model->UnlockFeature(FeatureUnlockType::BREEDING);
    model->UnlockFeature(FeatureUnlockType::NONE);
    model->UnlockFeature(FeatureUnlockType::SKIP_MISSIONS);
    EXPECT_EQ(UnlockFeaturesModelParser(model).Serialize(model)->ToString(),
              JsonValue(R"({"unlockedFeatures": ["BREEDING", "SKIP_MISSIONS"]})")->ToString());
}

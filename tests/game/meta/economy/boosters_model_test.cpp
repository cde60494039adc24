#include "game/meta/economy/boosters/boosters_model.h"
#include "game/meta/economy/resources/resource_pool.h"

#include <gtest/gtest.h>

using namespace Velder;
using BoosterType = BoostersManager::BoosterType;

TEST(BoostersModelTest, OnlyTheKindsKeptForLaterHaveAmounts) {
    BoostersModel model;
    EXPECT_EQ(model.GetBoosterAmountByType(BoosterType::HAMMER), 0);
    model.InitResourcePool(Make<ResourcePool>(ResourcePool{{"h", 2}, {"r", 4}, {"d", 1}}));
    EXPECT_EQ(model.HammerBoostersAmount(), 2);
    EXPECT_EQ(model.GetBoosterAmountByType(BoosterType::ROCKET), 0);
    EXPECT_FALSE(model.HasBoosters(BoosterType::ROCKET, 1));
    EXPECT_TRUE(model.HasBoosters(BoosterType::HAMMER, 0));
    EXPECT_TRUE(model.HasBoosters(BoosterType::DISCO_BALL, 1));
}

TEST(BoostersModelTest, OnlyPreBoostersHaveSwitches) {
    BoostersModel model;
    model.ActivePreBooster(BoosterType::HAMMER, true);
    model.ActivePreBooster(BoosterType::DOUBLE_BOMB, true);
    EXPECT_FALSE(model.GetPreBoosterState(BoosterType::HAMMER));
    EXPECT_TRUE(model.GetPreBoosterState(BoosterType::DOUBLE_BOMB));
    EXPECT_TRUE(model.DoubleBombBoosterActive);
}

TEST(BoostersModelTest, NamesTheSpecialPiecesThatABoosterPlaces) {
    for (int draw = 0; draw < 20; ++draw) {
        const std::vector<std::string> names = BoostersModel::GetBoosterNameInGame(BoosterType::DOUBLE_BOMB);
        ASSERT_EQ(names.size(), 2u);
        EXPECT_TRUE(names[0] == "HorizontalGrayBomb" || names[0] == "VerticalGrayBomb");
        EXPECT_EQ(names[1], "GrayBomb");
    }
    EXPECT_EQ(BoostersModel::GetBoosterNameInGame(BoosterType::DISCO_BALL), std::vector<std::string>{"Cake"});
    EXPECT_TRUE(BoostersModel::GetBoosterNameInGame(BoosterType::DOUBLE_AIRPLANE).empty());
    EXPECT_TRUE(BoostersModel::GetBoosterNameInGame(static_cast<BoosterType>(9)).empty());
}

TEST(BoostersManagerTest, ResourceKeysOfTheKinds) {
    const std::pair<BoosterType, const char*> cases[] = {
        {BoosterType::NONE, "h"},        {BoosterType::HAMMER, "h"},          {BoosterType::DISCO_BALL, "d"},
        {BoosterType::DOUBLE_BOMB, "b"}, {BoosterType::DOUBLE_AIRPLANE, "a"}, {BoosterType::AIRPLANE, "ap"},
        {BoosterType::BOMB, "bm"},       {BoosterType::ROCKET, "r"},          {static_cast<BoosterType>(9), "h"},
    };
    for (const auto& [type, key] : cases) {
        EXPECT_EQ(BoostersManager::GetResourceNameByType(type), key) << static_cast<int>(type);
    }
}

#pragma once

#include "game/meta/economy/boosters/boosters_manager.h"
#include "game/meta/economy/resources/resource_pool.h"

/// What an offer grants.
class BundleItem final : public Velder::Object {
public:
    Velder::Ref<::ResourcePool> ResourcePool = Velder::Make<::ResourcePool>();
    std::string BundleId;
    /// A timed item on top of the pool; none below 1.
    int ExtraSemidurableReward = 0;
};

/// An offer for real money.
class StoreItem final : public Velder::Object {
public:
    static constexpr const char* kShopItem = "Shop";
    static constexpr float kFakePrice = 1.99f;

    bool IsShopItem() const { return OfferName == kShopItem; }
    void AddBundle(Velder::Ref<BundleItem> rewards) { Rewards = std::move(rewards); }

    std::string Id;
    /// The product's id in the platform's store.
    std::string StoreId;
    std::string ResourceImageName;
    std::string Category;
    std::string SubCategory;
    std::string BundleName;
    std::string OfferName;
    bool Enabled = false;
    /// Shown while the platform names no price.
    float FakePrice = kFakePrice;
    Velder::Ref<BundleItem> Rewards;
};

/// Boosters for coins.
class BoosterItem final : public Velder::Object {
public:
    std::string Id;
    std::string ResourceImageName;
    int Quantity = 0;
    int Price = 0;
    /// The first level in which it can be used.
    int LevelActivation = 0;
    BoostersManager::BoosterType BoosterType = BoostersManager::BoosterType::NONE;
    /// Chosen before the level begins.
    bool IsPreBooster = false;
    std::string NameKey;
    std::string DescriptionKey;
};

/// More moves for coins, with up to three kinds of special piece.
class ExtraMoveItem final : public Velder::Object {
public:
    /// "1" for a level's first offer, "2" for its second, and so on.
    std::string Id;
    int Moves = 0;
    int Price = 0;
    BoostersManager::BoosterType SpecialPiece1 = BoostersManager::BoosterType::NONE;
    BoostersManager::BoosterType SpecialPiece2 = BoostersManager::BoosterType::NONE;
    BoostersManager::BoosterType SpecialPiece3 = BoostersManager::BoosterType::NONE;
    int SpecialPiece1Amount = 0;
    int SpecialPiece2Amount = 0;
    int SpecialPiece3Amount = 0;
    /// The slots that are not empty.
    Velder::OrderedMap<BoostersManager::BoosterType, int> ExtraMovesSpecialPiece;
};

/// One place in the shop.
class LayoutShopItem final : public Velder::Object {
public:
    int OrderId = 0;
    std::string ItemId;
};

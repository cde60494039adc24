#pragma once

#include "engine/core/event.h"
#include "framework/core/disposable.h"

#include <cstdint>
#include <optional>
#include <string>

class BoostersModel;
class BreedingModel;
class BuildingsCoreModel;
class CameraModel;
class CoinsModel;
class ConfigModel;
class DragonsModel;
class FoodModel;
class GoalsModel;
class HatchingModel;
class HumanCharactersModel;
class IslandsCoreModel;
class LivesModel;
class MissionsModel;
class PuzzleLevelsModel;
class ResourcePool;
class SemidurableItemCollectionModel;
class TutorialModel;
class UnlockFeaturesModel;

/// The player's state. It lives for the whole run, and so do its parts: every load refills them in place.
class PlayerModel final : public Velder::Object, public Tessaro::IDisposable {
public:
    PlayerModel();

    /// Completes a load: points the lives, coins, food and boosters at the pool, and raises `Initialized`.
    Velder::Ref<PlayerModel> Init();
    void Dispose() override {}

    void CompleteAllTutorials(const Velder::Ref<ConfigModel>& config);
    void LevelSucceed();
    void LevelFailed();
    /// The win streak that a won level leaves after `streak`.
    static int StreakAfterWin(int streak) { return streak < 0 ? 1 : streak + 1; }
    std::string ToString() const;

    /// The backend wants its copy to win over the device's.
    bool Forced = false;
    bool IsFirstLoading = false;
    /// The last level that was won.
    int Level = 0;
    int LevelAttempts = 1;
    /// Wins in a row, or losses in a row when negative.
    int LevelStreak = 0;
    bool IsMusicActive = true;
    bool IsSoundEffectsActive = true;
    std::string LastFunnelStepSent;
    int BreedingAttempts = 0;
    /// Of the legal texts that the player has accepted.
    int LegalVersion = 0;
    /// A paid order whose goods are handed over.
    struct GrantedOrder {
        std::string OrderId;
        std::string ProductId;
        /// What it brought: coins and boosters by their resource, and timed items by their id under "sd". Absent
        /// where the offer was unknown, or the order was granted before the player kept its goods.
        Velder::Ref<ResourcePool> Goods;
        /// The id of a timed item that it brought besides, or 0.
        int ExtraTimedItem = 0;
        /// When it was granted, in seconds of the game's clock; 0 where the order was granted before its time was
        /// kept.
        std::int64_t GrantedAt = 0;
    };
    /// The most recent orders granted into this player, and gifts taken from its inbox, at most `kMostGrantedOrders`: a
    /// transaction that the store hands over again after a restart is not granted twice, whichever copy of the player,
    /// the device's or the backend's, holds the goods; and a copy of the player that wins over another can take in the
    /// orders that only the other was granted.
    std::vector<GrantedOrder> GrantedOrders;
    /// The record keeps this many orders; one takes 100 to 200 bytes of the state.
    static constexpr std::size_t kMostGrantedOrders = 100;
    /// The latest grant time among the orders that the record let go of; absent while it let go of none. A copy left
    /// behind on a device unused for months may still hold one of them: no order granted by then is taken in again.
    std::optional<std::int64_t> OrdersForgottenUntil;
    bool HoldsOrder(const std::string& orderId) const;
    /// The record keeps gifts taken from the news inbox as orders of their own, under this id.
    static std::string GiftOrderId(const std::string& messageId) { return "inbox:" + messageId; }
    /// Records an order granted into this player, letting go of the oldest beyond `kMostGrantedOrders`.
    void KeepOrder(GrantedOrder order);
    /// Takes in an order that another copy of the player was granted: its goods and its record, once. Returns
    /// whether this player lacked it and it brought goods that are kept. An order no later than those that the record
    /// let go of is not taken: it may be one of them.
    bool TakeOrder(const GrantedOrder& order);

    // These last for one run only.
    std::string LevelGUID;
    std::string BreedingGUID;
    bool NotEnoughHeartsAfterLevel = false;
    bool IsAssigned = false;

    /// Absent before the first load.
    Velder::Ref<ResourcePool> Resources;
    Velder::Ref<GoalsModel> Goals;
    Velder::Ref<MissionsModel> Missions;
    Velder::Ref<DragonsModel> Dragons;
    Velder::Ref<HumanCharactersModel> HumanCharacters;
    Velder::Ref<HatchingModel> Hatching;
    Velder::Ref<BreedingModel> Breeding;
    Velder::Ref<TutorialModel> Tutorials;
    Velder::Ref<LivesModel> Lives;
    Velder::Ref<CoinsModel> Coins;
    Velder::Ref<FoodModel> Food;
    Velder::Ref<BoostersModel> Boosters;
    Velder::Ref<PuzzleLevelsModel> PuzzleLevels;
    Velder::Ref<UnlockFeaturesModel> UnlockFeatures;
    Velder::Ref<SemidurableItemCollectionModel> SemidurableItemCollection;
    Velder::Ref<CameraModel> Camera;
    Velder::Ref<BuildingsCoreModel> Buildings;
    Velder::Ref<IslandsCoreModel> CoreIslands;

    Velder::Event<const Velder::Ref<PlayerModel>&> Initialized;
};

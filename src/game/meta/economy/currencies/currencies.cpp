/*
 * Reads, spends and grants coins and food, which share one helper for reading the pool and one for
 * tracking. The models change the amount in the ResourcePool, and the managers add a check for
 * enough, a report to TrackManager and the caller's callbacks. The managers change the pool before
 * they report, so the reported balance is the new one. Coin bonuses and the terms for extra moves
 * come from configuration.
 */
#include "game/meta/analytics/track_manager.h"
#include "game/meta/economy/currencies/coins_manager.h"
#include "game/meta/economy/currencies/coins_parsers.h"
#include "game/meta/economy/currencies/food_manager.h"
#include "game/meta/economy/currencies/food_model.h"
#include "game/meta/economy/currencies/special_piece.h"
#include "game/meta/economy/popups/store_popup.h"
#include "game/meta/economy/resources/resource_pool.h"
#include "game/meta/hub/player_manager.h"
#include "game/meta/levels/puzzle_levels_type_model.h"
#include "game/meta/model/player_model.h"
#include "game/meta/navigation/popup_creation_utils.h"

using namespace Velder;

namespace {

// A pool that has not been set yet reads as 0. The methods that change an amount have no such
// fallback and need InitResourcePool first.
int AmountOf(const Ref<ResourcePool>& pool, const char* key) {
    return pool ? pool->Get(key) : 0;
}

void Track(const Weak<TrackManager>& trackManager, const char* key, int amount, int currentAmount,
           const std::string& category, const std::string& subcategory, const std::string& itemReference) {
    // Tracking is optional: without a track manager the change to the pool still stands, and just
    // the report is left out.
    if (trackManager) {
        trackManager->TrackResource(key, amount, currentAmount, category, subcategory, itemReference, "");
    }
}

} // namespace

Ref<CoinsModel> CoinsModel::Init(Ref<::CoinsTypeModel> coinsTypeModel) {
    CoinsTypeModel = std::move(coinsTypeModel);
    // Returns the model itself, so that CoinsModelParser can configure the existing object and
    // hand it back as its parse result.
    return Ref<CoinsModel>(this);
}

int CoinsModel::CoinsAmount() const {
    return AmountOf(ResourcePool, ResourcePool::kCoinsResource);
}

void CoinsModel::ConsumeCoins(int quantity) {
    // Widened before the sign is turned, because negating the lowest 32-bit value, -2147483648,
    // would overflow an int. ConsumeFood does the same.
    ResourcePool->ChangeBy(ResourcePool::kCoinsResource, -std::int64_t{quantity});
}

void CoinsModel::AddCoins(int quantity) {
    ResourcePool->ChangeBy(ResourcePool::kCoinsResource, quantity);
}

int FoodModel::FoodAmount() const {
    return AmountOf(ResourcePool, ResourcePool::kFoodResource);
}

void FoodModel::ConsumeFood(int quantity) {
    ResourcePool->ChangeBy(ResourcePool::kFoodResource, -std::int64_t{quantity});
}

void FoodModel::AddFood(int quantity) {
    ResourcePool->ChangeBy(ResourcePool::kFoodResource, quantity);
}

Ref<CoinsTypeModel> CoinsModelTypeParser::Parse(const ConfigGlobals& globals) {
    const auto global = [&globals](const char* name) {
        const Ref<Tessaro::Attributes::Attr> value = globals.GetOr(name);
        // A global that is absent counts as 0. For EXTRA_MOVEMENTS that means no extra moves are
        // offered.
        return value ? value->AsValue()->ToInt() : 0;
    };
    const auto model = Make<CoinsTypeModel>();
    model->AirplaneCoinBonus = global("AIRPLANE_COIN_BONUS");
    model->BombCoinBonus = global("BOMB_COIN_BONUS");
    model->RocketCoinBonus = global("ROCKET_COIN_BONUS");
    model->DiscoballCoinBonus = global("DISCO_BALL_COIN_BONUS");
    model->ExtraMovements = global("EXTRA_MOVEMENTS");
    model->ExtraMovementsCost = global("EXTRA_MOVEMENTS_COST");
    return model;
}

// `_puzzleLevels` reads the member `_configModel`, since the parameter of that name has been moved
// from by then. `playerManager` is moved only after the coins model has been read through it,
// which holds because `_playerManager` is declared after `_coinsModel`. Both the config model and
// the PlayerModel must exist at this point.
CoinsManager::CoinsManager(Weak<ConfigModel> configModel, Weak<PlayerManager> playerManager,
                           Weak<Tessaro::Locale::Localization> localization,
                           Weak<Tessaro::GUIControl::UIStackController> stackController,
                           Weak<TrackManager> trackManager)
    : _configModel(std::move(configModel)),
      _coinsModel(playerManager->PlayerModel->Coins),
      _puzzleLevels(_configModel->PuzzleLevels),
      _stackController(std::move(stackController)),
      _trackManager(std::move(trackManager)),
      _playerManager(std::move(playerManager)),
      _localization(std::move(localization)) {}

Ref<ResourcePool> CoinsManager::ResourcePool() const {
    return _coinsModel->ResourcePool;
}

int CoinsManager::CoinsAmount() const {
    return _coinsModel->CoinsAmount();
}

int CoinsManager::MovementsExtraBuy() const {
    // The 5 applies only while the coins model has no configuration, as before its Init.
    return _coinsModel->CoinsTypeModel ? _coinsModel->CoinsTypeModel->ExtraMovements : 5;
}

int CoinsManager::MovementsExtraBuyCost() const {
    // Read from the config model, not from the coins model as the number of moves is.
    // CoinsModelParser gives the coins model that same configuration object.
    const Ref<CoinsTypeModel> type = _configModel ? _configModel->CoinsTypeModel : nullptr;
    return type ? type->ExtraMovementsCost : 0;
}

bool CoinsManager::ConsumeCoins(int quantity, const Callback<>& actionSuccess, const std::string& category,
                                const std::string& subcategory, const std::string& itemReference,
                                const Ref<HUDPlayerResources>& hudPlayerResources) {
    // An exact amount is enough: 100 coins pay a price of 100. With 80 the shop opens, nothing is
    // taken and `actionSuccess` is not called.
    if (CoinsAmount() < quantity) {
        PopupCreationUtils::CreateStorePopup()->Init(_playerManager, _stackController, _localization,
                                                     hudPlayerResources);
        return false;
    }
    _coinsModel->ConsumeCoins(quantity);
    // Spending is reported as a negative amount next to what is left: 30 out of 100 coins gives
    // -30 and 70.
    Track(_trackManager, ResourcePool::kCoinsResource, -quantity, CoinsAmount(), category, subcategory, itemReference);
    // Runs last, so the callback already sees the lower balance.
    actionSuccess();
    return true;
}

void CoinsManager::AddCoins(int quantity, const std::string& category, const std::string& subcategory,
                            const std::string& itemReference) {
    _coinsModel->AddCoins(quantity);
    Track(_trackManager, ResourcePool::kCoinsResource, quantity, CoinsAmount(), category, subcategory, itemReference);
}

int CoinsManager::AddPuzzleCoins(SpecialPiece piece) const {
    const Ref<CoinsTypeModel> bonus = _coinsModel->CoinsTypeModel;
    // Without configuration each piece is worth 0, the same as a piece that has no case below.
    if (!bonus) {
        return 0;
    }
    switch (piece) {
    case SpecialPiece::AIRPLANE:
        return bonus->AirplaneCoinBonus;
    case SpecialPiece::BOMB:
        return bonus->BombCoinBonus;
    case SpecialPiece::ROCKET:
        return bonus->RocketCoinBonus;
    case SpecialPiece::DISCO_BALL:
        return bonus->DiscoballCoinBonus;
    default:
        return 0;
    }
}

int CoinsManager::AddLevelCoins(int level) const {
    // A level without a row, or a missing table, is worth 0 coins.
    const Ref<PuzzleLevelTypeModel> row = _puzzleLevels ? _puzzleLevels->GetPuzzleLevelById(level) : nullptr;
    return row ? row->CoinReward : 0;
}

// The player manager is not kept: the food model taken here is all that the later calls need.
FoodManager::FoodManager(const Weak<PlayerManager>& playerManager, Weak<TrackManager> trackManager)
    : _foodModel(playerManager->PlayerModel->Food), _trackManager(std::move(trackManager)) {}

Ref<ResourcePool> FoodManager::ResourcePool() const {
    return _foodModel->ResourcePool;
}

int FoodManager::FoodAmount() const {
    return _foodModel->FoodAmount();
}

bool FoodManager::ConsumeFood(int quantity, const Callback<>& actionSuccess, const Callback<>& actionFail,
                              const std::string& category, const std::string& subcategory,
                              const std::string& itemReference) {
    // Unlike coins, a shortage opens no shop but is left to the caller through `actionFail`. One
    // of the two callbacks runs on each call, and the return value tells which.
    if (FoodAmount() < quantity) {
        actionFail();
        return false;
    }
    _foodModel->ConsumeFood(quantity);
    Track(_trackManager, ResourcePool::kFoodResource, -quantity, FoodAmount(), category, subcategory, itemReference);
    actionSuccess();
    return true;
}

void FoodManager::AddFood(int quantity, const std::string& category, const std::string& subcategory,
                          const std::string& itemReference) {
    _foodModel->AddFood(quantity);
    // Adding 5 to 10 food reports 5 and 15, because the pool has been changed by now.
    Track(_trackManager, ResourcePool::kFoodResource, quantity, FoodAmount(), category, subcategory, itemReference);
}

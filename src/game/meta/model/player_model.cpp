/*
 * Holds the player rules that span several parts: streaks, the record of granted orders, and the
 * wiring after a load. The constructor makes the parts except the resource pool, which a load
 * supplies before Init shares it out. An order from another copy goes through TakeOrder, which
 * checks the record, pays out the goods and then calls KeepOrder, which bounds the record and
 * moves the forgotten limit forward.
 */
#include "game/meta/model/player_model.h"

#include "engine/core/text/format.h"
#include "game/meta/dragons/breeding/breeding_model.h"
#include "game/meta/dragons/hatching/hatching_model.h"
#include "game/meta/dragons/owned/dragons_model.h"
#include "game/meta/economy/boosters/boosters_model.h"
#include "game/meta/economy/currencies/coins_model.h"
#include "game/meta/economy/currencies/food_model.h"
#include "game/meta/economy/resources/resource_pool.h"
#include "game/meta/goals/goals_model.h"
#include "game/meta/levels/puzzle_levels_model.h"
#include "game/meta/lives/lives_model.h"
#include "game/meta/map/buildings/model/buildings_core_model.h"
#include "game/meta/map/camera/camera_model.h"
#include "game/meta/map/humans/human_characters_model.h"
#include "game/meta/map/islands/islands_core_model.h"
#include "game/meta/missions/model/missions_model.h"
#include "game/meta/model/config_model.h"
#include "game/meta/semidurables/semidurable_item_model.h"
#include "game/meta/tutorials/model/tutorial_model.h"
#include "game/meta/tutorials/model/tutorial_trigger_type_model.h"
#include "game/meta/tutorials/model/tutorials_trigger_type_model.h"
#include "game/meta/unlocks/unlock_features_model.h"

#include <algorithm>

using namespace Velder;

PlayerModel::PlayerModel()
    : Goals(Make<GoalsModel>()),
      Missions(Make<MissionsModel>()),
      Dragons(Make<DragonsModel>()),
      HumanCharacters(Make<HumanCharactersModel>()),
      Hatching(Make<HatchingModel>()),
      Breeding(Make<BreedingModel>()),
      Tutorials(Make<TutorialModel>()),
      Lives(Make<LivesModel>()),
      Coins(Make<CoinsModel>()),
      Food(Make<FoodModel>()),
      Boosters(Make<BoostersModel>()),
      PuzzleLevels(Make<PuzzleLevelsModel>()),
      UnlockFeatures(Make<UnlockFeaturesModel>()),
      SemidurableItemCollection(Make<SemidurableItemCollectionModel>()),
      Camera(Make<CameraModel>()),
      Buildings(Make<BuildingsCoreModel>()),
      CoreIslands(Make<IslandsCoreModel>()) {}

// The pool is shared out before the event is raised, so a listener that turns to these four models
// finds them on the loaded pool.
Ref<PlayerModel> PlayerModel::Init() {
    Lives->InitResourcePool(Resources);
    Coins->InitResourcePool(Resources);
    Food->InitResourcePool(Resources);
    Boosters->InitResourcePool(Resources);
    const Ref<PlayerModel> self(this);
    Initialized.Raise(self);
    return self;
}

// Tutorials are marked by the trigger's PersistId, not by the table's key. Without a tutorial
// table nothing changes.
void PlayerModel::CompleteAllTutorials(const Ref<ConfigModel>& config) {
    if (!config->TutorialConfig) {
        return;
    }
    for (const auto& [id, trigger] : *config->TutorialConfig) {
        Tutorials->CompleteTutorial(trigger->PersistId);
    }
}

// A streak of -3 becomes 1 and a streak of 2 becomes 3; the attempts go back to their starting
// value.
void PlayerModel::LevelSucceed() {
    LevelAttempts = 1;
    LevelStreak = StreakAfterWin(LevelStreak);
}

// A winning streak ends at once: 4 or 0 becomes -1, while -1 becomes -2. `LevelAttempts` is left
// alone.
void PlayerModel::LevelFailed() {
    LevelStreak = LevelStreak >= 0 ? -1 : LevelStreak - 1;
}

bool PlayerModel::HoldsOrder(const std::string& orderId) const {
    return std::ranges::any_of(GrantedOrders, [&](const GrantedOrder& order) { return order.OrderId == orderId; });
}

// Does not look for duplicates; TakeOrder does that with HoldsOrder beforehand.
void PlayerModel::KeepOrder(GrantedOrder order) {
    GrantedOrders.push_back(std::move(order));
    while (GrantedOrders.size() > kMostGrantedOrders) {
        const std::int64_t grantedAt = GrantedOrders.front().GrantedAt;
        // The limit never moves back: dropping an order granted at 500 when the limit is 700
        // leaves 700. On the first drop value_or supplies the order's own time.
        OrdersForgottenUntil = std::max(OrdersForgottenUntil.value_or(grantedAt), grantedAt);
        GrantedOrders.erase(GrantedOrders.begin());
    }
}

bool PlayerModel::TakeOrder(const GrantedOrder& order) {
    // With a limit of 700, an order granted at 700 is refused and one at 701 passes. These tests
    // come before any change, so a refusal leaves the player untouched.
    if (!order.Goods || !Resources || HoldsOrder(order.OrderId) ||
        (OrdersForgottenUntil && order.GrantedAt <= *OrdersForgottenUntil)) {
        return false;
    }
    std::vector<int> timedItems;
    for (const auto& [key, amount] : *order.Goods) {
        // For a timed item the pool's amount is the item's id, not a quantity, so it must not be
        // added to the resources.
        if (ResourcePool::IsSemidurable(key)) {
            timedItems.push_back(amount);
        } else {
            Resources->ChangeBy(key, amount);
        }
    }
    if (order.ExtraTimedItem >= 1) {
        timedItems.push_back(order.ExtraTimedItem);
    }
    const Ref<SemidurableItemCollectionTypeModel> kinds = SemidurableItemCollection->SemidurableItemsConfig;
    for (const int id : timedItems) {
        // An id that the table of kinds lacks is passed over, and so are all ids when there is no
        // table; the order is recorded either way.
        if (const Ref<SemidurableItemTypeModel> kind = kinds ? kinds->GetSemidurableItemById(id) : nullptr) {
            SemidurableItemCollection->ReceiveSemidurableItem(kind);
        }
    }
    KeepOrder(order);
    return true;
}

std::string PlayerModel::ToString() const {
    return Format("[PlayerModel: Level={0}, Resources={1}, Goals={2}]", Level, Resources ? Resources->ToString() : "",
                  Format("{0} goals", Goals->Goals().size()));
}

/*
 * Maps booster types to pool keys, board pieces and pre-booster switches, and builds counting,
 * spending and granting on those maps. BoostersModel works directly on the player's ResourcePool,
 * while BoostersManager asks it for amounts but sends spending and granting through PlayerManager,
 * with labels that say why. A type without a held key, such as AIRPLANE, counts as 0 and cannot be
 * consumed, although it does have a resource name. The pre-booster switches are kept apart from
 * the amounts, so setting one takes nothing from the pool.
 */
#include "game/meta/economy/boosters/boosters_model.h"
#include "game/meta/economy/resources/resource_pool.h"
#include "game/meta/economy/resources/resource_type.h"
#include "game/meta/economy/store/store_model.h"
#include "game/meta/hub/player_manager.h"
#include "game/meta/model/config_model.h"
#include "game/meta/model/player_model.h"
#include "game/meta/semidurables/semidurables_manager.h"

#include "engine/core/random.h"

using namespace Velder;
using BoosterType = BoostersManager::BoosterType;

namespace {

/// The kinds that are kept in the pool for later.
const char* HeldKey(BoosterType type) {
    switch (type) {
    case BoosterType::HAMMER:
        return ResourcePool::kHammerBoosterResource;
    case BoosterType::DISCO_BALL:
        return ResourcePool::kDiscoBallBoosterResource;
    case BoosterType::DOUBLE_BOMB:
        return ResourcePool::kDoubleBombBoosterResource;
    case BoosterType::DOUBLE_AIRPLANE:
        return ResourcePool::kDoubleAirplaneBoosterResource;
    // Null is what marks a type as one that cannot be held; the amount and the has-enough checks
    // both rest on it.
    default:
        return nullptr;
    }
}

// Draws anew on each call, so asking twice for the same booster can name different pieces.
std::string RandomLineBomb() {
    return Random::Range(0, 2) == 0 ? "HorizontalGrayBomb" : "VerticalGrayBomb";
}

} // namespace

std::vector<std::string> BoostersModel::GetBoosterNameInGame(BoosterType type) {
    switch (type) {
    case BoosterType::DISCO_BALL:
        return {"Cake"};
    case BoosterType::DOUBLE_BOMB:
        return {RandomLineBomb(), "GrayBomb"};
    case BoosterType::AIRPLANE:
        return {"Airplane"};
    case BoosterType::BOMB:
        return {"GrayBomb"};
    case BoosterType::ROCKET:
        return {RandomLineBomb()};
    // A type without a case puts no piece on the board, so callers have to cope with an empty
    // list.
    default:
        return {};
    }
}

int BoostersModel::GetBoosterAmountByType(BoosterType type) const {
    const char* key = HeldKey(type);
    // A type that cannot be held and a pool that has not been set yet both read as 0.
    return key && _pool ? _pool->Get(key) : 0;
}

bool BoostersModel::HasBoosters(BoosterType type, int quantity) const {
    // The key is tested as well because an amount of 0 would satisfy a quantity of 0: AIRPLANE
    // with quantity 0 gives false here, whereas HAMMER with quantity 0 gives true even when none
    // are held.
    return HeldKey(type) && GetBoosterAmountByType(type) >= quantity;
}

// Does not look at the amount held, and ignores types that have no switch. A type added here needs
// its case in GetPreBoosterState too, or it will read as off.
void BoostersModel::ActivePreBooster(BoosterType type, bool active) {
    switch (type) {
    case BoosterType::DOUBLE_AIRPLANE:
        DoubleAirplaneBoosterActive = active;
        break;
    case BoosterType::DOUBLE_BOMB:
        DoubleBombBoosterActive = active;
        break;
    case BoosterType::DISCO_BALL:
        DiscoBallBoosterActive = active;
        break;
    default:
        break;
    }
}

bool BoostersModel::GetPreBoosterState(BoosterType type) const {
    switch (type) {
    case BoosterType::DISCO_BALL:
        return DiscoBallBoosterActive;
    case BoosterType::DOUBLE_BOMB:
        return DoubleBombBoosterActive;
    case BoosterType::DOUBLE_AIRPLANE:
        return DoubleAirplaneBoosterActive;
    default:
        return false;
    }
}

// InitResourcePool must have run before this and AddBoosters; only the reading methods allow for
// an absent pool.
void BoostersModel::ConsumeBoosters(const ResourcePool& boosters) {
    _pool->Substract(boosters);
}

void BoostersModel::AddBoosters(const ResourcePool& boosters) {
    _pool->Add(boosters);
}

// Members are initialized in the order of their declaration, not of this list. `_playerManager` is
// declared last, so the parameter is moved from only after the two reads through it; declaring it
// earlier would break them. The player manager must already have its PlayerModel by now.
BoostersManager::BoostersManager(Weak<ConfigModel> configModel, Weak<PlayerManager> playerManager)
    : SemidurablesManager(playerManager->SemidurablesManager),
      _configModel(std::move(configModel)),
      _boostersModel(playerManager->PlayerModel->Boosters),
      _playerManager(std::move(playerManager)) {}

// Also names AIRPLANE, BOMB and ROCKET, for which HeldKey gives null. A name from here is
// therefore no sign that the player can hold the type.
std::string BoostersManager::GetResourceNameByType(BoosterType type) {
    switch (type) {
    case BoosterType::AIRPLANE:
        return ResourcePool::kAirPlaneBoosterResource;
    case BoosterType::BOMB:
        return ResourcePool::kBombBoosterResource;
    case BoosterType::ROCKET:
        return ResourcePool::kRocketBoosterResource;
    default:
        const char* key = HeldKey(type);
        return key ? key : ResourcePool::kHammerBoosterResource;
    }
}

Ref<BoosterItem> BoostersManager::GetBoosterByType(BoosterType type) const {
    const Ref<StoreModel> store = _configModel ? _configModel->Store : nullptr;
    return store ? store->GetBoosterByType(type) : nullptr;
}

std::string BoostersManager::GetImageByType(BoosterType type) const {
    // An offer that has no image name is passed over as well, and the lookup goes on to the
    // resource.
    if (const Ref<BoosterItem> offer = GetBoosterByType(type); offer && !offer->ResourceImageName.empty()) {
        return offer->ResourceImageName;
    }
    const Ref<ConfigModel> config = _configModel;
    const Ref<ResourceType> resource = config ? config->GetResourceType(GetResourceNameByType(type)) : nullptr;
    return resource ? resource->ImageResource : std::string();
}

Ref<BoosterItem> BoostersManager::GetBoosterByResourceType(const std::string& key) const {
    // The double airplane has no entry: its own key is answered by the fallback below, just as an
    // unknown one is.
    static const OrderedMap<std::string, BoosterType> types = {
        {ResourcePool::kDiscoBallBoosterResource, BoosterType::DISCO_BALL},
        {ResourcePool::kHammerBoosterResource, BoosterType::HAMMER},
        {ResourcePool::kDoubleBombBoosterResource, BoosterType::DOUBLE_BOMB},
        {ResourcePool::kAirPlaneBoosterResource, BoosterType::AIRPLANE},
        {ResourcePool::kBombBoosterResource, BoosterType::BOMB},
        {ResourcePool::kRocketBoosterResource, BoosterType::ROCKET}};
    return GetBoosterByType(types.GetOr(key, BoosterType::DOUBLE_AIRPLANE));
}

int BoostersManager::GetBoosterAmountByType(BoosterType type) const {
    return _boostersModel->GetBoosterAmountByType(type);
}

bool BoostersManager::HasEnoughBoosters(BoosterType type, int quantity) const {
    return _boostersModel->HasBoosters(type, quantity);
}

void BoostersManager::ConsumeBoosters(BoosterType type, int quantity) {
    // With 2 hammers held and a quantity of 3, this returns and the 2 remain. It also stops types
    // that cannot be held, so the hammer key that GetResourceNameByType gives for NONE is never
    // charged.
    if (!_boostersModel->HasBoosters(type, quantity)) {
        return;
    }
    const Ref<PlayerModel> player = _playerManager->PlayerModel;
    _playerManager->RemoveResources(ResourcePool{{GetResourceNameByType(type), quantity}}, "UseBooster",
                                    std::to_string(player->Level), player->LevelGUID);
}

// AddBoosters goes through here too, so its grants carry the same labels as a bought booster.
void BoostersManager::BuyBoosters(const std::string& resourceName, int quantity) {
    _playerManager->AddResources(ResourcePool{{resourceName, quantity}}, "BuyBooster", "BoosterPopup", "");
}

void BoostersManager::ActivePreBooster(BoosterType type, bool active) {
    _boostersModel->ActivePreBooster(type, active);
}

bool BoostersManager::GetPreBoosterState(BoosterType type) const {
    return _boostersModel->GetPreBoosterState(type);
}

std::vector<std::string> BoostersManager::GetBoosterNameInGame(BoosterType type) const {
    return BoostersModel::GetBoosterNameInGame(type);
}

bool BoostersManager::IsSemidurableActive(const std::string& resourceKey) const {
    // Without a semidurables manager nothing counts as active, and the two methods below answer 0
    // and false in the same way.
    return SemidurablesManager && SemidurablesManager->IsSemidurableItemActive(resourceKey);
}

std::int64_t BoostersManager::GetCooldownSemidurable(const std::string& resourceKey) const {
    return SemidurablesManager ? SemidurablesManager->GetTimestampSemidurableByResource(resourceKey) : 0;
}

bool BoostersManager::IsSemidurableMaxCapAchieved(const std::string& resourceKey) const {
    const Ref<SemidurableItemModel> item =
        SemidurablesManager ? SemidurablesManager->GetSemidurableItemModelByResource(resourceKey) : nullptr;
    return item && item->HasCooldownArriveToMaxCap();
}

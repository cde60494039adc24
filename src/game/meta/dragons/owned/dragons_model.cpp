/*
 * Keeps the player's dragons in a table keyed by type id and answers which ones are owned and what
 * state a type is in. Init swaps in a whole table, ObtainDragonModel adds single records to it,
 * and both new and parsed dragons are built through NewDragon, so their level limits come from one
 * place.
 */
#include "game/meta/dragons/owned/dragons_model.h"

#include "framework/core/dependency/services.h"
#include "game/meta/dragons/config/dragons_type_model.h"
#include "game/meta/dragons/config/food_requirements_type_model.h"
#include "game/meta/hub/player_manager.h"
#include "game/meta/map/islands/islands_core_manager.h"
#include "game/meta/map/map_core_manager.h"
#include "game/meta/model/config_model.h"
#include "game/meta/model/player_model.h"

using namespace Velder;

Ref<DragonsModel> DragonsModel::Init(Table dragons, Ref<DragonsTypeModel> dragonsConfig, Weak<ConfigModel> config) {
    Dragons = std::move(dragons);
    _dragonsConfig = std::move(dragonsConfig);
    _config = std::move(config);
    return Ref<DragonsModel>(this);
}

Ref<DragonModel> DragonsModel::GetDragonByAsset(const std::string& asset) const {
    // Walks the table from its start, since assets are not its key; if two types share an asset,
    // the first one met is returned.
    for (const auto& [id, dragon] : Dragons) {
        if (dragon->TypeModel->Asset() == asset) {
            return dragon;
        }
    }
    return nullptr;
}

Ref<DragonModel> DragonsModel::NewDragon(const Ref<DragonTypeModel>& type, std::string name, Vector3 position,
                                         Vector3 rotation, int level, int feedStep, const ConfigModel& config) {
    // Without food requirements the highest level is 1, so such a dragon has no level to grow to.
    const int maxLevel =
        config.FoodRequirements ? config.FoodRequirements->GetMaxLevelPerSet(type->FoodRequirementSet) : 1;
    return Make<DragonModel>(type, std::move(name), position, rotation, level, maxLevel, feedStep,
                             config.GetIntGlobal(DragonModel::kTotalFeedingSteps));
}

Ref<DragonModel> DragonsModel::ObtainDragonModel(const Ref<DragonTypeModel>& dragonType,
                                                 const std::string& dragonName) {
    if (const Ref<DragonModel> owned = GetDragonById(dragonType->Id)) {
        return owned;
    }
    // A new dragon starts at level 1 with no feeding steps, where its type stands on the map. The
    // configuration is dereferenced here, so it must still be alive.
    const Ref<DragonModel> dragon =
        NewDragon(dragonType, dragonName, dragonType->MapPosition, dragonType->MapRotation, 1, 0, *_config);
    Dragons.Add(dragonType->Id, dragon);
    return dragon;
}

DragonModel::State DragonsModel::GetDragonState(const Ref<DragonTypeModel>& dragonType) const {
    const auto hub = Tessaro::Dependency::Services::Resolve<PlayerManager>();
    const Ref<PlayerModel> player = hub->PlayerModel;
    // Ownership is read from the hub's player, not from this object's own table.
    if (const Ref<DragonModel> owned = player->Dragons->GetDragonById(dragonType->Id)) {
        return owned->IsMaxLevel() ? DragonModel::State::MaxLevel : DragonModel::State::Obtained;
    }
    const Ref<IslandsCoreManager> islands = hub->MapCoreManager ? hub->MapCoreManager->IslandsManager : nullptr;
    // With no islands manager the type counts as locked by its island; LockedByParents needs a
    // manager that reports the type's elements as unlocked.
    return islands && islands->IsElementsUnlocked(dragonType->Elements) ? DragonModel::State::LockedByParents
                                                                        : DragonModel::State::LockedByIsland;
}

std::vector<Ref<DragonTypeModel>> DragonsModel::NonBlockedDragons() const {
    std::vector<Ref<DragonTypeModel>> types;
    if (!_dragonsConfig) {
        return types;
    }
    for (const auto& [id, type] : *_dragonsConfig) {
        if (GetDragonState(type) != DragonModel::State::LockedByMission) {
            types.push_back(type);
        }
    }
    return types;
}

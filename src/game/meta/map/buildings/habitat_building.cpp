/*
 * Runs a habitat, whose coin income depends on the dragon living in it. The building model holds
 * the dragon's id, the player's dragons give its level, and the configuration gives its production
 * set; together they pick the hourly rate. CustomSetup must run first, since it fetches the view
 * and the habitat config that the drawing code reads. From then on UpdateBuilding, selection and
 * Collect move the state through SetState.
 */
#include "game/meta/map/buildings/habitat_building.h"

#include "engine/core/reflection/type_builder.h"
#include "engine/core/text/format.h"
#include "engine/render/renderers/sprite_renderer.h"
#include "framework/core/time/time_utils.h"
#include "game/meta/dragons/config/dragon_type_model.h"
#include "game/meta/dragons/config/dragons_type_model.h"
#include "game/meta/dragons/config/gold_productions_type_model.h"
#include "game/meta/dragons/owned/dragon_model.h"
#include "game/meta/dragons/owned/dragons_model.h"
#include "game/meta/economy/currencies/coins_manager.h"
#include "game/meta/hub/player_manager.h"
#include "game/meta/map/buildings/model/building_production.h"
#include "game/meta/map/buildings/model/buildings_core_model.h"
#include "game/meta/model/config_model.h"
#include "game/meta/model/player_model.h"
#include "game/meta/text/zarn_text_utils.h"

#include <string>

using namespace Velder;

namespace {

constexpr const char* kCollectThreshold = "HABITAT_COLLECT_THRESHOLD";
constexpr const char* kCoins = "c";
constexpr const char* kCollectCategory = "Collect";

} // namespace

void HabitatBuilding::Describe(TypeBuilder<HabitatBuilding>& type) {}
VELDER_REGISTER(HabitatBuilding);

void HabitatBuilding::CustomSetup() {
    if (const Ref<ConfigModel> config = _configModel) {
        CollectPercentage = config->GetFloatGlobal(kCollectThreshold, 0);
    }
    _view = GetComponent<SpriteRenderer>();
    // Must be set before SetState: a locked habitat is drawn with the emoji of its element, which
    // Element() reads from here.
    _habitatConfig = _buildingConfig.As<HabitatBuildingTypeModel>();
    SetState(ResolveState(), true);
}

::Element HabitatBuilding::Element() const {
    // Fire is the fallback until CustomSetup has run, or when there is no habitat config. The
    // leading :: is needed because the method's own name hides the enum inside the class.
    return _habitatConfig ? _habitatConfig->Element : ::Element::Fire;
}

Ref<DragonModel> HabitatBuilding::AssignedDragon() const {
    const Ref<PlayerManager> hub = _playerManager;
    if (!hub || !_buildingModel || !_buildingModel->HasDragon()) {
        return nullptr;
    }
    const Ref<PlayerModel> player = hub->PlayerModel;
    // The result is also null when the id is set but the player's dragons cannot be reached, so
    // callers must check it even after HasDragon.
    return player && player->Dragons ? player->Dragons->GetDragonById(_buildingModel->AssignedDragon) : nullptr;
}

int HabitatBuilding::GetCurrentResources() const {
    const Ref<PlayerManager> hub = _playerManager;
    if (!hub || !_buildingModel || !_buildingConfig || !_buildingModel->HasDragon()) {
        return 0;
    }
    const Ref<ConfigModel> config = hub->ConfigModel;
    const Ref<DragonModel> dragon = AssignedDragon();
    // The same id finds both the owned dragon, for its level, and its type, for its production
    // set. A type can be found only through a config, so the check below may read
    // config->GoldProductions without testing config again.
    const Ref<DragonTypeModel> type =
        config && config->Dragons ? config->Dragons->GetDragonTypeById(_buildingModel->AssignedDragon) : nullptr;
    // A dragon that the player or the configuration no longer has earns nothing.
    if (!dragon || !type || !config->GoldProductions) {
        return 0;
    }
    // A set and level without a row give a rate of 0 instead of an error.
    const auto row = config->GoldProductions->GetGoldProductionPerSetAndLevel(type->GoldProductionSet, dragon->Level());
    return BuildingProduction::Coins(_buildingConfig->ResourceBuildingData, *_buildingModel, row ? row->GoldPerHour : 0,
                                     Tessaro::Utils::TimeUtils::Timestamp());
}

HabitatBuildingState HabitatBuilding::ResolveState() const {
    if (!_buildingModel) {
        return HabitatBuildingState::Locked;
    }
    // Tested before IsReady, so a habitat without a dragon awaits one whatever its last collection
    // time. The model check has to come first because HasDragon is called on it.
    if (!_buildingModel->HasDragon()) {
        return HabitatBuildingState::AwaitingDragon;
    }
    return IsReady() ? HabitatBuildingState::AwaitingCollection : HabitatBuildingState::Collecting;
}

void HabitatBuilding::SetState(HabitatBuildingState state, bool forced) {
    if ((state == _habitatState && !forced) || !_view) {
        return;
    }
    const bool locked = state == HabitatBuildingState::Locked;
    // AwaitingDragon and Collecting pass the same arguments here, not locked, not ready and the
    // coin emoji, so a change between them alters the stored state but not what ShowState is
    // given.
    ShowState(locked, state == HabitatBuildingState::AwaitingCollection,
              locked ? ZarnTextUtils::ResolveElementEmojiID(Element()) : ZarnTextUtils::ResolveResourceEmojiID(kCoins));
    _habitatState = state;
}

void HabitatBuilding::UpdateBuilding() {
    if (_habitatState != HabitatBuildingState::Locked) {
        SetState(ResolveState(), false);
    }
}

void HabitatBuilding::Collect() {
    // Read once, so that the effect shows exactly the number of coins that is added below.
    const int amount = GetCurrentResources();
    PlayCollectionEffect(Format(kTooltipAmountLabel, ZarnTextUtils::ResolveResourceEmojiID(kCoins), amount));
    const Ref<PlayerManager> hub = _playerManager;
    if (hub && hub->CoinsManager && _buildingConfig) {
        hub->CoinsManager->AddCoins(amount, kCollectCategory, std::to_string(_buildingConfig->Id), "");
    }
    SetState(HabitatBuildingState::Collecting, false);
    BaseBuilding::Collect();
}

void HabitatBuilding::ShowForceTooltip() {
    if (_tooltipText.empty()) {
        return;
    }
    if (_habitatState == HabitatBuildingState::Locked) {
        ShowTooltipCustom(Format(kTooltipLabel, ZarnTextUtils::ResolveElementEmojiID(Element())), kLockedTooltip);
    } else if (_habitatState == HabitatBuildingState::AwaitingCollection) {
        ShowToolipCommon(_tooltipText);
    }
}

/*
 * Works out a farm's food on demand from its config row, its model and the current time, and pays
 * it out through the player's FoodManager. CustomSetup draws the first state; after that,
 * UpdateBuilding resolves the state again and SetState redraws when it has changed. Having no
 * building model means Locked; otherwise IsReady decides between collecting and awaiting
 * collection.
 */
#include "game/meta/map/buildings/farm_building.h"

#include "engine/core/reflection/type_builder.h"
#include "engine/core/text/format.h"
#include "engine/render/renderers/sprite_renderer.h"
#include "framework/core/time/time_utils.h"
#include "game/meta/economy/currencies/food_manager.h"
#include "game/meta/hub/player_manager.h"
#include "game/meta/map/buildings/feed_tutorial.h"
#include "game/meta/map/buildings/model/building_production.h"
#include "game/meta/map/buildings/model/buildings_core_model.h"
#include "game/meta/model/config_model.h"
#include "game/meta/text/zarn_text_utils.h"
#include "game/meta/tutorials/tutorial_manager.h"

#include <string>

using namespace Velder;

namespace {

constexpr const char* kCollectThreshold = "FARM_COLLECT_THRESHOLD";
constexpr const char* kFood = "f";
constexpr const char* kCollectCategory = "Collect";

} // namespace

void FarmBuilding::Describe(TypeBuilder<FarmBuilding>& type) {}
VELDER_REGISTER(FarmBuilding);

bool FarmBuilding::FoodAtMaximun() const {
    const Ref<TutorialManager> tutorials = _tutorialManager;
    return tutorials && tutorials->IsTutorialStarted() && tutorials->TutorialStepType() == kFeedTutorial;
}

void FarmBuilding::CustomSetup() {
    if (const Ref<ConfigModel> config = _configModel) {
        CollectPercentage = config->GetFloatGlobal(kCollectThreshold, 0);
    }
    _view = GetComponent<SpriteRenderer>();
    // Done before ResolveState below, so that the first state drawn is worked out from a model
    // that already carries the invalid timestamp.
    if (FoodAtMaximun() && _buildingModel) {
        _buildingModel->TimestampLastResourceCollection = BuildingCoreModel::kTimestampInvalid;
    }
    // Forced because _farmState already starts as Locked: without it, a farm that resolves to
    // Locked would count as unchanged and never be drawn.
    SetState(ResolveState(), true);
}

int FarmBuilding::GetCurrentResources() const {
    if (!_buildingModel || !_buildingConfig) {
        return 0;
    }
    return BuildingProduction::Food(_buildingConfig->ResourceBuildingData, *_buildingModel,
                                    Tessaro::Utils::TimeUtils::Timestamp());
}

FarmBuildingState FarmBuilding::GetBuildingState() const {
    return IsReady() ? FarmBuildingState::AwaitingCollection : FarmBuildingState::Collecting;
}

FarmBuildingState FarmBuilding::ResolveState() const {
    return _buildingModel ? GetBuildingState() : FarmBuildingState::Locked;
}

void FarmBuilding::SetState(FarmBuildingState state, bool forced) {
    // Without a view the new state is not stored either, so a later call with the same state still
    // counts as a change.
    if ((state == _farmState && !forced) || !_view) {
        return;
    }
    ShowState(state == FarmBuildingState::Locked, state == FarmBuildingState::AwaitingCollection,
              ZarnTextUtils::ResolveResourceEmojiID(kFood));
    _farmState = state;
}

void FarmBuilding::UpdateBuilding() {
    // A locked farm is skipped even if it has gained a model since, so leaving Locked takes a
    // direct SetState call.
    if (_farmState != FarmBuildingState::Locked) {
        SetState(ResolveState(), false);
    }
}

void FarmBuilding::Collect() {
    const int amount = GetCurrentResources();
    const Ref<PlayerManager> hub = _playerManager;
    if (hub && hub->FoodManager && _buildingConfig) {
        hub->FoodManager->AddFood(GetCurrentResources(), kCollectCategory, std::to_string(_buildingConfig->Id), "");
    }
    SetState(FarmBuildingState::Collecting, false);
    PlayCollectionEffect(Format(kTooltipAmountLabel, ZarnTextUtils::ResolveResourceEmojiID(kFood), amount));
    BaseBuilding::Collect();
}

void FarmBuilding::ShowForceTooltip() {
    // An empty text silences the locked tooltip too, although that one does not show the text. A
    // farm that is still collecting shows nothing.
    if (_tooltipText.empty()) {
        return;
    }
    if (_farmState == FarmBuildingState::Locked) {
        ShowTooltipCustom(Format(kTooltipLabel, ZarnTextUtils::ResolveResourceEmojiID(kFood)), kLockedTooltip);
    } else if (_farmState == FarmBuildingState::AwaitingCollection) {
        ShowToolipCommon(_tooltipText);
    }
}

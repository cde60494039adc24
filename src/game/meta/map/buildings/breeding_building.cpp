/*
 * Ties a map building to the breeding manager: events and the current breeding decide whether a
 * tooltip hangs over it, and a tap opens the breeding screen. Setup fetches the managers,
 * subscribes to four events and then checks once for a breeding that began earlier. From then on
 * the start of a breeding shows the tooltip, while collecting or the start of a tutorial removes
 * it. The managers are held weakly, so each use first takes a strong reference and tests it.
 */
#include "game/meta/map/buildings/breeding_building.h"

#include "engine/assets/resources.h"
#include "engine/core/reflection/type_builder.h"
#include "engine/scene/velder_entity.h"
#include "framework/core/dependency/services.h"
#include "framework/scriptevents/typed/i_event_dispatcher.h"
#include "framework/ui/control/views/ui_stack_controller.h"
#include "game/meta/dragons/breeding/breeding_events.h"
#include "game/meta/dragons/breeding/breeding_manager.h"
#include "game/meta/dragons/breedingscreen/screen_controller_breeding_view.h"
#include "game/meta/dragons/config/dragons_type_model.h"
#include "game/meta/dragons/tooltips/breeding_tooltip_controller.h"
#include "game/meta/dragons/widgets/dragon_ui_utils.h"
#include "game/meta/hub/player_manager.h"
#include "game/meta/map/buildings/buildings_core_manager.h"
#include "game/meta/map/buildings/feed_tutorial.h"
#include "game/meta/map/elements/clickable_tooltip_controller.h"
#include "game/meta/map/map_core_manager.h"
#include "game/meta/model/config_model.h"
#include "game/meta/navigation/popup_creation_utils.h"
#include "game/meta/text/zarn_text_utils.h"
#include "game/meta/tutorials/tutorial_events.h"
#include "game/meta/tutorials/tutorial_manager.h"
#include "game/meta/unlocks/unlock_features_manager.h"

using namespace Velder;
using Tessaro::Dependency::Services;
using Tessaro::GUIControl::UIStackController;
using Tessaro::ScriptEvents::IEventDispatcher;

namespace {

// A text key, turned into the shown words by GetText.
constexpr const char* kTooltipText = "LID_HATCH_TOOLTIP";

} // namespace

void BreedingBuilding::Describe(TypeBuilder<BreedingBuilding>& type) {}
VELDER_REGISTER(BreedingBuilding);

void BreedingBuilding::InitDependencies() {
    MapElement::InitDependencies();
    _stackController = Services::Resolve<UIStackController>({}, nullptr);
    const Ref<IEventDispatcher> dispatcher = Services::Resolve<IEventDispatcher>({}, nullptr);
    _dispatcher = dispatcher;
    const Ref<PlayerManager> hub = _playerManager;
    // Must be set before RefreshState below, which reads it; otherwise a breeding already under
    // way would get no tooltip here.
    if (hub) {
        _breedingManager = hub->BreedingManager;
    }
    if (dispatcher) {
        dispatcher->AddListener<BreedingStartedEvent>({this, &BreedingBuilding::OnBreedingStarted});
        dispatcher->AddListener<BreedingCollectEvent>({this, &BreedingBuilding::OnBreedingCollected});
        dispatcher->AddListener<TutorialFinishedEvent>({this, &BreedingBuilding::OnTutorialFinished});
        dispatcher->AddListener<TutorialStartedEvent>({this, &BreedingBuilding::OnTutorialStarted});
    }
    RefreshState();
    // Only the core map registers the building. Elsewhere _buildingsCoreManager stays empty, and
    // OnClickedImpl then skips the deselection.
    if (hub && hub->IsCoreDragons() && hub->MapCoreManager && hub->MapCoreManager->BuildingsManager) {
        _buildingsCoreManager = hub->MapCoreManager->BuildingsManager;
        hub->MapCoreManager->BuildingsManager->AddBreedingCave(this);
    }
}

// Mirrors the four AddListener calls in InitDependencies; a listener added there needs its removal
// here, or the dispatcher would keep a callback to a destroyed building.
void BreedingBuilding::OnDestroy() {
    if (const Ref<IEventDispatcher> dispatcher = _dispatcher) {
        dispatcher->RemoveListener<BreedingStartedEvent>({this, &BreedingBuilding::OnBreedingStarted});
        dispatcher->RemoveListener<BreedingCollectEvent>({this, &BreedingBuilding::OnBreedingCollected});
        dispatcher->RemoveListener<TutorialFinishedEvent>({this, &BreedingBuilding::OnTutorialFinished});
        dispatcher->RemoveListener<TutorialStartedEvent>({this, &BreedingBuilding::OnTutorialStarted});
    }
}

// Only ever adds a tooltip: with no breeding it leaves an existing one alone, since removal
// belongs to DestroyTooltip.
void BreedingBuilding::RefreshState() {
    const Ref<BreedingManager> breeding = _breedingManager;
    if (breeding && !breeding->IsBreedingEmpty()) {
        ShowTooltip();
    }
}

// The start of any tutorial drops the tooltip, but only the end of this one restores it from here.
void BreedingBuilding::OnTutorialFinished(const TutorialFinishedEvent& event) {
    if (event.TutorialId == kFeedTutorial) {
        RefreshState();
    }
}

void BreedingBuilding::ShowTooltip() {
    const Ref<PlayerManager> hub = _playerManager;
    if (!hub || !hub->IsCoreDragons() || IsTutorialRunning()) {
        return;
    }
    // An existing tooltip is reused, so repeated calls don't stack bubbles; Init and UpdateState
    // still run each time to refresh its content.
    if (!_billboardController) {
        _billboardController = SpawnTooltipOf<BreedingTooltipController>(kBillboardPrefab);
    }
    if (!_billboardController) {
        return;
    }
    const Ref<ConfigModel> config = _configModel;
    const Ref<BreedingManager> breeding = _breedingManager;
    // Stays null if the configuration, the manager or the dragon's type is missing; the tooltip
    // then still gets its text and tap handler.
    Ref<Sprite> egg;
    if (config && config->Dragons && breeding) {
        if (const auto type = config->Dragons->GetDragonTypeById(breeding->BreedingDragonId())) {
            egg = DragonUIUtils::CreateEggDragonPortrait(type);
        }
    }
    _billboardController->Init(egg, ZarnTextUtils::GetText(kTooltipText), {this, &BreedingBuilding::OnTooltipClicked});
    _billboardController->UpdateState(breeding);
}

void BreedingBuilding::DestroyTooltip() {
    if (_billboardController) {
        Destroy(Ref<SceneObject>(_billboardController->Entity()));
    }
    // Cleared in both cases, so that the next ShowTooltip spawns a new tooltip.
    _billboardController = nullptr;
}

// A missing unlock manager counts as locked, so the tap is refused.
bool BreedingBuilding::CanClick() {
    const Ref<UnlockFeaturesManager> unlocks = _unlockFeaturesManager;
    return _canClick && MapElement::CanClick() && unlocks && unlocks->IsFeatureUnlocked(FeatureUnlockType::BREEDING);
}

void BreedingBuilding::OnClickedImpl() {
    const Ref<PlayerManager> hub = _playerManager;
    const Ref<UIStackController> stack = _stackController;
    // A second tap while the screen is stacked does nothing. Without a stack controller this check
    // is skipped and the screen opens.
    if (!hub || (stack && stack->IsStacked<ScreenControllerBreedingView>())) {
        return;
    }
    if (hub->BreedingManager) {
        hub->BreedingManager->BatchShown();
    }
    PopupCreationUtils::CreateBreedingScreen()->Init(hub, nullptr);
    if (const Ref<BuildingsCoreManager> buildings = _buildingsCoreManager) {
        buildings->DeselectBuilding();
    }
}

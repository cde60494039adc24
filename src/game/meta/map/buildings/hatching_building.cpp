/*
 * Keeps the egg on the hatchery and the tooltip above it in step with hatching and tutorial
 * events. InitDependencies subscribes to the events, registers the hatchery with the core map's
 * buildings manager and restores an egg that is already there. Hatching start and the end of the
 * feeding tutorial lead to PutEggOnHatchery, which also asks for the tooltip; collection removes
 * both, and the start of a tutorial removes just the tooltip. A tap opens the hatching screen.
 */
#include "game/meta/map/buildings/hatching_building.h"

#include "engine/assets/resources.h"
#include "engine/core/reflection/type_builder.h"
#include "engine/render/renderers/sprite_renderer.h"
#include "engine/scene/velder_entity.h"
#include "framework/core/dependency/services.h"
#include "framework/device/locale/localization.h"
#include "framework/scriptevents/typed/i_event_dispatcher.h"
#include "game/meta/dragons/config/dragons_type_model.h"
#include "game/meta/dragons/hatching/hatching_events.h"
#include "game/meta/dragons/hatching/hatching_manager.h"
#include "game/meta/dragons/hatchingscreen/screen_controller_hatching_view.h"
#include "game/meta/dragons/tooltips/hatching_tooltip_controller.h"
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
using Tessaro::Locale::Localization;
using Tessaro::ScriptEvents::IEventDispatcher;

namespace {

constexpr const char* kTooltipText = "LID_HATCH_TOOLTIP";

} // namespace

void HatchingBuilding::Describe(TypeBuilder<HatchingBuilding>& type) {
    // Nothing in this class assigns _eggImage; it is exposed here to be filled from outside, and
    // the methods that use it check it for null.
    type.Field("_eggImage", &HatchingBuilding::_eggImage);
}
VELDER_REGISTER(HatchingBuilding);

void HatchingBuilding::InitDependencies() {
    MapElement::InitDependencies();
    _localization = Services::Resolve<Localization>({}, nullptr);
    const Ref<IEventDispatcher> dispatcher = Services::Resolve<IEventDispatcher>({}, nullptr);
    _dispatcher = dispatcher;
    if (dispatcher) {
        // Each listener added here has its counterpart in OnDestroy; a new one must be added in
        // both places, or the dispatcher keeps a callback to a destroyed building.
        dispatcher->AddListener<HatchingStartedEvent>({this, &HatchingBuilding::OnHatchingStarted});
        dispatcher->AddListener<HatchingCollectedEvent>({this, &HatchingBuilding::OnHatchingCollected});
        dispatcher->AddListener<TutorialFinishedEvent>({this, &HatchingBuilding::OnTutorialFinished});
        dispatcher->AddListener<TutorialStartedEvent>({this, &HatchingBuilding::OnTutorialStarted});
    }
    const Ref<PlayerManager> hub = _playerManager;
    if (!hub) {
        return;
    }
    _hatchingManager = hub->HatchingManager;
    // Off the core map the hatchery is not registered and _buildingsCoreManager stays empty, which
    // OnClickedImpl allows for.
    if (hub->IsCoreDragons() && hub->MapCoreManager && hub->MapCoreManager->BuildingsManager) {
        _buildingsCoreManager = hub->MapCoreManager->BuildingsManager;
        hub->MapCoreManager->BuildingsManager->AddHatchery(this);
    }
    if (_eggImage) {
        // Hidden first, then shown again by RefreshState if there is an egg, since RefreshState
        // itself never hides anything.
        _eggImage->Entity()->SetActive(false);
        RefreshState();
    }
}

void HatchingBuilding::RefreshState() {
    const Ref<HatchingManager> hatching = _hatchingManager;
    if (hatching && hatching->HatchingState() != HatchingModel::HatchingStateEnum::EMPTY) {
        PutEggOnHatchery();
    }
}

void HatchingBuilding::OnDestroy() {
    // The dispatcher is held weakly and may already be gone, in which case there is nothing left
    // to unsubscribe from.
    if (const Ref<IEventDispatcher> dispatcher = _dispatcher) {
        dispatcher->RemoveListener<HatchingStartedEvent>({this, &HatchingBuilding::OnHatchingStarted});
        dispatcher->RemoveListener<HatchingCollectedEvent>({this, &HatchingBuilding::OnHatchingCollected});
        dispatcher->RemoveListener<TutorialFinishedEvent>({this, &HatchingBuilding::OnTutorialFinished});
        dispatcher->RemoveListener<TutorialStartedEvent>({this, &HatchingBuilding::OnTutorialStarted});
    }
}

void HatchingBuilding::PutEggOnHatchery() {
    const Ref<HatchingManager> hatching = _hatchingManager;
    const Ref<ConfigModel> config = _configModel;
    // The hatching state is not tested here; RefreshState does that before it calls.
    if (!_eggImage || !hatching || !config || !config->Dragons) {
        return;
    }
    const auto type = config->Dragons->GetDragonTypeById(hatching->HatchingDragonId());
    if (!type) {
        return;
    }
    const Ref<Sprite> egg = DragonUIUtils::CreateEggDragonPortrait(type);
    _eggImage->SetSprite(egg);
    _eggImage->Entity()->SetActive(true);
    // The egg is already visible by now, so when ShowTooltip declines, as during a tutorial, the
    // building still shows its egg. The same sprite serves both.
    ShowTooltip(egg);
}

void HatchingBuilding::OnHatchingCollected(const HatchingCollectedEvent&) {
    if (_eggImage) {
        _eggImage->Entity()->SetActive(false);
    }
    DestroyTooltip();
}

void HatchingBuilding::OnTutorialFinished(const TutorialFinishedEvent& event) {
    // Brings back the tooltip that ShowTooltip held back while the tutorial ran. The end of any
    // other tutorial changes nothing here.
    if (event.TutorialId == kFeedTutorial) {
        PutEggOnHatchery();
    }
}

void HatchingBuilding::ShowTooltip(const Ref<Sprite>& eggSprite) {
    const Ref<PlayerManager> hub = _playerManager;
    if (!hub || !hub->IsCoreDragons() || IsTutorialRunning()) {
        return;
    }
    // An existing tooltip is reused and initialised again with the new egg, so repeated calls do
    // not stack tooltips.
    if (!_billboardController) {
        _billboardController = SpawnTooltipOf<HatchingTooltipController>(kBillboardPrefab);
    }
    // Spawning can yield nothing, and then the egg stays without a tooltip.
    if (!_billboardController) {
        return;
    }
    _billboardController->Init(eggSprite, ZarnTextUtils::GetText(kTooltipText),
                               {this, &HatchingBuilding::OnTooltipClicked});
    _billboardController->UpdateState(hub->HatchingManager);
}

void HatchingBuilding::DestroyTooltip() {
    if (_billboardController) {
        Destroy(Ref<SceneObject>(_billboardController->Entity()));
    }
    // Clearing the reference is what makes the next ShowTooltip spawn a new tooltip instead of
    // reusing the destroyed one.
    _billboardController = nullptr;
}

bool HatchingBuilding::CanClick() {
    const Ref<UnlockFeaturesManager> unlocks = _unlockFeaturesManager;
    // Every condition must hold: taps are not suspended by Disconnect, the base class agrees, and
    // the hatching feature is unlocked. A missing unlock manager refuses the tap.
    return _canClick && MapElement::CanClick() && unlocks && unlocks->IsFeatureUnlocked(FeatureUnlockType::HATCHING);
}

void HatchingBuilding::OnClickedImpl() {
    const Ref<PlayerManager> hub = _playerManager;
    if (!hub) {
        return;
    }
    if (hub->HatchingManager) {
        hub->HatchingManager->BatchShown();
    }
    PopupCreationUtils::CreateHatchingScreen()->Init(hub, Ref<Localization>(_localization));
    if (const Ref<BuildingsCoreManager> buildings = _buildingsCoreManager) {
        buildings->DeselectBuilding();
    }
}

/*
 * Turns pointer events into clicks on map elements, and spawns, hides and restores the tooltips
 * over them. Awake resolves the shared managers before the subclass hook runs, and they are held
 * weakly, so each use has to cope with one that is gone. A tap goes through CanClick, then
 * tracking, then OnClickedImpl, whether it came from the pointer or through OnClicked. The small
 * behaviours at the end drop an entity at random places and remove entities on start.
 */
#include "game/meta/map/elements/map_element.h"

#include "engine/assets/resources.h"
#include "engine/core/random.h"
#include "engine/core/reflection/type_builder.h"
#include "engine/render/colliders/collider.h"
#include "engine/ui/events/event_data.h"
#include "framework/core/dependency/services.h"
#include "game/meta/analytics/track_manager.h"
#include "game/meta/cutscenes/player/timeline_controller.h"
#include "game/meta/hub/player_manager.h"
#include "game/meta/hud/hud_tile_map.h"
#include "game/meta/map/elements/clickable_tooltip_controller.h"
#include "game/meta/map/map_core_manager.h"
#include "game/meta/map/map_manager.h"
#include "game/meta/model/config_model.h"
#include "game/meta/tutorials/tutorial_manager.h"

#include <utility>

using namespace Velder;
using Tessaro::Dependency::Services;

namespace {

constexpr const char* kOffsetMovementPointer = "OFFSET_MOVEMENT_POINTER";
// Compared with a squared distance, so 100 allows a movement of 10 pixels.
constexpr float kDefaultOffsetMovement = 100;

} // namespace

void MapElement::Describe(TypeBuilder<MapElement>& type) {}
VELDER_REGISTER(MapElement);

void MapElement::Awake() {
    // Comes first so that OnAwakeImpl finds the managers already set.
    InitDependencies();
    OnAwakeImpl();
}

void MapElement::InitDependencies() {
    const Ref<ConfigModel> config = Services::Resolve<ConfigModel>({}, nullptr);
    const Ref<PlayerManager> hub = Services::Resolve<PlayerManager>({}, nullptr);
    _configModel = config;
    _playerManager = hub;
    if (hub) {
        _unlockFeaturesManager = hub->UnlockFeaturesManager;
        _tutorialManager = hub->TutorialManager;
        _trackManager = hub->TrackManager;
        if (hub->MapManager) {
            _timeline = hub->MapManager->Timeline;
        }
    }
    // Without a config the threshold keeps the value from its declaration.
    if (config) {
        _maxOffsetMovement = config->GetFloatGlobal(kOffsetMovementPointer, kDefaultOffsetMovement);
    }
}

void MapElement::OnPointerDown(PointerEventData& eventData) {
    _positionStart = eventData.position;
}

void MapElement::OnPointerUp(PointerEventData& eventData) {
    // Beyond the threshold the finger dragged the map rather than tapped this.
    if ((eventData.position - _positionStart).SqrMagnitude() > _maxOffsetMovement || !CanClick()) {
        return;
    }
    TrackAndClick();
}

void MapElement::OnClicked() {
    if (CanClick()) {
        TrackAndClick();
    }
}

void MapElement::TrackAndClick() {
    if (const Ref<TrackManager> track = _trackManager) {
        track->ClickButton(Name());
    }
    OnClickedImpl();
}

// Not a plain query: during a guided step it also reports the touch to the tutorial, so call it
// once for a tap and only when the click will follow.
bool MapElement::CanClick() {
    const Ref<PlayerManager> hub = _playerManager;
    const Ref<TutorialManager> tutorials = _tutorialManager;
    const bool tutorialRunning = tutorials && tutorials->IsTutorialStarted();
    // Here a running tutorial or cutscene refuses every tap; past this branch cutscenes are not
    // asked about, and a tutorial refuses all but one element.
    if (!hub || !hub->IsCoreDragons()) {
        if (tutorialRunning) {
            return false;
        }
        const Ref<TimelineController> timeline = _timeline;
        return !timeline || !timeline->CutscenePlaying;
    }
    if (!tutorialRunning) {
        return true;
    }
    // A guided step lets through the tap on the one building that it points at, and that tap moves it on.
    if (tutorials->BuildingStepId() != Name()) {
        return false;
    }
    tutorials->CanHandleTouch(Name());
    return true;
}

Ref<ClickableTooltipController> MapElement::SpawnTooltip(const Ref<VelderEntity>& prefab) {
    const Ref<PlayerManager> hub = _playerManager;
    // Each link down to the HUD is checked, so callers have to expect an empty result.
    if (!hub || !hub->IsCoreDragons() || !hub->MapCoreManager || !hub->MapCoreManager->HUDTileMap || !prefab) {
        return nullptr;
    }
    const Ref<ClickableTooltipController> tooltip =
        hub->MapCoreManager->HUDTileMap->SpawnWorldSpace<ClickableTooltipController>(prefab, Entity());
    // Spawned while the tooltips are aside, it is hidden at once and listed, so that it comes back
    // with the others.
    if (tooltip && _tooltipsAside) {
        PutTooltipAside(tooltip);
    }
    return tooltip;
}

void MapElement::SetTooltipsAside(bool aside) {
    // A repeated call would otherwise list the same tooltips twice.
    if (aside == _tooltipsAside) {
        return;
    }
    _tooltipsAside = aside;
    if (aside) {
        for (const Ref<ClickableTooltipController>& tooltip : GetComponentsInChildren<ClickableTooltipController>()) {
            PutTooltipAside(tooltip);
        }
        return;
    }
    // A tooltip destroyed meanwhile, as by a tutorial's start, stays gone.
    for (const Weak<VelderEntity>& hidden : std::exchange(_tooltipsPutAside, {})) {
        if (const Ref<VelderEntity> entity = hidden; entity && !entity->IsDestroyed()) {
            entity->SetActive(true);
        }
    }
}

void MapElement::PutTooltipAside(const Ref<ClickableTooltipController>& tooltip) {
    tooltip->Entity()->SetActive(false);
    // Held weakly, so the list does not keep a discarded tooltip alive.
    _tooltipsPutAside.emplace_back(tooltip->Entity());
}

Ref<ClickableTooltipController> MapElement::SpawnTooltip(const std::string& prefabPath) {
    // A path that loads nothing gives an empty prefab, for which the other overload returns an
    // empty result.
    return SpawnTooltip(Resources::Load<VelderEntity>(prefabPath));
}

void MapElement::DiscardTooltip(const Ref<ClickableTooltipController>& tooltip) {
    // The entity goes, not only the component, so nothing of the tooltip is left on the map.
    Destroy(Ref<SceneObject>(tooltip->Entity()));
}

bool MapElement::IsTutorialRunning() const {
    const Ref<TutorialManager> tutorials = _tutorialManager;
    return tutorials && tutorials->IsTutorialStarted();
}

void MapTouchLayerElement::Describe(TypeBuilder<MapTouchLayerElement>& type) {}
VELDER_REGISTER(MapTouchLayerElement);

void RespawnController::Describe(TypeBuilder<RespawnController>& type) {
    type.Field("StartingMinHeight", &RespawnController::StartingMinHeight);
    type.Field("StartingMaxHeight", &RespawnController::StartingMaxHeight);
    type.Field("StartingRange", &RespawnController::StartingRange);
    type.Field("RespawnCollider", &RespawnController::RespawnCollider);
}
VELDER_REGISTER(RespawnController);

void RespawnController::Respawn() {
    // The rectangle lies flat on the ground: its y and height span the world's z. The default {-5,
    // -5, 10, 10} gives x and z between -5 and 5.
    const float x = Random::Range(StartingRange.x, StartingRange.x + StartingRange.width);
    const float height = Random::Range(StartingMinHeight, StartingMaxHeight);
    const float z = Random::Range(StartingRange.y, StartingRange.y + StartingRange.height);
    GetTransform()->SetPosition({x, height, z});
}

void RespawnController::Update() {
    // It is the entity's position that has to lie within the collider's bounds, not its outline.
    // Without a collider it drops only once, at the start.
    if (RespawnCollider && RespawnCollider->WorldBounds().Contains(GetTransform()->Position())) {
        Respawn();
    }
}

void DevelopShipping::Describe(TypeBuilder<DevelopShipping>& type) {}
VELDER_REGISTER(DevelopShipping);

void DevelopShipping::Start() {
    // Takes the whole entity with it, including its other components.
    Destroy(Entity());
}

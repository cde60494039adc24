#include "game/meta/map/buildings/base_building.h"

#include "engine/assets/resources.h"
#include "engine/core/reflection/type_builder.h"
#include "engine/core/text/format.h"
#include "engine/render/renderers/sprite_renderer.h"
#include "engine/scene/transform.h"
#include "engine/scene/velder_entity.h"
#include "framework/core/dependency/services.h"
#include "framework/scriptevents/typed/i_event_dispatcher.h"
#include "game/meta/hub/player_manager.h"
#include "game/meta/map/buildings/buildings_core_manager.h"
#include "game/meta/map/buildings/feed_tutorial.h"
#include "game/meta/map/buildings/model/building_placements_core_type_model.h"
#include "game/meta/map/buildings/model/buildings_core_model.h"
#include "game/meta/map/buildings/model/buildings_core_type_model.h"
#include "game/meta/map/buildings/picture_collider.h"
#include "game/meta/map/elements/clickable_tooltip_controller.h"
#include "game/meta/map/map_core_manager.h"
#include "game/meta/tutorials/tutorial_events.h"
#include "game/meta/tutorials/tutorial_manager.h"

#include <algorithm>
#include <charconv>

using namespace Velder;
using Tessaro::Dependency::Services;
using Tessaro::ScriptEvents::IEventDispatcher;

namespace {

constexpr const char* kNameFormat = "N{0:000}_(island:{1:000},building:{2}) - {3}";
constexpr float kCollectionEffectTime = 1.2f;
/// How tall a bubble may grow against its building's picture on the screen, as the map's words grow where the view
/// stands back: a hanging one, and one brought down to its building's top. About as tall as at 16:9, four fifths of
/// a habitat's picture and one and a half times a farm's. On a square screen the view stands farther back, and there a
/// hanging bubble that kept its share of the screen had stood as tall as its habitat and hidden it.
constexpr float kHungBubbleHeight = 0.8f;
constexpr float kLoweredBubbleHeight = 1.5f;

/// The node a tutorial step points at; none for an empty or non-numeric step.
std::optional<int> ParseNodeId(const std::string& text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

} // namespace

void BaseBuilding::Describe(TypeBuilder<BaseBuilding>& type) {
    type.Field("CollectPercentage", &BaseBuilding::CollectPercentage);
}
VELDER_REGISTER(BaseBuilding);

void BaseBuilding::Setup(const Ref<BuildingPlacementCoreTypeModel>& placementConfig, const Ref<Transform>& islandRoot,
                         Vector3 localPosition, const Ref<BuildingCoreTypeModel>& buildingConfig,
                         const Ref<BuildingCoreModel>& buildingModel) {
    _placementConfig = placementConfig;
    Entity()->SetName(Format(kNameFormat, placementConfig->NodeId, placementConfig->IslandId,
                             buildingConfig ? buildingConfig->Id : 0,
                             buildingConfig ? buildingConfig->IslandViewAsset : std::string()));
    GetTransform()->SetParent(islandRoot, false);
    GetTransform()->SetLocalPosition(localPosition);
    GetTransform()->SetLocalRotation(Quaternion::Identity);
    _buildingConfig = buildingConfig;
    _buildingModel = buildingModel;

    const Ref<IEventDispatcher> dispatcher = Services::Resolve<IEventDispatcher>({}, nullptr);
    _dispatcher = dispatcher;
    if (dispatcher) {
        dispatcher->AddListener<TutorialFinishedEvent>({this, &BaseBuilding::OnTutorialFinished});
        dispatcher->AddListener<TutorialStartedEvent>({this, &BaseBuilding::OnTutorialStarted});
    }
    CustomSetup();
}

void BaseBuilding::OnStartImpl() {
    const Ref<PlayerManager> hub = _playerManager;
    if (hub && hub->MapCoreManager) {
        _buildingsManager = hub->MapCoreManager->BuildingsManager;
    }
}

void BaseBuilding::OnDestroy() {
    if (const Ref<IEventDispatcher> dispatcher = _dispatcher) {
        dispatcher->RemoveListener<TutorialFinishedEvent>({this, &BaseBuilding::OnTutorialFinished});
        dispatcher->RemoveListener<TutorialStartedEvent>({this, &BaseBuilding::OnTutorialStarted});
    }
}

int BaseBuilding::NodeId() const {
    return _placementConfig ? _placementConfig->NodeId : 0;
}

void BaseBuilding::OnBought() {
    if (const Ref<BuildingsCoreManager> manager = _buildingsManager) {
        manager->Build(NodeId());
    }
}

bool BaseBuilding::CanBeBought() const {
    const Ref<BuildingsCoreManager> manager = _buildingsManager;
    return manager && manager->CanBeBought(NodeId());
}

Ref<BuildingCoreTypeModel> BaseBuilding::GetCurrentUnlock() const {
    const Ref<BuildingsCoreManager> manager = _buildingsManager;
    return manager ? manager->GetCandidateBuildingForNode(NodeId()) : nullptr;
}

int BaseBuilding::GetCapacity() const {
    return _buildingConfig ? _buildingConfig->ResourceBuildingData.ResourceCap : 0;
}

float BaseBuilding::GetCurrentResourcePercentage() const {
    const int capacity = GetCapacity();
    if (capacity <= 0) {
        return 0;
    }
    return static_cast<float>(GetCurrentResources()) / static_cast<float>(capacity);
}

void BaseBuilding::Collect() {
    if (_buildingModel) {
        _buildingModel->Collect();
    }
}

bool BaseBuilding::CanClick() {
    const Ref<PlayerManager> hub = _playerManager;
    if (!hub || !hub->IsCoreDragons()) {
        return MapElement::CanClick();
    }
    const Ref<TutorialManager> tutorials = _tutorialManager;
    if (!tutorials || !tutorials->IsTutorialStarted()) {
        return true;
    }
    // A guided step names its building by node id, and only that building's tap gets through and moves it on.
    const std::string step = tutorials->BuildingStepId();
    if (ParseNodeId(step) != NodeId()) {
        return false;
    }
    tutorials->CanHandleTouch(step);
    return true;
}

void BaseBuilding::ShowState(bool locked, bool ready, int emoji) {
    _view->SetAlpha(locked ? kLockedAlpha : kDefaultAlpha);
    const std::string text = Format(kTooltipLabel, emoji);
    if (ready) {
        ShowTooltip(text);
    } else if (locked) {
        ShowTooltipCustom(text, kLockedTooltip);
    }
}

void BaseBuilding::ShowTooltip(const std::string& text) {
    _tooltipText = text;
    if (!IsTutorialRunning()) {
        ShowTooltipCustom(text, kBillboardPrefab);
    }
}

void BaseBuilding::ShowTooltipCustom(const std::string& text, const std::string& prefabPath) {
    _tooltipText = text;
    if (!_billboardController) {
        _billboardController = SpawnTooltip(prefabPath);
    }
    if (_billboardController) {
        _billboardController->Init(nullptr, text, {this, &BaseBuilding::OnTooltipClicked});
        PlaceTooltip(prefabPath == kBillboardPrefab);
    }
}

// The bubble's height suits a habitat. Over a lower building, a farm, it would float among its neighbours, so there
// it comes down to just over the building's own top. Where another building stands right behind, a bubble over the
// top would stand over that one's picture and read as its; there the bubble hangs from its own building's top, over
// the building that it belongs to.
void BaseBuilding::PlaceTooltip(bool lowerToTop) {
    const Ref<PictureCollider> box = GetComponent<PictureCollider>();
    if (!box) {
        return;
    }
    const float top = box->center.y + box->size.y / 2;
    const float bottom = box->center.y - box->size.y / 2;
    // What the picture draws may stand within the box.
    const std::optional<Vector3> drawnTop = box->DrawnTop();
    const std::optional<Vector3> drawnFoot = box->DrawnFoot();
    const float pictureTop = drawnTop ? std::min(drawnTop->y, top) : top;
    const float pictureFoot = drawnFoot ? std::max(drawnFoot->y, bottom) : bottom;
    const bool hangs = HasBuildingBehind();
    _billboardController->SetHanging(hangs);
    const Ref<Transform> tooltip = _billboardController->GetTransform();
    Vector3 position = tooltip->LocalPosition();
    if (hangs) {
        position.y = pictureTop;
    } else if (lowerToTop) {
        position.y = std::min(position.y, top + kTooltipClearance);
    }
    tooltip->SetLocalPosition(position);
    const float tallest = hangs ? kHungBubbleHeight : (lowerToTop ? kLoweredBubbleHeight : 0);
    if (tallest <= 0) {
        _billboardController->KeepNoTallerThan(std::nullopt);
        return;
    }
    const Ref<Transform> building = GetTransform();
    _billboardController->KeepNoTallerThan(
        std::pair{building->TransformPoint({position.x, pictureTop, 0}),
                  building->TransformPoint({position.x, pictureTop - (pictureTop - pictureFoot) * tallest, 0})});
}

bool BaseBuilding::HasBuildingBehind() const {
    // The bubbles come up as the buildings are made, before this one has started.
    Ref<BuildingsCoreManager> manager = _buildingsManager;
    if (const Ref<PlayerManager> hub = _playerManager; !manager && hub && hub->MapCoreManager) {
        manager = hub->MapCoreManager->BuildingsManager;
    }
    return manager && manager->HasNodeBehind(NodeId());
}

void BaseBuilding::ShowForceTooltip() {
    if (!_tooltipText.empty()) {
        ShowTooltipCustom(_tooltipText, kBillboardPrefab);
    }
}

void BaseBuilding::DestroyTooltip(float delay) {
    if (!_billboardController) {
        // The tooltip's object may have gone with the map scene.
        _billboardController = nullptr;
        return;
    }
    Destroy(Ref<SceneObject>(_billboardController->Entity()), delay);
    _billboardController = nullptr;
}

void BaseBuilding::PlayCollectionEffect(const std::string& text) {
    if (_billboardController) {
        _billboardController->PlayCollectionEffect(text);
    }
    _tooltipText.clear();
    DestroyTooltip(kCollectionEffectTime);
}

void BaseBuilding::OnTutorialFinished(const TutorialFinishedEvent& event) {
    if (event.TutorialId == kFeedTutorial) {
        ShowForceTooltip();
    }
}

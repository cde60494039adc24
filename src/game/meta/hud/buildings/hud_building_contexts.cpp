/*
 * Fills the panels of the building menu from the building each one stands for and hands their
 * button presses on to that building, the map or a popup. The controller activates a panel, sets
 * _buildingInstance and calls OnRefresh, then calls OnUpdate from its own Update while the panel
 * is the active one. Title, price and portrait are therefore drawn in OnRefresh, while the stored
 * amount, which is polled, is drawn in OnUpdate. Overrides of DoEnable and OnRefresh call the base
 * version first, which finds the shared services and sets the title.
 */
#include "game/meta/hud/buildings/hud_building_contexts.h"

#include "engine/core/random.h"
#include "engine/core/reflection/type_builder.h"
#include "engine/render/texture/sprite.h"
#include "engine/scene/velder_entity.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/graphics/label.h"
#include "framework/core/dependency/services.h"
#include "framework/device/locale/localization.h"
#include "framework/ui/control/text/tq_text.h"
#include "framework/ui/control/text/zarn_text_pro.h"
#include "framework/ui/control/views/ui_stack_controller.h"
#include "game/meta/dragons/config/dragon_type_model.h"
#include "game/meta/dragons/config/dragons_type_model.h"
#include "game/meta/dragons/detail/dragon_detail_view.h"
#include "game/meta/dragons/owned/dragon_model.h"
#include "game/meta/dragons/owned/dragons_model.h"
#include "game/meta/dragons/popups/info_popups.h"
#include "game/meta/dragons/widgets/dragon_portrait_component.h"
#include "game/meta/hub/player_manager.h"
#include "game/meta/map/buildings/buildings_core_manager.h"
#include "game/meta/map/buildings/habitat_building.h"
#include "game/meta/map/buildings/model/buildings_core_type_model.h"
#include "game/meta/map/map_core_manager.h"
#include "game/meta/model/config_model.h"
#include "game/meta/model/player_model.h"
#include "game/meta/navigation/popup_creation_utils.h"
#include "game/meta/text/zarn_text_utils.h"
#include "game/meta/widgets/progress_bar.h"
#include "game/meta/widgets/zarn_button.h"

#include <string>

using namespace Velder;
using Tessaro::Dependency::Services;
using Tessaro::GUIControl::UIStackController;
using Tessaro::Locale::Localization;

namespace {

constexpr const char* kCoinIcon = "<sprite=0>";
constexpr const char* kFoodIcon = "<sprite=1>";
constexpr float kMinimumBarValue = 0.1f;
constexpr Vector3 kPortraitPosition{-160, 0, 0};

// Looked up afresh on each call and null when no player manager resolves or it holds no map, so
// callers test the result before use.
Ref<MapCoreManager> CoreMap() {
    const Ref<PlayerManager> hub = Services::Resolve<PlayerManager>({}, nullptr);
    return hub ? hub->MapCoreManager : nullptr;
}

// Closing goes through the buildings manager, the same route the back key takes, so the selection
// on the map is dropped along with the menu instead of the panel only hiding itself.
void DeselectBuilding() {
    if (const Ref<MapCoreManager> map = CoreMap(); map && map->BuildingsManager) {
        map->BuildingsManager->DeselectBuilding();
    }
}

} // namespace

void HUDBaseBuildingContext::Describe(TypeBuilder<HUDBaseBuildingContext>& type) {
    type.Field("_buildingLabel", &HUDBaseBuildingContext::_buildingLabel);
    type.Method("Collect", &HUDBaseBuildingContext::Collect);
}
VELDER_REGISTER(HUDBaseBuildingContext);

void HUDBaseBuildingContext::DoEnable() {
    // Only what is still missing is resolved: a panel enabled again keeps its services, and one
    // that found none the last time tries again.
    if (!_localization) {
        _localization = Services::Resolve<Localization>({}, nullptr);
    }
    if (!_uiStackController) {
        _uiStackController = Services::Resolve<UIStackController>({}, nullptr);
    }
}

void HUDBaseBuildingContext::Refresh(const Ref<BaseBuilding>& building) {
    _buildingInstance = building;
    OnRefresh();
}

// Sets the title alone. Whatever is not a habitat gets the farm's title. Without localization a
// habitat still shows its capitalised element name, while the farm's label goes blank.
void HUDBaseBuildingContext::OnRefresh() {
    if (!_buildingLabel) {
        return;
    }
    const Ref<Localization> texts = _localization;
    if (const auto habitat = _buildingInstance.As<HabitatBuilding>()) {
        const Element element = habitat->Element();
        const std::string name = ZarnTextUtils::ToUpperFirst(ZarnTextUtils::GetElementName(element));
        _buildingLabel->SetText(
            texts ? texts->GetWithParams(kTIDHabitatTitle, ZarnTextUtils::ResolveElementEmojiID(element), name) : name);
        return;
    }
    _buildingLabel->SetText(texts ? texts->Get(kTIDFarmTitle) : std::string());
}

void HUDBaseBuildingContext::Collect() {
    if (_buildingInstance) {
        _buildingInstance->Collect();
    }
    // Redraws through OnRefresh, so a derived panel renews its own parts too. The stored amount is
    // not among them; it follows with the next OnUpdate.
    OnRefresh();
}

void HUDBuildingContextBuy::Describe(TypeBuilder<HUDBuildingContextBuy>& type) {
    type.Field("buyButton", &HUDBuildingContextBuy::buyButton);
    type.Field("buyCost", &HUDBuildingContextBuy::buyCost);
    type.Method("RequestBuildingUnlock", &HUDBuildingContextBuy::RequestBuildingUnlock);
}
VELDER_REGISTER(HUDBuildingContextBuy);

void HUDBuildingContextBuy::DoEnable() {
    HUDBaseBuildingContext::DoEnable();
    if (buyButton) {
        // Added on each enable and taken off in OnDisable. Without that pairing the handlers would
        // pile up, and one press after a reopening would ask for the unlock twice.
        buyButton->onClick.Add(this, &HUDBuildingContextBuy::RequestBuildingUnlock);
    }
}

void HUDBuildingContextBuy::OnDisable() {
    if (buyButton) {
        buyButton->onClick.Clear();
    }
}

void HUDBuildingContextBuy::OnRefresh() {
    HUDBaseBuildingContext::OnRefresh();
    if (!buyCost) {
        return;
    }
    const Ref<BuildingCoreTypeModel> offer = _buildingInstance ? _buildingInstance->GetCurrentUnlock() : nullptr;
    // The dash stands both for no building and for a building with nothing to unlock at present;
    // an offer that costs 500 reads "500".
    buyCost->SetText(offer ? std::to_string(offer->BuyResourceAmount) : "-");
}

void HUDBuildingContextBuy::RequestBuildingUnlock() {
    if (_buildingInstance) {
        _buildingInstance->OnBought();
    }
}

void HUDBuildingResourceCollection::Describe(TypeBuilder<HUDBuildingResourceCollection>& type) {
    type.Field("_collectFoodButton", &HUDBuildingResourceCollection::_collectFoodButton);
    type.Field("_collectFoodAmount", &HUDBuildingResourceCollection::_collectFoodAmount);
    type.Field("_collectFoodProgressBar", &HUDBuildingResourceCollection::_collectFoodProgressBar);
    type.Field("_collectFoodLabel", &HUDBuildingResourceCollection::_collectFoodLabel);
    type.Field("_emptyCollectSprite", &HUDBuildingResourceCollection::_emptyCollectSprite);
    type.Field("_emptyCollectOutline", &HUDBuildingResourceCollection::_emptyCollectOutline);
}
VELDER_REGISTER(HUDBuildingResourceCollection);

// Reads the building anew on each call, so the panel follows the stock as it grows without any
// event. Each widget is optional and tested on its own. With 30 stored of a capacity of 100, the
// amount reads "30" and the label reads "30/100" behind its icon.
void HUDBuildingResourceCollection::OnUpdate() {
    if (!_buildingInstance) {
        return;
    }
    const int stored = _buildingInstance->GetCurrentResources();
    const std::string amount = std::to_string(stored);
    ShowCollectButtonEmpty(stored <= 0);
    if (_collectFoodAmount) {
        _collectFoodAmount->SetText(amount);
    }
    if (_collectFoodLabel) {
        // The habitat's panel shares this code and is told apart by its type; any other panel gets
        // the food icon, so a new one that collects something else needs its own case here.
        const char* icon = dynamic_cast<const HUDBuildingActiveHabitat*>(this) ? kCoinIcon : kFoodIcon;
        _collectFoodLabel->SetText(icon + amount + "/" + std::to_string(_buildingInstance->GetCapacity()));
    }
    if (_collectFoodProgressBar) {
        _collectFoodProgressBar->SetValue(_buildingInstance->GetCurrentResourcePercentage(), kMinimumBarValue);
    }
}

void HUDBuildingResourceCollection::ShowCollectButtonEmpty(bool empty) {
    // This is called on every update, so it acts only when the state flips. The early return also
    // guards the saved outline: a second pass while empty would store the empty look's colour as
    // the normal one.
    if (!_collectFoodButton || !_emptyCollectSprite || empty == _collectLooksEmpty) {
        return;
    }
    _collectLooksEmpty = empty;
    if (const Ref<Image> picture = _collectFoodButton->Entity()->GetComponent<Image>()) {
        picture->SetOverrideSprite(empty ? _emptyCollectSprite : nullptr);
    }
    if (const Ref<Label> label = _collectFoodButton->Entity()->GetComponentInChildren<Label>()) {
        if (empty) {
            // Taken just before the colour is replaced, while the label still has its normal
            // outline, so that the way back can restore it.
            _collectOutline = label->Style().outlineColor;
        }
        // The style is copied and set back whole, which leaves everything but the outline colour
        // as it was.
        TextStyle style = label->Style();
        style.outlineColor = empty ? _emptyCollectOutline : _collectOutline;
        label->SetStyle(style);
    }
}

void HUDBuildingActiveHabitat::Describe(TypeBuilder<HUDBuildingActiveHabitat>& type) {
    type.Field("_dragonPortrait", &HUDBuildingActiveHabitat::_dragonPortrait);
    type.Method("GotoDetailView", &HUDBuildingActiveHabitat::GotoDetailView);
    type.Method("MoveDragon", &HUDBuildingActiveHabitat::MoveDragon);
}
VELDER_REGISTER(HUDBuildingActiveHabitat);

void HUDBuildingActiveHabitat::DoEnable() {
    HUDBaseBuildingContext::DoEnable();
    _playerManager = Services::Resolve<PlayerManager>({}, nullptr);
}

void HUDBuildingActiveHabitat::OnRefresh() {
    HUDBaseBuildingContext::OnRefresh();
    // Set before the early return below, so the buttons act on the building now shown even when no
    // portrait can be drawn. It becomes null for a building that is not a habitat.
    _habitat = _buildingInstance.As<HabitatBuilding>();
    const Ref<PlayerManager> hub = _playerManager;
    const Ref<DragonModel> dragon = _habitat ? _habitat->AssignedDragon() : nullptr;
    if (!dragon || !_dragonPortrait || !hub) {
        return;
    }
    const Ref<ConfigModel> config = hub->ConfigModel;
    _dragonPortrait->InitDragonComponent(dragon->TypeModel, dragon->DragonName, config ? config->Elements : nullptr,
                                         true, false, false, dragon->Level());
    ResetPortraitTransform();
}

// Puts the portrait back at full scale and 160 units left of its parent's origin, once it has been
// filled for the dragon.
void HUDBuildingActiveHabitat::ResetPortraitTransform() {
    if (_dragonPortrait) {
        _dragonPortrait->GetTransform()->SetLocalScale(Vector3::One);
        _dragonPortrait->GetTransform()->SetLocalPosition(kPortraitPosition);
    }
}

void HUDBuildingActiveHabitat::GotoDetailView() {
    const Ref<PlayerManager> hub = _playerManager;
    const Ref<DragonModel> dragon = _habitat ? _habitat->AssignedDragon() : nullptr;
    if (!hub || !dragon) {
        return;
    }
    // The hub and the dragon are already held in locals, so closing the menu first cannot take
    // them from the calls below.
    DeselectBuilding();
    const Ref<ConfigModel> config = hub->ConfigModel;
    const Ref<PlayerModel> player = hub->PlayerModel;
    PopupCreationUtils::CreateDragonDetailView()->Init(nullptr, config, hub, dragon->TypeModel,
                                                       player->Dragons->GetDragonState(dragon->TypeModel),
                                                       player->Dragons, config->Elements);
}

// Tries three ways in turn. Two or more homes, such as {4, 9}, are framed by the camera and then
// offered for choice. With fewer, say {4} alone, it sends the camera to a building that could be
// unlocked for this dragon. With none of those either, it closes the menu and explains in a popup.
void HUDBuildingActiveHabitat::MoveDragon() {
    const Ref<MapCoreManager> map = CoreMap();
    const Ref<DragonModel> dragon = _habitat ? _habitat->AssignedDragon() : nullptr;
    if (!map || !dragon) {
        return;
    }
    const std::vector<int> allocations = map->FindAllocationsForDragon(dragon->Id(), true);
    if (allocations.size() >= 2) {
        // The callback runs after the camera's flight, when the map or the habitat may be gone, so
        // it holds both weakly and tests them. The list is copied in, as the local one ends with
        // this method.
        map->StartCenterOnBuildingsFocus(
            allocations, Callback<>(this, [this, map = Weak<MapCoreManager>(map),
                                           moving = Weak<HabitatBuilding>(_habitat), allocations] {
                // A player who closed the menu while the camera flew, by the back key or a tap elsewhere on the map,
                // has given the move up; so has one who opened it for another habitat meanwhile, whose dragon the
                // homes on offer were not found for.
                if (!Entity()->IsActiveInHierarchy() || !moving || Ref<HabitatBuilding>(moving) != _habitat) {
                    return;
                }
                if (const Ref<MapCoreManager> core = map) {
                    core->ShowBuildingPlacementCandidates(allocations,
                                                          {this, &HUDBuildingActiveHabitat::StartDragonRelocation});
                }
            }));
        return;
    }
    const std::vector<int> unlockable = map->FindUnlockableBuildingsForDragon(dragon->Id());
    if (!unlockable.empty()) {
        // The range leaves out its top, so the last of several is never drawn.
        const int index = Random::Range(0, static_cast<int>(unlockable.size()) - 1);
        map->StartBuildingFocus(unlockable[static_cast<std::size_t>(index)]);
        return;
    }
    DeselectBuilding();
    PopupCreationUtils::CreateMoveDragonsInfoPopup()->InitForMove(Ref<UIStackController>(_uiStackController));
}

// Runs once the player has picked a home. The dragon is read from _habitat again, so that must
// still be the home it leaves; only its id is passed, as the map itself knows the selected target.
void HUDBuildingActiveHabitat::StartDragonRelocation() {
    const Ref<MapCoreManager> map = CoreMap();
    const Ref<DragonModel> dragon = _habitat ? _habitat->AssignedDragon() : nullptr;
    if (map && dragon) {
        map->MoveDragonToSelectedNode(dragon->Id());
    }
}

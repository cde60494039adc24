/*
 * Fills the counters of the resource bar from the player's pool and keeps them current through the
 * pool's Modified event. Start looks up the services, gathers in _views the counters that the
 * config asks for, and registers the bar with the particles controller, which can then ask it for
 * the receiver of a resource; OnDestroy undoes the subscription and the registration. The methods
 * that throw or collect goods add a new ResourceParticleAnimation to the bar's own entity for each
 * flight, so flights do not share state. The rest measures how low the counters reach on the
 * screen, opens popups and hides counters.
 */
#include "game/meta/hud/resources/hud_player_resources.h"

#include "engine/core/reflection/type_builder.h"
#include "engine/render/screen.h"
#include "engine/scene/transform.h"
#include "engine/tween/tween_animation.h"
#include "engine/ui/graphics/label.h"
#include "engine/ui/layout/grid_layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rect_transform_utility.h"
#include "framework/core/dependency/services.h"
#include "framework/device/locale/localization.h"
#include "framework/ui/control/views/ui_stack_controller.h"
#include "game/meta/audio/audio_manager.h"
#include "game/meta/economy/popups/not_enough_lives_popup.h"
#include "game/meta/economy/popups/store_popup.h"
#include "game/meta/economy/resources/resource_pool.h"
#include "game/meta/economy/resources/resource_type.h"
#include "game/meta/hub/player_manager.h"
#include "game/meta/hud/particles/collect_particles_controller.h"
#include "game/meta/hud/particles/resource_particle_animation.h"
#include "game/meta/hud/resources/lives_player_view.h"
#include "game/meta/map/buildings/buildings_core_manager.h"
#include "game/meta/map/map_core_manager.h"
#include "game/meta/missions/popups/stars_info_popup.h"
#include "game/meta/model/config_model.h"
#include "game/meta/model/player_model.h"
#include "game/meta/navigation/popup_creation_utils.h"
#include "game/meta/tutorials/tutorial_manager.h"

#include <algorithm>

using namespace Velder;
using Tessaro::Dependency::Services;
using Tessaro::GUIControl::UIStackController;
using Tessaro::Locale::Localization;

void HUDPlayerResources::Describe(TypeBuilder<HUDPlayerResources>& type) {
    type.Field("_livesResource", &HUDPlayerResources::_livesResource);
    type.Field("_coinsResource", &HUDPlayerResources::_coinsResource);
    type.Field("_starsResource", &HUDPlayerResources::_starsResource);
    type.Field("_foodsResource", &HUDPlayerResources::_foodsResource);
    type.Field("_coinResource", &HUDPlayerResources::_coinResource);
    type.Field("_coinRotateResource", &HUDPlayerResources::_coinRotateResource);
    type.Field("_lifeResource", &HUDPlayerResources::_lifeResource);
    type.Field("_starResource", &HUDPlayerResources::_starResource);
    type.Field("_foodResource", &HUDPlayerResources::_foodResource);
    type.Field("_foodRotateResource", &HUDPlayerResources::_foodRotateResource);
    type.Field("_dummyPowerUps", &HUDPlayerResources::_dummyPowerUps);
    type.Field("_scaleStarAnimation", &HUDPlayerResources::_scaleStarAnimation);
    type.Field("_moveStarAnimation", &HUDPlayerResources::_moveStarAnimation);
    type.Method("OnOpenStore", &HUDPlayerResources::OnOpenStore);
    type.Method("OnOpenStarsInfo", &HUDPlayerResources::OnOpenStarsInfo);
    type.Method("OpenBuyLives", &HUDPlayerResources::OpenBuyLives);
}
VELDER_REGISTER(HUDPlayerResources);

void HUDPlayerResources::Start() {
    const Ref<PlayerManager> hub = Services::Resolve<PlayerManager>({}, nullptr);
    _playerManager = hub;
    _localization = Services::Resolve<Localization>({}, nullptr);
    _particlesController = Services::Resolve<CollectParticlesController>({}, nullptr);
    _stackController = Services::Resolve<UIStackController>({}, nullptr);
    const Ref<PlayerModel> player = hub ? Ref<PlayerModel>(hub->PlayerModel) : nullptr;
    const Ref<ConfigModel> config = hub ? Ref<ConfigModel>(hub->ConfigModel) : nullptr;
    // Leaving here means that nothing is subscribed or registered: _views stays empty,
    // _playerResources unset and _registered false, which the other methods take as nothing to do.
    if (!player || !player->Resources || !config || config->ResourceTypes.empty()) {
        return;
    }
    _playerResources = player->Resources;
    for (const auto& [key, type] : config->ResourceTypes) {
        // A type without DefaultHUD gets no entry in _views, so the bar neither updates a counter
        // for it nor offers one as a receiver.
        if (!type || !type->DefaultHUD) {
            continue;
        }
        if (const Ref<PlayerResourceView> view = GetResourceByKey(key)) {
            // Counters start from zero; InitLabels below passes them on together with the pool, so
            // _views has to be complete by then.
            view->SetAmount(0);
            _views.Set(key, view);
        }
    }
    player->Resources->Modified.Add(this, &HUDPlayerResources::UpdateLabels);
    InitLabels();
    if (const Ref<CollectParticlesController> particles = _particlesController) {
        particles->RegisterParticlesReceiver(Ref<IParticlesReceiverAggregator>(this));
        // Remembered so that OnDestroy takes back only a registration that was made, as Start can
        // end before this point or find no controller.
        _registered = true;
    }
    UpdateLabels();
}

// The pool and the controller are held weakly. One that is already gone is skipped, as there is
// nothing left to unsubscribe from.
void HUDPlayerResources::OnDestroy() {
    if (const Ref<ResourcePool> pool = _playerResources) {
        pool->Modified.Remove(this, &HUDPlayerResources::UpdateLabels);
    }
    if (const Ref<CollectParticlesController> particles = _particlesController; particles && _registered) {
        particles->UnregisterParticlesReceiver(Ref<IParticlesReceiverAggregator>(this));
    }
}

void HUDPlayerResources::InitLabels() {
    if (const Ref<ResourcePool> pool = _playerResources) {
        IResourceViewExtensions::InitPlayerResources(_views, *pool);
    }
}

void HUDPlayerResources::UpdateLabels() {
    if (const Ref<ResourcePool> pool = _playerResources) {
        IResourceViewExtensions::UpdatePlayerResources(_views, *pool);
    }
}

// Tells the rows from the height that the grid asks for. With cells 100 high, one row asks for
// about 100 and gives false, while two rows ask for at least 200 and give true. A bar without a
// grid counts as one row.
bool HUDPlayerResources::TakesTwoRows(const Ref<HUDPlayerResources>& bar) {
    if (!bar) {
        return Screen::Height() > Screen::Width();
    }
    const Ref<GridLayoutGroup> grid = bar->GetComponent<GridLayoutGroup>();
    return grid && grid->PreferredSize(1) >= 2 * grid->CellSize().y;
}

namespace {

/// The lowest screen pixel of the part and of its shown parts, or `lowest` where that is lower.
float LowestOfPart(const Ref<Transform>& part, float lowest) {
    // A part without a RectTransform has no area of its own, but its children are still measured
    // below.
    if (const Ref<RectTransform> area = part.As<RectTransform>()) {
        lowest = std::min(lowest, RectTransformUtility::ScreenRect(*area).y);
    }
    for (const Ref<Transform>& child : part->Children()) {
        // A hidden child is left out with everything under it. Passing the lowest value so far
        // down the recursion means that the result can only fall.
        if (child->Entity()->IsActiveSelf()) {
            lowest = LowestOfPart(child, lowest);
        }
    }
    return lowest;
}

} // namespace

float HUDPlayerResources::LowestOnScreen(bool withWhatHangsUnder) const {
    // The top of the screen is the starting value, so it is also the answer when no counter is
    // shown.
    float lowest = static_cast<float>(Screen::Height());
    // The lives counter has a type of its own, and a braced list in a loop needs one common type,
    // hence the explicit conversion of the first element.
    for (const Ref<PlayerResourceView>& counter :
         {Ref<PlayerResourceView>(_livesResource), _coinsResource, _starsResource, _foodsResource}) {
        // Asks only for the counter's own active flag, not its parents', so that a bar hidden as a
        // whole can still be measured. Counters that were hidden one by one do not count.
        if (!counter || !counter->Entity()->IsActiveSelf()) {
            continue;
        }
        if (withWhatHangsUnder) {
            lowest = LowestOfPart(counter->GetTransform(), lowest);
        } else if (const Ref<RectTransform> area = counter->GetTransform().As<RectTransform>()) {
            lowest = std::min(lowest, RectTransformUtility::ScreenRect(*area).y);
        }
    }
    return lowest;
}

float HUDPlayerResources::LowestOnScreenOver(float left, float right) const {
    // The counters' own lower edge is the starting value, whatever columns are asked for; texts
    // can only bring it further down.
    float lowest = LowestOnScreen(false);
    for (const Ref<PlayerResourceView>& counter :
         {Ref<PlayerResourceView>(_livesResource), _coinsResource, _starsResource, _foodsResource}) {
        if (!counter || !counter->Entity()->IsActiveSelf()) {
            continue;
        }
        for (const Ref<Label>& label : counter->GetComponentsInChildren<Label>()) {
            const Ref<RectTransform> area = label->GetComponent<RectTransform>();
            // Besides skipping empty texts, this keeps the division by the area's width below from
            // dividing by zero.
            if (!area || label->Text().empty() || area->Size().x <= 0) {
                continue;
            }
            const Rect box = RectTransformUtility::ScreenRect(*area);
            // Turns the width of the letters from layout units into pixels. In an area 200 units
            // wide that covers 100 pixels, a text of 80 units takes 80 * 100 / 200 = 40 pixels. A
            // text wider than its area is cut to the area's width.
            const float width = std::min(label->PreferredWidth(), area->Size().x) * box.width / area->Size().x;
            // Shares out the free width by the alignment. For a box of 100 pixels from x = 10 and
            // a text of 40, a factor of 0.5 starts the letters at 10 + 60 * 0.5 = 40, so they end
            // at 80.
            const float from = box.x + (box.width - width) * AnchorAcross(label->Alignment());
            // Both comparisons are strict, so letters that end at 80 do not count for columns that
            // begin at 80.
            if (box.y < lowest && from < right && from + width > left) {
                lowest = box.y;
            }
        }
    }
    return lowest;
}

// Finds the counter by key alone, without _views, so it also works before Start and for types that
// the config does not show by default.
Ref<PlayerResourceView> HUDPlayerResources::GetResourceByKey(const std::string& resourceKey) const {
    if (resourceKey == ResourcePool::kLiveResource) {
        return _livesResource;
    }
    if (resourceKey == ResourcePool::kCoinsResource) {
        return _coinsResource;
    }
    if (resourceKey == ResourcePool::kStarResource) {
        return _starsResource;
    }
    if (resourceKey == ResourcePool::kFoodResource) {
        return _foodsResource;
    }
    return nullptr;
}

Ref<VelderEntity> HUDPlayerResources::GetNodeForResource(const std::string& resourceKey) const {
    if (resourceKey == ResourcePool::kFoodResource) {
        return _foodResource;
    }
    if (resourceKey == ResourcePool::kLiveResource) {
        return _lifeResource;
    }
    if (resourceKey == ResourcePool::kStarResource) {
        return _starResource;
    }
    if (resourceKey == ResourcePool::kCoinsResource) {
        return _coinResource;
    }
    return nullptr;
}

// Looks only among the counters that Start has gathered. Before that, or for a type without
// DefaultHUD, the result is null even where GetResourceByKey finds a counter.
Ref<IParticlesReceiver> HUDPlayerResources::GetParticlesReceiverByResource(const std::string& resourceKey) const {
    const Ref<IResourceView> view = _views.GetOr(resourceKey);
    return view ? view.As<IParticlesReceiver>() : nullptr;
}

void HUDPlayerResources::SpendStar(Vector3 endPosition, Callback<> callbackEnd, int numberStars) {
    SpendResource(ResourcePool::kStarResource, endPosition, std::move(callbackEnd), numberStars);
}

void HUDPlayerResources::SpendResource(const std::string& resourceKey, Vector3 endPosition, Callback<> callbackEnd,
                                       int amount) {
    const Ref<VelderEntity> node = GetNodeForResource(resourceKey);
    // Without a picture to throw, or nothing to throw, the payment goes on at once.
    if (!node || amount < 1 || !IsActiveAndEnabled()) {
        // Callers can leave the rest of a payment to the callback, since it is called here or
        // handed to the animation below, but not both. An inactive or disabled bar takes this way
        // too, as the animation would be a component of the same entity.
        callbackEnd();
        return;
    }
    const Ref<ResourceParticleAnimation> animation = Entity()->AddComponent<ResourceParticleAnimation>();
    animation->InitStarParticle(std::move(callbackEnd), node, endPosition, _scaleStarAnimation, _moveStarAnimation,
                                amount);
}

// The rotating coin is copied and the bar's plain coin is the target. The 5 copies set off over
// one second and each flies for one second, so the last lands within about two. RepayOnLanding is
// not called, so this flight holds nothing back from the counter.
void HUDPlayerResources::ShowGoldParticles(Vector3 startPosition) {
    if (_coinResource && _coinRotateResource) {
        Entity()->AddComponent<ResourceParticleAnimation>()->Init(_coinResource, startPosition, _coinRotateResource,
                                                                  kNumberParticles, kTimeCoinsMoving, true);
    }
}

void HUDPlayerResources::ShowFoodParticles(Vector3 startPosition) {
    if (_foodResource && _foodRotateResource) {
        Entity()->AddComponent<ResourceParticleAnimation>()->Init(_foodResource, startPosition, _foodRotateResource,
                                                                  kNumberParticles, kTimeCoinsMoving, true);
    }
}

// One picture serves as both template and target: a single copy of the bar's heart flies to it in
// half a second, without a trail.
void HUDPlayerResources::ShowSemidurableLivesParticles(Vector3 startPosition) {
    if (_lifeResource) {
        Entity()->AddComponent<ResourceParticleAnimation>()->Init(_lifeResource, startPosition, _lifeResource,
                                                                  kNumberLife, kTimeLivesMoving, false);
    }
}

// Here the caller brings the pictures, and the dummy's transform is where their copies end. An
// empty list adds no component.
void HUDPlayerResources::ShowPowerUpsParticles(const std::vector<Ref<VelderEntity>>& instances) {
    if (_dummyPowerUps && !instances.empty()) {
        Entity()->AddComponent<ResourceParticleAnimation>()->InitParticlesBoosters(
            instances, _dummyPowerUps->GetTransform(), kTimeBoostersMoving);
    }
}

// Without a hub or a tutorial manager this is false, so the popups are not held up by a missing
// tutorial.
bool HUDPlayerResources::IsTutorialRunning() const {
    const Ref<PlayerManager> hub = _playerManager;
    return hub && hub->TutorialManager && hub->TutorialManager->IsTutorialStarted();
}

void HUDPlayerResources::DeselectBuilding() const {
    if (const Ref<PlayerManager> hub = _playerManager) {
        hub->DeselectMapBuilding();
    }
}

void HUDPlayerResources::PlaySound(const std::string& name) const {
    const Ref<PlayerManager> hub = _playerManager;
    if (hub && hub->AudioManager) {
        hub->AudioManager->PlaySound(name);
    }
}

void HUDPlayerResources::OnOpenStore() {
    const Ref<PlayerManager> hub = _playerManager;
    // Checked before anything changes, so during a tutorial the selected building keeps its
    // selection and no popup is created.
    if (!hub || IsTutorialRunning()) {
        return;
    }
    DeselectBuilding();
    const Ref<StorePopup> popup = PopupCreationUtils::CreateStorePopup();
    // Full screen, so that the HUD hides while the shop is open.
    popup->IsFullScreen = true;
    // The bar hands itself over along with the services, which are held weakly here and may be
    // empty by now.
    popup->Init(hub, _stackController, _localization, Ref<HUDPlayerResources>(this));
    PlaySound("btn_main");
}

void HUDPlayerResources::OnOpenStarsInfo() {
    if (IsTutorialRunning()) {
        return;
    }
    DeselectBuilding();
    PopupCreationUtils::CreateStarsInfoPopup()->Init(_stackController);
    PlaySound("btn_main");
}

void HUDPlayerResources::OpenBuyLives() {
    // Comes before the checks, unlike in the other two handlers, so the building is deselected
    // even when no popup opens.
    DeselectBuilding();
    const Ref<PlayerManager> hub = _playerManager;
    const Ref<UIStackController> stack = _stackController;
    // A popup that is already stacked is not opened a second time, as on repeated taps.
    if (!hub || !stack || stack->IsStacked<NotEnoughLivesPopup>() || IsTutorialRunning()) {
        return;
    }
    PopupCreationUtils::CreateNotEnoughLivesPopup()->Init(hub, stack, _localization, "BuyLives", "LivesHUD",
                                                          Ref<HUDPlayerResources>(this));
    PlaySound("btn_main");
}

// Only the lives and coins counters are affected; stars and food are left as they are.
void HUDPlayerResources::DisableButtons() {
    if (_livesResource) {
        _livesResource->DisableButton();
    }
    if (_coinsResource) {
        _coinsResource->DisableButton();
    }
}

namespace {

// Deactivating the counter's entity also takes it out of LowestOnScreen and LowestOnScreenOver. It
// stays in _views, so it is still passed along on each update of the pool.
void Hide(const Ref<PlayerResourceView>& view) {
    if (view) {
        view->Entity()->SetActive(false);
    }
}

} // namespace

// This and the two methods below only hide and never show a counter again. Calling both this and
// ShowOnlyFoodResource therefore leaves none of the four visible.
void HUDPlayerResources::ShowOnlyGoldResource() {
    Hide(_livesResource);
    Hide(_starsResource);
    Hide(_foodsResource);
}

void HUDPlayerResources::ShowOnlyFoodResource() {
    Hide(_livesResource);
    Hide(_starsResource);
    Hide(_coinsResource);
}

void HUDPlayerResources::HideFoodResource() {
    Hide(_foodsResource);
}

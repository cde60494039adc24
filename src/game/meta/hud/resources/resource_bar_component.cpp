/*
 * Shows the player's coins or food in one counter and keeps it in step with the resource pool.
 * Init must come first: it stores what the bar works with, picks the resource by key and
 * subscribes UpdateLabels to the pool's Modified event, which OnDestroy undoes. The managers are
 * held weakly, so the handlers check that the hub still exists before they use it.
 */
#include "game/meta/hud/resources/resource_bar_component.h"

#include "engine/assets/resources.h"
#include "engine/core/reflection/type_builder.h"
#include "engine/render/texture/sprite.h"
#include "engine/ui/rect_transform.h"
#include "game/meta/audio/audio_manager.h"
#include "game/meta/economy/currencies/coins_manager.h"
#include "game/meta/economy/currencies/food_manager.h"
#include "game/meta/economy/popups/store_popup.h"
#include "game/meta/economy/resources/resource_pool.h"
#include "game/meta/hub/player_manager.h"
#include "game/meta/hud/resources/player_resource_view.h"
#include "game/meta/navigation/popup_creation_utils.h"

using namespace Velder;
using Tessaro::GUIControl::UIStackController;
using Tessaro::Locale::Localization;

void ResourceBarComponent::Describe(TypeBuilder<ResourceBarComponent>& type) {
    type.Field("_coinsResource", &ResourceBarComponent::_coinsResource);
    type.Field("_widthWithNoButton", &ResourceBarComponent::_widthWithNoButton);
    type.Field("_background", &ResourceBarComponent::_background);
    type.Method("OnOpenStore", &ResourceBarComponent::OnOpenStore);
}
VELDER_REGISTER(ResourceBarComponent);

void ResourceBarComponent::Init(const Ref<PlayerManager>& playerManager, const Ref<UIStackController>& stackController,
                                const Ref<Localization>& localization, bool showButtonResource,
                                const std::string& resource) {
    // Without this a second Init would leave the handler on the old pool, or add it to the same
    // pool twice.
    if (const Ref<ResourcePool> old = _resourcePool) {
        old->Modified.Remove(this, &ResourceBarComponent::UpdateLabels);
    }
    _playerManager = playerManager;
    _stackController = stackController;
    _localization = localization;
    _resource = resource;
    // SetIcon ignores an empty sprite, so a key without an icon keeps the present one.
    if (_coinsResource) {
        _coinsResource->SetIcon(Resources::Load<Sprite>("RES_" + resource));
    }
    // The pool comes from the coins manager for a food bar too. The hub and its coins manager must
    // exist here, as neither is checked.
    const Ref<ResourcePool> pool = playerManager->CoinsManager->ResourcePool();
    _resourcePool = pool;
    pool->Modified.Add(this, &ResourceBarComponent::UpdateLabels);
    if (!showButtonResource) {
        if (_coinsResource) {
            _coinsResource->DisableButton();
        }
        if (_background) {
            _background->SetSizeWithCurrentAnchors(0, _widthWithNoButton);
        }
    }
    // Shows the present amount without waiting for the pool's first change.
    UpdateLabels();
}

void ResourceBarComponent::UpdateLabels() {
    const Ref<PlayerManager> hub = _playerManager;
    if (!hub || !_coinsResource) {
        return;
    }
    // The immediate setter writes the number without counting, pulse or flash, and clears any
    // visual debt. Another key leaves the label alone.
    if (_resource == ResourcePool::kCoinsResource) {
        _coinsResource->SetAmountImmediate(hub->CoinsManager->CoinsAmount());
    } else if (_resource == ResourcePool::kFoodResource) {
        _coinsResource->SetAmountImmediate(hub->FoodManager->FoodAmount());
    }
}

void ResourceBarComponent::OnOpenStore() {
    const Ref<PlayerManager> hub = _playerManager;
    if (!hub || !_storeOpens) {
        return;
    }
    const Ref<StorePopup> popup = PopupCreationUtils::CreateStorePopup();
    popup->Init(hub, _stackController, _localization, nullptr);
    if (hub->AudioManager) {
        hub->AudioManager->PlaySound("btn_main");
    }
}

void ResourceBarComponent::OnDestroy() {
    // The pool may be gone before the bar, and then there is nothing to unsubscribe from.
    if (const Ref<ResourcePool> pool = _resourcePool) {
        pool->Modified.Remove(this, &ResourceBarComponent::UpdateLabels);
    }
}

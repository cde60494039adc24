/*
 * Shows one booster offer and carries out its purchase. Init must run before the buttons are used,
 * as it stores the managers and the offer, fills the labels and creates a top bar that belongs to
 * this popup. Buying goes from OnBoosterClicked through the coins manager to OnBuyBooster, which
 * adds the boosters, closes the popup and then tells the caller. Both ways of closing end in
 * Leave, which destroys the bar and pops the stack.
 */
#include "game/match3/popups/popup_buy_boosters.h"

#include "engine/assets/resources.h"
#include "engine/core/reflection/type_builder.h"
#include "engine/core/text/format.h"
#include "engine/render/texture/sprite.h"
#include "engine/render/texture/sprite_atlas.h"
#include "engine/ui/graphics/image.h"
#include "framework/core/dependency/services.h"
#include "framework/device/locale/localization.h"
#include "framework/ui/control/text/tq_text.h"
#include "framework/ui/control/views/ui_stack_controller.h"
#include "game/match3/popups/match3_popup_utils.h"
#include "game/meta/economy/boosters/boosters_manager.h"
#include "game/meta/economy/currencies/coins_manager.h"
#include "game/meta/economy/store/store_items.h"
#include "game/meta/hub/player_manager.h"
#include "game/meta/hud/resources/resource_bar_component_utils.h"
#include "game/meta/hud/resources/resource_top_bar_component.h"

using namespace Velder;
using Tessaro::Dependency::Services;
using Tessaro::GUIControl::UIStackController;
using Tessaro::Locale::Localization;

VELDER_REGISTER(PopupBuyBoosters);

void PopupBuyBoosters::Describe(TypeBuilder<PopupBuyBoosters>& type) {
    type.Field("_atlas", &PopupBuyBoosters::_atlas);
    type.Field("_boosterImg", &PopupBuyBoosters::_boosterImg);
    type.Field("_boosterQuantity", &PopupBuyBoosters::_boosterQuantity);
    type.Field("_boosterPrice", &PopupBuyBoosters::_boosterPrice);
    type.Field("_boosterName", &PopupBuyBoosters::_boosterName);
    type.Field("_boosterDescription", &PopupBuyBoosters::_boosterDescription);
    type.Method("OnBoosterClicked", &PopupBuyBoosters::OnBoosterClicked);
    type.Method("OnClose", &PopupBuyBoosters::OnClose);
}

void PopupBuyBoosters::Init(const Ref<UIStackController>& stack, const Ref<PlayerManager>& playerManager,
                            const Ref<BoostersManager>& boostersManager, const Ref<CoinsManager>& coinsManager,
                            const Ref<BoosterItem>& boosterItem, Callback<const std::string&> buyBoosterAction) {
    _stackController = stack;
    _boostersManager = boostersManager;
    _coinsManager = coinsManager;
    _boosterItem = boosterItem;
    _buyBoosterAction = std::move(buyBoosterAction);
    _localization = Services::Resolve<Localization>({}, nullptr);
    _boosterName->SetKey(boosterItem->NameKey);
    _boosterDescription->SetKey(boosterItem->DescriptionKey);
    // The quantity shown is the one OnBuyBooster adds: an offer of 3 reads "x3" and gives 3
    // boosters.
    _boosterQuantity->SetText(Format("x{0}", boosterItem->Quantity));
    _boosterPrice->SetText(std::to_string(boosterItem->Price));
    if (!boosterItem->ResourceImageName.empty()) {
        // As the booster cells do, a picture that the atlas lacks is looked for among the resources.
        Ref<Sprite> sprite = _atlas ? _atlas->GetSprite(boosterItem->ResourceImageName) : nullptr;
        if (!sprite) {
            sprite = Resources::Load<Sprite>(boosterItem->ResourceImageName);
        }
        // When neither the atlas nor the resources have the picture, the image keeps the sprite of
        // its template.
        if (sprite) {
            _boosterImg->SetSprite(sprite);
        }
    }
    // Without a player manager the bar is created as for a player who is not in the dragons core.
    _resourceTopBarComponent =
        ResourceBarComponentUtils::CreateResourceTopBar(playerManager && playerManager->IsCoreDragons());
}

// Nothing is handed out here. The boosters are added only when the coins manager calls
// OnBuyBooster back, so the popup stays open until then.
void PopupBuyBoosters::OnBoosterClicked() {
    _coinsManager->ConsumeCoins(_boosterItem->Price, {this, &PopupBuyBoosters::OnBuyBooster}, "BuyBooster",
                                _boosterItem->Id, "",
                                _resourceTopBarComponent ? _resourceTopBarComponent->HUDPlayerResources : nullptr);
}

void PopupBuyBoosters::OnBuyBooster() {
    // The boosters are added before the popup closes and the completion runs, so that the listener
    // finds them already in the player's stock.
    _boostersManager->AddBoosters(_boosterItem->BoosterType, _boosterItem->Quantity);
    // The popup is gone once it closes, so the completion is kept before.
    const Callback<const std::string&> action = _buyBoosterAction;
    // The id is copied for the same reason: the offer is reached through a member of the popup.
    const std::string id = _boosterItem->Id;
    OnClose();
    if (action) {
        action(id);
    }
}

void PopupBuyBoosters::OnAppearing() {
    UIViewController::OnAppearing();
    ShowTopBar(true);
}

void PopupBuyBoosters::OnDisappearing() {
    UIViewController::OnDisappearing();
    ShowTopBar(false);
}

// The bar is empty before Init and again after Leave, and the popup may appear or disappear at
// either time, so the test is needed.
void PopupBuyBoosters::ShowTopBar(bool shown) const {
    if (_resourceTopBarComponent) {
        _resourceTopBarComponent->Entity()->SetActive(shown);
    }
}

void PopupBuyBoosters::OnClose() {
    // Its close button stands over the start popup's on an upright screen or a tablet, and "Buy" over "Play".
    Match3PopupUtils::HoldPressesOverFrame(*this);
    Leave();
}

// The bar is a separate entity that does not go away with the popup's pop, so it is destroyed
// here. Its reference is cleared before the pop, so that an OnDisappearing caused by the pop does
// not touch a destroyed entity.
void PopupBuyBoosters::Leave() {
    if (_resourceTopBarComponent) {
        Destroy(_resourceTopBarComponent->Entity());
        _resourceTopBarComponent = nullptr;
    }
    // The popup holds the stack weakly; once the stack is gone there is nothing to pop from.
    if (_stackController) {
        _stackController->Pop();
    }
}

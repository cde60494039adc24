/*
 * Fills the shop popup with cards and carries a press on a card through to the purchase and the
 * reward effects. StorePopup::Init places cards in fixed slots at once if the products are loaded,
 * or else when OnLoadBundles hears of them; ShowDynamicBundles swaps those slots for a recycling
 * list whose cells are built a frame later. Cards of both views report to
 * StorePopup::OnPurchasePressed, which remembers the product, position and icons until
 * OnPurchasedDone uses them and closes the popup. The store manager's events refer back to the
 * popup, so its listeners have to be removed before it goes away.
 */
#include "game/meta/economy/popups/store_popup.h"

#include "engine/assets/resources.h"
#include "engine/core/reflection/type_builder.h"
#include "engine/render/texture/sprite_atlas.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/routine.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/layout/content_size_fitter.h"
#include "engine/ui/layout/grid_layout_group.h"
#include "engine/ui/layout/layout_element.h"
#include "framework/core/time/time_utils.h"
#include "framework/device/locale/localization.h"
#include "framework/ui/control/text/tq_text.h"
#include "framework/ui/control/text/zarn_text_pro.h"
#include "framework/ui/control/views/ui_stack_controller.h"
#include "game/meta/audio/audio_manager.h"
#include "game/meta/economy/boosters/boosters_manager.h"
#include "game/meta/economy/store/store_items.h"
#include "game/meta/economy/store/zarn_store_manager.h"
#include "game/meta/hub/player_manager.h"
#include "game/meta/hud/resources/hud_player_resources.h"
#include "game/meta/hud/resources/resource_bar_component.h"
#include "game/meta/hud/resources/resource_bar_component_utils.h"
#include "game/meta/hud/resources/resource_label_component.h"
#include "game/meta/model/config_model.h"
#include "game/meta/scenery/zarn_device_info_utils.h"
#include "game/meta/semidurables/semidurable_item_type_model.h"
#include "game/meta/widgets/semidurable_ui_utils.h"

using namespace Velder;
using Tessaro::GUIControl::UIStackController;
using Tessaro::Locale::Localization;
namespace TimeUtils = Tessaro::Utils::TimeUtils;

namespace {

constexpr const char* kRichTextSprite = "<sprite=0>";

/// A fresh copy of a card's template, shown under `parent` with no offset, turn or scale of its own.
template <class T>
Ref<T> PlaceCopy(const Ref<T>& prefab, const Ref<Transform>& parent) {
    const Ref<T> copy = Instantiate(prefab, parent, false);
    const Ref<VelderEntity> entity = copy->Entity();
    // A copy made from an inactive template could start inactive too, so it is switched on
    // explicitly.
    entity->SetActive(true);
    const Ref<Transform>& transform = entity->GetTransform();
    transform->SetLocalPosition({0, 0, 0});
    transform->SetLocalRotation(Quaternion::Identity);
    transform->SetLocalScale({1, 1, 1});
    return copy;
}

// Returns null when there is no config or no collection, and the callers take null to mean that
// there is nothing to show for this id.
Ref<SemidurableItemTypeModel> SemidurableType(const Ref<ConfigModel>& config, int id) {
    if (!config || !config->SemidurableItemCollectionTypeModel) {
        return nullptr;
    }
    return config->SemidurableItemCollectionTypeModel->GetSemidurableItemById(id);
}

/// The picture of a timed item: its resource's icon.
Ref<Sprite> SemidurableImage(const Ref<ConfigModel>& config, const Ref<SpriteAtlas>& atlas,
                             const Ref<SemidurableItemTypeModel>& semidurable) {
    // The atlas is tried first, and a resource named after the item's key is the fallback: the key
    // "l" loads "RES_l". The fallback reads `semidurable` directly, so it must not be null; the
    // callers check it beforehand.
    if (const Ref<Sprite> sprite = SemidurableUIUtils::GetImageFromSemidurable(config, atlas, semidurable)) {
        return sprite;
    }
    return Resources::Load<Sprite>("RES_" + semidurable->SemidurableKey);
}

std::string DurationText(const SemidurableItemTypeModel& semidurable) {
    return TimeUtils::FormatTime(semidurable.CooldownSemidurable, false);
}

} // namespace

// Cards

VELDER_REGISTER(StoreItemCell);

void StoreItemCell::Describe(TypeBuilder<StoreItemCell>& type) {
    type.Field("_price", &StoreItemCell::_price);
    type.Field("_bundleImage", &StoreItemCell::_bundleImage);
    type.Field("_goldReward", &StoreItemCell::_goldReward);
    type.Method("OnPurchaseClick", &StoreItemCell::OnPurchaseClick);
}

// The order is fixed for every kind of card: the common part first, then the virtual
// InitExtraData, which does nothing for a coin pack and adds name and icons for a bundle. Callers
// can therefore hold a bundle card as a plain StoreItemCell and still get it filled completely.
void StoreItemCell::Init(const StoreItem& storeItem, const Ref<BoostersManager>& boostersManager,
                         const Ref<ConfigModel>& configModel, const Ref<Localization>& localization,
                         const std::string& formattedPrice) {
    OnInit(storeItem, formattedPrice);
    InitExtraData(storeItem, boostersManager, configModel, localization);
}

void StoreItemCell::OnInit(const StoreItem& storeItem, const std::string& formattedPrice) {
    // The id is the only thing kept from the item. It is what a later click reports, so the card
    // does not need `storeItem` to outlive this call.
    _productId = storeItem.StoreId;
    // A picture that the application lacks leaves the template's own in place.
    if (const Ref<Sprite> sprite = Resources::Load<Sprite>(storeItem.ResourceImageName); sprite && _bundleImage) {
        _bundleImage->SetSprite(sprite);
    }
    if (_goldReward) {
        // An item without rewards shows 0 here and does not leave the template's own number
        // standing.
        const int coins = storeItem.Rewards ? storeItem.Rewards->ResourcePool->Get("c") : 0;
        _goldReward->InitWithRichText(std::to_string(coins), kRichTextSprite);
    }
    if (_price) {
        _price->SetText(formattedPrice);
    }
}

void StoreItemCell::OnPurchaseClick() {
    if (OnPurchaseSelected) {
        // The position is that of the card's own transform, and the icons come from the virtual
        // getter, so a coin pack sends an empty list while a bundle sends the icons it created in
        // InitExtraData.
        OnPurchaseSelected(_productId, Entity()->GetTransform()->Position(), GetPowerUpsInstances());
    }
}

VELDER_REGISTER(StoreItemBundleCell);

// Only the bundle's own fields are named here; the price, picture, coin label and click method are
// described by StoreItemCell.
void StoreItemBundleCell::Describe(TypeBuilder<StoreItemBundleCell>& type) {
    type.Field("_bundleName", &StoreItemBundleCell::_bundleName);
    type.Field("_gridLayoutGroup", &StoreItemBundleCell::_gridLayoutGroup);
    type.Field("_boosterPrefab", &StoreItemBundleCell::_boosterPrefab);
    type.Field("_semidurablePrefab", &StoreItemBundleCell::_semidurablePrefab);
    type.Field("_spriteAtlas", &StoreItemBundleCell::_spriteAtlas);
    type.Field("_semidurableContainer", &StoreItemBundleCell::_semidurableContainer);
    type.Field("_semidurableImage", &StoreItemBundleCell::_semidurableImage);
    type.Field("_textSemidurable", &StoreItemBundleCell::_textSemidurable);
}

// Icons are created without a parent and attached here, to the grid if there is one and otherwise
// to the card itself. The local transform is reset after the parent is set, because these values
// are relative to the parent.
void StoreItemBundleCell::Place(const Ref<VelderEntity>& icon) {
    const Ref<Transform>& transform = icon->GetTransform();
    transform->SetParent(_gridLayoutGroup ? _gridLayoutGroup->Entity()->GetTransform() : Entity()->GetTransform(),
                         false);
    transform->SetLocalPosition({0, 0, 0});
    transform->SetLocalRotation(Quaternion::Identity);
    transform->SetLocalScale({1, 1, 1});
}

void StoreItemBundleCell::InitExtraData(const StoreItem& storeItem, const Ref<BoostersManager>& boostersManager,
                                        const Ref<ConfigModel>& configModel, const Ref<Localization>& localization) {
    if (_bundleName && localization) {
        _bundleName->SetText(localization->Get(storeItem.BundleName));
    }
    // The list is what a purchase hands on to the effects, so it must hold just the icons of the
    // item now shown. Without this a second Init would add to the icons of the first.
    _powerUpInstances.clear();
    if (storeItem.Rewards) {
        for (const auto& [key, value] : *storeItem.Rewards->ResourcePool) {
            // Coins are skipped because OnInit has already put them in the gold label.
            if (key == "c") {
                continue;
            }
            if (key == "sd") {
                // Under "sd" the value is the id of a timed item type and not an amount: a pair
                // ("sd", 3) looks up type 3 and shows its duration, not the number 3.
                const Ref<SemidurableItemTypeModel> semidurable = SemidurableType(configModel, value);
                if (!semidurable || !_semidurablePrefab) {
                    continue;
                }
                const Ref<ResourceLabelComponent> icon = Instantiate(_semidurablePrefab);
                icon->Entity()->SetActive(true);
                _powerUpInstances.push_back(icon->ResourceVelderEntity());
                icon->Init(DurationText(*semidurable), SemidurableImage(configModel, _spriteAtlas, semidurable));
                Place(icon->Entity());
                continue;
            }
            // Any other key is taken as a booster's resource type, and here the value is the
            // amount. Without localization the bare number is shown, so 3 becomes "3".
            const Ref<BoosterItem> booster = boostersManager ? boostersManager->GetBoosterByResourceType(key) : nullptr;
            if (!booster || !_boosterPrefab) {
                // An offer that names no booster shows no icon rather than a blank one.
                continue;
            }
            const Ref<ResourceLabelComponent> icon = Instantiate(_boosterPrefab);
            icon->Entity()->SetActive(true);
            _powerUpInstances.push_back(icon->ResourceVelderEntity());
            const std::string amount =
                localization ? localization->GetWithParams("LID_AMOUNT_KEY", value) : std::to_string(value);
            icon->Init(amount, SemidurableUIUtils::SpriteNamed(_spriteAtlas, booster->ResourceImageName));
            Place(icon->Entity());
        }
    }
    if (_semidurableContainer) {
        // The extra timed item is stored apart from the pool, and an id of 0 or less means that
        // there is none. It has its own container, which is hidden when the id is unset or
        // unknown, and its picture is not added to `_powerUpInstances`.
        const Ref<SemidurableItemTypeModel> extra =
            storeItem.Rewards && storeItem.Rewards->ExtraSemidurableReward > 0
                ? SemidurableType(configModel, storeItem.Rewards->ExtraSemidurableReward)
                : nullptr;
        _semidurableContainer->SetActive(static_cast<bool>(extra));
        if (extra) {
            if (_semidurableImage) {
                _semidurableImage->SetSprite(SemidurableImage(configModel, _spriteAtlas, extra));
            }
            if (_textSemidurable) {
                _textSemidurable->SetText(DurationText(*extra));
            }
        }
    }
}

// The list

void StoreScrollViewCellItemModel::AddItem(const Ref<StoreItem>& storeItem, const std::string& priceFormatted) {
    // A model with no slots first gets one, so that back() is valid. BuildCells gives a coin cell
    // an empty second slot in advance: [A, empty] becomes [A, B] here. Items and PriceFormatted
    // are changed together because UpdateView reads both with the same index.
    if (Items.empty()) {
        Items.emplace_back();
        PriceFormatted.emplace_back();
    }
    Items.back() = storeItem;
    PriceFormatted.back() = priceFormatted;
}

VELDER_REGISTER(StoreScrollViewCell);

void StoreScrollViewCell::Describe(TypeBuilder<StoreScrollViewCell>& type) {
    type.Field("_containerBundle", &StoreScrollViewCell::_containerBundle);
    type.Field("_containerStoreGold", &StoreScrollViewCell::_containerStoreGold);
    type.Field("_bundleGoldPrefab", &StoreScrollViewCell::_bundleGoldPrefab);
    type.Field("_bundlePrefab", &StoreScrollViewCell::_bundlePrefab);
    type.Field("_contentSizeFitter", &StoreScrollViewCell::_contentSizeFitter);
    type.Field("_layoutElement", &StoreScrollViewCell::_layoutElement);
    type.Field("_widthBigBundle", &StoreScrollViewCell::_widthBigBundle);
    type.Field("_widthGoldBundle", &StoreScrollViewCell::_widthGoldBundle);
}

// A recycled cell may have shown the other kind before, so the cards of both containers are
// removed before new ones are made. The early returns further down come after this and after the
// pending flag is set, so even a cell that gets no card is cleared and laid out anew.
void StoreScrollViewCell::UpdateView(StoreScrollViewCellItemModel& model) {
    const auto clear = [](const Ref<Transform>& parent) {
        if (parent) {
            for (const Ref<Transform>& child : parent->Children()) {
                DestroyImmediate(child->Entity());
            }
        }
    };
    clear(_containerBundle);
    if (_containerStoreGold) {
        // The gold container's children are fixed slots that are used again, so only what lies
        // inside each slot is destroyed. Clearing the container itself would leave no slots for
        // the loop below.
        for (const Ref<Transform>& slot : _containerStoreGold->Children()) {
            clear(slot);
        }
    }
    if (_layoutElement) {
        // CellLength gives the list the same pair of widths, read from the item template, so a
        // changed width has to agree in both places.
        _layoutElement->SetMinWidth(model.IsBundle ? _widthBigBundle : _widthGoldBundle);
    }
    model.HasPendingVisualSizeChange = true;
    if (model.IsBundle) {
        if (_bundlePrefab && !model.Items.empty() && model.Items[0]) {
            const Ref<StoreItemBundleCell> card = PlaceCopy(_bundlePrefab, _containerBundle);
            card->Init(*model.Items[0], model.BoostersManager, model.ConfigModel, model.Localization,
                       model.PriceFormatted[0]);
            card->OnPurchaseSelected = model.OnPurchaseCompleted;
        }
        return;
    }
    if (!_bundleGoldPrefab || !_containerStoreGold) {
        return;
    }
    // The loop stops at the shorter of the two, the items or the slots in the template, so neither
    // index runs past its end.
    for (std::size_t i = 0; i < model.Items.size() && static_cast<int>(i) < _containerStoreGold->ChildCount(); ++i) {
        const Ref<Transform> slot = _containerStoreGold->Child(static_cast<int>(i));
        // A lone last coin pack leaves its neighbour's slot empty.
        slot->Entity()->SetActive(static_cast<bool>(model.Items[i]));
        if (!model.Items[i]) {
            continue;
        }
        const Ref<StoreItemCell> card = PlaceCopy(_bundleGoldPrefab, slot);
        card->Init(*model.Items[i], model.BoostersManager, model.ConfigModel, model.Localization,
                   model.PriceFormatted[i]);
        card->OnPurchaseSelected = model.OnPurchaseCompleted;
    }
}

// The size fitter is off while a cell is at rest. MarkForRebuild switches it on for a layout pass,
// and SecondLayoutPass switches it off again a frame later.
void StoreScrollViewCellItem::CollectViews() {
    cell = root->Entity()->GetComponent<StoreScrollViewCell>();
    if (cell && cell->SizeFitter()) {
        cell->SizeFitter()->SetEnabled(false);
    }
}

void StoreScrollViewCellItem::MarkForRebuild() {
    // The fitter must be on before the base class marks the layout, so that the rebuild can take
    // the cell's new content into account.
    if (cell && cell->SizeFitter()) {
        cell->SizeFitter()->SetEnabled(true);
    }
    ItemViewsHolder::MarkForRebuild();
}

VELDER_REGISTER(StoreScrollView);

void StoreScrollView::Describe(TypeBuilder<StoreScrollView>& type) {
    type.Field("_leftPadding", &StoreScrollView::_leftPadding);
    type.Field("_rightPadding", &StoreScrollView::_rightPadding);
}

// This only stores what the cells will need and sets the side padding; nothing is built until
// RefreshScrollView. If there is no player manager the managers keep their earlier values, and
// with no store manager the list comes out empty.
void StoreScrollView::InitData(const Ref<Localization>& localization, const Ref<PlayerManager>& playerManager) {
    _localization = localization;
    if (playerManager) {
        _boostersManager = playerManager->BoostersManager;
        _configModel = playerManager->ConfigModel;
        _storeManager = playerManager->StoreManager;
    }
    if (ZarnDeviceInfoUtils::IsIphoneXResolution()) {
        Params().contentPadding.left = static_cast<float>(_leftPadding);
        Params().contentPadding.right = static_cast<float>(_rightPadding);
    }
}

std::vector<StoreScrollViewCellItemModel>
StoreScrollView::BuildCells(const std::vector<Ref<StoreItem>>& items,
                            const std::function<std::string(const std::string&)>& priceOf) {
    std::vector<StoreScrollViewCellItemModel> cells;
    // This is 1 while the last cell still has an empty second slot, and 0 otherwise. It is set
    // just before that cell is pushed, so cells.back() exists whenever it is read. Three coin
    // packs A, B and C give [A, B] and [C, empty].
    int pairing = 0;
    for (const Ref<StoreItem>& item : items) {
        if (!item || !item->IsShopItem()) {
            continue;
        }
        const std::string price = priceOf ? priceOf(item->StoreId) : std::string();
        if (pairing == 1) {
            cells.back().AddItem(item, price);
            pairing = 0;
            continue;
        }
        StoreScrollViewCellItemModel cell;
        // The number of different rewards decides the kind of cell, not their amounts: a pool with
        // only "c" has one entry and is a coin pack, while "c" plus "sd" has two and is a bundle.
        // An item without rewards counts as 0 and is treated like a coin pack.
        const int entries = item->Rewards ? item->Rewards->ResourcePool->Count() : 0;
        cell.IsBundle = entries >= 2;
        cell.Items.push_back(item);
        cell.PriceFormatted.push_back(price);
        if (!cell.IsBundle) {
            cell.Items.emplace_back();
            cell.PriceFormatted.emplace_back();
            pairing = 1;
        }
        cells.push_back(std::move(cell));
    }
    return cells;
}

void StoreScrollView::RefreshScrollView() {
    Init();
    // Until the routine has run, Data is empty although holders from an earlier build may still
    // exist. The index checks in UpdateViewsHolder, CellLength and SecondLayoutPass cover this
    // gap.
    Params().Data.clear();
    StartRoutine(BuildCellsNextFrame());
}

Routine StoreScrollView::BuildCellsNextFrame() {
    co_yield NextFrame{};
    std::vector<Ref<StoreItem>> items;
    if (_storeManager) {
        for (const auto& [id, item] : _storeManager->Items()) {
            items.push_back(item);
        }
    }
    const Ref<ZarnStoreManager> store = _storeManager;
    auto cells = BuildCells(items, [&store](const std::string& productId) {
        return store ? store->GetFormattedPriceByProductId(productId) : std::string();
    });
    // BuildCells is static and knows only items and prices, so the shared services and the
    // purchase callback are added here. OnPurchasePressed is read at this moment, which is why
    // StorePopup::Init sets it before the list can be refreshed.
    for (StoreScrollViewCellItemModel& cell : cells) {
        cell.Localization = _localization;
        cell.BoostersManager = _boostersManager;
        cell.ConfigModel = _configModel;
        cell.OnPurchaseCompleted = OnPurchasePressed;
    }
    // Data is replaced as a whole, so repeated refreshes do not pile up cells. It must be in place
    // before ResetItems, since the holders are filled from it by index.
    Params().Data = std::move(cells);
    ResetItems(static_cast<int>(Params().Data.size()));
}

Ref<StoreScrollViewCellItem> StoreScrollView::CreateViewsHolder(int itemIndex) {
    const Ref<StoreScrollViewCellItem> holder = InitViewsHolder(Make<StoreScrollViewCellItem>(), itemIndex);
    holder->MarkForRebuild();
    return holder;
}

void StoreScrollView::UpdateViewsHolder(StoreScrollViewCellItem& holder) {
    if (!holder.cell || holder.itemIndex < 0 || holder.itemIndex >= static_cast<int>(Params().Data.size())) {
        return;
    }
    StoreScrollViewCellItemModel& model = Params().Data[holder.itemIndex];
    holder.cell->UpdateView(model);
    // UpdateView sets this flag on every call, so each update leads to a rebuild now and a second
    // pass on the next frame.
    if (model.HasPendingVisualSizeChange) {
        holder.MarkForRebuild();
        StartRoutine(SecondLayoutPass(Ref<StoreScrollViewCellItem>(&holder)));
    }
}

float StoreScrollView::CellLength(int itemIndex, float templateLength) const {
    // A bundle's card is wider than a column of two coin packs; each cell keeps its own width, so that the gaps
    // between the cards stay even.
    const Ref<RectTransform>& itemTemplate = Params().itemTemplate;
    // The widths come from the template's cell and not from a live holder, so a length can be
    // given for an item that has no view at the moment. A bad index or a template without the cell
    // component falls back to `templateLength`.
    const Ref<StoreScrollViewCell> cell =
        itemTemplate ? itemTemplate->Entity()->GetComponent<StoreScrollViewCell>() : nullptr;
    if (!cell || itemIndex < 0 || itemIndex >= static_cast<int>(Params().Data.size())) {
        return templateLength;
    }
    return cell->WidthOf(Params().Data[itemIndex].IsBundle);
}

Routine StoreScrollView::SecondLayoutPass(Ref<StoreScrollViewCellItem> holder) {
    co_yield NextFrame{};
    // A refresh may have replaced or emptied Data during the frame that was waited, so the index
    // is checked again. The fitter is switched off whatever the outcome of that check.
    if (holder->itemIndex >= 0 && holder->itemIndex < static_cast<int>(Params().Data.size())) {
        Params().Data[holder->itemIndex].HasPendingVisualSizeChange = false;
    }
    if (holder->cell && holder->cell->SizeFitter()) {
        holder->cell->SizeFitter()->SetEnabled(false);
    }
}

// The popup

VELDER_REGISTER(StorePopup);

void StorePopup::Describe(TypeBuilder<StorePopup>& type) {
    type.Field("_containerStaticBundles", &StorePopup::_containerStaticBundles);
    type.Field("_containerDynamicBundles", &StorePopup::_containerDynamicBundles);
    type.Field("_smallBundlePrefab", &StorePopup::_smallBundlePrefab);
    type.Field("_bigBundlePrefab", &StorePopup::_bigBundlePrefab);
    type.Field("_containersBigBundles", &StorePopup::_containersBigBundles);
    type.Field("_containersSmallBundles", &StorePopup::_containersSmallBundles);
    type.Field("_dummyResourceBar", &StorePopup::_dummyResourceBar);
    type.Field("_storeScrollView", &StorePopup::_storeScrollView);
    type.Field("_buttonMorePurchases", &StorePopup::_buttonMorePurchases);
    type.Field("_loadingScreen", &StorePopup::_loadingScreen);
    type.Method("ShowDynamicBundles", &StorePopup::ShowDynamicBundles);
    type.Method("OnClose", &StorePopup::OnClose);
}

// `playerManager` and `uiStackController` must not be null, as both are used without a check; the
// store manager inside may be missing. The fixed slots are shown first and the full list stays
// hidden until ShowDynamicBundles.
void StorePopup::Init(const Ref<PlayerManager>& playerManager, const Ref<UIStackController>& uiStackController,
                      const Ref<Localization>& localization, const Ref<HUDPlayerResources>& hudPlayerResources) {
    _playerManager = playerManager;
    _stackController = uiStackController;
    _localization = localization;
    _hudPlayerResources = hudPlayerResources;
    _storeManager = playerManager->StoreManager;
    _boostersManager = playerManager->BoostersManager;
    _configModel = playerManager->ConfigModel;
    if (_storeScrollView) {
        _storeScrollView->InitData(localization, playerManager);
    }

    if (_dummyResourceBar) {
        if (const Ref<ResourceBarComponent> bar = ResourceBarComponentUtils::CreateResourceBar(_dummyResourceBar)) {
            bar->Init(playerManager, uiStackController, localization, false, "c");
        }
    }

    if (_containerDynamicBundles) {
        _containerDynamicBundles->SetActive(false);
    }
    if (_containerStaticBundles) {
        _containerStaticBundles->SetActive(true);
    }
    if (_storeScrollView) {
        _storeScrollView->OnPurchasePressed = {this, &StorePopup::OnPurchasePressed};
    }

    // Without a store manager this is false, so the loading screen stays up and no card is made.
    // ShowBundle can therefore use the manager without checking it.
    const bool loaded = _storeManager && _storeManager->HavePurchasesLoaded();
    if (_buttonMorePurchases) {
        _buttonMorePurchases->SetActive(loaded);
    }
    if (_loadingScreen) {
        _loadingScreen->SetActive(!loaded);
    }
    if (loaded) {
        ShowBigBundles();
        ShowSmallBundles();
    } else if (_storeManager) {
        // The listener is added before the load starts, so an answer that arrives during
        // LoadProducts itself is not missed.
        _storeManager->OnProductsUpdatedList.Add(this, &StorePopup::OnLoadBundles);
        _storeManager->LoadProducts();
    }
    _stackController->Push(Entity(), true);
}

// The slot is not cleared first, so a second call for the same slot would lay one card over
// another. The prefab may be a bundle card: the copy keeps its real type, and Init reaches the
// bundle's own InitExtraData.
void StorePopup::ShowBundle(int orderId, const Ref<StoreItemCell>& prefab, const Ref<Transform>& slot) {
    const Ref<StoreItem> item = _storeManager->GetStoreItemByLayoutShopOrderId(orderId);
    if (!slot) {
        return;
    }
    // A place of the layout without a row, or whose row names no item, stays empty.
    slot->Entity()->SetActive(static_cast<bool>(item) && static_cast<bool>(prefab));
    if (!item || !prefab) {
        return;
    }
    const Ref<StoreItemCell> card = PlaceCopy(prefab, slot);
    card->Init(*item, _boostersManager, _configModel, _localization,
               _storeManager->GetFormattedPriceByProductId(item->StoreId));
    card->OnPurchaseSelected = {this, &StorePopup::OnPurchasePressed};
}

void StorePopup::ShowBigBundles() {
    for (std::size_t k = 0; k < _containersBigBundles.size(); ++k) {
        ShowBundle(static_cast<int>(k), _bigBundlePrefab, _containersBigBundles[k]);
    }
}

void StorePopup::ShowSmallBundles() {
    // Places in the shop's layout are numbered through both groups, the big slots first. With two
    // big containers they take places 0 and 1, and the first small one asks for place 2. Changing
    // the number of big containers thus shifts which items the small ones show.
    const int big = static_cast<int>(_containersBigBundles.size());
    for (std::size_t i = 0; i < _containersSmallBundles.size(); ++i) {
        ShowBundle(big + static_cast<int>(i), _smallBundlePrefab, _containersSmallBundles[i]);
    }
}

// The loading screen goes away even after a failed load, while the button to the full list appears
// only once there are products to sell.
void StorePopup::OnLoadBundles(Tessaro::Purchase::LoadProductsState) {
    const bool loaded = _storeManager->HavePurchasesLoaded();
    if (_loadingScreen) {
        _loadingScreen->SetActive(false);
    }
    if (_buttonMorePurchases) {
        _buttonMorePurchases->SetActive(loaded);
    }
    if (loaded) {
        // Until a load brings the products the shop keeps listening, so that one that follows a failed load still
        // fills its cards.
        _storeManager->OnProductsUpdatedList.Remove(this, &StorePopup::OnLoadBundles);
        ShowBigBundles();
        ShowSmallBundles();
    }
}

// The list is rebuilt on each call, so its prices and items are read from the store manager
// afresh.
void StorePopup::ShowDynamicBundles() {
    if (_containerDynamicBundles) {
        _containerDynamicBundles->SetActive(true);
    }
    if (_containerStaticBundles) {
        _containerStaticBundles->SetActive(false);
    }
    if (_storeScrollView) {
        _storeScrollView->RefreshScrollView();
    }
}

void StorePopup::OnPurchasePressed(const std::string& productId, Vector3 position,
                                   const std::vector<Ref<VelderEntity>>& powerUps) {
    // All that OnPurchasedDone needs is stored before Purchase is called, so it is ready even if
    // the purchase finishes within that call. A new press overwrites the values of the one before.
    _productId = productId;
    _buttonPosition = position;
    const Velder::Event<>::Listener done(this, &StorePopup::OnPurchasedDone);
    // The listener stays registered until a purchase finishes or the popup closes. A press after
    // an attempt that did not finish would otherwise add it twice, and the effects and the closing
    // would run twice.
    if (!_storeManager->OnPurchaseFinished.Contains(done)) {
        _storeManager->OnPurchaseFinished.Add(done);
    }
    const Ref<StoreItem> item = _storeManager->GetStoreItemByProductId(productId);
    _powerUps = powerUps;
    _storeManager->Purchase(productId, "BuyBundle", item ? item->Id : std::string());
}

bool StorePopup::HasSemidurableItem(const StoreItem& item, const ConfigModel& config) {
    if (!item.Rewards || item.Rewards->ExtraSemidurableReward < 1 || !config.SemidurableItemCollectionTypeModel) {
        return false;
    }
    const auto& kinds = *config.SemidurableItemCollectionTypeModel;
    const Ref<SemidurableItemTypeModel> extra = kinds.GetSemidurableItemById(item.Rewards->ExtraSemidurableReward);
    // The key "l" marks the timed item that gives lives. Both the extra reward and the "sd"
    // entries of the pool hold type ids, so each has to be looked up before its key can be
    // compared.
    if (extra && extra->SemidurableKey == "l") {
        return true;
    }
    for (const auto& [key, value] : *item.Rewards->ResourcePool) {
        if (key == "sd") {
            const Ref<SemidurableItemTypeModel> kind = kinds.GetSemidurableItemById(value);
            if (kind && kind->SemidurableKey == "l") {
                return true;
            }
        }
    }
    return false;
}

// The order matters: the item is looked up while `_productId` is still set, and the effects start
// before OnClose, because the icons in `_powerUps` belong to this popup's cards and may not
// outlast it. Without a HUD the effects are skipped, but the popup still closes.
void StorePopup::OnPurchasedDone() {
    if (OnPurchaseSuccessFul) {
        OnPurchaseSuccessFul();
    }
    const Ref<StoreItem> item = _storeManager->GetStoreItemByProductId(_productId);
    const bool infiniteLives = item && _configModel && HasSemidurableItem(*item, *_configModel);
    if (_hudPlayerResources) {
        _hudPlayerResources->ShowGoldParticles(_buttonPosition);
        if (!_powerUps.empty()) {
            _hudPlayerResources->ShowPowerUpsParticles(_powerUps);
        }
        if (infiniteLives) {
            _hudPlayerResources->ShowSemidurableLivesParticles(_buttonPosition);
        }
    }
    _storeManager->OnPurchaseFinished.Remove(this, &StorePopup::OnPurchasedDone);
    _productId.clear();
    OnClose();
}

// This runs on closing and again on destruction, and also when a listener was never added, for
// example if the products were loaded from the start. It relies on Remove accepting a listener
// that is not registered.
void StorePopup::Unsubscribe() {
    if (_storeManager) {
        _storeManager->OnProductsUpdatedList.Remove(this, &StorePopup::OnLoadBundles);
        _storeManager->OnPurchaseFinished.Remove(this, &StorePopup::OnPurchasedDone);
    }
}

void StorePopup::OnClose() {
    // Listeners go first, so that no store event reaches the popup while it is being taken off the
    // stack.
    Unsubscribe();
    if (_stackController) {
        _stackController->Pop();
    }
    if (_playerManager && _playerManager->AudioManager) {
        _playerManager->AudioManager->PlaySound("btn_main");
    }
}

void StorePopup::OnDestroyed() {
    // A popup taken away by other means than its close button must not hear of purchases any more.
    Unsubscribe();
}

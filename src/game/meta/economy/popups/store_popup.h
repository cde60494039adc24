#pragma once

#include "engine/core/delegate.h"
#include "engine/core/maths/vector.h"
#include "engine/ui/recycling/recycling_list.h"
#include "framework/purchase/purchase_records.h"
#include "framework/ui/control/views/ui_view_controller.h"

#include <functional>
#include <string>
#include <vector>

class BoostersManager;
class ConfigModel;
class HUDPlayerResources;
class PlayerManager;
class ResourceLabelComponent;
class StoreItem;
class ZarnStoreManager;

namespace Tessaro::GUIControl {
class TQText;
class UIStackController;
class ZarnTextPro;
} // namespace Tessaro::GUIControl

namespace Tessaro::Locale {
class Localization;
}

namespace Velder {
class ContentSizeFitter;
class GridLayoutGroup;
class Image;
class LayoutElement;
class SpriteAtlas;
} // namespace Velder

/// Told which product a card sells, where its button is and which icons fly from it.
using PurchaseSelectedDelegate =
    Velder::Callback<const std::string&, Velder::Vector3, const std::vector<Velder::Ref<Velder::VelderEntity>>&>;

/// A card that sells a coin pack.
class StoreItemCell : public Velder::VelderBehaviour {
public:
    static void Describe(Velder::TypeBuilder<StoreItemCell>& type);

    void Init(const StoreItem& storeItem, const Velder::Ref<BoostersManager>& boostersManager,
              const Velder::Ref<ConfigModel>& configModel,
              const Velder::Ref<Tessaro::Locale::Localization>& localization, const std::string& formattedPrice);
    /// Bound to the card's buy button.
    void OnPurchaseClick();

    const std::string& ProductId() const { return _productId; }
    virtual void InitExtraData(const StoreItem& storeItem, const Velder::Ref<BoostersManager>& boostersManager,
                               const Velder::Ref<ConfigModel>& configModel,
                               const Velder::Ref<Tessaro::Locale::Localization>& localization) {}
    /// The icons of the goods that fly to the map when the card is bought; none here.
    virtual std::vector<Velder::Ref<Velder::VelderEntity>> GetPowerUpsInstances() const { return {}; }

    PurchaseSelectedDelegate OnPurchaseSelected;

protected:
    void OnInit(const StoreItem& storeItem, const std::string& formattedPrice);

private:
    Velder::Ref<Tessaro::GUIControl::TQText> _price;
    Velder::Ref<Velder::Image> _bundleImage;
    Velder::Ref<ResourceLabelComponent> _goldReward;
    std::string _productId;
};

/// A card that sells a bundle: coins, boosters and timed items.
class StoreItemBundleCell final : public StoreItemCell {
public:
    static void Describe(Velder::TypeBuilder<StoreItemBundleCell>& type);

    void InitExtraData(const StoreItem& storeItem, const Velder::Ref<BoostersManager>& boostersManager,
                       const Velder::Ref<ConfigModel>& configModel,
                       const Velder::Ref<Tessaro::Locale::Localization>& localization) override;
    std::vector<Velder::Ref<Velder::VelderEntity>> GetPowerUpsInstances() const override { return _powerUpInstances; }

private:
    void Place(const Velder::Ref<Velder::VelderEntity>& icon);

    Velder::Ref<Tessaro::GUIControl::ZarnTextPro> _bundleName;
    Velder::Ref<Velder::GridLayoutGroup> _gridLayoutGroup;
    Velder::Ref<ResourceLabelComponent> _boosterPrefab;
    Velder::Ref<ResourceLabelComponent> _semidurablePrefab;
    Velder::Ref<Velder::SpriteAtlas> _spriteAtlas;
    Velder::Ref<Velder::VelderEntity> _semidurableContainer;
    Velder::Ref<Velder::Image> _semidurableImage;
    Velder::Ref<Tessaro::GUIControl::ZarnTextPro> _textSemidurable;
    std::vector<Velder::Ref<Velder::VelderEntity>> _powerUpInstances;
};

/// One cell of the shop's list: a bundle, or two coin packs side by side.
struct StoreScrollViewCellItemModel {
    Velder::Ref<Tessaro::Locale::Localization> Localization;
    bool IsBundle = false;
    std::vector<Velder::Ref<StoreItem>> Items;
    Velder::Ref<::BoostersManager> BoostersManager;
    std::vector<std::string> PriceFormatted;
    Velder::Ref<::ConfigModel> ConfigModel;
    bool HasPendingVisualSizeChange = false;
    PurchaseSelectedDelegate OnPurchaseCompleted;

    /// Fills the last slot.
    void AddItem(const Velder::Ref<StoreItem>& storeItem, const std::string& priceFormatted);
};

/// The view of one list cell.
class StoreScrollViewCell final : public Velder::VelderBehaviour {
public:
    static void Describe(Velder::TypeBuilder<StoreScrollViewCell>& type);

    void UpdateView(StoreScrollViewCellItemModel& model);
    const Velder::Ref<Velder::ContentSizeFitter>& SizeFitter() const { return _contentSizeFitter; }
    /// How wide a cell of that kind stands in the list.
    float WidthOf(bool isBundle) const { return isBundle ? _widthBigBundle : _widthGoldBundle; }

private:
    Velder::Ref<Velder::Transform> _containerBundle;
    Velder::Ref<Velder::Transform> _containerStoreGold;
    Velder::Ref<StoreItemCell> _bundleGoldPrefab;
    Velder::Ref<StoreItemBundleCell> _bundlePrefab;
    Velder::Ref<Velder::ContentSizeFitter> _contentSizeFitter;
    Velder::Ref<Velder::LayoutElement> _layoutElement;
    float _widthBigBundle = 262.2f;
    float _widthGoldBundle = 220;
};

class StoreScrollViewCellItem final : public Velder::ItemViewsHolder {
public:
    void CollectViews() override;
    void MarkForRebuild() override;

    Velder::Ref<StoreScrollViewCell> cell;
};

struct StoreScrollViewCellData : Velder::RecyclingParams {
    std::vector<StoreScrollViewCellItemModel> Data;
};

/// Every shop item in a sideways list: bundles alone, coin packs in pairs.
class StoreScrollView final : public Velder::RecyclingList<StoreScrollViewCellData, StoreScrollViewCellItem> {
public:
    static void Describe(Velder::TypeBuilder<StoreScrollView>& type);

    void InitData(const Velder::Ref<Tessaro::Locale::Localization>& localization,
                  const Velder::Ref<PlayerManager>& playerManager);
    /// The cells follow a frame later.
    void RefreshScrollView();

    /// The cells of the catalogue's shop items in catalogue order; `priceOf` gives a product's price.
    static std::vector<StoreScrollViewCellItemModel>
    BuildCells(const std::vector<Velder::Ref<StoreItem>>& items,
               const std::function<std::string(const std::string&)>& priceOf);

    PurchaseSelectedDelegate OnPurchasePressed;

private:
    Velder::Ref<StoreScrollViewCellItem> CreateViewsHolder(int itemIndex) override;
    void UpdateViewsHolder(StoreScrollViewCellItem& holder) override;
    float CellLength(int itemIndex, float templateLength) const override;
    Velder::Routine BuildCellsNextFrame();
    Velder::Routine SecondLayoutPass(Velder::Ref<StoreScrollViewCellItem> holder);

    int _leftPadding = 100;
    int _rightPadding = 100;
    Velder::Ref<Tessaro::Locale::Localization> _localization;
    Velder::Ref<::BoostersManager> _boostersManager;
    Velder::Ref<ZarnStoreManager> _storeManager;
    Velder::Ref<::ConfigModel> _configModel;
};

/// The shop: the catalogue's bundles and coin packs, bought for real money.
class StorePopup : public Tessaro::GUIControl::UIViewController {
public:
    static void Describe(Velder::TypeBuilder<StorePopup>& type);

    /// `hudPlayerResources` is where bought goods fly to; it may be empty.
    void Init(const Velder::Ref<PlayerManager>& playerManager,
              const Velder::Ref<Tessaro::GUIControl::UIStackController>& uiStackController,
              const Velder::Ref<Tessaro::Locale::Localization>& localization,
              const Velder::Ref<HUDPlayerResources>& hudPlayerResources);
    void ShowDynamicBundles();
    void OnClose();

    /// Whether buying the item also gives infinite lives.
    static bool HasSemidurableItem(const StoreItem& item, const ConfigModel& config);

    /// Runs first when a purchase of this popup succeeds.
    Velder::Callback<> OnPurchaseSuccessFul;

protected:
    void OnDestroyed() override;

private:
    void ShowBigBundles();
    void ShowSmallBundles();
    /// Fills the slot with a card of the item at that place of the shop's layout; a place without one stays empty.
    void ShowBundle(int orderId, const Velder::Ref<StoreItemCell>& prefab, const Velder::Ref<Velder::Transform>& slot);
    void OnLoadBundles(Tessaro::Purchase::LoadProductsState state);
    void OnPurchasePressed(const std::string& productId, Velder::Vector3 position,
                           const std::vector<Velder::Ref<Velder::VelderEntity>>& powerUps);
    void OnPurchasedDone();
    void Unsubscribe();

    Velder::Ref<Velder::VelderEntity> _containerStaticBundles;
    Velder::Ref<Velder::VelderEntity> _containerDynamicBundles;
    Velder::Ref<StoreItemCell> _smallBundlePrefab;
    Velder::Ref<StoreItemBundleCell> _bigBundlePrefab;
    std::vector<Velder::Ref<Velder::Transform>> _containersBigBundles;
    std::vector<Velder::Ref<Velder::Transform>> _containersSmallBundles;
    Velder::Ref<Velder::Transform> _dummyResourceBar;
    Velder::Ref<StoreScrollView> _storeScrollView;
    Velder::Ref<Velder::VelderEntity> _buttonMorePurchases;
    Velder::Ref<Velder::VelderEntity> _loadingScreen;

    Velder::Ref<PlayerManager> _playerManager;
    Velder::Ref<ZarnStoreManager> _storeManager;
    Velder::Ref<BoostersManager> _boostersManager;
    Velder::Ref<Tessaro::GUIControl::UIStackController> _stackController;
    Velder::Ref<ConfigModel> _configModel;
    Velder::Ref<HUDPlayerResources> _hudPlayerResources;
    Velder::Ref<Tessaro::Locale::Localization> _localization;
    Velder::Vector3 _buttonPosition;
    std::vector<Velder::Ref<Velder::VelderEntity>> _powerUps;
    std::string _productId;
};

#pragma once

#include "engine/core/maths/vector.h"
#include "framework/purchase/purchase_records.h"
#include "framework/ui/control/views/ui_view_controller.h"

#include <cstdint>
#include <string>

class CoinsManager;
class ConfigModel;
class HUDPlayerResources;
class LivesManager;
class NotificationInGameManager;
class PlayerManager;
class ResourceLabelComponent;
class SemidurablesManager;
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
class Image;
class Material;
} // namespace Velder

/// The lives left, and the time to the next one or to the end of the infinite lives.
class NotEnoughLivesCounterGroup final : public Velder::VelderBehaviour {
public:
    static void Describe(Velder::TypeBuilder<NotEnoughLivesCounterGroup>& type);

    void Init(const Velder::Ref<LivesManager>& livesManager);
    void Refresh();
    /// Stops listening to the timed items.
    void OnRemoveRegister();

    bool IsSemidurableEnabled() const { return _isSemidurableEnabled; }

protected:
    void Update() override;
    void OnDestroy() override { OnRemoveRegister(); }

private:
    void OnSemidurableChanged(const std::string& resourceKey);

    Velder::Ref<Velder::VelderEntity> _nextLifeGrp;
    Velder::Ref<Velder::VelderEntity> _fullLivesGrp;
    Velder::Ref<Velder::VelderEntity> _infiniteLives;
    Velder::Ref<Tessaro::GUIControl::TQText> _currentLivesText;
    Velder::Ref<Tessaro::GUIControl::TQText> _cooldownNextLifeText;
    Velder::Ref<Tessaro::GUIControl::TQText> _cooldownFinishSemidurableText;
    Velder::Ref<LivesManager> _livesManager;
    Velder::Ref<SemidurablesManager> _semidurables;
    bool _isSemidurableEnabled = false;
    std::int64_t _timestampFinish = 0;
};

/// Where the popup's blocks stand while the player has lives: no refill.
class NotEnoughLivesHasLivesGroup final : public Velder::VelderBehaviour {
public:
    static void Describe(Velder::TypeBuilder<NotEnoughLivesHasLivesGroup>& type);

    void ShowHasLivesGroupLayout();
    /// With no offer under it, the counter stands in the middle of the popup.
    void StandCounterAlone();

private:
    Velder::Ref<Velder::Transform> _infiniteLivesContainer;
    Velder::Ref<Velder::Transform> _livesCounterContainer;
    Velder::Ref<Velder::Transform> _refillLivesContainer;
    Velder::Ref<Velder::Transform> _dummyInfiniteLivesContainer;
    Velder::Ref<Velder::Transform> _dummyLivesCounterContainer;
};

/// Where the popup's blocks stand while the player is out of lives: the refill shows too.
class NotEnoughLivesOutOfLivesGroup final : public Velder::VelderBehaviour {
public:
    static void Describe(Velder::TypeBuilder<NotEnoughLivesOutOfLivesGroup>& type);

    void ShowOutOfLivesLayout();
    /// With no offer beside it, the refill stands in the middle across, at the height of its place in this layout.
    void StandRefillAlone();

private:
    Velder::Ref<Velder::Transform> _refillLivesContainer;
    Velder::Ref<Velder::Transform> _infiniteLivesContainer;
    Velder::Ref<Velder::Transform> _livesCounterContainer;
    Velder::Ref<Velder::Transform> _dummyRefillLivesContainer;
    Velder::Ref<Velder::Transform> _dummyInfiniteLivesContainer;
    Velder::Ref<Velder::Transform> _dummyLivesCounterContainer;
};

/// Explains the offer of infinite lives.
class NotEnoughLivesTooltip final : public Velder::VelderBehaviour {
public:
    static void Describe(Velder::TypeBuilder<NotEnoughLivesTooltip>& type);

    void Appear();
    void Disappear();

private:
    Velder::Ref<Velder::VelderEntity> _tooltipTouches;
};

/// Lives: the time to the next one, a refill for coins and, while its products load or once they have, an offer of
/// infinite lives.
class NotEnoughLivesPopup : public Tessaro::GUIControl::UIViewController {
public:
    static constexpr const char* kOutOfMovePurchaseId = "OUT_OF_MOVE_PURCHASE_ID";
    static constexpr const char* kRichTextSprite = "<sprite=0>";

    static void Describe(Velder::TypeBuilder<NotEnoughLivesPopup>& type);

    /// `hudPlayerResources` may be empty.
    void Init(const Velder::Ref<PlayerManager>& playerManager,
              const Velder::Ref<Tessaro::GUIControl::UIStackController>& stackController,
              const Velder::Ref<Tessaro::Locale::Localization>& localization, const std::string& category,
              const std::string& subcategory, const Velder::Ref<HUDPlayerResources>& hudPlayerResources);
    void OnClose();
    void BuyLives();
    void PurchaseProduct();
    void ShowTooltip();
    void HideTooltip();

protected:
    void OnAppeared() override;
    void OnDestroyed() override;

private:
    void RefreshLives();
    /// Whether the offer shows, or its placeholder while its products load.
    bool OfferShows() const;
    void FillPurchase();
    void OnProductsLoaded(Tessaro::Purchase::LoadProductsState state);
    void OnPurchaseDone();
    void OnLivesBought();
    void Unsubscribe();

    Velder::Ref<ResourceLabelComponent> _priceLives;
    /// The lives that the refill gives.
    Velder::Ref<Tessaro::GUIControl::TQText> _refillLivesText;
    Velder::Ref<Tessaro::GUIControl::ZarnTextPro> _titleInfiniteLives;
    Velder::Ref<Tessaro::GUIControl::ZarnTextPro> _pricePurchaseInfiniteLives;
    Velder::Ref<Tessaro::GUIControl::ZarnTextPro> _cooldownInfiniteLives;
    Velder::Ref<Tessaro::GUIControl::ZarnTextPro> _pricePurchaseInfiniteLivesGrey;
    Velder::Ref<ResourceLabelComponent> _rewardGoldPurchase;
    Velder::Ref<NotEnoughLivesHasLivesGroup> _hasLivesGroup;
    Velder::Ref<NotEnoughLivesOutOfLivesGroup> _outOfLivesGroup;
    Velder::Ref<NotEnoughLivesCounterGroup> _counterGroup;
    Velder::Ref<Velder::Image> _buttonImage;
    Velder::Ref<Velder::Material> _greyMaterial;
    Velder::Ref<NotEnoughLivesTooltip> _tooltip;
    Velder::Ref<Velder::VelderEntity> _containerPurchase;
    Velder::Ref<Velder::VelderEntity> _containerLoading;

    Velder::Ref<Tessaro::GUIControl::UIStackController> _stackController;
    Velder::Ref<LivesManager> _livesManager;
    Velder::Ref<CoinsManager> _coinsManager;
    Velder::Ref<ZarnStoreManager> _storeManager;
    Velder::Ref<ConfigModel> _configModel;
    Velder::Ref<Tessaro::Locale::Localization> _localization;
    Velder::Ref<HUDPlayerResources> _hudPlayerResources;
    Velder::Ref<Velder::Material> _greyMaterialInstance;
    Velder::Ref<NotificationInGameManager> _notificationInGameManager;
    Velder::Vector3 _buttonPosition;
    std::string _category;
    std::string _subcategory;
    std::string _productId;
    bool _isMaxCapAchieved = false;
    bool _initialised = false;
};

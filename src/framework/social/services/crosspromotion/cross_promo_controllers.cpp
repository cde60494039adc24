/*
 * Drives the cross-promotion flow from the icon through the popup to a banner, and reports the
 * steps to the CrossPromotionManager. A press on the icon asks the manager to open the popup; the
 * popup's Init picks margins, lets derived classes lay out the cells and notes the opening time; a
 * press on a cell goes to the manager together with the popup's OnClose. Init or InitCell has to
 * run first, as that is where an object receives its manager.
 */
#include "framework/social/services/crosspromotion/cross_promo_controllers.h"

#include "engine/core/reflection/type_builder.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/velder_entity.h"
#include "framework/core/time/time_utils.h"
#include "framework/social/services/crosspromotion/cross_promotion_manager.h"

#include <cmath>

using namespace Velder;

namespace Tessaro::CrossPromotion {

VELDER_REGISTER(BaseCrossPromoButtonController);
VELDER_REGISTER(BaseCrossPromoCellController);
VELDER_REGISTER(BaseCrossPromoPopupController);

void BaseCrossPromoButtonController::Describe(TypeBuilder<BaseCrossPromoButtonController>& type) {
    type.Method("OnPressButton", &BaseCrossPromoButtonController::OnPressButton);
}

Ref<BaseCrossPromoButtonController>
BaseCrossPromoButtonController::Create(const Ref<CrossPromotionManager>& crossManager, const Ref<VelderEntity>& prefab,
                                       const Ref<Transform>& parent, bool rescale) {
    const Ref<VelderEntity> instance = Velder::Instantiate(prefab);
    instance->GetTransform()->SetParent(parent, false);
    // Position and scale are reset after parenting, so an offset or scale set in the template is
    // dropped.
    instance->GetTransform()->SetLocalPosition({});
    instance->GetTransform()->SetLocalScale(Vector3::One);
    const Ref<BaseCrossPromoButtonController> button = instance->GetComponent<BaseCrossPromoButtonController>();
    // Also reports the icon impression, so creating a button counts as showing it.
    button->Init(crossManager, rescale);
    return button;
}

void BaseCrossPromoButtonController::Init(const Ref<CrossPromotionManager>& crossManager, bool /*rescale*/) {
    _cpm = crossManager;
    _cpm->SendIconImpressedEvent();
}

void BaseCrossPromoButtonController::OnPressButton() {
    _cpm->SendIconClickedEvent();
    _cpm->TryOpenPopup();
}

void BaseCrossPromoCellController::Describe(TypeBuilder<BaseCrossPromoCellController>& type) {
    type.Field("_newGameFlag", &BaseCrossPromoCellController::_newGameFlag);
    type.Method("OnClickBanner", &BaseCrossPromoCellController::OnClickBanner);
}

void BaseCrossPromoCellController::InitCell(const Ref<CrossPromotionManager>& crossPromoManager,
                                            const Ref<BaseCrossPromoPopupController>& popupController, int bannerId,
                                            int position) {
    _cpm = crossPromoManager;
    _pc = popupController;
    _bannerId = bannerId;
    _position = position;
    // An id without banner data leaves both _selfGame and _isNew false.
    const Ref<CrossPromotionBannerData> banner = _cpm->Data()->BannerInfo.GetOr(bannerId);
    _selfGame = banner && banner->CurrentGame;
    _isNew = banner && banner->ShowRibbon;
    if (_newGameFlag) {
        _newGameFlag->SetActive(_isNew);
    }
}

void BaseCrossPromoCellController::OnButtonPressed() {
    // The popup is held weakly; this strong reference keeps it alive for the rest of the call, and
    // a popup already gone makes the press do nothing.
    const Ref<BaseCrossPromoPopupController> popup = _pc;
    if (!popup || !_cpm) {
        return;
    }
    // A banner of another game shows the activity view and sends the flags true, false; the
    // current game's banner hides it and sends false, true.
    popup->SetActivityView(!_selfGame);
    _cpm->SendBannerClickedEvent(_bannerId, _position, !_selfGame, _selfGame,
                                 {popup, &BaseCrossPromoPopupController::OnClose});
}

void BaseCrossPromoCellController::SendVisibilityEvent() {
    // The flag is set after the manager check, so a call made before InitCell does not use up the
    // single report.
    if (_sentTrack || !_cpm) {
        return;
    }
    _sentTrack = true;
    _cpm->SendBannerImpressedEvent(_bannerId, _position);
}

void BaseCrossPromoPopupController::Describe(TypeBuilder<BaseCrossPromoPopupController>& type) {
    type.Field("_activityView", &BaseCrossPromoPopupController::_activityView);
    type.Field("_minHorizontalMargin", &BaseCrossPromoPopupController::_minHorizontalMargin);
    type.Field("_minVerticalMargin", &BaseCrossPromoPopupController::_minVerticalMargin);
    type.Method("OnClose", &BaseCrossPromoPopupController::OnClose);
}

void BaseCrossPromoPopupController::Init(const Ref<CrossPromotionManager>& crossPromoManager,
                                         Callback<> closeCallback) {
    _cpm = crossPromoManager;
    _closeCallback = std::move(closeCallback);
    _timeOpened = Utils::TimeUtils::Timestamp();
    SetActivityView(false);

    const Vector2 screen = GetScreenSize();
    // A height of 0 gives ratio 0, which leads to the default margins.
    const float ratio = screen.y != 0 ? screen.x / screen.y : 0;
    const float larger = std::max(std::abs(ratio), 1.5f);
    // Compares with 3:2 within a relative tolerance, since the quotient may be off by rounding.
    // With the margins untouched, 960 by 640 gives 1.5 and takes 47 and 23, while 1280 by 720
    // gives about 1.78 and takes 135 and 60.
    if (std::abs(ratio - 1.5f) < 1e-6f * larger) {
        SetMargins(_iphone4HorizontalMargin, _iphone4VerticalMargin);
    } else {
        SetMargins(_defaultHorizontalMargin, _defaultVerticalMargin);
    }
    // Comes after the margins are set, so overrides of the two layout methods can rely on them.
    SetPopupSize();
    CreateCells();
    _cpm->SendPopupImpressedEvent();
}

void BaseCrossPromoPopupController::SetMargins(int horizontal, int vertical) {
    _iphone4HorizontalMargin = horizontal;
    _defaultHorizontalMargin = horizontal;
    _iphone4VerticalMargin = vertical;
    _defaultVerticalMargin = vertical;
    _minHorizontalMargin = static_cast<float>(horizontal);
    _minVerticalMargin = static_cast<float>(vertical);
}

void BaseCrossPromoPopupController::OnClose() {
    if (!_cpm) {
        return;
    }
    _cpm->SendPopupClosedEvent(Utils::TimeUtils::Timestamp() - _timeOpened);
    _closeCallback();
    // The textures go last, so the callback still runs with them in place.
    _cpm->DisposePopupTextures();
}

void BaseCrossPromoPopupController::SetActivityView(bool active) {
    if (_activityView) {
        _activityView->SetActive(active);
    }
}

} // namespace Tessaro::CrossPromotion

/*
 * Builds and sizes the cross-promotion popup and decides when a banner counts as seen. The popup
 * measures its list area, picks a window shape that shows PopupHeightFactor banners within the
 * screen's margins, then clones a cell for each banner with separators between them. Pictures come
 * from the manager's cache and reach the images through CrossPromoUIUtils::SetImage. SetPopupSize
 * has to run before CreateCells, which uses the cell measures it leaves behind. Each cell works
 * out in InitCell where it lies in the list and compares that with the scroll position on update,
 * once ScrollToTop has put the list at its start.
 */
#include "framework/social/services/crosspromotion/cross_promo_popup_controller.h"

#include "engine/core/reflection/type_builder.h"
#include "engine/render/screen.h"
#include "engine/render/texture/sprite.h"
#include "engine/render/texture/texture.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/velder_entity.h"
#include "engine/ui/canvas/canvas.h"
#include "engine/ui/canvas/canvas_scaler.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/layout/layout_element.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/widgets/button.h"
#include "engine/ui/widgets/scroll_rect.h"
#include "framework/social/services/crosspromotion/cross_promotion_manager.h"

#include <cmath>
#include <limits>

using namespace Velder;
using namespace Tessaro::CrossPromotion;

namespace {

// Empties the bound bindings as well as what Clear removes, so that the new action does not run
// next to older handlers. Calling this again on the same button replaces the action instead of
// adding a second one.
void ReplaceClick(const Ref<Button>& button, Callback<> action) {
    button->onClick.Clear();
    button->onClick.bound.bindings.clear();
    button->onClick.Add(std::move(action));
}

// Both anchors are set to one point, so the offsets are plain distances from that point and the
// size is offsetMax minus offsetMin, whatever the size of the parent.
void SetRect(const Ref<RectTransform>& rect, Vector2 anchor, Vector2 offsetMin, Vector2 offsetMax) {
    rect->SetAnchorMin(anchor);
    rect->SetAnchorMax(anchor);
    rect->SetOffsetMin(offsetMin);
    rect->SetOffsetMax(offsetMax);
}

// Minimum and preferred size get the same value, so the layout is given no smaller size to shrink
// the element to. The element needs a RectTransform; a missing LayoutElement is added.
void SetLayoutSize(const Ref<Component>& element, float width, float height) {
    const Ref<LayoutElement> layout = element->Entity()->GetOrAddComponent<LayoutElement>();
    layout->SetMinWidth(width);
    layout->SetPreferredWidth(width);
    layout->SetMinHeight(height);
    layout->SetPreferredHeight(height);
    element->GetTransform().As<RectTransform>()->SetSizeDelta({width, height});
}

} // namespace

void CrossPromoUIUtils::SetImage(const Ref<Image>& target, const Ref<Texture>& imgTexture) {
    if (!target || !imgTexture) {
        return;
    }
    // The sprite covers the whole texture, so its rectangle is taken from the texture's own size.
    const Vector2 size = imgTexture->Size();
    target->SetSprite(Make<Sprite>(imgTexture, Rect{0, 0, size.x, size.y}, CrossPromoUIUtils::_defaultSpritePivot));
}

VELDER_REGISTER(CrossPromoPopupController);
VELDER_REGISTER(CrossPromoCellController);

void CrossPromoPopupController::Describe(TypeBuilder<CrossPromoPopupController>& type) {
    type.Field("_mainContainer", &CrossPromoPopupController::_mainContainer);
    type.Field("_cellContainer", &CrossPromoPopupController::_cellContainer);
    type.Field("_cellPrototype", &CrossPromoPopupController::_cellPrototype);
    type.Field("_separatorPrototype", &CrossPromoPopupController::_separatorPrototype);
    type.Field("_separatorCellRatio", &CrossPromoPopupController::_separatorCellRatio);
    type.Field("_titleImage", &CrossPromoPopupController::_titleImage);
    type.Field("_closeButton", &CrossPromoPopupController::_closeButton);
}

// The base call is given the manager and has to come before the title, which is looked up through
// _cpm. A popup without a close button is accepted.
void CrossPromoPopupController::Init(const Ref<CrossPromotionManager>& crossPromoManager, Callback<> closeCallback) {
    // The sizes below are read from the layout, which has to have run once.
    Canvas::ForceUpdateCanvases();
    BaseCrossPromoPopupController::Init(crossPromoManager, std::move(closeCallback));
    CrossPromoUIUtils::SetImage(_titleImage, _cpm->GetTexture2DForPopupImage(_cpm->Data()->PopupTitleImage));
    if (_closeButton) {
        ReplaceClick(_closeButton, {this, &CrossPromoPopupController::OnClose});
    }
}

// Real screen pixels, unlike GetVirtualScreenSize, which answers in the canvas's reference units.
Vector2 CrossPromoPopupController::GetScreenSize() {
    return {static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
}

Vector2 CrossPromoPopupController::GetSize(const Ref<RectTransform>& rect) {
    const Vector2 size = rect->Size();
    constexpr float smallest = std::numeric_limits<float>::denorm_min();
    // No magnitude but zero is below the smallest denormal, so this holds only when both sides are
    // exactly zero, as for a rectangle that has no layout yet. With one side at zero the measured
    // size is still returned.
    if (std::abs(size.x) < smallest && std::abs(size.y) < smallest) {
        return GetOriginalSize(rect);
    }
    return size;
}

// Estimates a size from the anchors alone, taking them as fractions of the whole virtual screen
// and leaving offsets out. Anchors from 0.1 to 0.9 across a reference width of 1280 give 1024.
Vector2 CrossPromoPopupController::GetOriginalSize(const Ref<RectTransform>& rect) {
    const Vector2 reference = GetVirtualScreenSize();
    return {(rect->AnchorMax().x - rect->AnchorMin().x) * reference.x,
            (rect->AnchorMax().y - rect->AnchorMin().y) * reference.y};
}

// Looks for a scaler above the popup first and then below it, so it works whether the popup sits
// in a canvas or carries its own. With neither, 1280 by 720 is assumed.
Vector2 CrossPromoPopupController::GetVirtualScreenSize() {
    const Ref<CanvasScaler> scaler = Entity()->GetComponentInParent<CanvasScaler>();
    const Ref<CanvasScaler> own = scaler ? scaler : Entity()->GetComponentInChildren<CanvasScaler>(true);
    return own ? own->referenceResolution : Vector2{1280, 720};
}

// The cell fills the width of the list, and its height follows from the campaign's aspect ratio:
// 900 wide at 4.5 gives 200. A ratio of zero or less gives height 0 instead of a division by zero.
void CrossPromoPopupController::UpdateCellMeasures() {
    _cellWidth = GetCellAreaSize().x;
    const float aspect = _cpm->Data()->AspectRatio;
    _cellHeight = aspect > 0 ? _cellWidth / aspect : 0;
}

// Finds the width-to-height ratio at which the list shows the wanted number of banners. With cells
// 200 high, a factor of 2.5 and separators of 0.1, the list needs 200 * 2.5 + 20 * 2 = 540. If the
// list area is 500 high in a popup of 1000 by 600, the popup should be 540 / 500 * 600 = 648 high,
// a ratio of about 1.54.
float CrossPromoPopupController::CalculateDesiredAspecRatio() {
    const float banners = _cpm->Data()->PopupHeightFactor;
    const Vector2 area = GetCellAreaSize();
    const Vector2 popup = GetPopupSize();
    // A banner that is cut off still has a separator above it, hence the rounding up: 2.5 banners
    // have two separators between them.
    const float list = _cellHeight * banners + _cellHeight * _separatorCellRatio * (std::ceil(banners) - 1);
    // The list is assumed to keep its share of the popup's height when the popup is resized. A
    // list area without height leaves the popup's height as it is.
    const float desiredHeight = area.y > 0 ? list / area.y * popup.y : popup.y;
    return desiredHeight > 0 ? popup.x / desiredHeight : 1;
}

Vector2 CrossPromoPopupController::GetSizeToFit(float ratio) {
    const Vector2 reference = GetVirtualScreenSize();
    const float width = reference.x - 2 * _minHorizontalMargin;
    const float height = reference.y - 2 * _minVerticalMargin;
    if (width / ratio > height) {
        return {height * ratio, height};
    }
    return {width, width / ratio};
}

void CrossPromoPopupController::SetPopupSize() {
    UpdateCellMeasures();
    const Vector2 size = GetSizeToFit(CalculateDesiredAspecRatio());
    SetRect(_mainContainer, {0.5f, 0.5f}, size * -0.5f, size * 0.5f);
    // The list's size follows the container's new one only after a layout pass. Without it, the
    // second measurement would return the old width and the cells would be built to that.
    Canvas::ForceUpdateCanvases();
    UpdateCellMeasures();
}

// The copy is put beside its prototype and switched on, because CreateCells has switched the
// prototype off. It is also recorded in _cells, separators included.
template <class T>
Ref<T> CrossPromoPopupController::Clone(const Ref<T>& prototype) {
    const Ref<Transform> original = prototype->GetTransform();
    const Ref<T> copy = Velder::Instantiate(prototype);
    copy->GetTransform()->SetParent(original->Parent(), false);
    copy->GetTransform()->SetLocalScale(original->LocalScale());
    copy->Entity()->SetActive(true);
    _cells.push_back(copy);
    return copy;
}

void CrossPromoPopupController::CreateCells() {
    _cellPrototype->Entity()->SetActive(false);
    _separatorPrototype->Entity()->SetActive(false);
    // Sizing the prototypes before cloning lets the copies start with the right measures, so the
    // sizing is done once and not for each banner.
    _cellPrototype->SetElementsSize(_cellWidth, _cellHeight, _separatorPrototype, _separatorCellRatio);
    int position = 0;
    for (const auto& [uid, banner] : _cpm->Data()->BannerInfo) {
        // Separators go between banners and not before the first: three banners give cell,
        // separator, cell, separator, cell.
        if (position > 0) {
            Clone(_separatorPrototype);
        }
        Clone(_cellPrototype)->InitCell(_cpm, Ref<BaseCrossPromoPopupController>(this), banner->Uid, position);
        ++position;
    }
}

Ref<ScrollRect> CrossPromoPopupController::ScrollView() const {
    return _cellContainer ? _cellContainer->Entity()->GetComponent<ScrollRect>() : nullptr;
}

void CrossPromoPopupController::OnEnable() {
    // Cleared each time the popup is enabled, so that cells do not report themselves seen by a
    // scroll position left from before.
    _scrolledToStart = false;
    StartRoutine(ScrollToTop(Weak<CrossPromoPopupController>(this)));
}

// Waits a frame so that the list can be laid out before it is moved. The popup is held weakly
// across the wait, as it may be destroyed meanwhile. Without a ScrollRect the flag stays false.
Routine CrossPromoPopupController::ScrollToTop(Weak<CrossPromoPopupController> popup) {
    co_yield NextFrame();
    const Ref<CrossPromoPopupController> shown = popup;
    if (const Ref<ScrollRect> scroll = shown ? shown->ScrollView() : nullptr) {
        scroll->SetVerticalNormalizedPosition(1);
        scroll->StopMovement();
        shown->_scrolledToStart = true;
    }
}

void CrossPromoCellController::Describe(TypeBuilder<CrossPromoCellController>& type) {
    type.Field("_scrollContainer", &CrossPromoCellController::_scrollContainer);
    type.Field("_bannerImage", &CrossPromoCellController::_bannerImage);
    type.Field("_iconImage", &CrossPromoCellController::_iconImage);
    type.Field("_buttonImage", &CrossPromoCellController::_buttonImage);
    type.Field("_buttonContainer", &CrossPromoCellController::_buttonContainer);
    type.Field("_buttons", &CrossPromoCellController::_buttons);
    // Set on the prototype, and so copied to every cell.
    type.Field("_separatorRatio", &CrossPromoCellController::_separatorRatio);
}

void CrossPromoCellController::InitCell(const Ref<CrossPromotionManager>& crossPromoManager,
                                        const Ref<BaseCrossPromoPopupController>& popupController, int bannerId,
                                        int position) {
    BaseCrossPromoCellController::InitCell(crossPromoManager, popupController, bannerId, position);
    const auto banners = static_cast<float>(_cpm->Data()->BannerInfo.size());
    // The height of one banner as a part of the whole list, separators counted. Three banners with
    // separators of 0.1 give 1 / 3.2 = 0.3125.
    const float share = 1 / (banners + _separatorRatio * (banners - 1));
    // A point just above the banner's middle, measured with 1 at the top of the list and 0 at the
    // bottom. With a share of 0.3125, position 1 gives 1 - 0.34375 - 0.153125 = 0.503125.
    _visibilityPointInScroll = 1 - static_cast<float>(position) * (share + _separatorRatio * share) - 0.49f * share;

    const Ref<CrossPromotionBannerData> banner = _cpm->Data()->BannerInfo.GetOr(bannerId);
    if (banner) {
        CrossPromoUIUtils::SetImage(_bannerImage, _cpm->GetTexture2DForPopupImage(banner->BgImage));
        CrossPromoUIUtils::SetImage(_iconImage, _cpm->GetTexture2DForPopupImage(banner->IconImage));
        CrossPromoUIUtils::SetImage(_buttonImage, _cpm->GetTexture2DForPopupImage(banner->ButtonTextImage));
    }
    for (const Ref<Button>& button : _buttons) {
        ReplaceClick(button, {this, &CrossPromoCellController::OnClickBanner});
    }
}

// Reports the banner once the lower edge of the visible window has reached its point. The early
// return also covers a manager whose campaign has been reset while the popup is open.
void CrossPromoCellController::CheckVisibility() {
    const Ref<CrossPromoPopupController> popup =
        Ref<BaseCrossPromoPopupController>(_pc).As<CrossPromoPopupController>();
    if (!_cpm || !_cpm->Data() || !_scrollContainer || _sentTrack || (popup && !popup->IsScrolledToStart())) {
        return;
    }
    const float window = _cpm->Data()->PopupHeightFactor / static_cast<float>(_cpm->Data()->BannerInfo.size());
    const float scrolled = _scrollContainer->VerticalNormalizedPosition();
    // The left side is how far down the list the window's lower edge is. With three banners and a
    // factor of 1.5 the window is 0.5: at the top the edge is at 0.5 and passes position 1, which
    // needs 0.496875, while position 2 needs 0.840625 and so a scroll position of about 0.319 or
    // lower.
    if (window + (1 - window) * (1 - scrolled) >= 1 - _visibilityPointInScroll) {
        SendVisibilityEvent();
    }
}

void CrossPromoCellController::SetBannerGrey() {
    if (_bannerImage) {
        _bannerImage->SetColor(Color::Gray);
    }
}

void CrossPromoCellController::SetBannerWhite() {
    if (_bannerImage) {
        _bannerImage->SetColor(Color::White);
    }
}

void CrossPromoCellController::SetElementsSize(float width, float height, const Ref<RectTransform>& separator,
                                               float separatorRatio) {
    _separatorRatio = separatorRatio;
    SetLayoutSize(Ref<Component>(this), width, height);
    SetLayoutSize(separator, width, height * separatorRatio);
    // Icon, ribbon and button measures are meant for a banner 800 wide, so a cell of 400 halves
    // them.
    const float scale = width / _defaultBannerWidth;
    SetIconSizeAndPos(scale);
    SetNewGameFlagSizeAndPos(scale);
    SetButtonSizeAndPos(scale, height);
}

void CrossPromoCellController::SetIconSizeAndPos(float scale) {
    if (!_iconImage) {
        return;
    }
    const float margin = _iconMargin * scale;
    const float side = _iconSize * scale;
    // Anchored to the top left corner, where downward offsets are negative. At scale 0.5 the
    // margin is 5 and the side 64, so the icon spans 5 to 69 across and -69 to -5 down.
    SetRect(_iconImage->GetTransform().As<RectTransform>(), {0, 1}, {margin, -(margin + side)},
            {margin + side, -margin});
}

void CrossPromoCellController::SetNewGameFlagSizeAndPos(float scale) {
    if (!_newGameFlag) {
        return;
    }
    const Ref<RectTransform> flag = _newGameFlag->GetTransform().As<RectTransform>();
    const Vector2 templateMin = flag->OffsetMin();
    const Vector2 templateMax = flag->OffsetMax();
    const float corner = _iconMargin * scale + _iconSize * scale;
    // The ribbon is scaled so that its lower edge lines up with the icon's. At scale 0.5 the
    // corner is 69; a ribbon reaching down to -138 gets factor 0.5, and its other offsets are
    // halved too. As the factor comes from the current offsets, sizing again at the same scale
    // changes nothing.
    const float factor = templateMin.y != 0 ? std::abs(corner / templateMin.y) : 1;
    SetRect(flag, {1, 1}, {-std::abs(factor * templateMin.x), -corner},
            {std::abs(factor * templateMax.x), std::abs(factor * templateMax.y)});
}

void CrossPromoCellController::SetButtonSizeAndPos(float scale, float height) {
    if (!_buttonContainer) {
        return;
    }
    // Half the button's height, limited by the height of its centre above the cell's bottom so
    // that it stays inside. A cell of 800 by 200 gives 0.75 * min(64, 40) = 30, so the button is
    // 180 by 60, three times as wide as high.
    const float unit = 0.75f * std::min(_buttonHeight * scale, _buttonBottomMarginToCenterPercent * height);
    SetRect(_buttonContainer, {_buttonLeftMarginToCenterPercent, _buttonBottomMarginToCenterPercent},
            {-3 * unit, -unit}, {3 * unit, unit});
}

/*
 * Declares the popup and the cell that it clones for each banner. The popup owns the layout: it
 * measures the container and the list, resizes itself and hands the resulting cell size to the
 * prototype. A cell refers back to the popup to learn whether the list has reached its start, and
 * from then on checks for itself whether it has been seen. The object references are filled from
 * outside through the fields registered in Describe.
 */
#pragma once

#include "framework/social/services/crosspromotion/cross_promo_controllers.h"

namespace Velder {
class Button;
class CanvasScaler;
class Image;
class ScrollRect;
class Texture;
} // namespace Velder

class CrossPromoCellController;

/// Shows pictures of the campaign's cache.
namespace CrossPromoUIUtils {
inline constexpr Velder::Vector2 _defaultSpritePivot{0.5f, 0.5f};
/// A texture of none leaves the image as it is.
void SetImage(const Velder::Ref<Velder::Image>& target, const Velder::Ref<Velder::Texture>& imgTexture);
} // namespace CrossPromoUIUtils

/// The campaign's popup: a title, and banners in a list that scrolls, sized to show the campaign's number of them.
class CrossPromoPopupController final : public Tessaro::CrossPromotion::BaseCrossPromoPopupController {
public:
    static void Describe(Velder::TypeBuilder<CrossPromoPopupController>& type);

    void Init(const Velder::Ref<Tessaro::CrossPromotion::CrossPromotionManager>& crossPromoManager,
              Velder::Callback<> closeCallback) override;
    Velder::Vector2 GetScreenSize() override;
    // While the container has no size yet, this is an estimate from its anchors.
    Velder::Vector2 GetPopupSize() override { return GetSize(_mainContainer); }
    void SetPopupSize() override;
    void CreateCells() override;

    Velder::Vector2 GetCellAreaSize() { return GetSize(_cellContainer); }
    Velder::Ref<Velder::ScrollRect> ScrollView() const;
    // Holds the separators as well as the banners, in the order they appear, so an index here is
    // not a banner's position.
    const std::vector<Velder::Ref<Velder::Component>>& Cells() const { return _cells; }
    /// Until the list has been laid out and moved to its top, nothing tells what is seen.
    bool IsScrolledToStart() const { return _scrolledToStart; }

private:
    void OnEnable() override;
    // Static and given a weak reference, so that the waiting routine does not keep a closed popup
    // alive.
    static Velder::Routine ScrollToTop(Velder::Weak<CrossPromoPopupController> popup);

    Velder::Vector2 GetSize(const Velder::Ref<Velder::RectTransform>& rect);
    Velder::Vector2 GetOriginalSize(const Velder::Ref<Velder::RectTransform>& rect);
    Velder::Vector2 GetVirtualScreenSize();
    void UpdateCellMeasures();
    float CalculateDesiredAspecRatio();
    Velder::Vector2 GetSizeToFit(float ratio);
    // Defined in the source file, so it can be used only there.
    template <class T>
    Velder::Ref<T> Clone(const Velder::Ref<T>& prototype);

    Velder::Ref<Velder::RectTransform> _mainContainer;
    Velder::Ref<Velder::RectTransform> _cellContainer;
    Velder::Ref<CrossPromoCellController> _cellPrototype;
    Velder::Ref<Velder::RectTransform> _separatorPrototype;
    // A separator's height as a part of a cell's height: 0.1 puts 20 between cells that are 200
    // high.
    float _separatorCellRatio = 0.1f;
    Velder::Ref<Velder::Image> _titleImage;
    Velder::Ref<Velder::Button> _closeButton;
    std::vector<Velder::Ref<Velder::Component>> _cells;
    bool _scrolledToStart = false;
};

/// One banner: its background, the promoted game's icon, its button and the new-game ribbon.
class CrossPromoCellController final : public Tessaro::CrossPromotion::BaseCrossPromoCellController {
public:
    static void Describe(Velder::TypeBuilder<CrossPromoCellController>& type);

    // The banner width at which the icon and button sizes below apply unscaled; SetElementsSize
    // scales them by the real width over this one.
    static constexpr float _defaultBannerWidth = 800;
    static constexpr float _iconSize = 128;
    static constexpr float _iconMargin = 10;
    static constexpr float _buttonHeight = 64;
    // Despite the names, this and the next are fractions of the cell's size, from its left and
    // bottom edges to the button's centre: 0.73 of a width of 800 is 584.
    static constexpr float _buttonLeftMarginToCenterPercent = 0.73f;
    static constexpr float _buttonBottomMarginToCenterPercent = 0.2f;

    void InitCell(const Velder::Ref<Tessaro::CrossPromotion::CrossPromotionManager>& crossPromoManager,
                  const Velder::Ref<Tessaro::CrossPromotion::BaseCrossPromoPopupController>& popupController,
                  int bannerId, int position) override;
    void CheckVisibility() override;
    void SetBannerGrey() override;
    void SetBannerWhite() override;
    void SetElementsSize(float width, float height, const Velder::Ref<Velder::RectTransform>& separator,
                         float separatorRatio);

    float VisibilityPointInScroll() const { return _visibilityPointInScroll; }
    bool SentImpression() const { return _sentTrack; }

private:
    // Visibility is polled on update instead of on scroll events, so banners in view at the start
    // are reported without any scrolling.
    void Update() override { CheckVisibility(); }
    void SetIconSizeAndPos(float scale);
    void SetNewGameFlagSizeAndPos(float scale);
    void SetButtonSizeAndPos(float scale, float height);

    Velder::Ref<Velder::ScrollRect> _scrollContainer;
    Velder::Ref<Velder::Image> _bannerImage;
    Velder::Ref<Velder::Image> _iconImage;
    Velder::Ref<Velder::Image> _buttonImage;
    Velder::Ref<Velder::RectTransform> _buttonContainer;
    std::vector<Velder::Ref<Velder::Button>> _buttons;
    // Where the banner must be reached to count as seen, from 1 at the top of the list to 0 at the
    // bottom. Set by InitCell.
    float _visibilityPointInScroll = 0;
    // Has to be known before InitCell, which needs it to work out the banner's share of the list.
    float _separatorRatio = 0;
};

/*
 * Declares base behaviours for a cross-promotion icon, its popup and the popup's banner cells;
 * they handle reporting and state, while the empty virtual methods leave layout and looks to
 * derived classes. The manager is held by strong reference and handed down through Init and
 * InitCell. Cells point back at their popup weakly.
 */
#pragma once

#include "engine/core/maths/geometry.h"
#include "framework/ui/control/views/ui_view_controller.h"

#include <cstdint>

namespace Velder {
class RectTransform;
class Transform;
class VelderEntity;
} // namespace Velder

namespace Tessaro::CrossPromotion {

class BaseCrossPromoPopupController;
class CrossPromotionManager;

/// The campaign's icon; pressing it opens the popup.
class BaseCrossPromoButtonController : public Velder::VelderBehaviour {
public:
    static void Describe(Velder::TypeBuilder<BaseCrossPromoButtonController>& type);

    /// An instance of the template under the parent, at its origin.
    static Velder::Ref<BaseCrossPromoButtonController> Create(const Velder::Ref<CrossPromotionManager>& crossManager,
                                                              const Velder::Ref<Velder::VelderEntity>& prefab,
                                                              const Velder::Ref<Velder::Transform>& parent,
                                                              bool rescale);

    // An override should call this one, which stores the manager that OnPressButton needs and
    // reports the impression; it ignores rescale.
    virtual void Init(const Velder::Ref<CrossPromotionManager>& crossManager, bool rescale);
    void OnPressButton();

protected:
    Velder::Ref<CrossPromotionManager> _cpm;
};

/// One banner of the popup.
class BaseCrossPromoCellController : public Velder::VelderBehaviour {
public:
    static void Describe(Velder::TypeBuilder<BaseCrossPromoCellController>& type);

    virtual void InitCell(const Velder::Ref<CrossPromotionManager>& crossPromoManager,
                          const Velder::Ref<BaseCrossPromoPopupController>& popupController, int bannerId,
                          int position);
    // The base neither checks visibility nor calls SendVisibilityEvent, so the impression is
    // reported once a derived class does so.
    virtual void CheckVisibility() {}
    virtual void SetBannerGrey() {}
    virtual void SetBannerWhite() {}
    void OnClickBanner() { OnButtonPressed(); }

protected:
    void OnButtonPressed();
    /// Reports the impression once.
    void SendVisibilityEvent();

    // Optional; InitCell switches it on or off with _isNew.
    Velder::Ref<Velder::VelderEntity> _newGameFlag;
    int _bannerId = 0;
    int _position = 0;
    bool _selfGame = false;
    bool _isNew = false;
    Velder::Ref<CrossPromotionManager> _cpm;
    // Weak so that a cell does not keep its popup alive.
    Velder::Weak<BaseCrossPromoPopupController> _pc;
    // InitCell leaves this as it is, so a cell filled again does not report a second impression.
    bool _sentTrack = false;
};

/// The campaign's popup with its list of banners.
class BaseCrossPromoPopupController : public GUIControl::UIViewController {
public:
    static void Describe(Velder::TypeBuilder<BaseCrossPromoPopupController>& type);

    virtual void Init(const Velder::Ref<CrossPromotionManager>& crossPromoManager, Velder::Callback<> closeCallback);
    // Init divides width by height to choose the margins, so an override decides which pair
    // applies.
    virtual Velder::Vector2 GetScreenSize() { return {}; }
    virtual Velder::Vector2 GetPopupSize() { return {}; }
    virtual void SetPopupSize() {}
    // Called by Init after SetPopupSize and before the popup impression is reported.
    virtual void CreateCells() {}

    /// Applies to every later popup too.
    void SetMargins(int horizontal, int vertical);
    void OnClose();
    void SetActivityView(bool active);

    const Velder::Ref<CrossPromotionManager>& Manager() const { return _cpm; }
    float MinHorizontalMargin() const { return _minHorizontalMargin; }
    float MinVerticalMargin() const { return _minVerticalMargin; }

    // Shared by all popups; Init picks a pair, and SetMargins overwrites both pairs.
    static inline int _iphone4HorizontalMargin = 47;
    static inline int _defaultHorizontalMargin = 135;
    static inline int _iphone4VerticalMargin = 23;
    static inline int _defaultVerticalMargin = 60;

protected:
    Velder::Ref<Velder::VelderEntity> _activityView;
    Velder::Ref<CrossPromotionManager> _cpm;
    Velder::Callback<> _closeCallback;
    // Taken in Init and subtracted in OnClose from the same clock to give the time the popup was
    // open.
    std::int64_t _timeOpened = 0;
    // Margins of this popup; Init refills them, replacing values set through reflection.
    float _minHorizontalMargin = 0;
    float _minVerticalMargin = 0;
    float _cellWidth = 0;
    float _cellHeight = 0;
};

} // namespace Tessaro::CrossPromotion

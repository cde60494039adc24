#pragma once

#include "engine/core/maths/geometry.h"
#include "framework/ui/control/views/ui_view_controller.h"

namespace Velder {
class Camera;
class Canvas;
class RectTransform;
} // namespace Velder

namespace Tessaro::GUIControl {

/// A bubble with a spike that points at an element, turned so that it stays on the screen.
class TQTooltipViewController : public UIViewController {
public:
    /// The side of the element on which the bubble stands.
    enum class SpikePosition { Default, BestFit, Top, Bottom, Left, Right };

    static void Describe(Velder::TypeBuilder<TQTooltipViewController>& type);

    TQTooltipViewController() { IsFullScreen = false; }

    /// A `timeToClose` of 0 or less keeps it open.
    void Init(Velder::Rect screenBounds, const Velder::Ref<Velder::RectTransform>& uiControllerTransform,
              const Velder::Ref<Velder::RectTransform>& triggerTransform, SpikePosition spikePosition,
              Velder::Vector3 offset, float timeToClose);

    /// Each of these runs once and is then cleared.
    Velder::Callback<> FinishHideCallback;
    Velder::Callback<> HideTimedCallback;
    std::vector<SpikePosition> BestFitSpikeDirection{SpikePosition::Top, SpikePosition::Bottom, SpikePosition::Left,
                                                     SpikePosition::Right};

protected:
    void LateUpdate() override;
    void OnAppearing() override;
    void OnAppeared() override;
    void OnDisappeared() override;
    /// For a subclass to fill the bubble, at the end of `Init`.
    virtual void SetTooltipInfo() {}

private:
    void SetSpikeAndPivots(SpikePosition position);
    void PointSpike(Velder::Vector2 pivot, float degrees);
    bool TryToRepositionAsBestFit();
    bool IsInsideScreenBounds() const;

    Velder::Ref<Velder::RectTransform> _contentTransform;
    Velder::Ref<Velder::RectTransform> _spikeTransform;
    Velder::Ref<Velder::Canvas> _baseCanvas;
    Velder::Ref<Velder::RectTransform> _baseTransform;
    Velder::Weak<Velder::RectTransform> _uiControllerTransform;
    Velder::Weak<Velder::RectTransform> _triggerTransform;
    Velder::Weak<Velder::Camera> _camera;
    Velder::Rect _screenBounds;
    Velder::Vector3 _offset;
    SpikePosition _spikePosition = SpikePosition::Default;
    bool _closeTimed = false;
    float _timeToClose = 0;
    float _time = 0;
};

} // namespace Tessaro::GUIControl

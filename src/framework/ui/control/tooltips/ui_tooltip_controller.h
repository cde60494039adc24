#pragma once

#include "engine/scene/layers.h"
#include "engine/ui/events/event_handlers.h"
#include "framework/ui/control/tooltips/tq_tooltip_view_controller.h"

namespace Tessaro::EventSystems {
class TQStandaloneInputModule;
}
namespace Tessaro::Hardware {
class IDeviceInfo;
}

namespace Tessaro::GUIControl {

/// Owns the one tooltip that may be open, and closes it on any press outside the ignored layers.
class UITooltipController : public UIViewController, public Velder::IPointerDownHandler {
public:
    static constexpr float DefaultAnimationTime = 1;
    /// The tag under which `AnimationTime` is bound.
    static constexpr const char* ToolTipAnimationTime = "tooltip_animation_time";

    static void Describe(Velder::TypeBuilder<UITooltipController>& type);

    void ShowTooltip(const Velder::Ref<Velder::VelderEntity>& prefab,
                     const Velder::Ref<Velder::RectTransform>& triggerTransform,
                     TQTooltipViewController::SpikePosition spikePosition, Velder::Vector3 offset, float timeToClose);
    void HideTooltip(bool immediate);
    bool TooltipIsShown() const { return static_cast<bool>(_currentTooltipGO); }
    /// Where tooltips must stay, in screen pixels; known once the controller has started.
    Velder::Rect ScreenBounds() const { return _screenBounds; }

    void OnPointerDown(Velder::PointerEventData& eventData) override;

    float AnimationTime = DefaultAnimationTime;
    bool UsePooling = true;
    /// Keeps tooltips away from the left and the bottom edge, in pixels.
    Velder::Vector2 ScreenBoundsDelta;
    Velder::Weak<Hardware::IDeviceInfo> DeviceInfo;

protected:
    void OnAwake() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    Velder::Rect ComputeScreenBounds() const;
    void Release(const Velder::Ref<Velder::VelderEntity>& tooltip) const;

    Velder::Rect _screenBounds;

    Velder::LayerMask _ignoreDispatcherMask;
    Velder::Ref<Velder::VelderEntity> _currentTooltipGO;
    Velder::Ref<Velder::RectTransform> _rectTransform;
    Velder::Weak<EventSystems::TQStandaloneInputModule> _eventSystem;
};

} // namespace Tessaro::GUIControl

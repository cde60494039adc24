#pragma once

#include "engine/ui/events/event_handlers.h"
#include "engine/ui/ui_behaviour.h"
#include "framework/ui/control/tooltips/tq_tooltip_view_controller.h"

namespace Tessaro::GUIControl {

class UITooltipController;

/// Opens a tooltip when its element is pressed, held or hovered over. The element belongs on a layer that the tooltip
/// controller ignores, or the press that opens the tooltip also closes it.
class TQTooltipTrigger : public Velder::UIBehaviour,
                         public Velder::IPointerEnterHandler,
                         public Velder::IPointerExitHandler,
                         public Velder::IPointerDownHandler,
                         public Velder::IPointerUpHandler {
public:
    enum class TriggerType { Press, Hold, Hover };

    static void Describe(Velder::TypeBuilder<TQTooltipTrigger>& type);

    void OnPointerEnter(Velder::PointerEventData& eventData) override;
    void OnPointerExit(Velder::PointerEventData& eventData) override;
    void OnPointerDown(Velder::PointerEventData& eventData) override;
    void OnPointerUp(Velder::PointerEventData& eventData) override;

    Velder::Ref<Velder::VelderEntity> Prefab;
    TriggerType PressType = TriggerType::Press;
    TQTooltipViewController::SpikePosition SpikePosition = TQTooltipViewController::SpikePosition::Default;
    float HoldTime = 0;
    /// From the element's centre, in world units.
    Velder::Vector3 Offset;
    float TimeToClose = 0;

protected:
    void Start() override;
    void LateUpdate() override;

private:
    void ShowTooltip();

    Velder::Weak<UITooltipController> _tooltipController;
    bool _hovering = false;
    bool _holding = false;
    float _time = 0;
};

} // namespace Tessaro::GUIControl

/*
 * Turns pointer events into requests to the shared tooltip controller. Press opens at once, Hold
 * opens from LateUpdate when the timer runs out, and Hover opens on entry and hides on exit. Start
 * must have found the controller first, since showing and hiding do nothing without it.
 */
#include "framework/ui/control/tooltips/tq_tooltip_trigger.h"

#include "engine/core/reflection/type_builder.h"
#include "engine/core/time.h"
#include "engine/ui/rect_transform.h"
#include "framework/collections/pooling/object_pool_extensions.h"
#include "framework/core/dependency/services.h"
#include "framework/ui/control/tooltips/ui_tooltip_controller.h"

namespace Tessaro::GUIControl {

using namespace Velder;

void TQTooltipTrigger::Describe(TypeBuilder<TQTooltipTrigger>& type) {
    type.Field("Prefab", &TQTooltipTrigger::Prefab);
    type.Field("PressType", &TQTooltipTrigger::PressType);
    type.Field("SpikePosition", &TQTooltipTrigger::SpikePosition);
    type.Field("HoldTime", &TQTooltipTrigger::HoldTime);
    type.Field("Offset", &TQTooltipTrigger::Offset);
    type.Field("TimeToClose", &TQTooltipTrigger::TimeToClose);
}
VELDER_REGISTER(TQTooltipTrigger);

void TQTooltipTrigger::Start() {
    const Ref<UITooltipController> controller = Dependency::Services::Resolve<UITooltipController>();
    if (!controller) {
        throw InvalidOperationException("Could not find UI Tooltip Controller");
    }
    _tooltipController = controller;
    // A pool is prepared only if the controller uses pooling and there is a prefab to fill it
    // with.
    if (controller->UsePooling && Prefab) {
        Pooling::ObjectPoolExtensions::CreatePool(Prefab, 1);
    }
}

void TQTooltipTrigger::OnPointerEnter(PointerEventData&) {
    // The flag lets only the first of several enter events open the tooltip, until an exit resets
    // it.
    if (PressType == TriggerType::Hover && !_hovering) {
        _hovering = true;
        ShowTooltip();
    }
}

void TQTooltipTrigger::OnPointerExit(PointerEventData&) {
    if (PressType == TriggerType::Hover && _hovering) {
        _hovering = false;
        if (const Ref<UITooltipController> controller = _tooltipController) {
            controller->HideTooltip(false);
        }
    }
}

void TQTooltipTrigger::OnPointerDown(PointerEventData&) {
    if (PressType == TriggerType::Press) {
        ShowTooltip();
    } else if (PressType == TriggerType::Hold) {
        _holding = true;
        _time = 0;
    }
}

// Letting go early cancels the hold; a tooltip that is already open is not closed here.
void TQTooltipTrigger::OnPointerUp(PointerEventData&) {
    _holding = false;
}

void TQTooltipTrigger::LateUpdate() {
    if (!_holding) {
        return;
    }
    _time += Time::DeltaTime();
    // Sixty steps of a sixtieth must make a second, however they round.
    constexpr float Slack = 1e-5f;
    // With HoldTime 0.5 and steps of 0.1 the tooltip opens on the fifth update after the press;
    // with HoldTime 0 it opens on the first.
    if (_time >= HoldTime - Slack) {
        // Cleared so that one press opens the tooltip once.
        _holding = false;
        ShowTooltip();
    }
}

void TQTooltipTrigger::ShowTooltip() {
    if (const Ref<UITooltipController> controller = _tooltipController) {
        // A hover tooltip stays for as long as the pointer does.
        const float timeToClose = PressType == TriggerType::Hover ? 0 : TimeToClose;
        controller->ShowTooltip(Prefab, RectTransform::Of(Entity()), SpikePosition, Offset, timeToClose);
    }
}

} // namespace Tessaro::GUIControl

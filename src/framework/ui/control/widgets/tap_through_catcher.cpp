#include "framework/ui/control/widgets/tap_through_catcher.h"

#include "engine/core/reflection/type_builder.h"
#include "engine/ui/events/event_system.h"
#include "engine/ui/events/execute_events.h"

namespace Tessaro::GUIControl {

using namespace Velder;

void TapThroughCatcher::Describe(TypeBuilder<TapThroughCatcher>& type) {
    type.Field("onTap", &TapThroughCatcher::onTap);
}
VELDER_REGISTER(TapThroughCatcher);

void TapThroughCatcher::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button != InputButton::Left) {
        return;
    }
    onTap.Raise();
    // Looked for once what the tap closed has gone, so that a tap on the tooltip itself reaches only the sheet.
    if (const Ref<VelderEntity> beneath = ClickedBeneath(eventData)) {
        ExecuteEvents::Execute(beneath, eventData, &IPointerClickHandler::OnPointerClick);
    }
}

Ref<VelderEntity> TapThroughCatcher::ClickedBeneath(const PointerEventData& eventData) const {
    const Ref<EventSystem> events = eventData.eventSystem.Get();
    if (!events) {
        return nullptr;
    }
    for (const RaycastResult& hit : events->RaycastAll(eventData.position)) {
        const Ref<VelderEntity> entity = hit.entity;
        if (!entity || entity->GetTransform()->IsChildOf(GetTransform())) {
            continue;
        }
        // Only the first thing beneath: what lies under it again is hidden from the player's finger.
        return ExecuteEvents::GetEventHandler<IPointerClickHandler>(entity);
    }
    return nullptr;
}

} // namespace Tessaro::GUIControl

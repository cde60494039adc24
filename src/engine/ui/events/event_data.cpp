/*
 * Answers an event's questions about selection, cameras and presses. The selection lives in the
 * event system, so reading or setting it through an event goes there, while the pointer's cameras
 * come from the raycasters of its stored hits.
 */
#include "engine/ui/events/event_data.h"

#include "engine/core/text/format.h"
#include "engine/ui/events/event_system.h"
#include "engine/ui/events/raycasters/base_raycaster.h"

namespace Velder {

namespace {

Ref<Camera> CameraOf(const RaycastResult& result) {
    // A hit without a raycaster gives no camera, just as an overlay does.
    return result.raycaster ? result.raycaster->EventCamera() : nullptr;
}

std::string NameOf(const Weak<VelderEntity>& entity) {
    return entity ? entity->Name() : "none";
}

} // namespace

Ref<VelderEntity> BaseEventData::SelectedObject() const {
    return eventSystem->CurrentSelected();
}

void BaseEventData::SetSelectedObject(const Ref<VelderEntity>& entity) {
    eventSystem->SetSelected(entity, *this);
}

Ref<Camera> PointerEventData::EnterEventCamera() const {
    return CameraOf(pointerCurrentRaycast);
}

Ref<Camera> PointerEventData::PressEventCamera() const {
    return CameraOf(pointerPressRaycast);
}

void PointerEventData::SetPointerPress(const Weak<VelderEntity>& entity) {
    // Setting the same entity again must not overwrite `lastPress`: after A, B, B it is still A,
    // and clearing the press then makes it B.
    if (entity != _pointerPress) {
        lastPress = std::exchange(_pointerPress, entity);
    }
}

std::string PointerEventData::ToString() const {
    return Format("Position ({0}, {1}), over {2}, pressing {3}, dragging {4}\n", position.x, position.y,
                  NameOf(pointerEnter), NameOf(_pointerPress), NameOf(pointerDrag));
}

} // namespace Velder

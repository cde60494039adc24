/*
 * Keeps one lasting record for each finger and mouse button and refreshes it from the input:
 * position, movement since the last refresh, and the front-most thing under it. A derived module
 * asks for the refreshed record, handles presses, and then hands it to the move and drag steps,
 * which rely on the press fields already being set. Records must outlive the frame because
 * movement is measured against the stored position; they go when a pointer is removed or the
 * selection is cleared.
 */
#include "engine/ui/events/modules/pointer_input_module.h"

#include "engine/core/borrowed_room.h"
#include "engine/ui/events/event_system.h"
#include "engine/ui/events/execute_events.h"

namespace Velder {

using ExecuteEvents::Execute;

bool PointerInputModule::IsPointerOverEntity(int pointerId) const {
    const Ref<PointerEventData> pointer = GetLastPointerEventData(pointerId);
    return pointer && pointer->pointerEnter;
}

std::string PointerInputModule::ToString() const {
    std::string text = "<b>Pointer Input Module of type: </b>" + GetType().FullName() + "\n";
    for (const auto& [id, pointer] : _pointers) {
        text += "<B>Pointer:</b> " + std::to_string(id) + "\n" + pointer->ToString();
    }
    return text;
}

bool PointerInputModule::ShouldStartDrag(Vector2 pressPosition, Vector2 position, float threshold,
                                         bool useDragThreshold) {
    // Compares squares, which spares a square root. With a threshold of 10, a move of (6, 8) gives
    // 36 + 64 = 100 against 100, so the drag starts exactly at the threshold.
    return !useDragThreshold || (position - pressPosition).SqrMagnitude() >= threshold * threshold;
}

PointerInputModule::PointerLookup PointerInputModule::GetPointerData(int id, bool create) {
    // An id that already has a record takes this path even when `create` is set, so `created` is
    // true just once in the life of a record.
    if (!create || _pointers.Contains(id)) {
        return {GetLastPointerEventData(id), false};
    }
    const Ref<PointerEventData> pointer = Make<PointerEventData>(GetEventSystem());
    pointer->pointerId = id;
    _pointers.Add(id, pointer);
    return {pointer, true};
}

void PointerInputModule::Raycast(PointerEventData& pointer, std::vector<RaycastResult>& results) {
    // Only the front-most hit is kept.
    GetEventSystem()->RaycastFront(pointer, results);
}

void PointerInputModule::UpdateRaycast(PointerEventData& pointer) {
    BorrowedRoom results(_raycastResults);
    Raycast(pointer, *results);
    pointer.pointerCurrentRaycast = FindFirstRaycast(*results);
}

PointerInputModule::TouchEvent PointerInputModule::GetTouchPointerEventData(const Touch& touch) {
    const auto [pointer, created] = GetPointerData(touch.fingerId, true);
    // A new record has no earlier position to measure from, so its first touch counts as a press
    // whatever its phase, and its delta is zero rather than a jump.
    const bool pressed = created || touch.phase == TouchPhase::Began;
    pointer->used = false;
    // Has to come before the position is overwritten: from (100, 50) to (103, 54) the delta is (3,
    // 4).
    pointer->delta = pressed ? Vector2::Zero : touch.position - pointer->position;
    pointer->position = touch.position;
    pointer->button = InputButton::Left;
    UpdateRaycast(*pointer);
    return {pointer, pressed, touch.IsLifted()};
}

MouseState PointerInputModule::GetMousePointerEventData(int) {
    return BuildMouseState(GetInput().mousePosition, GetInput().mouseScrollDelta, StateForMouseButton(0));
}

MouseState PointerInputModule::BuildMouseState(Vector2 position, Vector2 scrollDelta, FramePressState leftState) {
    const auto [left, created] = GetPointerData(kMouseLeftId, true);
    left->used = false;
    left->delta = created ? Vector2::Zero : position - left->position;
    left->position = position;
    left->scrollDelta = scrollDelta;
    UpdateRaycast(*left);

    MouseState state;
    state.SetButtonState(InputButton::Left, leftState, left);
    // The right and middle pointers copy the left one's placement and hit, so one raycast serves
    // all three. Their press states come from the input, while the left one's was given by the
    // caller.
    for (const auto& [id, button] :
         {std::pair{kMouseRightId, InputButton::Right}, {kMouseMiddleId, InputButton::Middle}}) {
        const Ref<PointerEventData> other = GetPointerData(id, true).data;
        other->button = button;
        other->position = left->position;
        other->delta = left->delta;
        other->scrollDelta = left->scrollDelta;
        other->pointerCurrentRaycast = left->pointerCurrentRaycast;
        other->pointerEnter = left->pointerEnter;
        state.SetButtonState(button, StateForMouseButton(static_cast<int>(button)), other);
    }
    return state;
}

FramePressState PointerInputModule::StateForMouseButton(int button) const {
    const SwitchState state = GetInput().MouseButton(button);
    // Both can happen within one frame; the combined state keeps a quick click from losing its
    // press or its release.
    if (state.wentDown) {
        return state.wentUp ? FramePressState::PressedAndReleased : FramePressState::Pressed;
    }
    return state.wentUp ? FramePressState::Released : FramePressState::NotChanged;
}

void PointerInputModule::ProcessMove(PointerEventData& pointer) {
    HandlePointerExitAndEnter(pointer, pointer.pointerCurrentRaycast.entity);
}

void PointerInputModule::ProcessDrag(PointerEventData& pointer) {
    if (!pointer.IsPointerMoving() || !pointer.pointerDrag) {
        return;
    }
    const auto threshold = static_cast<float>(GetEventSystem()->pixelDragThreshold);
    if (!pointer.dragging) {
        // Tested only until the drag begins, so a drag that comes back near its starting point
        // goes on.
        if (!ShouldStartDrag(pointer.pressPosition, pointer.position, threshold, pointer.useDragThreshold)) {
            return;
        }
        Execute(pointer.pointerDrag, pointer, &IBeginDragHandler::OnBeginDrag);
        pointer.dragging = true;
    }
    // When a drag begins on something pressed that is not what is dragged, the pressed entity gets
    // its pointer up now and can no longer be clicked by this press.
    if (pointer.PointerPress() != pointer.pointerDrag) {
        Execute(pointer.PointerPress(), pointer, &IPointerUpHandler::OnPointerUp);
        pointer.eligibleForClick = false;
        pointer.SetPointerPress(nullptr);
        pointer.rawPointerPress = nullptr;
    }
    Execute(pointer.pointerDrag, pointer, &IDragHandler::OnDrag);
}

void PointerInputModule::ClearSelection() {
    // The map is emptied before any handler runs, so a handler that reaches back into this module
    // cannot change the map being walked.
    for (const auto& [id, pointer] : std::exchange(_pointers, {})) {
        HandlePointerExitAndEnter(*pointer, nullptr);
    }
    if (const Ref<EventSystem> system = GetEventSystem()) {
        system->SetSelected(nullptr);
    }
}

void PointerInputModule::DeselectIfSelectionChanged(const Ref<VelderEntity>& over, BaseEventData& cause) {
    const Ref<EventSystem> system = GetEventSystem();
    // Pressing something whose select handler is already the selected entity keeps the selection.
    // This only deselects; selecting the new entity is left to others.
    if (ExecuteEvents::GetEventHandler<ISelectHandler>(over) != system->CurrentSelected()) {
        system->SetSelected(nullptr, cause);
    }
}

} // namespace Velder

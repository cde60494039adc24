/*
 * Turns the input of each frame into UI events: first an update and navigation for the selected
 * entity, then touches, or the mouse when there are no touches. Fingers and mouse buttons share
 * one press and one release step. The press stores its target, its drag handler and its click
 * count in the pointer's record, the inherited drag step reads and may cancel them, and the
 * release uses them up and clears them. Mouse positions are sampled separately by `UpdateModule`,
 * so that `ShouldActivateModule` can tell whether the mouse has moved.
 */
#include "engine/ui/events/modules/standalone_input_module.h"

#include "engine/core/reflection/type_builder.h"
#include "engine/core/time.h"
#include "engine/ui/events/event_system.h"
#include "engine/ui/events/execute_events.h"

#include <algorithm>

namespace Velder {

using ExecuteEvents::GetEventHandler;

namespace {

constexpr float MultiClickSeconds = EventSystem::kDoubleTapSeconds;
constexpr float MoveDeadZone = 0.6f;

} // namespace

void StandaloneInputModule::Describe(TypeBuilder<StandaloneInputModule>& type) {
    type.Field("horizontalAxis", &StandaloneInputModule::horizontalAxis);
    type.Field("verticalAxis", &StandaloneInputModule::verticalAxis);
    type.Field("submitButton", &StandaloneInputModule::submitButton);
    type.Field("cancelButton", &StandaloneInputModule::cancelButton);
    type.Field("inputActionsPerSecond", &StandaloneInputModule::inputActionsPerSecond);
    type.Field("repeatDelay", &StandaloneInputModule::repeatDelay);
    type.Field("forceModuleActive", &StandaloneInputModule::forceModuleActive);
}
VELDER_REGISTER(StandaloneInputModule);

// Both receivers get the same data object, so an event that the mirror marks as used counts as
// used for the caller too.
template <class Data, class Event>
void StandaloneInputModule::Send(const Ref<VelderEntity>& target, Data& data, Event event) {
    ExecuteEvents::Execute(target, data, event);
    ExecuteEvents::Execute(MirrorTarget(), data, event);
}

void StandaloneInputModule::Process() {
    const bool used = SendUpdateEventToSelectedObject();
    // An update event that was used holds back navigation, and a move that was used holds back
    // submit and cancel. Pointers are processed either way.
    if (!used && GetEventSystem()->sendNavigationEvents && !SendMoveEventToSelectedObject()) {
        SendSubmitEventToSelectedObject();
    }
    if (!ProcessTouchEvents() && GetInput().mousePresent) {
        ProcessMouseEvent();
    }
}

void StandaloneInputModule::UpdateModule() {
    // The old sample moves to `_lastMousePosition` as the new one comes in, so the two differ only
    // if the mouse moved between the last two samples.
    _lastMousePosition = std::exchange(_mousePosition, GetInput().mousePosition);
}

bool StandaloneInputModule::IsModuleSupported() const {
    return forceModuleActive || GetInput().mousePresent || GetInput().touchSupported;
}

bool StandaloneInputModule::ShouldActivateModule() const {
    const InputSource& input = GetInput();
    const bool keys =
        input.Button(submitButton).wentDown || input.Button(cancelButton).wentDown || RawMoveVector() != Vector2::Zero;
    const bool pointers = _mousePosition != _lastMousePosition || input.MouseButton(0).wentDown ||
                          std::ranges::any_of(input.touches, [](const Touch& touch) { return !touch.IsLifted(); });
    // `forceModuleActive` stands in for input, but does not override the base class's own
    // conditions.
    return PointerInputModule::ShouldActivateModule() && (forceModuleActive || keys || pointers);
}

void StandaloneInputModule::ActivateModule() {
    // Both samples start out equal, so the distance the mouse covered before activation does not
    // count as movement.
    _lastMousePosition = _mousePosition = GetInput().mousePosition;
    if (const Ref<EventSystem> system = GetEventSystem(); !system->CurrentSelected()) {
        system->SetSelected(system->firstSelected);
    }
}

void StandaloneInputModule::DeactivateModule() {
    ClearSelection();
}

bool StandaloneInputModule::SendUpdateEventToSelectedObject() {
    BaseEventData data(GetEventSystem());
    if (const Ref<VelderEntity> selected = data.SelectedObject()) {
        Send(selected, data, &IUpdateSelectedHandler::OnUpdateSelected);
    }
    return data.used;
}

Vector2 StandaloneInputModule::RawMoveVector() const {
    return {GetInput().Axis(horizontalAxis), GetInput().Axis(verticalAxis)};
}

bool StandaloneInputModule::SendMoveEventToSelectedObject() {
    AxisEventData data(GetEventSystem());
    data.moveVector = RawMoveVector();
    data.moveDirection = DetermineMoveDirection(data.moveVector, MoveDeadZone);
    if (data.moveDirection == MoveDirection::None) {
        // Letting go restarts the count, so the next hold waits for the long `repeatDelay` again,
        // even in the same direction.
        _consecutiveMoveCount = 0;
        return false;
    }
    const bool justPressed = GetInput().Button(horizontalAxis).wentDown || GetInput().Button(verticalAxis).wentDown;
    // Directions less than 90 degrees apart count as the same: (1, 0) and (0.8, 0.6) give 0.8,
    // while (1, 0) and (0, 1) give 0 and start a new count.
    const bool sameDirection = Vector2::Dot(data.moveVector, _lastMoveVector) > 0;
    // With the default values, a held key moves at once, again after 0.5 seconds, and then about
    // every 1 / 10 = 0.1 seconds. A fresh key press skips the wait.
    const float wait = sameDirection && _consecutiveMoveCount == 1 ? repeatDelay : 1 / inputActionsPerSecond;
    if (!justPressed && Time::UnscaledNow() <= _previousActionTime + wait) {
        return false;
    }
    Send(data.SelectedObject(), data, &IMoveHandler::OnMove);
    _consecutiveMoveCount = sameDirection ? _consecutiveMoveCount + 1 : 1;
    _previousActionTime = Time::UnscaledNow();
    _lastMoveVector = data.moveVector;
    return data.used;
}

bool StandaloneInputModule::SendSubmitEventToSelectedObject() {
    BaseEventData data(GetEventSystem());
    // With nothing selected nothing is sent, not even to the mirror.
    if (!data.SelectedObject()) {
        return false;
    }
    if (GetInput().Button(submitButton).wentDown) {
        Send(data.SelectedObject(), data, &ISubmitHandler::OnSubmit);
    }
    // Not an alternative to submit: if both buttons went down in this frame, both events go out
    // with the same data.
    if (GetInput().Button(cancelButton).wentDown) {
        Send(data.SelectedObject(), data, &ICancelHandler::OnCancel);
    }
    return data.used;
}

bool StandaloneInputModule::ProcessTouchEvents() {
    // Walks a copy, since the handlers called in the loop could lead to changes in the input's own
    // list.
    const std::vector<Touch> touches = GetInput().touches;
    for (const Touch& touch : touches) {
        if (touch.type == TouchType::Indirect) {
            continue;
        }
        const auto [pointer, pressed, released] = GetTouchPointerEventData(touch);
        ProcessTouchPress(*pointer, pressed, released);
        if (released) {
            RemovePointerData(*pointer);
        } else {
            ProcessMove(*pointer);
            ProcessDrag(*pointer);
        }
    }
    // Indirect touches are skipped above but still count here, so they too keep the mouse from
    // being processed.
    return !touches.empty();
}

void StandaloneInputModule::ProcessTouchPress(PointerEventData& pointer, bool pressed, bool released) {
    if (pressed) {
        Press(pointer);
    }
    if (released) {
        Release(pointer);
        // A lifted finger is over nothing any more, unlike a mouse, which goes on hovering after
        // its button is released.
        Send(GetEventHandler<IPointerExitHandler>(pointer.pointerEnter), pointer, &IPointerExitHandler::OnPointerExit);
        pointer.pointerEnter = nullptr;
        pointer.hovered.clear();
    }
}

void StandaloneInputModule::ProcessMouseEvent(int id) {
    const MouseState mouse = GetMousePointerEventData(id);
    PointerEventData& left = *mouse.GetButtonState(InputButton::Left).buttonData;
    _entityUnderMouse = left.pointerCurrentRaycast.entity;

    for (const InputButton button : {InputButton::Left, InputButton::Right, InputButton::Middle}) {
        const MouseButtonEventData& state = mouse.GetButtonState(button);
        ProcessMousePress(state);
        // The three buttons share one position, so only the left pointer sends the enter and exit
        // events of a move.
        if (button == InputButton::Left) {
            ProcessMove(left);
        }
        ProcessDrag(*state.buttonData);
    }
    if (left.scrollDelta != Vector2::Zero) {
        Send(GetEventHandler<IScrollHandler>(left.pointerCurrentRaycast.entity), left, &IScrollHandler::OnScroll);
    }
}

void StandaloneInputModule::ProcessMousePress(const MouseButtonEventData& button) {
    PointerEventData& pointer = *button.buttonData;
    if (button.PressedThisFrame()) {
        Press(pointer);
    }
    if (button.ReleasedThisFrame()) {
        Release(pointer);
        // Leaves everything first and then enters what is under the pointer now, instead of going
        // straight from the old entity to the new one.
        if (pointer.pointerEnter != pointer.pointerCurrentRaycast.entity) {
            HandlePointerExitAndEnter(pointer, nullptr);
            HandlePointerExitAndEnter(pointer, pointer.pointerCurrentRaycast.entity);
        }
    }
}

void StandaloneInputModule::Press(PointerEventData& pointer) {
    const Ref<EventSystem> system = GetEventSystem();
    // A press that the event system holds is treated as landing on nothing: it drops the selection
    // and finds no press target and no drag handler. The pointer's raycast keeps the real hit,
    // which the release will look at.
    const Ref<VelderEntity> hit =
        system && system->HoldsPress(pointer) ? nullptr : pointer.pointerCurrentRaycast.entity;
    pointer.eligibleForClick = true;
    pointer.delta = {};
    pointer.dragging = false;
    // Reset before the potential drag is announced below, so a handler of that event can switch
    // the threshold off for this press.
    pointer.useDragThreshold = true;
    pointer.pressPosition = pointer.position;
    pointer.pointerPressRaycast = pointer.pointerCurrentRaycast;
    DeselectIfSelectionChanged(hit, pointer);
    if (pointer.pointerEnter != hit) {
        HandlePointerExitAndEnter(pointer, hit);
    }

    Ref<VelderEntity> target = GetEventHandler<IPointerDownHandler>(hit);
    Send(target, pointer, &IPointerDownHandler::OnPointerDown);
    // Without a pointer down handler the click handler becomes the press target, since the release
    // clicks only if the stored target matches the click handler under it.
    if (!target) {
        target = GetEventHandler<IPointerClickHandler>(hit);
    }
    // Measured from the previous press, not from the first: three presses on one target, each
    // within the limit of the one before, count 1, 2, 3. A slower press or another target starts
    // again at 1.
    const bool repeats = target == pointer.lastPress && Time::UnscaledNow() - pointer.clickTime < MultiClickSeconds;
    pointer.clickCount = repeats ? pointer.clickCount + 1 : 1;
    pointer.clickTime = Time::UnscaledNow();
    pointer.SetPointerPress(target);
    pointer.rawPointerPress = hit;

    pointer.pointerDrag = GetEventHandler<IDragHandler>(hit);
    if (pointer.pointerDrag) {
        Send(pointer.pointerDrag, pointer, &IInitializePotentialDragHandler::OnInitializePotentialDrag);
    }
}

void StandaloneInputModule::Release(PointerEventData& pointer) {
    const Ref<VelderEntity> hit = pointer.pointerCurrentRaycast.entity;
    // Settled before any handler runs, so that drop and end drag below follow from the same
    // answer.
    const bool endsDrag = pointer.dragging && pointer.pointerDrag;
    Send(pointer.PointerPress(), pointer, &IPointerUpHandler::OnPointerUp);
    // A click needs the press and the release to find the same entity, and no drag to have
    // cancelled it. A drop is sent only when there was no click.
    if (pointer.eligibleForClick && pointer.PointerPress() == GetEventHandler<IPointerClickHandler>(hit)) {
        Send(pointer.PointerPress(), pointer, &IPointerClickHandler::OnPointerClick);
    } else if (endsDrag) {
        Send(GetEventHandler<IDropHandler>(hit), pointer, &IDropHandler::OnDrop);
    }
    pointer.eligibleForClick = false;
    pointer.SetPointerPress(nullptr);
    pointer.rawPointerPress = nullptr;

    if (endsDrag) {
        Send(pointer.pointerDrag, pointer, &IEndDragHandler::OnEndDrag);
    }
    // Cleared last, so the drop and end drag handlers still find the drag described in the
    // pointer.
    pointer.dragging = false;
    pointer.pointerDrag = nullptr;
}

} // namespace Velder

#pragma once

#include "engine/core/maths/vector.h"
#include "engine/core/object.h"

#include <string>
#include <vector>

namespace Velder {

class BaseRaycaster;
class Camera;
class EventSystem;
class VelderEntity;

/// One thing found under a pointer. The empty result has no entity.
struct RaycastResult {
    Weak<VelderEntity> entity;
    Weak<BaseRaycaster> raycaster;
    float distance = 0;
    /// Its place in the list that it was appended to.
    int index = 0;
    /// Its place in its canvas's drawing order.
    int depth = 0;
    int sortingLayer = 0;
    int sortingOrder = 0;
    Vector3 worldPosition;
    Vector3 worldNormal;
    Vector2 screenPosition;
};

/// What the handler of an event is told.
class BaseEventData : public Object {
public:
    explicit BaseEventData(const Weak<EventSystem>& eventSystem) : eventSystem(eventSystem) {}

    /// The event system's selection.
    Ref<VelderEntity> SelectedObject() const;
    void SetSelectedObject(const Ref<VelderEntity>& entity);

    Weak<EventSystem> eventSystem;
    /// Set by a handler to keep the input from being used for anything else.
    bool used = false;
};

enum class MoveDirection { Left, Up, Right, Down, None };

/// A step with the arrow keys.
class AxisEventData final : public BaseEventData {
public:
    using BaseEventData::BaseEventData;

    Vector2 moveVector;
    MoveDirection moveDirection = MoveDirection::None;
};

enum class InputButton { Left, Right, Middle };

/// The state of one finger or mouse button, kept from frame to frame. Positions are in screen pixels.
class PointerEventData final : public BaseEventData {
public:
    using BaseEventData::BaseEventData;

    bool IsPointerMoving() const { return delta.SqrMagnitude() > 0; }
    /// The camera through which the pointer now hits, or hit when it was pressed; none for an overlay.
    Ref<Camera> EnterEventCamera() const;
    Ref<Camera> PressEventCamera() const;
    /// The entity that took the press. Changing it keeps the one before as `lastPress`.
    const Weak<VelderEntity>& PointerPress() const { return _pointerPress; }
    void SetPointerPress(const Weak<VelderEntity>& entity);
    std::string ToString() const;

    int pointerId = -1;
    InputButton button = InputButton::Left;
    Vector2 position;
    Vector2 delta;
    Vector2 pressPosition;
    Vector2 scrollDelta;
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    Weak<VelderEntity> pointerEnter;
    Weak<VelderEntity> pointerDrag;
    /// The entity that was hit by the press, whoever took it.
    Weak<VelderEntity> rawPointerPress;
    Weak<VelderEntity> lastPress;
    /// The entered entity and its ancestors.
    std::vector<Weak<VelderEntity>> hovered;
    float clickTime = 0;
    int clickCount = 0;
    bool eligibleForClick = false;
    bool dragging = false;
    bool useDragThreshold = true;

private:
    Weak<VelderEntity> _pointerPress;
};

} // namespace Velder

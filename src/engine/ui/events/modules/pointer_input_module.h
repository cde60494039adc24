#pragma once

#include "engine/core/ordered_map.h"
#include "engine/ui/events/modules/base_input_module.h"
#include "engine/ui/events/modules/mouse_state.h"

namespace Velder {

/// Keeps the state of each finger and mouse button, finds what is under them, and follows their moves and drags.
class PointerInputModule : public BaseInputModule {
public:
    static constexpr int kMouseLeftId = -1;
    static constexpr int kMouseRightId = -2;
    static constexpr int kMouseMiddleId = -3;
    static constexpr int kFakeTouchesId = -4;

    bool IsPointerOverEntity(int pointerId) const override;
    /// Lists the pointers, for debugging.
    std::string ToString() const;

protected:
    struct PointerLookup {
        Ref<PointerEventData> data;
        bool created = false;
    };

    struct TouchEvent {
        Ref<PointerEventData> data;
        bool pressed = false;
        bool released = false;
    };

    static bool ShouldStartDrag(Vector2 pressPosition, Vector2 position, float threshold, bool useDragThreshold);

    PointerLookup GetPointerData(int id, bool create);
    Ref<PointerEventData> GetLastPointerEventData(int id) const { return _pointers.GetOr(id); }
    void RemovePointerData(const PointerEventData& data) { _pointers.Remove(data.pointerId); }

    /// Finds what is under a pointer, the front-most first. By default that is the event system's raycast.
    virtual void Raycast(PointerEventData& pointer, std::vector<RaycastResult>& results);

    TouchEvent GetTouchPointerEventData(const Touch& touch);
    virtual MouseState GetMousePointerEventData(int id = 0);
    /// Moves the three mouse pointers to a position, with the left button in the given state and the others as the
    /// input has them.
    MouseState BuildMouseState(Vector2 position, Vector2 scrollDelta, FramePressState left);
    FramePressState StateForMouseButton(int button) const;

    virtual void ProcessMove(PointerEventData& pointer);
    virtual void ProcessDrag(PointerEventData& pointer);

    /// Lets every pointer leave what it is over, forgets them all, and selects nothing.
    void ClearSelection();
    void DeselectIfSelectionChanged(const Ref<VelderEntity>& over, BaseEventData& cause);

private:
    void UpdateRaycast(PointerEventData& pointer);

    OrderedMap<int, Ref<PointerEventData>> _pointers;
    std::vector<RaycastResult> _raycastResults;
};

} // namespace Velder

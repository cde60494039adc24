#pragma once

#include "engine/input/input_source.h"
#include "engine/scene/kept_search.h"
#include "engine/scene/velder_behaviour.h"
#include "engine/ui/events/event_data.h"

namespace Velder {

/// Turns input into events for the event system on its entity.
class BaseInputModule : public VelderBehaviour {
public:
    /// Once a frame while it is the event system's active module.
    virtual void Process() = 0;
    /// Once a frame, active or not.
    virtual void UpdateModule() {}
    virtual bool IsModuleSupported() const { return true; }
    virtual bool ShouldActivateModule() const { return IsActiveAndEnabled(); }
    virtual void ActivateModule() {}
    virtual void DeactivateModule() {}
    virtual bool IsPointerOverEntity(int pointerId) const { return false; }

    Ref<EventSystem> GetEventSystem() const;
    /// `inputOverride`, or else the engine's input.
    virtual const InputSource& GetInput() const;

    Ref<InputSource> inputOverride;

protected:
    /// The first result that names an entity, or the empty one.
    static RaycastResult FindFirstRaycast(const std::vector<RaycastResult>& candidates);
    static MoveDirection DetermineMoveDirection(Vector2 move, float deadZone);
    /// Sends exit to the entities that the pointer has left and enter to those that it is newly over, ancestors too.
    static void HandlePointerExitAndEnter(PointerEventData& pointer, const Ref<VelderEntity>& newTarget);

private:
    /// The event system beside it, as of the hierarchy's structure then.
    mutable KeptSearch<Weak<EventSystem>> _eventSystem;
};

} // namespace Velder

#include "engine/ui/events/modules/base_input_module.h"

#include "engine/input/input.h"
#include "engine/ui/events/event_system.h"
#include "engine/ui/events/execute_events.h"

#include <algorithm>
#include <cmath>

namespace Velder {

Ref<EventSystem> BaseInputModule::GetEventSystem() const {
    // Asked many times a frame, at every cast of a pointer among them: the event system beside it is looked for again
    // only once the hierarchy's structure has changed.
    return _eventSystem.Get([&] { return Weak<EventSystem>(GetComponent<EventSystem>()); });
}

const InputSource& BaseInputModule::GetInput() const {
    return inputOverride ? *inputOverride : Input::Source();
}

RaycastResult BaseInputModule::FindFirstRaycast(const std::vector<RaycastResult>& candidates) {
    const auto found = std::ranges::find_if(candidates, [](const RaycastResult& each) { return bool(each.entity); });
    return found == candidates.end() ? RaycastResult() : *found;
}

MoveDirection BaseInputModule::DetermineMoveDirection(Vector2 move, float deadZone) {
    if (move.SqrMagnitude() < deadZone * deadZone) {
        return MoveDirection::None;
    }
    if (std::abs(move.x) > std::abs(move.y)) {
        return move.x > 0 ? MoveDirection::Right : MoveDirection::Left;
    }
    return move.y > 0 ? MoveDirection::Up : MoveDirection::Down;
}

void BaseInputModule::HandlePointerExitAndEnter(PointerEventData& pointer, const Ref<VelderEntity>& newTarget) {
    // In most frames the pointer stays over the same things, and then there is nothing to send or to remember.
    bool unchanged = pointer.pointerEnter == newTarget;
    std::size_t depth = 0;
    for (Ref<Transform> node = newTarget ? newTarget->GetTransform() : nullptr; node && unchanged;
         node = node->Parent(), ++depth) {
        unchanged = depth < pointer.hovered.size() && pointer.hovered[depth] == node->Entity();
    }
    if (unchanged && depth == pointer.hovered.size()) {
        return;
    }

    std::vector<Weak<VelderEntity>> over;
    for (Ref<Transform> node = newTarget ? newTarget->GetTransform() : nullptr; node; node = node->Parent()) {
        over.push_back(node->Entity());
    }
    const std::vector<Weak<VelderEntity>> before = std::exchange(pointer.hovered, over);
    for (const Weak<VelderEntity>& entity : before) {
        if (std::ranges::count(over, entity) == 0) {
            ExecuteEvents::Execute(entity, pointer, &IPointerExitHandler::OnPointerExit);
        }
    }
    pointer.pointerEnter = newTarget;
    for (const Weak<VelderEntity>& entity : over) {
        if (std::ranges::count(before, entity) == 0) {
            ExecuteEvents::Execute(entity, pointer, &IPointerEnterHandler::OnPointerEnter);
        }
    }
}

} // namespace Velder

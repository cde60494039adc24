/*
 * Hosts routines for a component: starting one records its task in a list, and the stop calls and
 * deactivation work through that list.
 */
#include "engine/scene/velder_behaviour.h"

#include "engine/core/debug.h"
#include "engine/scene/routine_task.h"

namespace Velder {

using Detail::RoutineTask;

RoutineHandle VelderBehaviour::StartRoutine(Routine routine) {
    if (IsDying() || !Entity() || !Entity()->IsActiveInHierarchy()) {
        Debug::LogWarning("A routine cannot start on " + GetType().Name() + ", whose entity is inactive or gone");
        return nullptr;
    }
    // Finished tasks are cleared out only when the vector is about to grow, so most starts skip
    // the scan.
    if (_routines.size() == _routines.capacity()) {
        std::erase_if(_routines, [](const Weak<RoutineTask>& task) { return !task || !task->IsRunning(); });
    }
    const Ref<RoutineTask> task = Make<RoutineTask>(routine, this);
    // Listed before it starts, so code that runs up to the first wait can already stop it.
    _routines.push_back(task);
    task->Start();
    return RoutineHandle(task);
}

void VelderBehaviour::StopRoutine(const RoutineHandle& handle) {
    handle.Stop();
}

void VelderBehaviour::StopRoutine(const Routine& routine) {
    // A copy, so the loop holds even if stopping changes the list.
    for (const Ref<RoutineTask> task : std::vector(_routines)) {
        if (task && task->root == routine) {
            task->Stop();
        }
    }
}

void VelderBehaviour::StopAllRoutines() {
    for (const Ref<RoutineTask> task : std::exchange(_routines, {})) {
        if (task) {
            task->Stop();
        }
    }
}

void VelderBehaviour::OnDeactivated() {
    StopAllRoutines();
}

} // namespace Velder

#pragma once

#include "engine/scene/routine.h"
#include "engine/scene/transform.h"

namespace Velder {

/// The base of scripts: a component that can host routines. They stop when its entity becomes inactive or it is
/// destroyed, but not when it is merely disabled; the one that is executing runs on to its next wait.
class VelderBehaviour : public Component {
public:
    /// Runs the routine at once to its first wait. On an inactive entity it warns and starts nothing.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(const RoutineHandle& handle);
    void StopRoutine(const Routine& routine);
    void StopAllRoutines();

private:
    void OnDeactivated() final;

    std::vector<Weak<Detail::RoutineTask>> _routines;
};

} // namespace Velder

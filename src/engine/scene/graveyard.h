#pragma once

#include "engine/core/object.h"

#include <vector>

namespace Velder {

/// Frees destroyed scene objects: with their last `Ref`, never before the end of the frame, and after the next scene
/// change even when they still hold each other.
class Graveyard {
public:
    /// Makes the object's handles test false, and takes over the scene's share in it.
    void Take(Object& object);
    /// Everything taken so far goes with the next sweep, unless one of its routines still runs.
    void FreeRegardless();
    /// At the end of each frame.
    void Sweep();

private:
    std::vector<Object*> _fresh;
    std::vector<Weak<Object>> _lingering;
    std::vector<Weak<Object>> _overdue;
};

} // namespace Velder

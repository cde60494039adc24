#pragma once

#include "host/physics/j_vector.h"

namespace Host {

/// What the physics engine draws a body's shape through.
class IDebugDrawer {
public:
    virtual ~IDebugDrawer() = default;

    virtual void DrawLine(const JVector& start, const JVector& end) = 0;
    virtual void DrawPoint(const JVector& pos) = 0;
    virtual void DrawTriangle(const JVector& pos1, const JVector& pos2, const JVector& pos3) = 0;
};

} // namespace Host

#pragma once

#include "engine/render/debug_lines.h"

#include <functional>

namespace Testing {

/// How many debug lines `draw` adds, with the lines switched on for it and left on.
inline int LinesAddedBy(const std::function<void()>& draw) {
    Velder::DebugLines::SetEnabled(true);
    const int before = Velder::DebugLines::Count();
    draw();
    return Velder::DebugLines::Count() - before;
}

} // namespace Testing

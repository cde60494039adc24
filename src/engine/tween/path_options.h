#pragma once

#include "engine/core/reflection/type.h"
#include "engine/tween/curve_path.h"

namespace Velder {

/// Which side of an object leads when it is turned along its path: +z, +y or +x.
enum class PathMode { Full3D, TopDown2D, Sidescroller2D };
enum class PathOrientation { None, ToPath };
enum class AxisLock { None, X, Y, Z };

/// How a path tween travels.
struct PathOptions {
    static void Describe(TypeBuilder<PathOptions>& type);

    PathType type = PathType::Linear;
    PathMode mode = PathMode::Full3D;
    int resolution = 10;
    bool closed = false;
    PathOrientation orientation = PathOrientation::None;
    /// How far ahead it looks, as a share of the path.
    float lookAhead = 0.01f;
    /// The Euler angle that turning along the path leaves alone.
    AxisLock lockRotation = AxisLock::None;
};

} // namespace Velder

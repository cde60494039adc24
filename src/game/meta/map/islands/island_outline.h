#pragma once

#include "engine/core/maths/geometry.h"
#include "engine/core/maths/vector.h"
#include "engine/core/object.h"

#include <vector>

namespace Velder {
class Camera;
class VelderEntity;
} // namespace Velder

/// What an island shows on the screen, in pixels from the bottom left: the outline of its rock, grass top and all, as
/// the pitched camera shows it, and the boxes of the cut-outs that stand on it. The box that bounds the rock would
/// reach far past it: the camera shows the box's near lower corners well below the rock's tip.
struct IslandOutline {
    /// The rock's outline, convex, counter-clockwise; empty for an island that has no rock.
    std::vector<Velder::Vector2> rock;
    std::vector<Velder::Rect> parts;

    /// The island whose root this is, its meshes making the rock and everything else drawn under it the parts.
    static IslandOutline Of(const Velder::Ref<Velder::VelderEntity>& island, const Velder::Camera& camera);
    /// The convex hull of points on the screen, counter-clockwise.
    static std::vector<Velder::Vector2> Hull(std::vector<Velder::Vector2> points);

    /// Whether an area covers any of the island, its edges `slack` pixels in.
    bool Under(const Velder::Rect& area, float slack = 1) const;
    /// Whether the whole island stands within the area, which reaches `slack` pixels out.
    bool Within(const Velder::Rect& area, float slack = 1) const;
    /// The smallest rectangle that holds it.
    Velder::Rect Bounds() const;
};

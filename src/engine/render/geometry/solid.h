#pragma once

#include "engine/core/reflection/type.h"
#include "engine/render/geometry/geometry.h"

#include <optional>

namespace Velder {

/// A low-poly body that is short to write by hand: an outline, repeated at several heights and sizes and skinned with
/// flat faces. Boxes, cones, rocks and floating islands are all of this kind.
struct Solid {
    struct Ring {
        static void Describe(TypeBuilder<Ring>& type);

        float y = 0;
        /// A multiple of the outline; 0 makes a tip.
        float radius = 1;
        /// Of the faces between this ring and the one before, or of the lid for the first ring. None keeps the last.
        std::optional<Color> color;
        /// How far its corners may stray at random: outwards, and up or down.
        float roughness = 0;
        float bumpiness = 0;
    };

    static void Describe(TypeBuilder<Solid>& type);

    /// Adds its faces, wound clockwise when seen from outside. Throws `ArgumentException` for a body without any.
    void AddTo(Geometry& geometry) const;

    /// From the top down.
    std::vector<Ring> rings;
    /// Points (x, z) that go anticlockwise round the origin, seen from above. Without any it is a circle of `sides`.
    std::vector<Vector2> outline;
    int sides = 8;
    /// How much the brightness of single faces may vary.
    float mottle = 0;
    int seed = 0;
    Vector3 position;
    Vector3 rotation;
    Vector3 scale = Vector3::One;
};

} // namespace Velder

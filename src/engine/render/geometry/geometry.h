#pragma once

#include "engine/core/maths/color.h"
#include "engine/core/maths/geometry.h"
#include "engine/core/maths/vector.h"

#include <cstdint>
#include <vector>

namespace Velder {

struct Vertex {
    Vector3 position;
    Color color{1, 1, 1, 1};
    Vector2 uv;
    Vector2 uv2;
};

/// Triangles ready to draw. Both faces show, so their winding does not matter.
struct Geometry {
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;

    bool IsEmpty() const { return indices.empty(); }
    void Clear();
    void AddTriangle(const Vertex& a, const Vertex& b, const Vertex& c);
    /// The corners go round the quad.
    void AddQuad(const Vertex& a, const Vertex& b, const Vertex& c, const Vertex& d);
    /// Adds the corners bottom left, top left, top right, bottom right, at z = 0.
    void AddQuad(const Rect& area, const Rect& uv, const Color& color);
};

} // namespace Velder

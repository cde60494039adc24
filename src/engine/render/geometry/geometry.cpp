/*
 * Appends triangles and quads to one vertex list and one index list; new indices count from the
 * vertices already there, so many shapes can share one object.
 */
#include "engine/render/geometry/geometry.h"

namespace Velder {

void Geometry::Clear() {
    vertices.clear();
    indices.clear();
}

void Geometry::AddTriangle(const Vertex& a, const Vertex& b, const Vertex& c) {
    const auto first = static_cast<std::uint32_t>(vertices.size());
    vertices.insert(vertices.end(), {a, b, c});
    indices.insert(indices.end(), {first, first + 1, first + 2});
}

void Geometry::AddQuad(const Vertex& a, const Vertex& b, const Vertex& c, const Vertex& d) {
    const auto first = static_cast<std::uint32_t>(vertices.size());
    vertices.insert(vertices.end(), {a, b, c, d});
    // With 4 vertices there before, the indices are 4, 5, 6 and 6, 7, 4: two triangles that share
    // the diagonal from a to c.
    indices.insert(indices.end(), {first, first + 1, first + 2, first + 2, first + 3, first});
}

void Geometry::AddQuad(const Rect& area, const Rect& uv, const Color& color) {
    const auto corner = [&](float across, float up) {
        return Vertex{{area.x + area.width * across, area.y + area.height * up, 0},
                      color,
                      {uv.x + uv.width * across, uv.y + uv.height * up},
                      {}};
    };
    AddQuad(corner(0, 0), corner(0, 1), corner(1, 1), corner(1, 0));
}

} // namespace Velder

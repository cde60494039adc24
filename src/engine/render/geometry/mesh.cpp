/*
 * Keeps a mesh as separate lists that are set one by one, and joins them into one `Geometry` when
 * asked. Loading checks the triangles from the data, adds those of the solids and works out the
 * normals. Changes raise `_version`, and `ToGeometry` builds again only when that differs from the
 * version it built last. Vertices go in before the triangles that refer to them, and normals stay
 * as they were until `RecalculateNormals` runs.
 */
#include "engine/render/geometry/mesh.h"

#include "engine/core/reflection/type_builder.h"

#include <algorithm>

namespace Velder {
namespace {

template <class T>
T ItemOr(const std::vector<T>& list, std::size_t index, T fallback) {
    return index < list.size() ? list[index] : fallback;
}

void CheckChannel(int channel) {
    if (channel != 0 && channel != 1) {
        throw OutOfRangeException("A mesh has the texture coordinate channels 0 and 1");
    }
}

} // namespace

void Mesh::Describe(TypeBuilder<Mesh>& type) {
    type.Field("vertices", &Mesh::_vertices);
    type.Field("triangles", &Mesh::_triangles);
    type.Field("uv", &Mesh::_uv);
    type.Field("uv2", &Mesh::_uv2);
    type.Field("colors", &Mesh::_colors);
    type.Field("solids", &Mesh::_solids);
}
VELDER_REGISTER(Mesh);

void Mesh::OnLoaded() {
    // The described fields are bound straight to the members, so loaded indices get the setter's
    // checks here.
    SetTriangles(_triangles);
    Geometry bodies;
    for (const Solid& solid : std::exchange(_solids, {})) {
        solid.AddTo(bodies);
    }
    Append(bodies);
    RecalculateNormals();
}

void Mesh::Append(const Geometry& geometry) {
    // Runs before the new vertices go in, while `VertexCount()` is still their offset: with 10
    // vertices, index 2 becomes 12.
    for (const std::uint32_t index : geometry.indices) {
        _triangles.push_back(VertexCount() + static_cast<int>(index));
    }
    // Short lists are filled up first, or the new colours and coordinates would land on older
    // vertices.
    _colors.resize(_vertices.size(), Color::White);
    _uv.resize(_vertices.size());
    for (const Vertex& vertex : geometry.vertices) {
        _vertices.push_back(vertex.position);
        _colors.push_back(vertex.color);
        _uv.push_back(vertex.uv);
    }
    ++_version;
}

void Mesh::Clear() {
    _vertices.clear();
    _triangles.clear();
    _uv.clear();
    _uv2.clear();
    _colors.clear();
    _normals.clear();
    ++_version;
}

void Mesh::SetVertices(std::vector<Vector3> vertices) {
    // Triangles are not checked again here; `ToGeometry` passes over those that a shorter list
    // leaves without a vertex.
    _vertices = std::move(vertices);
    ++_version;
}

void Mesh::SetTriangles(std::vector<int> triangles) {
    if (triangles.size() % 3 != 0) {
        throw ArgumentException("The number of a mesh's triangle indices must be a multiple of 3");
    }
    if (std::ranges::any_of(triangles, [&](int index) { return index < 0 || index >= VertexCount(); })) {
        throw ArgumentException("A triangle refers to a vertex that the mesh does not have");
    }
    _triangles = std::move(triangles);
    ++_version;
}

const std::vector<Vector2>& Mesh::Uvs(int channel) const {
    CheckChannel(channel);
    return channel == 0 ? _uv : _uv2;
}

void Mesh::SetUvs(int channel, std::vector<Vector2> uvs) {
    CheckChannel(channel);
    (channel == 0 ? _uv : _uv2) = std::move(uvs);
    ++_version;
}

void Mesh::SetColors(std::vector<Color> colors) {
    _colors = std::move(colors);
    ++_version;
}

void Mesh::RecalculateNormals() {
    _normals.assign(_vertices.size(), Vector3::Zero);
    // These indices all lie within `_vertices`, which those in `_triangles` may not.
    const std::vector<std::uint32_t>& indices = ToGeometry().indices;
    for (std::size_t first = 0; first < indices.size(); first += 3) {
        const Vector3 origin = _vertices[indices[first]];
        const Vector3 normal =
            Vector3::Cross(_vertices[indices[first + 1]] - origin, _vertices[indices[first + 2]] - origin);
        for (std::size_t corner = first; corner < first + 3; ++corner) {
            // The cross products are summed at full length, so larger triangles pull a shared
            // vertex's normal further.
            _normals[indices[corner]] += normal;
        }
    }
    for (Vector3& normal : _normals) {
        normal = normal.Normalized();
    }
    ++_version;
}

Bounds Mesh::LocalBounds() const {
    // Starting at the first vertex keeps the origin out of the box; without vertices both ends are
    // zero.
    Vector3 low = ItemOr(_vertices, 0, Vector3::Zero);
    Vector3 high = low;
    for (const Vector3& vertex : _vertices) {
        low = Vector3::Min(low, vertex);
        high = Vector3::Max(high, vertex);
    }
    return Bounds::MinMax(low, high);
}

const Geometry& Mesh::ToGeometry() const {
    if (_geometryVersion == _version) {
        return _geometry;
    }
    _geometryVersion = _version;
    _geometry.Clear();
    for (std::size_t index = 0; index < _vertices.size(); ++index) {
        _geometry.vertices.push_back({_vertices[index], ItemOr(_colors, index, Color::White),
                                      ItemOr(_uv, index, Vector2::Zero), ItemOr(_uv2, index, Vector2::Zero)});
    }
    for (auto corners = _triangles.begin(); _triangles.end() - corners >= 3; corners += 3) {
        // With 4 vertices, the triangle 0, 1, 4 is left out but stays in `_triangles`, and shows
        // again once there is a fifth.
        if (*std::max_element(corners, corners + 3) < VertexCount()) {
            _geometry.indices.insert(_geometry.indices.end(), corners, corners + 3);
        }
    }
    return _geometry;
}

} // namespace Velder

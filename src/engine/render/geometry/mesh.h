#pragma once

#include "engine/core/asset.h"
#include "engine/render/geometry/solid.h"

namespace Velder {

/// Shared triangles with colours, normals and two sets of texture coordinates. A list that is shorter than the
/// vertices reads as white or zero for the rest.
class Mesh final : public Asset {
public:
    static void Describe(TypeBuilder<Mesh>& type);

    void Clear();

    int VertexCount() const { return static_cast<int>(_vertices.size()); }
    const std::vector<Vector3>& Vertices() const { return _vertices; }
    void SetVertices(std::vector<Vector3> vertices);
    /// Three indices for each triangle; clockwise is the side its normal points to.
    const std::vector<int>& Triangles() const { return _triangles; }
    /// Throws `ArgumentException` for a broken triangle or an index without a vertex.
    void SetTriangles(std::vector<int> triangles);
    /// Channel 0 or 1.
    const std::vector<Vector2>& Uvs(int channel) const;
    void SetUvs(int channel, std::vector<Vector2> uvs);
    const std::vector<Color>& Colors() const { return _colors; }
    void SetColors(std::vector<Color> colors);
    const std::vector<Vector3>& Normals() const { return _normals; }
    void RecalculateNormals();

    Bounds LocalBounds() const;
    /// Triangles whose vertices have since been taken away are left out.
    const Geometry& ToGeometry() const;
    /// Differs after every change.
    int Version() const { return _version; }

private:
    void OnLoaded() override;
    void Append(const Geometry& geometry);

    std::vector<Vector3> _vertices;
    std::vector<int> _triangles;
    std::vector<Vector2> _uv;
    std::vector<Vector2> _uv2;
    std::vector<Color> _colors;
    std::vector<Vector3> _normals;
    /// As data files give them; they become triangles once loaded.
    std::vector<Solid> _solids;
    int _version = 0;
    mutable Geometry _geometry;
    mutable int _geometryVersion = -1;
};

} // namespace Velder

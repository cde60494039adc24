#pragma once

#include "engine/render/geometry/mesh.h"
#include "engine/render/renderers/renderer.h"

namespace Velder {

/// Holds the mesh that the mesh renderer on the same entity draws.
class MeshFilter final : public Component {
public:
    static void Describe(TypeBuilder<MeshFilter>& type);

    Ref<Mesh> mesh;
};

/// Draws the mesh of its entity's mesh filter.
class MeshRenderer final : public Renderer {
public:
    static void Describe(TypeBuilder<MeshRenderer>& type);

    Bounds WorldBounds() const override;
    void Draw(DrawList& list, Paint paint) override;

    Color color = Color::White;

private:
    Ref<Mesh> CurrentMesh() const;
    const Geometry& Shaded(const Ref<Mesh>& mesh);

    Geometry _shaded;
    /// What `_shaded` was made from.
    Weak<Mesh> _shadedMesh;
    int _shadedVersion = 0;
    Quaternion _shadedRotation;
};

} // namespace Velder

#pragma once

#include "engine/render/colliders/collider.h"
#include "engine/render/geometry/mesh.h"

#include <array>

namespace Velder {

/// The surface of a mesh. It has no inside, and rays hit either face.
class MeshCollider final : public Collider {
public:
    static void Describe(TypeBuilder<MeshCollider>& type);

    Bounds WorldBounds() const override;
    Vector3 ClosestPoint(Vector3 point) const override;
    bool ChangedSince(Transform::Moment moment) const override;

    const Ref<Mesh>& GetMesh() const { return _mesh; }
    void SetMesh(const Ref<Mesh>& mesh);

private:
    std::optional<Contact> Intersect(const Ray& ray) const override;
    std::vector<std::array<Vector3, 3>> WorldTriangles() const;

    Ref<Mesh> _mesh;
    /// The mesh's version when last looked at.
    mutable int _meshVersion = 0;
};

} // namespace Velder

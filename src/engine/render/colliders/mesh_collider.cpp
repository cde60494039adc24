/*
 * Answers queries on a mesh by going through all its triangles. The nearest-point and ray queries
 * both have WorldTriangles move every corner into the world and then keep the best triangle; that
 * list is built anew for each query, so the cost grows with the index count. A remembered mesh
 * version lets ChangedSince notice edits made in place.
 */
#include "engine/render/colliders/mesh_collider.h"

#include "engine/core/reflection/type_builder.h"
#include "engine/render/colliders/nearest_points.h"
#include "engine/render/geometry/box_corners.h"

namespace Velder {

void MeshCollider::Describe(TypeBuilder<MeshCollider>& type) {
    type.Property("mesh", &MeshCollider::GetMesh, &MeshCollider::SetMesh);
}
VELDER_REGISTER(MeshCollider);

void MeshCollider::SetMesh(const Ref<Mesh>& mesh) {
    // Read together with the mesh, since the version of the former one would look like an edit at
    // the next ChangedSince.
    _meshVersion = mesh ? mesh->Version() : 0;
    SetHitSetting(_mesh, mesh);
}

bool MeshCollider::ChangedSince(Transform::Moment moment) const {
    // A mesh is shared and may be edited in place, which no setter here hears of: an edit is noted once it is seen.
    const int version = _mesh ? _mesh->Version() : 0;
    // The exchange stores the new version, so an edit is noted once. It has to be noted before the
    // base class looks at the transform's changes, and noting it there lets later calls with other
    // moments see it too.
    if (std::exchange(_meshVersion, version) != version) {
        NoteSettingChanged();
    }
    return Collider::ChangedSince(moment);
}

Bounds MeshCollider::WorldBounds() const {
    return TransformBounds(_mesh ? _mesh->LocalBounds() : Bounds{}, GetTransform()->LocalToWorld());
}

std::vector<std::array<Vector3, 3>> MeshCollider::WorldTriangles() const {
    if (!_mesh) {
        return {};
    }
    const Geometry& geometry = _mesh->ToGeometry();
    const Matrix4& localToWorld = GetTransform()->LocalToWorld();
    // Relies on the index count being a multiple of 3. Index 7 fills triangle 7 / 3 = 2 at corner
    // 7 % 3 = 1.
    std::vector<std::array<Vector3, 3>> triangles(geometry.indices.size() / 3);
    for (std::size_t corner = 0; corner < geometry.indices.size(); ++corner) {
        triangles[corner / 3][corner % 3] =
            localToWorld.TransformPoint(geometry.vertices[geometry.indices[corner]].position);
    }
    return triangles;
}

Vector3 MeshCollider::ClosestPoint(Vector3 point) const {
    std::optional<Vector3> nearest;
    for (const std::array<Vector3, 3>& triangle : WorldTriangles()) {
        const Vector3 candidate = NearestOnTriangle(point, triangle);
        if (!nearest || (candidate - point).SqrMagnitude() < (*nearest - point).SqrMagnitude()) {
            nearest = candidate;
        }
    }
    // Without a mesh or triangles, the entity's position stands in for the nearest point.
    return nearest.value_or(GetTransform()->Position());
}

std::optional<Collider::Contact> MeshCollider::Intersect(const Ray& ray) const {
    std::optional<Contact> first;
    for (const std::array<Vector3, 3>& triangle : WorldTriangles()) {
        const Vector3 normal = TriangleNormal(triangle);
        const std::optional<float> distance = Plane::Through(normal, triangle[0]).Raycast(ray);
        // The edge test comes last, so triangles farther than the best hit skip it.
        if (distance && (!first || *distance < first->distance) && IsOverTriangle(ray.GetPoint(*distance), triangle)) {
            // The normal is turned to face the ray's start: a ray going down that meets a normal
            // of (0, -1, 0) reports (0, 1, 0).
            first = Contact{*distance, Vector3::Dot(normal, ray.direction) < 0 ? normal : -normal};
        }
    }
    return first;
}

} // namespace Velder

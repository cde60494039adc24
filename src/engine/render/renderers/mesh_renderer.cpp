/*
 * Draws the mesh found through the filter on the same entity, tinted by the renderer's colour.
 * Where the material's shader asks for shading, the light is worked into a copy of the vertex
 * colours, which is kept until the mesh, its version or the rotation changes. Moving the entity
 * therefore costs no new shading.
 */
#include "engine/render/renderers/mesh_renderer.h"

#include "engine/core/reflection/type_builder.h"
#include "engine/render/geometry/box_corners.h"
#include "engine/render/material/material.h"
#include "engine/render/material/shader.h"

#include <algorithm>

namespace Velder {
namespace {

/// Level ground keeps its colour; what faces away from the light sinks into a cool shadow.
Color ShadeOf(Vector3 worldNormal) {
    constexpr Vector3 kTowardsLight{-0.45f, 0.8f, -0.4f};
    constexpr Color kShadow{0.52f, 0.5f, 0.64f};
    // Dividing by the light's y gives 1 for a normal straight up, hence (1 + 0.6) / 1.6 = 1 and
    // plain white; a facing of -0.6 gives 0 and the full shadow colour.
    const float facing = Vector3::Dot(worldNormal, kTowardsLight) / kTowardsLight.y;
    return Color::Lerp(kShadow, Color::White, (facing + 0.6f) / 1.6f);
}

} // namespace

void MeshFilter::Describe(TypeBuilder<MeshFilter>& type) {
    type.Field("mesh", &MeshFilter::mesh);
}
VELDER_REGISTER(MeshFilter);

void MeshRenderer::Describe(TypeBuilder<MeshRenderer>& type) {
    type.Field("color", &MeshRenderer::color);
}
VELDER_REGISTER(MeshRenderer);

Ref<Mesh> MeshRenderer::CurrentMesh() const {
    const Ref<MeshFilter> filter = GetComponent<MeshFilter>();
    return filter ? filter->mesh : nullptr;
}

Bounds MeshRenderer::WorldBounds() const {
    const Ref<Mesh> mesh = CurrentMesh();
    return TransformBounds(mesh ? mesh->LocalBounds() : Bounds{}, GetTransform()->LocalToWorld());
}

void MeshRenderer::Draw(DrawList& list, Paint paint) {
    if (const Ref<Mesh> mesh = CurrentMesh()) {
        // The paint is this call's own copy, so the caller's tint stays as it was.
        paint.tint = paint.tint * color;
        const bool shaded = SharedMaterial()->GetShader().shaded;
        list.Add(shaded ? Shaded(mesh) : mesh->ToGeometry(), GetTransform()->LocalToWorld(), paint);
    }
}

const Geometry& MeshRenderer::Shaded(const Ref<Mesh>& mesh) {
    const Quaternion rotation = GetTransform()->Rotation();
    // A mesh edited in place is still the same object, so its version is compared too. The
    // rotation counts because the shade depends on world normals.
    if (_shadedMesh == mesh && _shadedVersion == mesh->Version() && _shadedRotation == rotation) {
        return _shaded;
    }
    _shadedMesh = mesh;
    _shadedVersion = mesh->Version();
    _shadedRotation = rotation;
    _shaded = mesh->ToGeometry();
    // There may be fewer normals than vertices; the vertices beyond them keep their own colour.
    for (std::size_t index = 0; index < std::min(_shaded.vertices.size(), mesh->Normals().size()); ++index) {
        Color& vertexColor = _shaded.vertices[index].color;
        vertexColor = vertexColor * ShadeOf(rotation * mesh->Normals()[index]);
    }
    return _shaded;
}

} // namespace Velder

/*
 * Turns an engine collider into a new physics shape by trying one cast after another and building
 * from the first that fits. Sizes and vertices pass through the vector overloads of `ToPhysics`,
 * and whatever fits no branch ends in the exception.
 */
#include "framework/simulation/physics/dynamics/collider_conversion.h"

#include "engine/core/exception.h"
#include "engine/render/colliders/box_collider.h"
#include "engine/render/colliders/mesh_collider.h"
#include "engine/render/colliders/round_colliders.h"
#include "engine/scene/transform.h"
#include "framework/simulation/physics/dynamics/physics_shapes.h"
#include "framework/simulation/physics/physics_value_extensions.h"

namespace PhysicsModelExtensions {

using namespace Tessaro::Physics;
using Velder::Make;
using Velder::Ref;

Ref<IPhysicsShape> ToPhysics(const Ref<Velder::Collider>& collider) {
    if (const auto box = collider.As<Velder::BoxCollider>()) {
        return Make<PhysicsBoxShape>(ToPhysics(box->Size()));
    }
    if (const auto capsule = collider.As<Velder::CapsuleCollider>()) {
        // The collider's height includes both round caps, while the shape's length is just the
        // straight part between them: height 2 and radius 0.5 give 2 - 2 * 0.5 = 1.
        return Make<PhysicsCapsuleShape>(capsule->Height() - 2 * capsule->Radius(), capsule->Radius());
    }
    if (const auto sphere = collider.As<Velder::SphereCollider>()) {
        return Make<PhysicsSphereShape>(sphere->Radius());
    }
    // A mesh collider with no mesh assigned fails this test too and so reaches the exception.
    if (const auto mesh = collider.As<Velder::MeshCollider>(); mesh && mesh->GetMesh()) {
        const Velder::Vector3 scale = mesh->GetTransform()->LocalScale();
        std::vector<Host::JVector> vertices;
        for (const Velder::Vector3& vertex : mesh->GetMesh()->Vertices()) {
            // The scale is baked into the vertices, so a later change of scale needs a new shape.
            vertices.push_back(ToPhysics(vertex * scale));
        }
        // The engine's triangles wind the other way round.
        const std::vector<int>& indices = mesh->GetMesh()->Triangles();
        std::vector<Host::TriangleVertexIndices> triangles;
        // Testing `i + 2` drops an incomplete last triangle and copes with an empty list: of 7
        // indices, the triangles at 0 and 3 are taken and the seventh index is left.
        for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
            triangles.push_back({indices[i + 2], indices[i + 1], indices[i]});
        }
        return Make<PhysicsMeshShape>(std::move(vertices), std::move(triangles));
    }
    throw Velder::InvalidOperationException("Could not convert the Velder collider.");
}

} // namespace PhysicsModelExtensions

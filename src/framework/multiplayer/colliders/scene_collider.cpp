/*
 * Compares, writes, reads, copies, clones and hashes colliders, selects them by tags, and computes
 * the oriented box of a placed shape. Comparing, copying, cloning, hashing and the text form allow
 * for an absent transform, while the box computation needs both transform and shape. Writing and
 * reading share one fixed order: id, tags, transform, shape.
 */
#include "framework/multiplayer/colliders/scene_collider.h"

#include "framework/core/hashing/cryptography_utils.h"
#include "framework/multiplayer/transform/transform_coders.h"
#include "framework/simulation/physics/dynamics/physics_shapes.h"
#include "host/physics/collision_shapes.h"

namespace Tessaro::Multiplayer {

using Utils::CryptographyUtils::HashCombine;
using Velder::Ref;

bool SceneCollider::Compare(const SceneCollider* a, const SceneCollider* b) {
    if (a == nullptr || b == nullptr) {
        return a == b;
    }
    // Two absent transforms count as the same, one absent and one present as different, and two
    // present ones are compared by value.
    const bool sameTransform =
        !a->Transform || !b->Transform ? !a->Transform && !b->Transform : *a->Transform == *b->Transform;
    return a->Id == b->Id && a->TagsSet == b->TagsSet && sameTransform && a->Shape.Identity() == b->Shape.Identity();
}

void SceneCollider::Serialize(IO::IWriter& writer) const {
    writer.Write(Id);
    TagsSet.Serialize(writer);
    TransformSerializer::Instance.Serialize(Transform, writer);
    Physics::PhysicsShapeSerializer::Instance().Serialize(Shape, writer);
}

void SceneCollider::Deserialize(IO::IReader& reader) {
    Id = reader.ReadString();
    TagsSet.Deserialize(reader);
    Transform = TransformParser::Instance.Parse(reader);
    Shape = Physics::PhysicsShapeParser::Instance().Parse(reader);
}

void SceneCollider::Copy(const ICopyable& other) {
    const auto* source = dynamic_cast<const SceneCollider*>(&other);
    if (source == nullptr) {
        return;
    }
    Id = source->Id;
    TagsSet.Copy(source->TagsSet);
    // With a transform on both sides the values go into the existing object, so whoever holds it
    // sees the new placement. Otherwise it is replaced by a clone, or by null if the source has
    // none.
    if (Transform && source->Transform) {
        Transform->Copy(*source->Transform);
    } else {
        Transform = source->Transform ? source->Transform->Cloned() : nullptr;
    }
    Shape = source->Shape ? source->Shape->Clone() : nullptr;
}

Ref<Velder::Object> SceneCollider::Clone(const Ref<Pooling::ObjectPool>& pool) const {
    const auto copy = Velder::Make<SceneCollider>();
    copy->Id = Id;
    copy->TagsSet = TagsSet.Clone();
    // The pool is passed on for the transform only; the shape is cloned without it.
    copy->Transform = Transform ? Transform->Cloned(pool) : nullptr;
    copy->Shape = Shape ? Shape->Clone() : nullptr;
    return copy;
}

int SceneCollider::GetHashCode() const {
    int hash = HashCombine(static_cast<int>(std::hash<std::string>()(Id)), TagsSet.GetHashCode());
    hash = HashCombine(hash, Transform ? Transform->GetHashCode() : 0);
    return HashCombine(hash, Shape ? Shape->GetHashCode() : 0);
}

std::string SceneCollider::ToString() const {
    return "[Collider:" + Id + "-" + TagsSet.ToString() + " " + (Transform ? Transform->ToString() : std::string()) +
           " " + (Shape ? Shape->ToString() : std::string()) + "]";
}

namespace SceneColliderExtensions {

std::vector<Ref<SceneCollider>> GetCollidersWithTags(const std::vector<Ref<SceneCollider>>& colliders,
                                                     const std::vector<std::string>& tags) {
    std::vector<Ref<SceneCollider>> matching;
    for (const auto& collider : colliders) {
        if (collider->TagsSet.MatchAll(tags)) {
            matching.push_back(collider);
        }
    }
    return matching;
}

SceneColliderBox ComputeBoundingBox(const SceneCollider& collider) {
    const Host::JBBox shapeBox = collider.Shape->CollisionShape()->BoundingBox();
    const Multiplayer::Transform& placement = *collider.Transform;
    const Host::JVector size = shapeBox.Max - shapeBox.Min;
    // A shape box from (-1, 0, -1) to (1, 2, 1) has size (2, 2, 2); with a scale of 2 the half
    // extent is (2, 2, 2). At position (10, 0, 0) the result runs from (8, -2, -2) to (12, 2, 2):
    // only the size counts, so the shape box's own offset drops out.
    const Host::JVector half =
        Host::JVector{size.X * placement.Scale.X, size.Y * placement.Scale.Y, size.Z * placement.Scale.Z} * 0.5f;
    const Host::JQuaternion& q = placement.Rotation;
    // The inverse is the conjugate over the squared length, so the rotation need not have unit
    // length, but it must not be zero. For (0, 0, 0, 2) the squared length is 4 and the inverse W
    // is 0.5.
    const float normSqr = q.X * q.X + q.Y * q.Y + q.Z * q.Z + q.W * q.W;
    return {{placement.Position - half, placement.Position + half},
            q,
            {-q.X / normSqr, -q.Y / normSqr, -q.Z / normSqr, q.W / normSqr}};
}

} // namespace SceneColliderExtensions

} // namespace Tessaro::Multiplayer

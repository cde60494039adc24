#pragma once

#include "framework/collections/tags/tag_set.h"
#include "framework/multiplayer/transform/transform.h"

namespace Tessaro::Physics {
class IPhysicsShape;
}

namespace Tessaro::Multiplayer {

/// A named, tagged collision shape placed in the scene; the placement's scale scales the shape's box.
class SceneCollider final : public Velder::Object,
                            public IO::INetworkShareable,
                            public IO::ICopyable,
                            public IO::IPoolCloneable,
                            public Utils::ITagged {
public:
    /// Of one id, tags and placement, and the very same shape: a cloned shape is another one.
    static bool Compare(const SceneCollider* a, const SceneCollider* b);
    bool Equals(const SceneCollider& other) const { return Compare(this, &other); }

    const Utils::TagSet& Tags() const override { return TagsSet; }
    /// The shape is written behind its type code.
    void Serialize(IO::IWriter& writer) const override;
    void Deserialize(IO::IReader& reader) override;
    /// Takes the values of another collider, with a clone of its shape; anything else is ignored.
    void Copy(const ICopyable& other) override;
    Velder::Ref<Velder::Object> Clone(const Velder::Ref<Pooling::ObjectPool>& pool) const override;

    int GetHashCode() const;
    std::string ToString() const;

    Utils::TagSet TagsSet;
    std::string Id;
    Velder::Ref<Multiplayer::Transform> Transform = Velder::Make<Multiplayer::Transform>();
    Velder::Ref<Physics::IPhysicsShape> Shape;
};

/// A box centred on a placement and turned by its rotation, whose inverse it keeps for its oriented tests.
struct SceneColliderBox {
    Host::JBBox Box;
    Host::JQuaternion Rotation;
    Host::JQuaternion InverseRotation;
};

namespace SceneColliderExtensions {

/// The colliders that carry all of the tags; with none given, the untagged ones.
std::vector<Velder::Ref<SceneCollider>> GetCollidersWithTags(const std::vector<Velder::Ref<SceneCollider>>& colliders,
                                                             const std::vector<std::string>& tags);
/// The shape's own box, scaled by the placement, centred on its position.
SceneColliderBox ComputeBoundingBox(const SceneCollider& collider);

} // namespace SceneColliderExtensions

} // namespace Tessaro::Multiplayer

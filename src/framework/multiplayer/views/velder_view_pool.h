#pragma once

#include "engine/core/maths/quaternion.h"
#include "engine/core/maths/vector.h"
#include "engine/core/object.h"

#include <map>
#include <string>

namespace Velder {
class Transform;
class VelderEntity;
} // namespace Velder

namespace Tessaro::Multiplayer {

/// Where the views of replicated objects come from: templates loaded once by name from the resources, instances
/// spawned from and recycled to the engine's object pool, under the entity that carries the parent tag.
class VelderViewPool final : public Velder::Object {
public:
    /// With an empty tag the views have no parent.
    explicit VelderViewPool(std::string parentTag) : _parentTag(std::move(parentTag)) {}

    /// Looked for until it is found.
    Velder::Ref<Velder::Transform> ParentTransform();
    /// None when the template cannot be loaded, which is logged once: a name that loads nothing is not tried again.
    Velder::Ref<Velder::VelderEntity> Spawn(const std::string& prefabName, Velder::Vector3 position,
                                            Velder::Quaternion rotation);
    /// Keeps the view's world scale.
    void Recycle(const Velder::Ref<Velder::VelderEntity>& view);
    /// Forgets the loaded templates, so that the next spawn of each loads it again.
    void Clear() { _prefabs.clear(); }

private:
    std::map<std::string, Velder::Ref<Velder::VelderEntity>> _prefabs;
    std::string _parentTag;
    Velder::Ref<Velder::Transform> _parentTransform;
};

} // namespace Tessaro::Multiplayer

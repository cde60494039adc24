#include "framework/multiplayer/views/velder_view_pool.h"

#include "engine/assets/resources.h"
#include "engine/core/debug.h"
#include "engine/scene/transform.h"
#include "engine/scene/velder_entity.h"
#include "framework/collections/pooling/velder_object_pool.h"

namespace Tessaro::Multiplayer {

using Velder::Ref;
using Velder::VelderEntity;

Ref<Velder::Transform> VelderViewPool::ParentTransform() {
    // A parent of an earlier scene is gone; the one of the current scene is looked for again.
    if (!_parentTransform && !_parentTag.empty()) {
        if (const Ref<VelderEntity> parent = VelderEntity::FindWithTag(_parentTag)) {
            _parentTransform = parent->GetTransform();
        }
    }
    return _parentTransform ? _parentTransform : nullptr;
}

Ref<VelderEntity> VelderViewPool::Spawn(const std::string& prefabName, Velder::Vector3 position,
                                        Velder::Quaternion rotation) {
    auto found = _prefabs.find(prefabName);
    if (found == _prefabs.end()) {
        found = _prefabs.emplace(prefabName, Velder::Resources::Load<VelderEntity>(prefabName)).first;
        if (!found->second) {
            Velder::Debug::LogError("There is no view template " + prefabName);
        }
    }
    const Ref<VelderEntity>& prefab = found->second;
    if (!prefab) {
        return nullptr;
    }
    const Ref<VelderEntity> view = Pooling::VelderObjectPool::Spawn(prefab, ParentTransform());
    // The pool places an instance locally; views stand where their objects do in the world.
    view->GetTransform()->SetPosition(position);
    view->GetTransform()->SetRotation(rotation);
    return view;
}

void VelderViewPool::Recycle(const Ref<VelderEntity>& view) {
    Pooling::VelderObjectPool::Recycle(view, true);
}

} // namespace Tessaro::Multiplayer

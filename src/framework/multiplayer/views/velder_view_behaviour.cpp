/*
 * Gives a networked object its visible counterpart, spawned from a pool by prefab name. The view
 * is made by OnStart or earlier by GetOrInstantiateView, whichever comes first, placed at the
 * owner's transform and tied to the owner through NetworkVelderBehaviour. DestroyView undoes this,
 * and Dispose calls it. Init must have supplied a view pool beforehand, or no view appears.
 */
#include "framework/multiplayer/views/velder_view_behaviour.h"

#include "engine/scene/velder_entity.h"
#include "framework/multiplayer/entities/network_velder_entity.h"
#include "framework/multiplayer/physics/network_physics.h"
#include "framework/multiplayer/scene/network_scene_context.h"
#include "framework/multiplayer/transform/transform.h"
#include "framework/multiplayer/views/velder_view_pool.h"
#include "framework/simulation/physics/physics_value_extensions.h"

#include <algorithm>
#include <cctype>

namespace Tessaro::Multiplayer {

using Velder::Ref;

Ref<VelderViewBehaviour> VelderViewBehaviour::Init(ObtainPrefabName obtainPrefabNameCallback,
                                                   const Ref<VelderViewPool>& viewPool) {
    _obtainPrefabNameCallback = std::move(obtainPrefabNameCallback);
    _viewPool = viewPool;
    return Ref<VelderViewBehaviour>(this);
}

Ref<VelderViewBehaviour> VelderViewBehaviour::Init(std::string prefabName, const Ref<VelderViewPool>& viewPool) {
    _prefabName = std::move(prefabName);
    _viewPool = viewPool;
    return Ref<VelderViewBehaviour>(this);
}

Ref<Velder::VelderEntity> VelderViewBehaviour::GetOrInstantiateView() {
    if (!_view) {
        // A failed spawn leaves the view null, so the next call tries again.
        InstantiateVelderEntity();
    }
    return View();
}

void VelderViewBehaviour::InstantiateVelderEntity() {
    // A callback takes precedence over the stored name, even one set later by SetHeroViewType.
    InstantiateVelderEntity(_obtainPrefabNameCallback ? _obtainPrefabNameCallback(VelderEntity()) : _prefabName);
}

void VelderViewBehaviour::InstantiateVelderEntity(const std::string& prefabName) {
    _view = SpawnPrefab(prefabName);
    if (_view) {
        _view->GetOrAddComponent<NetworkVelderBehaviour>()->Init(VelderEntity());
    }
}

Ref<Velder::VelderEntity> VelderViewBehaviour::SpawnPrefab(const std::string& prefabName) {
    const Ref<NetworkVelderEntity> owner = VelderEntity();
    if (!_viewPool) {
        return nullptr;
    }
    // Without an owner or its transform the view is spawned at the identity.
    const Ref<Transform> placement = owner && owner->Transform ? owner->Transform : Transform::Identity();
    return _viewPool->Spawn(prefabName, PhysicsModelExtensions::ToVelder(placement->Position),
                            PhysicsModelExtensions::ToVelder(placement->Rotation));
}

void VelderViewBehaviour::OnStart() {
    if (!_view) {
        InstantiateVelderEntity();
    }
}

void VelderViewBehaviour::DestroyView() {
    // The field is emptied first, so a second call finds nothing and the view is recycled once.
    if (const Ref<Velder::VelderEntity> view = std::exchange(_view, nullptr)) {
        // The view stops following an object that may be pooled and reused.
        if (const auto follower = view->GetComponent<NetworkVelderBehaviour>()) {
            follower->Init(nullptr);
        }
        if (_viewPool) {
            _viewPool->Recycle(view);
        }
    }
}

void VelderViewBehaviour::SetHeroViewType(const std::string& heroType) {
    std::string lower = heroType;
    // The unsigned char matters because tolower is undefined for most negative values. "Mage"
    // becomes the base path followed by "mage".
    std::ranges::transform(lower, lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // An existing view stays as it is; the name counts at the next instantiation.
    _prefabName = kPrefabsBasePath + lower;
}

Ref<Velder::Object> VelderViewBehaviour::Clone() {
    const Ref<NetworkVelderEntity> owner = VelderEntity();
    const auto clone = owner && owner->Context() ? owner->Context()->Pool()->Get<VelderViewBehaviour>()
                                                 : Velder::Make<VelderViewBehaviour>();
    clone->_prefabName = _prefabName;
    clone->_viewPool = _viewPool;
    clone->_obtainPrefabNameCallback = _obtainPrefabNameCallback;
    // The clone makes its own view; sharing this one would have both recycle it.
    clone->_view = nullptr;
    return clone;
}

void VelderViewBehaviour::Dispose() {
    // This must come before the pool is dropped, or the view would not be recycled.
    DestroyView();
    _viewPool = nullptr;
    _obtainPrefabNameCallback = nullptr;
    NetworkBehaviour::Dispose();
}

} // namespace Tessaro::Multiplayer

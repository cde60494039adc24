/*
 * Disposing a behaviour reaches the pool through its owner's context, hands the behaviour back and
 * then drops the owner. Once the owner is freed or has no context, nothing is returned.
 */
#include "framework/multiplayer/behaviours/network_behaviour.h"

#include "framework/collections/pooling/object_pool.h"
#include "framework/multiplayer/entities/network_velder_entity.h"
#include "framework/multiplayer/scene/network_scene.h"
#include "framework/multiplayer/scene/network_scene_context.h"

namespace Tessaro::Multiplayer {

namespace {

void ReturnToPool(const Velder::Ref<NetworkSceneContext>& context, Velder::Object& obj) {
    if (context) {
        context->Pool()->Return(Velder::Ref<Velder::Object>(&obj));
    }
}

} // namespace

void NetworkBehaviour::Dispose() {
    if (const Velder::Ref<NetworkVelderEntity> go = _go) {
        ReturnToPool(go->Context(), *this);
    }
    // Cleared last because the pool is found through it; a repeated call then returns nothing
    // twice.
    _go = nullptr;
}

void NetworkBehaviour::Copy(const NetworkBehaviour* other) {
    if (other != nullptr) {
        _go = other->_go;
    }
}

void NetworkSceneBehaviour::Dispose() {
    if (const Velder::Ref<NetworkScene> scene = _scene) {
        ReturnToPool(scene->Context(), *this);
    }
    _scene = nullptr;
}

} // namespace Tessaro::Multiplayer

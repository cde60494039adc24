/*
 * Hands a restarted client scene its behaviours, logs transport errors and looks up an object's
 * view, making it on demand.
 */
#include "framework/multiplayer/views/velder_network_client_scene_controller.h"

#include "engine/core/debug.h"
#include "engine/scene/velder_entity.h"
#include "framework/multiplayer/views/velder_view_behaviour.h"

namespace Tessaro::Multiplayer {

void VelderNetworkClientSceneController::Restart(const Velder::Ref<Network::INetworkClient>& client) {
    NetworkClientSceneController::Restart(client);
    // The base call comes first, because it rebuilds the scene that Scene() returns here.
    Scene()->AddBehaviours(_clientSceneBehaviours);
}

Velder::Ref<Velder::VelderEntity> VelderNetworkClientSceneController::FindObjectViewById(int id) const {
    // Each step passes a null on, so a missing scene, object or view behaviour ends in null.
    const auto scene = Scene();
    const auto go = scene ? scene->FindObject(id) : nullptr;
    const auto view = go ? go->GetBehaviour<VelderViewBehaviour>() : nullptr;
    return view ? view->GetOrInstantiateView() : nullptr;
}

void VelderNetworkClientSceneController::OnError(const Base::Error& err) {
    Velder::Debug::LogError(err.Msg);
}

} // namespace Tessaro::Multiplayer

#pragma once

#include "framework/multiplayer/controllers/network_client_scene_controller.h"

namespace Velder {
class VelderEntity;
}

namespace Tessaro::Multiplayer {

/// The client scene controller of a game that shows its objects in the engine: it finds an object's view by id and
/// logs what goes wrong with the transport.
class VelderNetworkClientSceneController final : public NetworkClientSceneController {
public:
    /// Stopped and without scenes until `Restart`.
    VelderNetworkClientSceneController(const Velder::Ref<Network::INetworkClient>& client,
                                       Velder::Ref<NetworkSceneContext> context)
        : NetworkClientSceneController(client, std::move(context), false) {}

    /// Rebuilds the scenes and gives the new client scene the scene behaviours of this side.
    void Restart(const Velder::Ref<Network::INetworkClient>& client) override;
    void SetClientSceneBehaviours(std::vector<Velder::Ref<INetworkSceneBehaviour>> behaviours) {
        _clientSceneBehaviours = std::move(behaviours);
    }

    /// Made when the object has a view behaviour but no view yet; none for an unknown id or an object without one.
    Velder::Ref<Velder::VelderEntity> FindObjectViewById(int id) const;
    void OnError(const Base::Error& err) override;

private:
    std::vector<Velder::Ref<INetworkSceneBehaviour>> _clientSceneBehaviours;
};

} // namespace Tessaro::Multiplayer

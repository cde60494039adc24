#pragma once

#include "engine/core/ordered_map.h"
#include "framework/multiplayer/scene/network_scene.h"

#include <memory>

namespace Tessaro::Multiplayer {

/// What the server knows of one connected client.
class ClientData final : public Velder::Object {
public:
    /// How many of this client's actions the server has applied.
    int LastReceivedAction = 0;
    /// The scene-clock time of the client's last acknowledgement.
    float LastAckTimestamp = 0;
    /// The kept scene of that time.
    Velder::Ref<NetworkScene> Scene;
};

/// How the server delivers an action it applies.
struct NetworkServerSceneActionData {
    /// Inside the next scene update; otherwise at once, by itself.
    bool Synced = true;
    /// For an action sent by itself.
    bool Unreliable = false;
};

/// An action applied since the last scene update, to go out with the next.
struct ActionInfo {
    NetworkServerSceneActionData Data;
    Velder::Ref<Velder::Object> Action;
    float Time = 0;
};

/// In the order the clients arrived.
using ClientDataMap = Velder::OrderedMap<std::uint8_t, Velder::Ref<ClientData>>;

} // namespace Tessaro::Multiplayer

#pragma once

#include "framework/data/binary/system_binary_writer.h"
#include "framework/data/streams/memory_stream.h"
#include "framework/multiplayer/actions/network_action_processor.h"
#include "framework/multiplayer/controllers/server_client_data.h"
#include "framework/multiplayer/scene/network_scene_coders.h"

namespace Tessaro::Multiplayer {

/// Sends the clients a scene update every `SyncInterval` seconds of scene time: the difference between the
/// authoritative scene and the scene as last sent, the period it closes, and the synced actions applied since.
class NetworkServerSyncController final : public Velder::Object, public IDisposable {
public:
    static constexpr float DefaultSyncInterval = 0.07f;

    /// The server controller's own objects, shared, never copied.
    struct ServerControllerData {
        Velder::Ref<Network::INetworkServer> Server;
        std::shared_ptr<ClientDataMap> ClientData;
        Velder::Ref<NetworkSceneSerializer> Serializer;
        Velder::Ref<NetworkScene> Scene;
        Velder::Ref<NetworkScene> PrevScene;
        Velder::Ref<NetworkActionProcessor> Actions;
        std::shared_ptr<std::vector<ActionInfo>> PendingActions;
        /// Each client gets its own update with the count of its actions that the server has applied.
        bool EnablePrediction = false;
    };

    explicit NetworkServerSyncController(ServerControllerData serverControllerData);

    /// The scene-clock time of the last update.
    float LastUpdateTimestamp() const { return _timestamp - TimeSinceLastSync; }
    void Reset();
    /// True when an update went out.
    bool Update(float serverTimestamp, float dt);
    void SendScene();
    void Dispose() override;

    float SyncInterval = DefaultSyncInterval;
    float TimeSinceLastSync = 0;

private:
    void WriteUpdate(IO::IWriter& writer, int lastAction) const;
    void KeepLastSentScene();

    float _timestamp = 0;
    std::vector<std::uint8_t> _keyList;
    ServerControllerData _serverControllerData;
    Velder::Ref<IO::MemoryStream> _memStream = Velder::Make<IO::MemoryStream>();
};

} // namespace Tessaro::Multiplayer

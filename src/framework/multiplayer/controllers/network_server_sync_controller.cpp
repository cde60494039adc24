/*
 * Adds up frame time and, once enough has passed, serializes one scene diff into a reused memory
 * stream, then copies those bytes into a message per client or a single message for all clients.
 * The previous scene is brought up to date only after sending, because the diff is taken against
 * it. The scenes and the action list are shared with whoever built the controller, so changes made
 * to them here show up there too.
 */
#include "framework/multiplayer/controllers/network_server_sync_controller.h"

#include "framework/multiplayer/controllers/scene_protocol.h"
#include "framework/multiplayer/transform/transform.h"

namespace Tessaro::Multiplayer {

using Velder::Ref;

namespace {

constexpr std::size_t StreamCapacity = 65536;

} // namespace

NetworkServerSyncController::NetworkServerSyncController(ServerControllerData serverControllerData)
    : _serverControllerData(std::move(serverControllerData)) {
    _memStream->Reserve(StreamCapacity);
}

void NetworkServerSyncController::Reset() {
    _timestamp = 0;
    TimeSinceLastSync = 0;
}

bool NetworkServerSyncController::Update(float serverTimestamp, float dt) {
    _timestamp = serverTimestamp;
    TimeSinceLastSync += dt;
    if (TimeSinceLastSync < SyncInterval) {
        return false;
    }
    SendScene();
    // Cleared only after sending, because WriteUpdate puts this value in the message as the
    // period. With steps of 0.03 and the default interval, the third step sends a period of about
    // 0.09; the excess over 0.07 is not carried over.
    TimeSinceLastSync = 0;
    return true;
}

void NetworkServerSyncController::SendScene() {
    const ServerControllerData& data = _serverControllerData;
    _memStream->SetLength(0);
    _memStream->SetPosition(0);
    IO::SystemBinaryWriter diffWriter(_memStream);
    IO::DiffWriteSerializerExtensions::Serialize(*data.Serializer, data.Scene, data.PrevScene, diffWriter);

    // A copy of the ids, so the loop does not walk the map while a client is being removed from
    // it.
    _keyList = data.ClientData->Keys();
    if (data.EnablePrediction) {
        for (const std::uint8_t id : _keyList) {
            // A transport callback during sending may have taken the client away.
            const Ref<ClientData>* client = data.ClientData->Find(id);
            if (client == nullptr) {
                continue;
            }
            const int lastAction = (*client)->LastReceivedAction;
            const auto message = data.Server->CreateMessage(
                {.MessageType = SceneMsgType::UpdateSceneEvent, .ClientIds = Network::NetworkMessageData::Ids({id})});
            WriteUpdate(*message->Writer(), lastAction);
            message->Send();
        }
    } else {
        const auto message = data.Server->CreateMessage(
            {.MessageType = SceneMsgType::UpdateSceneEvent, .ClientIds = Network::NetworkMessageData::Ids(_keyList)});
        WriteUpdate(*message->Writer(), -1);
        message->Send();
    }
    // Cleared after the loop, since each client's message repeats the whole list; clearing it
    // earlier would leave later clients without the actions.
    data.PendingActions->clear();
    KeepLastSentScene();
}

void NetworkServerSyncController::WriteUpdate(IO::IWriter& writer, int lastAction) const {
    // The order is the wire format: diff, event, action count, actions. A reader has to take them
    // in the same sequence.
    const auto diff = _memStream->GetBuffer();
    writer.Write(diff, 0, static_cast<int>(diff.size()));
    UpdateSceneEvent event;
    event.Timestamp = TimeSinceLastSync;
    event.LastAction = lastAction;
    event.Serialize(writer);
    const auto& actions = *_serverControllerData.PendingActions;
    writer.Write(static_cast<std::int32_t>(actions.size()));
    for (const ActionInfo& info : actions) {
        _serverControllerData.Actions->SerializeAction(info.Action, writer);
    }
}

void NetworkServerSyncController::KeepLastSentScene() {
    const ServerControllerData& data = _serverControllerData;
    // A move within the tolerance was not sent, so the clients still have the earlier transform; keeping it as the
    // reference lets slow moves add up until they are sent.
    std::vector<std::pair<int, Ref<Transform>>> unsent;
    for (const auto& [id, obj] : data.Scene->SyncObjects) {
        const auto previous = data.PrevScene->FindObject(id);
        if (previous && obj->Transform && previous->Transform &&
            Transform::Compare(obj->Transform.Get(), previous->Transform.Get())) {
            // Cloned because the deep copy below replaces the previous scene's state, and the old
            // transform would be lost with it.
            unsent.emplace_back(id, previous->Transform->Cloned());
        }
    }
    data.PrevScene->DeepCopy(data.Scene);
    for (const auto& [id, transform] : unsent) {
        data.PrevScene->FindObject(id)->Transform->Copy(*transform);
    }
}

void NetworkServerSyncController::Dispose() {
    _keyList.clear();
    // Drops the shared references. SendScene dereferences them unchecked, so no update may be sent
    // after this.
    _serverControllerData = {};
}

} // namespace Tessaro::Multiplayer

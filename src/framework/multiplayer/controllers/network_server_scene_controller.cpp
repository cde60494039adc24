/*
 * Steps the server's scene, passes each step to the sync controller and answers what clients send.
 * Update drives it all: UpdateScene changes the live scene, then the sync controller runs, and
 * when it reports a sync a copy of the scene may go into the history. Acknowledgements from
 * clients pick a scene out of that history, while other messages go to the action processor and
 * then to the fallback receiver. Scenes, client data and queued actions are shared with the sync
 * controller, so they are cleared in place or rebuilt together with it in Restart.
 */
#include "framework/multiplayer/controllers/network_server_scene_controller.h"

#include "framework/multiplayer/scene/network_scene_context.h"
#include "framework/network/network_message_data.h"

#include <cmath>

namespace Tessaro::Multiplayer {

using Network::NetworkMessageData;
using Velder::Ref;

NetworkServerSceneController::NetworkServerSceneController(const Ref<Network::INetworkServer>& server,
                                                           Ref<NetworkSceneContext> context,
                                                           Ref<Utils::IGameTime> gameTime)
    : NetworkSceneController(std::move(context)) {
    // A clock passed in is only read and scaled here, and its owner advances it. _gameTime is set
    // just for the controller's own clock, which is how Update knows to advance it.
    if (gameTime) {
        _gameTimeSource = std::move(gameTime);
    } else {
        _gameTime = Velder::Make<Utils::GameTime>();
        _gameTimeSource = _gameTime;
    }
    Restart(server);
}

void NetworkServerSceneController::Restart(const Ref<Network::INetworkServer>& server) {
    if (_server) {
        // Detaches from the previous server while it is still known; on the constructor's call
        // there is none.
        _server->RemoveDelegate(Ref<Network::INetworkServerDelegate>(this));
    }
    UnregisterAllBehaviours();

    _server = server;
    Paused = false;
    _gameTimeSource->SetScale(1);

    _scene = Velder::Make<NetworkScene>(Context());
    _prevScene = _scene->DeepClone();
    _oldScenes.clear();
    _emptyScene = Velder::Make<NetworkScene>(Context());
    // The sync controller receives these same shared pointers below, so a client or action added
    // here is visible there without copying. Replacing either one alone would separate the two.
    _clientData = std::make_shared<ClientDataMap>();
    _pendingActions = std::make_shared<std::vector<ActionInfo>>();
    _serializer = Velder::Make<NetworkSceneSerializer>(Context());
    _scene->OnObjectRemoved.Add(this, &NetworkServerSceneController::OnObjectRemovedFromScene);
    // Must precede the sync controller's construction, which takes the action processor that Init
    // creates.
    Init(_scene);

    if (_syncController) {
        _syncController->Dispose();
    }
    _syncController = Velder::Make<NetworkServerSyncController>(NetworkServerSyncController::ServerControllerData{
        _server, _clientData, _serializer, _scene, _prevScene, ActionProcessor(), _pendingActions,
        ServerConfig.EnablePrediction});

    if (_server) {
        // Removing before adding keeps this controller from being listed twice as a delegate.
        _server->RemoveDelegate(Ref<Network::INetworkServerDelegate>(this));
        _server->RegisterReceiver(Ref<Network::INetworkMessageReceiver>(this));
        _server->AddDelegate(Ref<Network::INetworkServerDelegate>(this));
    }
    _pendingVelderEntityAdded.clear();
    OnAfterSceneUpdated.Clear();
}

Ref<Network::INetworkMessage> NetworkServerSceneController::CreateMessage(const NetworkMessageData& data) {
    return _server->CreateMessage(data);
}

void NetworkServerSceneController::Update(float dt) {
    // While paused or without a running server, neither the clock nor the scene time moves.
    if (!_scene || !Running()) {
        return;
    }
    if (_gameTime) {
        _gameTime->Update(dt);
    }
    _timestamp += dt;
    UpdateScene(dt);
    // The sync call stands first so that it runs even when no history is kept. Copies go in at the
    // front, newest first: with BufferSize 3, a fourth copy makes the size 4 and the resize drops
    // the oldest.
    if (_syncController->Update(_timestamp, dt) && BufferSize > 0) {
        _oldScenes.insert(_oldScenes.begin(), _scene->DeepClone());
        if (static_cast<int>(_oldScenes.size()) > BufferSize) {
            _oldScenes.resize(static_cast<std::size_t>(BufferSize));
        }
    }
    if (HasMatchFinished) {
        // Once this is true, Update returns early and the question is not asked again until Paused
        // is cleared from outside or by Restart.
        Paused = HasMatchFinished();
    }
}

void NetworkServerSceneController::UpdatePendingLogic() {
    _scene->UpdatePendingLogic();
    NetworkSceneController::UpdatePendingLogic();
}

void NetworkServerSceneController::UpdateScene(float dt) {
    // Pending behaviour changes are applied between the stages, so each stage works with what the
    // one before it added or removed. Waiting objects enter after the scene's own update: they get
    // their first Update in the next step, yet are already in the scene for this step's listeners
    // and sync.
    UpdatePendingLogic();
    UpdateObjects(dt);
    LateUpdateObjects(dt);
    UpdatePendingLogic();
    _scene->Update(dt);
    UpdatePendingLogic();
    AddPendingVelderEntitys();
    UpdatePendingLogic();
    OnAfterSceneUpdated.Call();
}

Ref<NetworkVelderEntity> NetworkServerSceneController::Instantiate(std::uint8_t objType, const Ref<Transform>& trans,
                                                                   bool local, int syncGroup) {
    const auto go = Context()->Pool()->Get<NetworkVelderEntity>();
    // The id is taken at once although the object only waits, so Destroy already works with it;
    // FindObject does not find it until the object has entered the scene.
    const int id = _scene->ProvideObjectId();
    go->Init(Context(), id, true, trans, objType, local, syncGroup);
    SetupObject(go);
    _pendingVelderEntityAdded.push_back(go);
    return go;
}

Ref<NetworkVelderEntity> NetworkServerSceneController::InstantiateLocal(std::uint8_t objType,
                                                                        const Ref<Transform>& trans) {
    return Instantiate(objType, trans, true, 0);
}

void NetworkServerSceneController::ApplyAction(const NetworkServerSceneActionData& data,
                                               const Ref<Velder::Object>& evnt) {
    if (data.Synced) {
        // Queued before it is applied, so if applying action A triggers a synced action B, the
        // queue holds A, then B.
        _pendingActions->push_back({data, evnt, _gameTimeSource->Time()});
        Actions().ApplyAction(evnt);
        return;
    }
    Actions().ApplyAction(evnt);
    Actions().SendAction(evnt, data.Unreliable);
}

void NetworkServerSceneController::ApplyActionLocal(const Ref<Velder::Object>& evnt) {
    Actions().ApplyAction(evnt);
}

Ref<NetworkScene> NetworkServerSceneController::GetSceneForTimestamp(float ts) const {
    if (BufferSize < 1) {
        return _scene;
    }
    // The time comes from a client: one that is no number or lies far outside the kept history is answered with
    // nothing before it is turned into an index.
    const float index =
        std::trunc((_syncController->LastUpdateTimestamp() - ts) / _syncController->SyncInterval + 0.5f);
    // Written as a negation because every comparison with NaN is false; a plain index < 0 would
    // let it through to the cast.
    if (!(index >= 0) || index >= static_cast<float>(_oldScenes.size())) {
        return nullptr;
    }
    return _oldScenes[static_cast<std::size_t>(index)];
}

Ref<NetworkScene> NetworkServerSceneController::FindSceneMemento(std::uint8_t clientId) const {
    const auto client = FindClient(clientId);
    return client ? client->Scene : nullptr;
}

Ref<ClientData> NetworkServerSceneController::FindClient(std::uint8_t clientId) const {
    return _clientData ? _clientData->GetOr(clientId) : nullptr;
}

void NetworkServerSceneController::OnServerStarted() {
    if (!_scene) {
        return;
    }
    _timestamp = 0;
    // The scenes and client data are emptied rather than replaced, because the sync controller
    // holds the same objects.
    _scene->Clear();
    _prevScene->Clear();
    _oldScenes.clear();
    _clientData->Clear();
    _syncController->Reset();
}

void NetworkServerSceneController::OnServerStopped() {
    if (!_server || !_scene) {
        return;
    }
    std::vector<Ref<NetworkVelderEntity>> snapshot;
    // Destroy takes objects out of the scene, so the loop walks a snapshot.
    for (const auto& go : _scene->GetObjectEnumerator(snapshot)) {
        Destroy(go->Id);
    }
}

void NetworkServerSceneController::OnClientConnected(std::uint8_t clientId) {
    if (!_server || !_scene) {
        return;
    }
    ++_clientCount;
    // Later messages from this client are matched to this entry; its acknowledged time and action
    // count are kept there.
    _clientData->Set(clientId, Velder::Make<ClientData>());
    ConnectEvent connect;
    connect.Timestamp = _timestamp;
    Network::NetworkMessageSenderExtensions::SendMessage(
        *_server, NetworkMessageData{.MessageType = SceneMsgType::ConnectEvent}, connect);
    SendWholeScene(clientId);
    UpdatePendingLogic();
    // Raised after the whole scene has been sent, so objects that a listener creates are not part
    // of that message.
    ClientConnected.Raise(clientId);
}

void NetworkServerSceneController::SendWholeScene(std::uint8_t clientId) {
    const auto message = _server->CreateMessage(
        {.MessageType = SceneMsgType::UpdateSceneEvent, .ClientIds = NetworkMessageData::Ids({clientId})});
    IO::IWriter& writer = *message->Writer();
    // Written as the difference from a scene that is kept empty, so the ordinary difference
    // serializer yields the complete scene. Objects still waiting to enter are not included.
    IO::DiffWriteSerializerExtensions::Serialize(*_serializer, _scene, _emptyScene, writer);
    UpdateSceneEvent event;
    event.Timestamp = _syncController->TimeSinceLastSync;
    event.LastAction = 0;
    event.Serialize(writer);
    writer.Write(std::int32_t{0});
    message->Send();
}

void NetworkServerSceneController::OnClientDisconnected(std::uint8_t clientId) {
    if (!_server || !_scene) {
        return;
    }
    --_clientCount;
    // Messages that still arrive under this id are handled as from an unknown client: no scene, a
    // delta of 0 and no action count.
    _clientData->Remove(clientId);
    ClientDisconnected.Raise(clientId);
}

void NetworkServerSceneController::OnMessageReceived(const NetworkMessageData& data, IO::IReader& reader) {
    if (!_scene) {
        return;
    }
    // A message that one client garbled is dropped and reported; the match goes on for everyone.
    try {
        // Only the two exception types below count as unreadable input; any other exception passes
        // on to the caller.
        ReceiveMessage(data, reader);
    } catch (const ActionParseException& e) {
        ReportUnreadable(e);
    } catch (const Velder::EndOfStreamException& e) {
        ReportUnreadable(e);
    }
}

void NetworkServerSceneController::ReportUnreadable(const std::exception& e) const {
    if (ExceptionHandled) {
        ExceptionHandled(e);
    }
}

void NetworkServerSceneController::ReceiveMessage(const NetworkMessageData& data, IO::IReader& reader) {
    // The first listed id is taken as the sender. Without a list it is 0, which is then looked up
    // like any other id.
    const std::uint8_t sender = data.ClientIds && !data.ClientIds->empty() ? data.ClientIds->front() : 0;
    const auto client = FindClient(sender);
    if (data.MessageType == SceneMsgType::UpdateSceneAckEvent) {
        UpdateSceneAckEvent ack;
        ack.Deserialize(reader);
        if (client) {
            client->LastAckTimestamp = ack.Timestamp;
            // Becomes null when the acknowledged time is outside the kept history, and
            // FindSceneMemento then returns null for this client.
            client->Scene = GetSceneForTimestamp(ack.Timestamp);
        }
        return;
    }
    // The span of time the history can cover: an interval of 0.1 with 10 copies gives 1. Without a
    // history it is 0.
    _actionTimestampThreshold = _syncController->SyncInterval * static_cast<float>(BufferSize);
    // How far the scene has moved on since the state this client last acknowledged: scene time
    // 12.5 and acknowledgement 12.25 give 0.25.
    const float delta = client ? _timestamp - client->LastAckTimestamp : 0;
    const auto memento =
        Velder::Make<NetworkSceneMemento>(_scene, client ? _scene : nullptr, delta, _actionTimestampThreshold, sender);
    // Only actions the processor accepts are counted for the client. What it declines goes to the
    // registered receiver, if there is one.
    if (Actions().ApplyActionReceived(data, memento, reader)) {
        if (client) {
            ++client->LastReceivedAction;
        }
    } else if (_receiver) {
        _receiver->OnMessageReceived(data, reader);
    }
}

void NetworkServerSceneController::OnObjectRemovedFromScene(Ref<NetworkVelderEntity> go) {
    // Hooked to the scene's removal event in Restart, so ending an object is tied to its leaving
    // the scene and DestroyObject need not do it.
    go->OnDestroy();
}

void NetworkServerSceneController::Dispose() {
    // Runs first, so that the objects get OnDestroy while the scenes, client data and server are
    // still in place.
    NetworkSceneController::Dispose();
    if (_scene) {
        _scene->OnObjectRemoved.Remove(this, &NetworkServerSceneController::OnObjectRemovedFromScene);
    }
    for (const auto& scene : {_scene, _prevScene, _emptyScene}) {
        if (scene) {
            scene->Dispose();
        }
    }
    for (const auto& scene : _oldScenes) {
        scene->Dispose();
    }
    // The server callbacks check _scene, so one that arrives after this point returns without
    // touching the released state.
    _scene = _prevScene = _emptyScene = nullptr;
    _oldScenes.clear();
    if (const auto sync = std::exchange(_syncController, nullptr)) {
        sync->Dispose();
    }
    _clientData = nullptr;
    _pendingActions = nullptr;
    _pendingVelderEntityAdded.clear();
    _serializer = nullptr;
    // The transport may still hold this controller as its receiver; letting go of the transport keeps the two from
    // holding each other.
    if (const auto server = std::exchange(_server, nullptr)) {
        server->RemoveDelegate(Ref<Network::INetworkServerDelegate>(this));
    }
    // Comes last because the scenes and the serializer were built on this context.
    Context()->Clear();
}

} // namespace Tessaro::Multiplayer

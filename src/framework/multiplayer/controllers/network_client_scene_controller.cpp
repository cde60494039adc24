/*
 * Runs a client's side of a networked scene with two copies: `_scene` takes the server's updates,
 * and `_clientScene` is what gets updated and shown. Each scene update restores the kept received
 * values, parses the difference onto `_scene`, copies the result into `_clientScene`, and then
 * applies the unconfirmed actions again. Since both copies share behaviours, code that applies
 * actions calls `KeepReceivedValues` first. `Restart` must have run before messages or frames have
 * an effect, and `Dispose` ends that until another restart.
 */
#include "framework/multiplayer/controllers/network_client_scene_controller.h"

#include "framework/multiplayer/scene/network_scene_context.h"
#include "framework/multiplayer/transform/transform.h"

namespace Tessaro::Multiplayer {

using Network::NetworkMessageData;
using Velder::Ref;

NetworkClientSceneController::NetworkClientSceneController(const Ref<Network::INetworkClient>& client,
                                                           Ref<NetworkSceneContext> context, bool restart)
    : NetworkSceneController(std::move(context)), _client(client) {
    if (restart) {
        Restart(client);
    }
}

void NetworkClientSceneController::Restart(const Ref<Network::INetworkClient>& client) {
    _client = client;
    _stop = false;
    _willDestroyScene = false;
    UnregisterAllBehaviours();

    _clientScene = Velder::Make<NetworkScene>(Context());
    // The server copy starts as a clone of the still empty client scene, so the first difference
    // has something to be parsed onto.
    _scene = _clientScene->Clone();
    // The parser hears the handlers subscribed now; later ones reach it after the next restart.
    const auto handlers = HandleException.Listeners();
    _parser = Velder::Make<NetworkSceneParser>(
        Context(), nullptr,
        handlers.empty() ? BehaviourExceptionHandler()
                         : BehaviourExceptionHandler(this, &NetworkClientSceneController::ReportParseException));
    // Kept beside the parser, because `ReportParseException` calls this list and not the event
    // itself.
    _parseHandlers = handlers;
    _pendingActions.clear();
    _pendingVelderEntityAdded.clear();
    _receivedValues.clear();
    _receivedValuesKept = false;
    Init(_clientScene);

    if (_client) {
        // Removed before it is added again below, so that restarting with the same client does not
        // leave this controller registered as a delegate twice.
        _client->RemoveDelegate(Ref<Network::INetworkClientDelegate>(this));
        _client->RegisterReceiver(Ref<Network::INetworkMessageReceiver>(this));
        _client->AddDelegate(Ref<Network::INetworkClientDelegate>(this));
    }
    _clientScene->OnObjectAdded.Add(this, &NetworkClientSceneController::OnObjectAddedToScene);
    _clientScene->OnObjectRemoved.Add(this, &NetworkClientSceneController::OnObjectRemovedFromScene);
    OnAfterSceneUpdated.Clear();
}

void NetworkClientSceneController::ReportParseException(const BehaviourParseException& e) {
    for (const auto& handler : _parseHandlers) {
        handler(e);
    }
}

Ref<Network::INetworkMessage> NetworkClientSceneController::CreateMessage(const NetworkMessageData& data) {
    return _client->CreateMessage(data);
}

void NetworkClientSceneController::Update(float dt) {
    // Covers both a paused controller and one that has no scenes yet.
    if (!_scene || _stop) {
        return;
    }
    OnAfterSceneUpdated.Call();
    AddPendingVelderEntitys();
    // Pending logic runs after new entities join, again after the object updates and again after
    // the scene update, so that what one stage queued is settled before the next stage or frame.
    UpdatePendingLogic();
    UpdateObjects(dt);
    LateUpdateObjects(dt);
    UpdatePendingLogic();
    _clientScene->Update(dt);
    UpdatePendingLogic();
}

void NetworkClientSceneController::UpdatePendingLogic() {
    _clientScene->UpdatePendingLogic();
    NetworkSceneController::UpdatePendingLogic();
}

Ref<NetworkVelderEntity> NetworkClientSceneController::Instantiate(std::uint8_t objType, const Ref<Transform>& trans) {
    const auto go = Context()->Pool()->Get<NetworkVelderEntity>();
    // The object is set up at once but only queued for the scene; `Update` adds it on its next
    // run. The id comes from the client scene, not from the server.
    const int id = _clientScene->ProvideObjectId();
    go->Init(Context(), id, false, trans, objType, true, 0);
    SetupObject(go);
    _pendingVelderEntityAdded.push_back(go);
    return go;
}

void NetworkClientSceneController::ApplyAction(const Ref<Velder::Object>& action) {
    // Incremented before use, so the first action after a connection is number 1.
    const int number = ++_lastAppliedAction;
    _pendingActions[number] = action;
    // Must come before the action is applied; otherwise the saved copies would already hold the
    // predicted change.
    KeepReceivedValues();
    Actions().ApplyAction(action);
    Actions().SendAction(action, false);
}

void NetworkClientSceneController::ApplyActionSync(const Ref<Velder::Object>& action) {
    // The action is not put among the pending ones, so it is not applied again after an update.
    // What it changes in kept values lasts until the next scene update restores them.
    KeepReceivedValues();
    Actions().ApplyAction(action);
}

void NetworkClientSceneController::ApplyActionLocal(const Ref<Velder::Object>& action) {
    KeepReceivedValues();
    Actions().ApplyAction(action);
}

void NetworkClientSceneController::OnActionFromServer(int lastServerAction) {
    // A negative number confirms no single action: everything pending is applied one last time and
    // then forgotten.
    if (lastServerAction < 0) {
        ApplyAllPendingActions();
        _pendingActions.clear();
        return;
    }
    // With actions 3, 4 and 5 pending and 4 reported, 4 and 3 are dropped and only 5 is applied
    // again on top of the new state.
    RemoveOldPendingActions(lastServerAction);
    ApplyAllPendingActions();
}

void NetworkClientSceneController::RemoveOldPendingActions(int fromAction) {
    // Walks down and stops at the first number not held. That suffices because numbers are handed
    // out without gaps and dropped from the low end; if the server reports 4 again, nothing is
    // found and the loop ends at once.
    for (int number = fromAction; _pendingActions.erase(number) > 0; --number) {
    }
}

void NetworkClientSceneController::ApplyAllPendingActions() {
    // A snapshot, since an action may apply or send further actions.
    const auto pending = _pendingActions;
    if (!pending.empty()) {
        KeepReceivedValues();
    }
    // The map is ordered by number, so the actions run in the order in which they were first
    // applied.
    for (const auto& [number, action] : pending) {
        Actions().ApplyAction(action);
    }
}

bool NetworkClientSceneController::Equals(const Ref<NetworkScene>& scene) const {
    return NetworkScene::Compare(_scene.Get(), scene.Get());
}

bool NetworkClientSceneController::PredictionEquals(const Ref<NetworkScene>& scene) const {
    return NetworkScene::Compare(_clientScene.Get(), scene.Get());
}

void NetworkClientSceneController::OnObjectAddedToScene(Ref<NetworkVelderEntity> go) {
    // Local objects were already set up by `Instantiate` before they joined the scene, so setting
    // them up here would do it twice.
    if (!go->Local) {
        SetupObject(go);
    }
}

void NetworkClientSceneController::OnObjectRemovedFromScene(Ref<NetworkVelderEntity> go) {
    go->OnDestroy();
}

void NetworkClientSceneController::CopyNetworkVelderEntity(const Ref<NetworkVelderEntity>& serverGo,
                                                           const Ref<NetworkVelderEntity>& clientGo) {
    // An interpolating object is handed the server's transform with its timestamp and moves there
    // by itself; any other object takes the new placement at once.
    if (const auto interpolate = clientGo->GetBehaviour<INetworkInterpolate>()) {
        interpolate->OnServerTransform(serverGo->Transform, _serverTimestamp);
    } else {
        clientGo->Transform->Copy(*serverGo->Transform);
    }
}

void NetworkClientSceneController::NewNetworkVelderEntity(const Ref<NetworkVelderEntity>& serverGo,
                                                          const Ref<NetworkVelderEntity>& clientGo) {
    if (const auto interpolate = clientGo->GetBehaviour<INetworkInterpolate>()) {
        interpolate->OnNewObject(serverGo->Transform);
    }
}

void NetworkClientSceneController::OnClientConnected() {
    if (!_scene) {
        return;
    }
    // The objects of the previous connection leave as destroyed ones do, so that their views are recycled rather
    // than left standing beside those of the scene the server is about to send.
    std::vector<Ref<NetworkVelderEntity>> objects;
    for (const auto& go : _clientScene->GetObjectEnumerator(objects)) {
        SetupObjectToDestroy(go);
        _clientScene->RemoveObject(go);
    }
    _scene->Clear();
    _clientScene->Clear();
    // Settles the removals now, before the new connection's first update arrives.
    _clientScene->UpdatePendingLogic();
    // Numbering starts over together with the pending list, so numbers confirmed on the new
    // connection cannot match actions of the old one.
    _lastAppliedAction = 0;
    _serverTimestamp = 0;
    _pendingActions.clear();
    _receivedValues.clear();
    _receivedValuesKept = false;
}

void NetworkClientSceneController::OnMessageReceived(const NetworkMessageData& data, IO::IReader& reader) {
    if (_willDestroyScene || !_scene) {
        return;
    }
    if (data.MessageType == SceneMsgType::UpdateSceneEvent) {
        // An ignored update still ends here and is not offered to the receiver.
        if (ReceiveUpdateSceneEvents) {
            ReceiveSceneUpdate(data, reader);
        }
        return;
    }
    if (data.MessageType == SceneMsgType::ConnectEvent) {
        ConnectEvent connect;
        connect.Deserialize(reader);
        _serverTimestamp = connect.Timestamp;
    }
    // Received actions can change the shared behaviours just as the client's own do, so the values
    // are kept first.
    KeepReceivedValues();
    // The registered receiver gets only those messages that no action handler took.
    if (!Actions().ApplyActionReceived(data, reader) && _receiver) {
        _receiver->OnMessageReceived(data, reader);
    }
}

void NetworkClientSceneController::ReceiveSceneUpdate(const NetworkMessageData& data, IO::IReader& reader) {
    // The difference was made against what the server last sent, so predicted changes must be
    // undone before parsing; otherwise fields absent from the difference would keep predicted
    // values.
    RestoreReceivedValues();
    _scene = IO::DiffReadParserExtensions::Parse(*_parser, _scene, reader);
    UpdateSceneEvent event;
    event.Deserialize(reader);
    // Set before the copy below, because `CopyNetworkVelderEntity` passes this timestamp to
    // interpolation.
    _serverTimestamp = event.Timestamp;
    DropReplacedObjects();
    _clientScene->Copy(
        _scene, NetworkVelderEntity::PairOperation(this, &NetworkClientSceneController::NewNetworkVelderEntity),
        NetworkVelderEntity::PairOperation(this, &NetworkClientSceneController::CopyNetworkVelderEntity));
    UpdatePendingLogic();
    // Comes after the copy, which would otherwise overwrite what the pending actions predict.
    OnActionFromServer(event.LastAction);
    ServerUpdated.Raise();
    // The update ends with a count of embedded messages, each a one-byte code followed by its
    // content. A count of zero or less reads none.
    const int count = reader.ReadInt32();
    if (count > 0) {
        KeepReceivedValues();
    }
    for (int left = count; left > 0; --left) {
        const std::uint8_t code = reader.ReadByte();
        if (!Actions().ApplyActionReceived(code, Actions().LocalMemento(), reader) && _receiver) {
            NetworkMessageData embedded = data;
            // The receiver sees the embedded code as the message type; the other fields stay those
            // of the enclosing update.
            embedded.MessageType = code;
            _receiver->OnMessageReceived(embedded, reader);
        }
    }
}

void NetworkClientSceneController::KeepReceivedValues() {
    // Only the first call after a restore saves anything. A later one would record values that
    // actions have already changed.
    if (_receivedValuesKept || !_scene) {
        return;
    }
    _receivedValuesKept = true;
    const auto keep = [this](const auto& container) {
        if (!container) {
            return;
        }
        for (const auto& b : container->Behaviours()) {
            const auto copyable = b.template As<IO::ICopyable>();
            const auto cloneable = b.template As<ICloneable>();
            // The clone provides an object of the right type and `Copy` then fills in the current
            // values. Behaviours lacking either interface are passed over, so changes to them are
            // not undone.
            const auto saved = copyable && cloneable ? cloneable->Clone().template As<IO::ICopyable>() : nullptr;
            if (saved) {
                saved->Copy(*copyable);
                _receivedValues.push_back({container, b.template As<Velder::Object>(), saved});
            }
        }
    };
    for (const auto& entry : _scene->SyncObjects) {
        keep(entry.second->TypedBehaviours);
    }
    keep(_scene->TypedBehaviours);
}

void NetworkClientSceneController::RestoreReceivedValues() {
    // The list is taken out of the member first, leaving it empty for the next round of keeping.
    for (const auto& [holder, behaviour, saved] : std::exchange(_receivedValues, {})) {
        // A behaviour removed since has gone back to its pool and may serve another object by now.
        if (holder->Contains(behaviour)) {
            behaviour.As<IO::ICopyable>()->Copy(*saved);
        }
    }
    _receivedValuesKept = false;
}

void NetworkClientSceneController::DropReplacedObjects() {
    // A client object shares its behaviours with the server copy's object that it was cloned from. When an update
    // brings an object anew under an id that the server copy held (a joiner gets the objects made just before it
    // joined twice), the server copy replaces its object; the client's must follow, or it would go on showing the
    // behaviours of the object that was replaced.
    std::vector<Ref<NetworkVelderEntity>> objects;
    for (const auto& clientGo : _clientScene->GetSyncObjectEnumerator(objects)) {
        const auto serverGo = _scene->FindObject(clientGo->Id);
        // Compares the containers themselves, not their contents: a different container means a
        // replaced object. Objects that the server copy no longer has are not handled here.
        if (serverGo && serverGo->TypedBehaviours != clientGo->TypedBehaviours) {
            SetupObjectToDestroy(clientGo);
            _clientScene->RemoveObject(clientGo);
        }
    }
}

void NetworkClientSceneController::Dispose() {
    NetworkSceneController::Dispose();
    _stop = true;
    // Makes `OnMessageReceived` ignore whatever still arrives; `Restart` resets it.
    _willDestroyScene = true;
    for (const auto& scene : {_scene, _clientScene}) {
        if (scene) {
            scene->Dispose();
        }
    }
    _scene = _clientScene = nullptr;
    _receiver = nullptr;
    // The member is emptied before the call, so anything that runs during the removal finds no
    // client here.
    if (const auto client = std::exchange(_client, nullptr)) {
        client->RemoveDelegate(Ref<Network::INetworkClientDelegate>(this));
    }
    _parser = nullptr;
    ServerUpdated.Clear();
    _pendingActions.clear();
    _pendingVelderEntityAdded.clear();
    _receivedValues.clear();
    Context()->Clear();
}

} // namespace Tessaro::Multiplayer

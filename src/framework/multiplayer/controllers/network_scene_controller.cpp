/*
 * Connects a scene's objects with their behaviours and late updates. Prototypes registered
 * beforehand are handed to each object in SetupObject, which also listens to the object's
 * behaviour list so that late-updating behaviours join and leave one shared callback chain.
 * Objects in the waiting list become visible to lookups and updates only after
 * AddPendingVelderEntitys moves them into the active scene. Init must come before actions are
 * used. Teardown runs the other way: listeners and late updates go first, then the object leaves
 * the scene or the list.
 */
#include "framework/multiplayer/controllers/network_scene_controller.h"

#include "framework/multiplayer/scene/network_scene_context.h"

namespace Tessaro::Multiplayer {

using Velder::Ref;

template <class T>
void NetworkSceneController<T>::Init(const Ref<NetworkScene>& scene) {
    _activeScene = scene;
    // The processor gets this controller as its sender through a weak reference, since the
    // controller already owns the processor and two strong references would keep both alive.
    _actions = Velder::Make<NetworkActionProcessor>(scene, Velder::Weak<Network::INetworkMessageSender>(this));
}

template <class T>
void NetworkSceneController<T>::RegisterBehaviour(const Ref<NetworkVelderEntity>& owner,
                                                  const Ref<INetworkBehaviour>& behaviour) {
    behaviour->SetVelderEntity(owner);
    _genericBehaviourPrototypes.first.push_back(behaviour);
    // The type list runs parallel to the behaviour list: index i in one describes index i in the
    // other, so the two must always grow together.
    _genericBehaviourPrototypes.second.push_back(&behaviour.AsObject()->GetType());
}

template <class T>
void NetworkSceneController<T>::RegisterBehaviour(std::uint8_t objType, const Ref<NetworkVelderEntity>& owner,
                                                  const Ref<INetworkBehaviour>& behaviour) {
    behaviour->SetVelderEntity(owner);
    // Repeated calls for one object type add to the same entry; nothing is replaced and duplicates
    // are not filtered.
    Prototypes& prototypes = _behaviourPrototypes[objType];
    prototypes.first.push_back(behaviour);
    prototypes.second.push_back(&behaviour.AsObject()->GetType());
}

template <class T>
void NetworkSceneController<T>::RegisterBehaviours(std::uint8_t objType, const Ref<NetworkVelderEntity>& owner,
                                                   const std::vector<Ref<INetworkBehaviour>>& behaviours) {
    for (const auto& behaviour : behaviours) {
        RegisterBehaviour(objType, owner, behaviour);
    }
}

template <class T>
void NetworkSceneController<T>::SetupObject(const Ref<T>& go) {
    // The listeners are attached before the clones are handed over, so that no addition this
    // causes is missed.
    go->TypedBehaviours->OnAdded.Add(this, &NetworkSceneController::RegisterSpecialCallback);
    go->TypedBehaviours->OnRemoved.Add(this, &NetworkSceneController::UnregisterSpecialCallback);
    go->AddClonedBehaviours(_genericBehaviourPrototypes.first, _genericBehaviourPrototypes.second);
    // Generic prototypes come first, then those of the object's own type. A type without an entry
    // gets the generic ones alone.
    if (const Prototypes* prototypes = _behaviourPrototypes.Find(go->Type)) {
        go->AddClonedBehaviours(prototypes->first, prototypes->second);
    }
}

template <class T>
void NetworkSceneController<T>::SetupObjectToDestroy(const Ref<T>& go) {
    if (go->TypedBehaviours) {
        go->TypedBehaviours->OnAdded.Remove(this, &NetworkSceneController::RegisterSpecialCallback);
        go->TypedBehaviours->OnRemoved.Remove(this, &NetworkSceneController::UnregisterSpecialCallback);
    }
    // With the listeners gone, later removals no longer reach this controller, so late updates of
    // the behaviours still present are taken off the chain here.
    UnregisterSpecialCallbacks(go);
}

template <class T>
void NetworkSceneController<T>::SetupObjectToDestroy(int id) {
    if (const auto go = FindObject(id)) {
        SetupObjectToDestroy(go);
        return;
    }
    const auto pending = std::ranges::find_if(_pendingVelderEntityAdded, [id](const auto& go) { return go->Id == id; });
    if (pending != _pendingVelderEntityAdded.end()) {
        // The local reference keeps the object alive once its list entry is erased; the iterator
        // is unusable from then on.
        const Ref<T> go = *pending;
        _pendingVelderEntityAdded.erase(pending);
        SetupObjectToDestroy(go);
    }
}

template <class T>
Ref<T> NetworkSceneController<T>::FindObject(int id) const {
    // Null stands for three cases: no scene, no object with this id, or an object that is not a T.
    // Waiting objects are not searched.
    return _activeScene ? _activeScene->FindObject(id).template As<T>() : nullptr;
}

template <class T>
std::vector<Ref<T>> NetworkSceneController<T>::GetObjectEnumerator() const {
    std::vector<Ref<T>> objects;
    if (!_activeScene) {
        return objects;
    }
    std::vector<Ref<NetworkVelderEntity>> snapshot;
    for (const auto& obj : _activeScene->GetObjectEnumerator(snapshot)) {
        if (const auto go = obj.template As<T>()) {
            objects.push_back(go);
        }
    }
    return objects;
}

template <class T>
void NetworkSceneController<T>::UpdateObjects(float dt) {
    // Walks a copied list, so an object's Update may create or destroy objects without disturbing
    // the loop.
    for (const auto& go : GetObjectEnumerator()) {
        go->Update(dt);
    }
}

template <class T>
void NetworkSceneController<T>::LateUpdateObjects(float dt) {
    _lateUpdateCallback.Raise(dt);
}

template <class T>
void NetworkSceneController<T>::UpdatePendingLogic() {
    for (const auto& go : GetObjectEnumerator()) {
        go->UpdatePendingLogic();
    }
}

template <class T>
void NetworkSceneController<T>::DestroyObject(int id) {
    // Must run before RemoveObject, because it finds the object by id. A waiting object with id 7,
    // say, is not in the scene, so this call itself takes it off the waiting list.
    SetupObjectToDestroy(id);
    if (_activeScene && _activeScene->FindObject(id)) {
        _activeScene->RemoveObject(id);
        return;
    }
    const auto pending = std::ranges::find_if(_pendingVelderEntityAdded, [id](const auto& go) { return go->Id == id; });
    if (pending != _pendingVelderEntityAdded.end()) {
        _pendingVelderEntityAdded.erase(pending);
    }
}

template <class T>
void NetworkSceneController<T>::RegisterSpecialCallback(Ref<INetworkBehaviour> behaviour) {
    if (const auto late = behaviour.template As<ILateUpdateable>()) {
        _lateUpdateCallback.Add(Velder::Callback<float>(late, &ILateUpdateable::LateUpdate));
    }
}

template <class T>
void NetworkSceneController<T>::UnregisterSpecialCallback(Ref<INetworkBehaviour> behaviour) {
    if (const auto late = behaviour.template As<ILateUpdateable>()) {
        // Removal passes a newly built callback, so it depends on callbacks being equal when
        // target and method are equal. Keep this expression in step with the one in
        // RegisterSpecialCallback.
        _lateUpdateCallback.Remove(Velder::Callback<float>(late, &ILateUpdateable::LateUpdate));
    }
}

template <class T>
void NetworkSceneController<T>::UnregisterSpecialCallbacks(const Ref<T>& go) {
    if (!go->TypedBehaviours) {
        return;
    }
    for (const auto& behaviour : go->TypedBehaviours->Behaviours()) {
        if (behaviour) {
            UnregisterSpecialCallback(behaviour);
        }
    }
}

template <class T>
void NetworkSceneController<T>::UnregisterAllBehaviours() {
    // Two passes, so that every typed prototype has had OnDestroy before the first one is
    // disposed. The generic prototypes follow, each ended and disposed in one go.
    for (const auto& entry : _behaviourPrototypes) {
        for (const auto& prototype : entry.second.first) {
            if (prototype) {
                prototype->OnDestroy();
            }
        }
    }
    for (const auto& entry : _behaviourPrototypes) {
        for (const auto& prototype : entry.second.first) {
            if (prototype) {
                prototype->Dispose();
            }
        }
    }
    for (const auto& prototype : _genericBehaviourPrototypes.first) {
        if (prototype) {
            prototype->OnDestroy();
            prototype->Dispose();
        }
    }
    _behaviourPrototypes.Clear();
    _genericBehaviourPrototypes = {};
}

template <class T>
void NetworkSceneController<T>::Dispose() {
    // The member is emptied before any OnDestroy runs: FindObject called from there returns null,
    // and a second Dispose skips this block.
    if (const auto scene = std::exchange(_activeScene, nullptr)) {
        std::vector<Ref<NetworkVelderEntity>> snapshot;
        for (const auto& go : scene->GetObjectEnumerator(snapshot)) {
            if (go) {
                go->OnDestroy();
            }
        }
    }
    UnregisterAllBehaviours();
    _actions = nullptr;
    _lateUpdateCallback.Clear();
    OnAfterSceneUpdated.Clear();
    _pendingVelderEntityAdded.clear();
}

template <class T>
NetworkActionProcessor& NetworkSceneController<T>::Actions() const {
    // Holds before Init and again after Dispose, which drops the processor.
    if (!_actions) {
        throw Velder::InvalidOperationException("Actions can be registered only once the controller has a scene.");
    }
    return *_actions;
}

template <class T>
void NetworkSceneController<T>::AddPendingVelderEntitys() {
    if (_pendingVelderEntityAdded.empty()) {
        return;
    }
    // The list is swapped out first, so an object created during AddObject lands in the fresh list
    // instead of invalidating this loop.
    const std::vector<Ref<T>> pending = std::exchange(_pendingVelderEntityAdded, {});
    for (const auto& go : pending) {
        _activeScene->AddObject(go);
    }
}

// The method bodies live in this source file and the header declares this instantiation extern, so
// a controller for another T needs its own line here.
template class NetworkSceneController<NetworkVelderEntity>;

} // namespace Tessaro::Multiplayer

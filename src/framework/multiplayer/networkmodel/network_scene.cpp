/*
 * Keeps a list of live objects and a queue of additions and removals that Update applies before
 * anything is updated. InstantiateObject and DestroyObject fill the queue and tell the delegates
 * at once; the matching added and removed calls follow when the change is carried out. Entities
 * come from the pool where possible, are made ready by Renew and Init, and go back through
 * RemoveEntity. An id of 0 marks an entity that has not been initialized, which is why scene ids
 * start at 1.
 */
#include "framework/multiplayer/networkmodel/network_scene.h"

namespace Tessaro::NetworkModel {

using Utils::CryptographyUtils::HashCombine;
using Velder::Ref;

// The component container is built from _pool, so _pool must stay declared before _behaviours. The
// container gets only a weak reference back to the entity that owns it, which avoids a reference
// cycle.
NetworkVelderEntity::NetworkVelderEntity(const Ref<NetworkScene>& scene)
    : Transform(scene->Pool()->Get<NetworkModel::Transform>()),
      _scene(scene),
      _pool(scene->Pool()),
      _behaviours(std::in_place, _pool, Velder::Weak<IComponentContainerDelegate<INetworkBehaviour>>(this)) {}

void NetworkVelderEntity::Init(int id, std::uint8_t type) {
    if (Id != 0) {
        throw Velder::InvalidOperationException("NetworkVelderEntity already initialized.");
    }
    Id = id;
    Type = type;
    Invalid = false;
}

void NetworkVelderEntity::Renew(const Ref<NetworkScene>& scene) {
    _scene = scene;
    // Init throws for any id other than 0, so the old id must be cleared before the entity can be
    // used again.
    Id = 0;
    Type = 0;
    Invalid = false;
    if (Transform) {
        Transform->Reset();
    } else {
        Transform = _pool->Get<NetworkModel::Transform>();
        Transform->Reset();
    }
    // Dispose leaves both the transform and the container empty, so each is created again if it is
    // gone.
    if (!_behaviours) {
        _behaviours.emplace(_pool, Velder::Weak<IComponentContainerDelegate<INetworkBehaviour>>(this));
    }
}

const Ref<Pooling::ObjectPool>& NetworkVelderEntity::Pool() const {
    return _pool;
}

void NetworkVelderEntity::OnStart() {
    _behaviours->ApplyChanges();
}

void NetworkVelderEntity::Update(int elapsed) {
    _behaviours->ApplyChanges();
    for (const Ref<INetworkBehaviour>& behaviour : *_behaviours) {
        behaviour->Update(elapsed);
    }
}

void NetworkVelderEntity::OnDestroy() {
    // Set before the components are called, so that IsNullOrInvalid already reports the entity as
    // gone inside their callbacks.
    Invalid = true;
    for (const Ref<INetworkBehaviour>& behaviour : *_behaviours) {
        behaviour->OnRemoved();
        behaviour->OnObjectDestroyed();
    }
    _behaviours->Clear();
    _behaviours->ClearChanges();
}

void NetworkVelderEntity::Dispose() {
    if (_behaviours) {
        _behaviours->Dispose();
        _behaviours.reset();
    }
    // Swapping in null first means that a second Dispose finds nothing to return, so the transform
    // goes back to the pool once.
    if (const auto transform = std::exchange(Transform, nullptr)) {
        _pool->Return(transform);
    }
    Invalid = true;
    Type = 0;
    Id = 0;
}

void NetworkVelderEntity::OnAdded(const Ref<INetworkBehaviour>& behaviour) {
    // The owner is set first so that the component can reach its entity from within OnAdded.
    behaviour->SetVelderEntity(Ref<NetworkVelderEntity>(this));
    behaviour->OnAdded();
}

void NetworkVelderEntity::OnRemoved(const Ref<INetworkBehaviour>& behaviour) {
    behaviour->OnRemoved();
}

// Two missing transforms count as equal, one missing transform does not. Type and Invalid are not
// compared.
bool operator==(const NetworkVelderEntity& a, const NetworkVelderEntity& b) {
    if (a.Id != b.Id) {
        return false;
    }
    if (!a.Transform || !b.Transform) {
        return !a.Transform && !b.Transform;
    }
    return *a.Transform == *b.Transform;
}

int NetworkVelderEntity::GetHashCode() const {
    int hash = HashCombine(Id, Invalid ? 1 : 0);
    hash = HashCombine(hash, Type);
    return HashCombine(hash, Transform ? Transform->GetHashCode() : 0);
}

std::string NetworkVelderEntity::ToString() const {
    return "[NetworkVelderEntity:" + std::to_string(Id) + "(" + std::to_string(Type) + ") " +
           (Transform ? Transform->ToString() : std::string()) + "]";
}

// The pool argument is copied rather than moved because the last initializer still tests it to
// learn who owns the pool.
NetworkScene::NetworkScene(Ref<Pooling::ObjectPool> pool)
    : _pool(pool ? pool : Velder::Make<Pooling::ObjectPool>()),
      _objects(_pool->Get<Pooling::PooledList<Ref<NetworkVelderEntity>>>()),
      _delegates(_pool->Get<Pooling::PooledList<Ref<INetworkSceneDelegate>>>()),
      _objectChanges(_pool->Get<Pooling::PooledList<ObjectChange>>()),
      _externalPool(pool != nullptr) {}

void NetworkScene::RegisterDelegate(const Ref<INetworkSceneDelegate>& dlg) {
    if (dlg && std::ranges::find(_delegates->Items, dlg) == _delegates->Items.end()) {
        _delegates->Items.push_back(dlg);
    }
}

void NetworkScene::UnregisterDelegate(const Ref<INetworkSceneDelegate>& dlg) {
    std::erase(_delegates->Items, dlg);
}

template <class Call>
void NetworkScene::TellDelegates(Call call) const {
    // Iterating over a copy lets a delegate register or unregister during the call. One removed
    // midway is still called in this round, and one added midway waits for the next.
    const std::vector<Ref<INetworkSceneDelegate>> snapshot = _delegates->Items;
    for (const auto& dlg : snapshot) {
        call(*dlg);
    }
}

Ref<NetworkVelderEntity> NetworkScene::InstantiateObject(std::uint8_t type) {
    const Ref<NetworkScene> self(this);
    Ref<NetworkVelderEntity> entity = _pool->TryGet<NetworkVelderEntity>();
    if (entity) {
        entity->Renew(self);
    } else {
        entity = Velder::Make<NetworkVelderEntity>(self);
    }
    entity->Init(_freeObjectId, type);
    if (entity->Id >= _freeObjectId) {
        // The counter only grows, so an id is not handed out again after its object is gone: the
        // first object gets 1, the next 2, even if 1 was destroyed.
        _freeObjectId = entity->Id + 1;
    }
    // The entity is not queued yet during this call, so a delegate that passes its id to
    // DestroyObject gets false.
    TellDelegates([&](INetworkSceneDelegate& dlg) { dlg.OnObjectInstantiated(entity); });
    _objectChanges->Items.push_back({entity, ObjectChangeType::Add});
    return entity;
}

bool NetworkScene::DestroyObject(int id) {
    auto& changes = _objectChanges->Items;
    for (auto change = changes.rbegin(); change != changes.rend(); ++change) {
        if (change->Object->Id != id) {
            continue;
        }
        // A removal already waits for this object: it must not be removed, or handed to the pool, twice.
        if (change->ChangeType == ObjectChangeType::Remove) {
            return false;
        }
        // Copied because the erase below invalidates the iterator and the queue entry it points
        // to.
        const Ref<NetworkVelderEntity> entity = change->Object;
        // The base of a reverse iterator lies one past its element, hence the extra step: for a
        // match at index 1, change.base() is index 2 and std::next(change).base() is index 1.
        changes.erase(std::next(change).base());
        TellDelegates([&](INetworkSceneDelegate& dlg) { dlg.OnObjectDestroyed(entity); });
        RemoveEntity(entity);
        return true;
    }
    const Ref<NetworkVelderEntity> entity = FindObject(id);
    if (!entity) {
        return false;
    }
    TellDelegates([&](INetworkSceneDelegate& dlg) { dlg.OnObjectDestroyed(entity); });
    changes.push_back({entity, ObjectChangeType::Remove});
    return true;
}

Ref<NetworkVelderEntity> NetworkScene::FindObject(int id) const {
    const auto found = std::ranges::find_if(_objects->Items, [id](const auto& entity) { return entity->Id == id; });
    return found == _objects->Items.end() ? nullptr : *found;
}

void NetworkScene::Update(int elapsed) {
    // What the calls below ask for waits for the next update.
    const std::vector<ObjectChange> changes = std::exchange(_objectChanges->Items, {});
    for (const ObjectChange& change : changes) {
        if (change.ChangeType == ObjectChangeType::Add) {
            // Listed before the callbacks, so FindObject already finds the object from OnStart and
            // OnObjectAdded.
            _objects->Items.push_back(change.Object);
            change.Object->OnStart();
            TellDelegates([&](INetworkSceneDelegate& dlg) { dlg.OnObjectAdded(change.Object); });
        } else {
            std::erase(_objects->Items, change.Object);
            RemoveEntity(change.Object);
        }
    }
    TellDelegates([elapsed](INetworkSceneDelegate& dlg) { dlg.Update(elapsed); });
    // Objects added above get their first update in this same call. One that a delegate has just
    // asked to destroy is still updated once more, since its removal waits in the queue.
    const std::vector<Ref<NetworkVelderEntity>> live = _objects->Items;
    for (const auto& entity : live) {
        entity->Update(elapsed);
    }
}

void NetworkScene::RemoveEntity(const Ref<NetworkVelderEntity>& entity) {
    // Delegates hear of the removal while the components are still in place; OnDestroy then
    // empties them. The return to the pool comes last, because from then on InstantiateObject may
    // hand the entity out again.
    TellDelegates([&](INetworkSceneDelegate& dlg) { dlg.OnObjectRemoved(entity); });
    entity->OnDestroy();
    _pool->Return(entity);
}

void NetworkScene::Dispose() {
    // A null list marks a scene that is already disposed, so a second call does nothing. Update
    // and the other methods that read the lists must not be called afterwards.
    if (!_objects) {
        return;
    }
    // The list is emptied before the callbacks, so a delegate that calls FindObject during them
    // gets null.
    const std::vector<Ref<NetworkVelderEntity>> live = std::exchange(_objects->Items, {});
    for (const auto& entity : live) {
        TellDelegates([&](INetworkSceneDelegate& dlg) { dlg.OnObjectDestroyed(entity); });
        RemoveEntity(entity);
    }
    _objectChanges->Items.clear();
    _pool->Return(std::exchange(_objects, nullptr));
    _pool->Return(std::exchange(_delegates, nullptr));
    _pool->Return(std::exchange(_objectChanges, nullptr));
    // The lists have to be returned before the pool is disposed, and a pool supplied by the caller
    // is left running.
    if (!_externalPool) {
        _pool->Dispose();
    }
}

bool operator==(const NetworkScene& a, const NetworkScene& b) {
    const auto& first = a.Objects();
    const auto& second = b.Objects();
    // With equal sizes and distinct ids, as InstantiateObject hands them out, checking one
    // direction is enough. The cost grows with the product of both sizes.
    return first.size() == second.size() && std::ranges::all_of(first, [&](const auto& entity) {
               return std::ranges::any_of(second, [&](const auto& other) { return *entity == *other; });
           });
}

int NetworkScene::GetHashCode() const {
    int hash = 0;
    for (const auto& entity : Objects()) {
        hash = HashCombine(hash, entity->GetHashCode());
    }
    return hash;
}

} // namespace Tessaro::NetworkModel

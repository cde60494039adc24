/*
 * Holds the objects in two tables by id, one with all of them and one with the non-local ones, and
 * lets newcomers in by two stages. `AddObject` fills the tables and raises its event at once, but
 * the scene behaviours meet the object only in `UpdatePendingLogic`, which also starts and ends
 * the behaviours that the observer has recorded. `Update` does none of this pending work, so the
 * caller has to run both. `Copy` and `DeepCopy` share `CopyObjects` to match another scene, while
 * the clones are built by passing each copied object through `AddObject`.
 */
#include "framework/multiplayer/scene/network_scene.h"

#include "engine/core/reflection/type_builder.h"
#include "framework/core/hashing/cryptography_utils.h"
#include "framework/multiplayer/scene/network_scene_context.h"

namespace Tessaro::Multiplayer {

void SyncGroupSettings::Describe(Velder::TypeBuilder<SyncGroupSettings>& type) {
    type.Field("SyncInterval", &SyncGroupSettings::SyncInterval);
}

using Velder::Ref;

namespace {

using EntityList = std::vector<Ref<NetworkVelderEntity>>;

template <class Each>
void ForEachSceneBehaviour(const Ref<NetworkScene::BehaviourContainer>& container, Each each) {
    if (!container) {
        return;
    }
    // Iterating over a copy lets a behaviour add or remove others during its call without
    // disturbing the loop.
    std::vector<Ref<INetworkSceneBehaviour>> snapshot;
    for (const auto& b : container->GetEnumerator(snapshot)) {
        if (b) {
            each(b);
        }
    }
}

} // namespace

bool NetworkScene::Compare(const NetworkScene* a, const NetworkScene* b) {
    if (a == nullptr || b == nullptr) {
        return a == b;
    }
    if (a->_objects.size() != b->_objects.size()) {
        return false;
    }
    // With equal sizes and unique ids, finding each id of `a` in `b` proves that the sets are the
    // same. Ids {1, 2} against {1, 3} pass the size test and fail at 2. The order of the tables
    // plays no part.
    return std::ranges::all_of(a->_objects, [&](const auto& entry) {
        const Ref<NetworkVelderEntity>* other = b->_objects.Find(entry.first);
        return other != nullptr && NetworkVelderEntity::Compare(entry.second.Get(), other->Get());
    });
}

// `TypedBehaviours` is declared before `_context` and so is initialised first; that is why the
// pool is taken from the parameter and not from the member.
NetworkScene::NetworkScene(const Ref<NetworkSceneContext>& context)
    : TypedBehaviours(context->Pool()->Get<BehaviourContainer>()),
      _context(context),
      _behaviours(TypedBehaviours),
      _behaviourObserver(context->Pool()->Get<BehaviourObserver>()) {
    _behaviourObserver->Init(TypedBehaviours);
}

void NetworkScene::AddObject(const Ref<NetworkVelderEntity>& obj) {
    // This comes first because it throws on a duplicate id, before the other table, the counter or
    // the listeners are touched.
    _objects.Add(obj->Id, obj);
    if (!obj->Local) {
        SyncObjects.Set(obj->Id, obj);
    }
    // Keeps the counter above the ids that arrive from elsewhere. An object with unique id 7 sets
    // it to 8, and `ProvideObjectId`, which increments before it returns, then gives 9. A lower id
    // leaves the counter as it is.
    if (obj->UniqueId() >= _freeObjectId) {
        _freeObjectId = obj->UniqueId() + 1;
    }
    OnObjectAdded.Raise(obj);
    _pendingAfterVelderEntityAddedList.push_back(obj);
}

bool NetworkScene::RemoveObject(const Ref<NetworkVelderEntity>& go) {
    if (!go || !_objects.Contains(go->Id)) {
        return false;
    }
    _objects.Remove(go->Id);
    // An object removed before the next pending pass is never introduced to the behaviours, though
    // they still get `OnDestroyObject` for its id.
    std::erase(_pendingAfterVelderEntityAddedList, go);
    SyncObjects.Remove(go->Id);
    // Done before the event, so that listeners already see the object as invalid.
    go->Invalidate();
    OnObjectRemoved.Raise(go);
    const int id = go->Id;
    ForEachSceneBehaviour(TypedBehaviours, [id](const Ref<INetworkSceneBehaviour>& b) { b->OnDestroyObject(id); });
    return true;
}

const EntityList& NetworkScene::GetObjectEnumerator(EntityList& result) const {
    result = _objects.Values();
    return result;
}

const EntityList& NetworkScene::GetSyncObjectEnumerator(EntityList& result) const {
    result = SyncObjects.Values();
    return result;
}

void NetworkScene::Clear() {
    _objects.Clear();
    SyncObjects.Clear();
    _pendingAfterVelderEntityAddedList.clear();
    // Numbering starts over, so ids from before the call can be given out again. No removal event
    // is raised for the forgotten objects.
    _freeObjectId = InitialObjectId;
}

void NetworkScene::AddBehaviour(const Ref<INetworkSceneBehaviour>& b) {
    TypedBehaviours->Add(b);
}

void NetworkScene::AddBehaviours(const std::vector<Ref<INetworkSceneBehaviour>>& bs) {
    for (const auto& b : bs) {
        AddBehaviour(b);
    }
}

void NetworkScene::UpdatePendingLogic() {
    // Taken out first: what the hooks add or remove waits for the next pass.
    const std::vector<Ref<INetworkSceneBehaviour>> added = _behaviourObserver->Added();
    const std::vector<Ref<INetworkSceneBehaviour>> removed = _behaviourObserver->Removed();
    _behaviourObserver->Clear();
    // Every new behaviour gets its scene before the first `OnStart` runs, so one that looks up
    // another new behaviour while starting finds it with its scene set.
    for (const auto& b : added) {
        b->SetScene(Ref<NetworkScene>(this));
    }
    for (const auto& b : added) {
        OnBehaviourAdded(b);
    }
    for (const auto& b : removed) {
        OnBehaviourRemoved(b);
    }
    if (_pendingAfterVelderEntityAddedList.empty()) {
        return;
    }
    // One snapshot for the whole pass: a behaviour added meanwhile has not started, so it meets no object yet.
    std::vector<Ref<INetworkSceneBehaviour>> behaviours;
    if (TypedBehaviours) {
        TypedBehaviours->GetEnumerator(behaviours);
    }
    // `OnInstantiateObject` may add objects, which would grow the member list in the middle of the
    // loop; the copy also marks which entries this pass has handled.
    const EntityList pending = _pendingAfterVelderEntityAddedList;
    for (const auto& obj : pending) {
        for (const auto& b : behaviours) {
            if (b) {
                b->OnInstantiateObject(obj);
            }
        }
    }
    // Objects that the behaviours added meanwhile are met at the next pass.
    std::erase_if(_pendingAfterVelderEntityAddedList, [&](const Ref<NetworkVelderEntity>& obj) {
        return std::ranges::find(pending, obj) != pending.end();
    });
}

void NetworkScene::Update(float dt) {
    ForEachSceneBehaviour(TypedBehaviours, [dt](const Ref<INetworkSceneBehaviour>& b) { b->Update(dt); });
}

void NetworkScene::OnBehaviourAdded(const Ref<INetworkSceneBehaviour>& b) {
    b->OnStart();
}

void NetworkScene::OnBehaviourRemoved(const Ref<INetworkSceneBehaviour>& b) {
    b->OnDestroy();
}

template <class Operation>
void NetworkScene::CopyObjects(const Ref<NetworkScene>& other, Operation copyPair) {
    _context = other->_context;
    for (const auto& g1 : other->SyncObjects.Values()) {
        copyPair(g1, FindObject(g1->Id));
    }
    // Just the non-local objects are candidates for removal, so local ones survive a copy. If this
    // scene has {1, 2} and `other` has {2, 3}, then 2 is copied, 3 is added and 1 is removed here.
    for (const auto& go : SyncObjects.Values()) {
        if (!other->FindObject(go->Id)) {
            RemoveObject(go);
        }
    }
}

void NetworkScene::Copy(const Ref<NetworkScene>& other, const NetworkVelderEntity::PairOperation& newObjectCopy,
                        const NetworkVelderEntity::PairOperation& customObjectCopy) {
    CopyObjects(other, [&](const Ref<NetworkVelderEntity>& g1, const Ref<NetworkVelderEntity>& g2) {
        if (g2 && customObjectCopy) {
            customObjectCopy(g1, g2);
        } else if (g2) {
            g2->Copy(g1);
        } else {
            const auto clone = g1->Clone();
            // The clone joins the scene before the callback, which can therefore already find it
            // by id. `newObjectCopy` is called without a test, unlike `customObjectCopy`, so the
            // caller must supply it.
            AddObject(clone);
            newObjectCopy(g1, clone);
        }
    });
}

void NetworkScene::DeepCopy(const Ref<NetworkScene>& other) {
    CopyObjects(other, [&](const Ref<NetworkVelderEntity>& g1, const Ref<NetworkVelderEntity>& g2) {
        if (g2) {
            g2->DeepCopy(g1);
        } else {
            AddObject(g1->DeepClone());
        }
    });
    if (TypedBehaviours && other->TypedBehaviours) {
        TypedBehaviours->Copy(*other->TypedBehaviours);
    }
}

Ref<NetworkScene> NetworkScene::Clone() const {
    const auto copy = Velder::Make<NetworkScene>(_context);
    // Local objects are copied too. `AddObject` rebuilds the sync table and works out the id
    // counter from the objects present, so the copy's counter can be lower than this scene's when
    // the highest ids have been removed here.
    for (const auto& obj : _objects.Values()) {
        copy->AddObject(obj->Clone());
    }
    copy->TypedBehaviours = TypedBehaviours;
    copy->_behaviours = _behaviours;
    return copy;
}

Ref<NetworkScene> NetworkScene::DeepClone() const {
    const auto copy = Velder::Make<NetworkScene>(_context);
    for (const auto& obj : _objects.Values()) {
        copy->AddObject(obj->DeepClone());
    }
    // Needs a live container, so a disposed scene cannot be deep-cloned.
    copy->TypedBehaviours = TypedBehaviours->CloneContainer();
    copy->_behaviours = copy->TypedBehaviours;
    return copy;
}

void NetworkScene::Dispose() {
    for (const auto& obj : _objects.Values()) {
        obj->Dispose();
    }
    if (const auto typed = std::exchange(TypedBehaviours, nullptr)) {
        typed->Dispose();
    }
    if (const auto behaviours = std::exchange(_behaviours, nullptr)) {
        behaviours->Dispose();
    }
    // Listeners are dropped so that they do not follow the scene into its next use from the pool.
    OnObjectAdded.Clear();
    OnObjectRemoved.Clear();
    _behaviourObserver->Clear();
    Clear();
    _context->Pool()->Return(Ref<NetworkScene>(this));
}

int NetworkScene::GetHashCode() const {
    // An empty scene hashes to 0; local objects count as well.
    int hash = 0;
    for (const auto& entry : _objects) {
        hash = Utils::CryptographyUtils::HashCombine(hash, entry.second->GetHashCode());
    }
    return hash;
}

void SyncGroup::AddObject(const Ref<NetworkVelderEntity>& obj) {
    // `Add` throws on a held id, so the test is what makes a repeated call harmless; the first
    // object stays.
    if (!_objects.Contains(obj->Id)) {
        _objects.Add(obj->Id, obj);
    }
}

} // namespace Tessaro::Multiplayer

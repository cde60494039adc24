/*
 * Builds, updates, copies and tears down the objects of a replicated scene, drawing containers,
 * observers and transforms from the context's pool when there is a context. The observer notes
 * what enters or leaves an object's container, and `UpdatePendingLogic` later acts on those notes,
 * so a caller has to run that pass besides `Update`. `TypedBehaviours` is what the object updates
 * and ends; `_behaviours` is what lookups read, and after `Copy` it is another object's container.
 * `Init` gives an object its id and transform, and must run again after `Dispose`, which empties
 * these references.
 */
#include "framework/multiplayer/entities/network_velder_entity.h"

#include "framework/core/hashing/cryptography_utils.h"
#include "framework/multiplayer/scene/network_scene_context.h"
#include "framework/multiplayer/transform/transform.h"

namespace Tessaro::Multiplayer {

using Utils::CryptographyUtils::HashCombine;
using Velder::Ref;

namespace {

// Without a context there is no pool to ask, so a new instance is made and callers need no branch
// of their own.
template <class T>
Ref<T> FromPool(const Ref<NetworkSceneContext>& context) {
    return context ? context->Pool()->Get<T>() : Velder::Make<T>();
}

template <class Each>
void ForEachBehaviour(const Ref<NetworkVelderEntity::BehaviourContainer>& container, Each each) {
    if (!container) {
        return;
    }
    // A snapshot, since a behaviour may add or remove behaviours meanwhile.
    std::vector<Ref<INetworkBehaviour>> snapshot;
    for (const auto& b : container->GetEnumerator(snapshot)) {
        if (b) {
            each(b);
        }
    }
}

} // namespace

// Two absent objects are equal, an absent and a present one are not. A local object with id -7
// never equals the replicated object 7, since the signed ids are compared.
bool NetworkVelderEntity::Compare(const NetworkVelderEntity* a, const NetworkVelderEntity* b) {
    if (a == nullptr || b == nullptr) {
        return a == b;
    }
    return a->Id == b->Id && Transform::Compare(a->Transform.Get(), b->Transform.Get());
}

// Members are initialised in the order of their declaration, `TypedBehaviours` before
// `_behaviours`, so both refer to the same container here. Swapping the declarations would copy an
// empty reference.
NetworkVelderEntity::NetworkVelderEntity()
    : TypedBehaviours(Velder::Make<BehaviourContainer>()),
      _behaviours(TypedBehaviours),
      _behaviourObserver(Velder::Make<BehaviourObserver>()) {
    _behaviourObserver->Init(TypedBehaviours);
}

NetworkVelderEntity::NetworkVelderEntity(const Ref<NetworkSceneContext>& context)
    : TypedBehaviours(FromPool<BehaviourContainer>(context)),
      _behaviours(TypedBehaviours),
      _context(context),
      _behaviourObserver(FromPool<BehaviourObserver>(context)) {
    // The observer has to watch the container before anything is added, because
    // `UpdatePendingLogic` learns of new behaviours only from it.
    _behaviourObserver->Init(TypedBehaviours);
}

Ref<NetworkVelderEntity> NetworkVelderEntity::Init(const Ref<NetworkSceneContext>& context, int id,
                                                   bool isServerVelderEntity,
                                                   const Ref<Multiplayer::Transform>& transform, std::uint8_t type,
                                                   bool local, int syncGroup) {
    BehavioursAdded = false;
    // Set before the transform and the behaviours are made, since `PooledTransform` reads the pool
    // from this field.
    _context = context;
    // Listeners from an earlier use are dropped first, so the group assigned next does not reach
    // them.
    SyncGroupChanged.Clear();
    SetSyncGroup(syncGroup);
    IsServerVelderEntity = isServerVelderEntity;
    if (id < 1) {
        throw Velder::ArgumentException("NetworkVelderEntity id needs to be positive.");
    }
    Type = type;
    Local = local;
    // The sign marks a local object: id 7 becomes -7, and `UniqueId` turns it back into 7.
    Id = local ? -id : id;
    Transform = PooledTransform(transform);
    // An object that was disposed before it came back from the pool needs behaviours of its own again.
    if (!TypedBehaviours) {
        TypedBehaviours = FromPool<BehaviourContainer>(context);
        _behaviourObserver = FromPool<BehaviourObserver>(context);
        _behaviourObserver->Init(TypedBehaviours);
    }
    // Points lookups back at the object's own behaviours, in case an earlier `Copy` had left them
    // on another object's.
    _behaviours = TypedBehaviours;
    return Self();
}

Ref<NetworkVelderEntity> NetworkVelderEntity::Init(const Ref<NetworkSceneContext>& context, int id,
                                                   bool isServerVelderEntity,
                                                   const Ref<Multiplayer::Transform>& transform, std::uint8_t type,
                                                   bool local, const Ref<BehaviourContainer>& typedBehaviours,
                                                   const Ref<BehaviourObserver>& behaviourObserver, int syncGroup) {
    // The basic setup runs first and may fetch a container of its own; the given one then replaces
    // it for both updates and lookups.
    Init(context, id, isServerVelderEntity, transform, type, local, syncGroup);
    TypedBehaviours = typedBehaviours;
    _behaviours = typedBehaviours;
    // A given observer is shared along with its pending entries: whichever object runs
    // `UpdatePendingLogic` first takes and clears them for both.
    _behaviourObserver =
        behaviourObserver ? behaviourObserver : FromPool<BehaviourObserver>(context)->Init(typedBehaviours);
    return Self();
}

void NetworkVelderEntity::SetSyncGroup(int syncGroup) {
    // The new value is stored before the event is raised, so a handler that reads `SyncGroup` sees
    // the new group. Setting the current group again raises nothing.
    const int previous = std::exchange(_syncGroup, syncGroup);
    if (previous != syncGroup) {
        SyncGroupChanged.Raise(Self());
    }
}

Ref<INetworkBehaviour> NetworkVelderEntity::AddBehaviour(const Ref<INetworkBehaviour>& behaviour,
                                                         const Velder::Type& type) {
    // The owner is set before the container receives the behaviour, so whatever reacts to the
    // addition already finds it. Waking and starting wait for `UpdatePendingLogic`.
    behaviour->SetVelderEntity(Self());
    TypedBehaviours->Add(behaviour, type);
    return behaviour;
}

void NetworkVelderEntity::AddBehaviours(const std::vector<Ref<INetworkBehaviour>>& bs,
                                        const std::vector<const Velder::Type*>& types) {
    // The shorter list decides: three behaviours with two types add at most two.
    for (std::size_t index = 0; index < bs.size() && index < types.size(); ++index) {
        if (bs[index]) {
            AddBehaviour(bs[index], *types[index]);
        }
    }
}

void NetworkVelderEntity::AddClonedBehaviours(const std::vector<Ref<INetworkBehaviour>>& bs,
                                              const std::vector<const Velder::Type*>& types) {
    for (std::size_t index = 0; index < bs.size() && index < types.size(); ++index) {
        if (!bs[index]) {
            continue;
        }
        // `Clone` gives no usable behaviour for a class that cannot be cloned, which ends the call
        // with an exception. Clones added for earlier entries stay in the object.
        const auto clone = bs[index]->Clone().As<INetworkBehaviour>();
        if (!clone) {
            throw Velder::ArgumentException("Class " + bs[index].AsObject()->GetType().FullName() +
                                            " is not ICloneable.");
        }
        AddBehaviour(clone, *types[index]);
    }
}

void NetworkVelderEntity::UpdatePendingLogic() {
    if (!_behaviourObserver) {
        return;
    }
    // Taken out first: what the hooks add or remove waits for the next pass.
    const std::vector<Ref<INetworkBehaviour>> added = _behaviourObserver->Added();
    const std::vector<Ref<INetworkBehaviour>> removed = _behaviourObserver->Removed();
    _behaviourObserver->Clear();
    for (const auto& b : added) {
        // Set again for behaviours that reached the container without `AddBehaviour`; with a
        // shared container the owner becomes the object that runs this pass.
        b->SetVelderEntity(Self());
        b->OnAwake();
        // Stays set after the pass; `Init` is what clears it.
        BehavioursAdded = true;
    }
    // A second loop, so that `OnStart` of one behaviour can rely on `OnAwake` having run on the
    // others added in the same pass.
    for (const auto& b : added) {
        OnBehaviourAdded(b);
    }
    for (const auto& b : removed) {
        OnBehaviourRemoved(b);
    }
}

// Because the walk uses a snapshot, a behaviour removed by an earlier one is still updated this
// time, and one added meanwhile is first updated in a later call.
void NetworkVelderEntity::Update(float dt) {
    ForEachBehaviour(TypedBehaviours, [dt](const Ref<INetworkBehaviour>& b) { b->Update(dt); });
}

void NetworkVelderEntity::OnDestroy() {
    ForEachBehaviour(TypedBehaviours, [](const Ref<INetworkBehaviour>& b) { b->OnDestroy(); });
}

// This call is what starts a behaviour, so an override that leaves it out has to call `OnStart`
// itself.
void NetworkVelderEntity::OnBehaviourAdded(const Ref<INetworkBehaviour>& behaviour) {
    behaviour->OnStart();
}

void NetworkVelderEntity::OnBehaviourRemoved(const Ref<INetworkBehaviour>& behaviour) {
    behaviour->OnDestroy();
}

// Passes `UniqueId` rather than `Id`, because `Init` rejects ids below 1 and applies the sign
// itself: -7 goes in as 7 with `Local` set and comes out as -7.
Ref<NetworkVelderEntity> NetworkVelderEntity::Clone() {
    return FromPool<NetworkVelderEntity>(_context)->Init(_context, UniqueId(), IsServerVelderEntity, Transform, Type,
                                                         Local, TypedBehaviours, _behaviourObserver, _syncGroup);
}

// The absent observer makes `Init` take another from the pool for the cloned container, so pending
// entries are not shared with this object.
Ref<NetworkVelderEntity> NetworkVelderEntity::DeepClone() {
    const auto behaviours = TypedBehaviours->CloneContainer();
    return FromPool<NetworkVelderEntity>(_context)->Init(_context, UniqueId(), IsServerVelderEntity, Transform, Type,
                                                         Local, behaviours, nullptr, _syncGroup);
}

void NetworkVelderEntity::Copy(const Ref<NetworkVelderEntity>& other) {
    if (!other) {
        return;
    }
    _context = other->_context;
    Id = other->Id;
    Type = other->Type;
    Local = other->Local;
    // Assigned directly, so a copy does not raise `SyncGroupChanged` as `SetSyncGroup` would.
    _syncGroup = other->_syncGroup;
    // An existing transform is kept and overwritten in place, so references to it stay valid; if
    // `other` has none, the present values remain.
    if (!Transform) {
        Transform = PooledTransform(other->Transform);
    } else if (other->Transform) {
        Transform->Copy(*other->Transform);
    }
    // Only lookups follow `other` from here on. `Update` and `OnDestroy` still walk this object's
    // own `TypedBehaviours`.
    _behaviours = other->_behaviours;
}

void NetworkVelderEntity::DeepCopy(const Ref<NetworkVelderEntity>& other) {
    Copy(other);
    if (other && TypedBehaviours && other->TypedBehaviours) {
        TypedBehaviours->Copy(*other->TypedBehaviours);
    }
}

void NetworkVelderEntity::Dispose() {
    // The field is emptied before the container is disposed, so a nested or repeated call finds
    // nothing left to do. The empty field also tells `Init` to fetch a new container.
    if (const auto typed = std::exchange(TypedBehaviours, nullptr)) {
        typed->Dispose();
    }
    if (const auto behaviours = std::exchange(_behaviours, nullptr)) {
        behaviours->Dispose();
    }
    if (const auto transform = std::exchange(Transform, nullptr)) {
        // Reset before it goes back, so the next taker does not see this object's placement.
        // Without a context the reference is simply dropped.
        transform->Reset();
        if (_context) {
            _context->Pool()->Return(transform);
        }
    }
    if (const auto observer = std::exchange(_behaviourObserver, nullptr)) {
        observer->Dispose();
    }
    Invalid = false;
    Type = 0;
    Id = 0;
    Local = false;
    _syncGroup = 0;
    IsServerVelderEntity = false;
}

// Built from values that change as the object moves, so the hash is no stable key for a hashed
// container. Behaviours count here though `Compare` ignores them, so two objects it finds equal
// may hash differently.
int NetworkVelderEntity::GetHashCode() const {
    return HashCombine(HashCombine(Id, Transform ? Transform->GetHashCode() : 0),
                       _behaviours ? _behaviours->GetHashCode() : 0);
}

// The kind is an 8-bit number that `std::to_string` widens to an integer, so a local object 7 of
// kind 3 starts as "[NetworkVelderEntity:-7(3) ".
std::string NetworkVelderEntity::ToString() const {
    return "[NetworkVelderEntity:" + std::to_string(Id) + "(" + std::to_string(Type) + ") " +
           (Transform ? Transform->ToString() : std::string()) + "]";
}

// Returns a separate instance, so later changes to `source` do not move this object. The reset
// covers whatever state an instance from the pool holds.
Ref<Multiplayer::Transform> NetworkVelderEntity::PooledTransform(const Ref<Multiplayer::Transform>& source) const {
    const auto transform = FromPool<Multiplayer::Transform>(_context);
    if (source) {
        transform->Copy(*source);
    } else {
        transform->Reset();
    }
    return transform;
}

} // namespace Tessaro::Multiplayer

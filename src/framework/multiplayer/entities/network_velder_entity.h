#pragma once

#include "engine/core/event.h"
#include "framework/multiplayer/behaviours/network_behaviour_container_observer.h"

namespace Tessaro::Multiplayer {

class NetworkSceneContext;
class Transform;

/// One object of the replicated scene: an id, the game's kind for it, where it stands, and the behaviours that give
/// it its logic. Replicated objects have positive ids; an object that exists only on this peer has the negated id.
class NetworkVelderEntity : public Velder::Object, public INetworkBehaviourProvider, public IDisposable {
public:
    using BehaviourContainer = NetworkBehaviourContainer<INetworkBehaviour>;
    using BehaviourObserver = NetworkBehaviourContainerObserver<INetworkBehaviour>;
    /// What a scene copy does with each pair of objects that share an id.
    using PairOperation = Velder::Delegate<void(const Velder::Ref<NetworkVelderEntity>& go1,
                                                const Velder::Ref<NetworkVelderEntity>& go2)>;

    static bool IsNullOrInvalid(const Velder::Ref<NetworkVelderEntity>& go) { return !go || go->Invalid; }
    /// Equal ids and transforms within the tolerance; kinds and behaviours do not count.
    static bool Compare(const NetworkVelderEntity* a, const NetworkVelderEntity* b);

    /// With a container and an observer of its own.
    NetworkVelderEntity();
    /// With a container and an observer from the context's pool.
    explicit NetworkVelderEntity(const Velder::Ref<NetworkSceneContext>& context);

    /// Throws `ArgumentException` for an id below 1. The transform is copied; without one the object stands at the
    /// origin.
    Velder::Ref<NetworkVelderEntity> Init(const Velder::Ref<NetworkSceneContext>& context, int id,
                                          bool isServerVelderEntity, const Velder::Ref<Transform>& transform,
                                          std::uint8_t type, bool local, int syncGroup);
    /// The same, sharing the given behaviours; without an observer one from the pool watches them.
    Velder::Ref<NetworkVelderEntity> Init(const Velder::Ref<NetworkSceneContext>& context, int id,
                                          bool isServerVelderEntity, const Velder::Ref<Transform>& transform,
                                          std::uint8_t type, bool local,
                                          const Velder::Ref<BehaviourContainer>& typedBehaviours,
                                          const Velder::Ref<BehaviourObserver>& behaviourObserver, int syncGroup);

    /// Raised when `SyncGroup` changes value.
    Velder::Event<Velder::Ref<NetworkVelderEntity>> SyncGroupChanged;

    int SyncGroup() const { return _syncGroup; }
    void SetSyncGroup(int syncGroup);
    /// The id without the sign of a local object.
    int UniqueId() const { return Local ? -Id : Id; }
    const Velder::Ref<NetworkSceneContext>& Context() const { return _context; }
    void SetContext(const Velder::Ref<NetworkSceneContext>& context) { _context = context; }
    Velder::Ref<INetworkBehaviourContainer> Behaviours() const override { return _behaviours; }
    void SetBehaviours(const Velder::Ref<INetworkBehaviourContainer>& behaviours) { _behaviours = behaviours; }

    Velder::Ref<INetworkBehaviour> AddBehaviour(const Velder::Ref<INetworkBehaviour>& behaviour,
                                                const Velder::Type& type);
    template <class T>
    Velder::Ref<T> AddBehaviour(const Velder::Ref<T>& behaviour) {
        AddBehaviour(behaviour, Velder::TypeOf<T>());
        return behaviour;
    }
    /// Walks both lists in step; an absent behaviour is skipped with its type.
    void AddBehaviours(const std::vector<Velder::Ref<INetworkBehaviour>>& bs,
                       const std::vector<const Velder::Type*>& types);
    /// Adds clones; throws `ArgumentException` for a behaviour that cannot be cloned.
    void AddClonedBehaviours(const std::vector<Velder::Ref<INetworkBehaviour>>& bs,
                             const std::vector<const Velder::Type*>& types);

    template <class T>
    Velder::Ref<T> GetBehaviour() const {
        return _behaviours ? _behaviours->Get<T>() : nullptr;
    }

    /// Wakes and starts the behaviours added since the last pass, all woken before any is started, and ends those
    /// removed since.
    void UpdatePendingLogic();
    virtual void Update(float dt);
    /// Ends every behaviour, as when the object leaves for good.
    virtual void OnDestroy();
    virtual void OnBehaviourAdded(const Velder::Ref<INetworkBehaviour>& behaviour);
    virtual void OnBehaviourRemoved(const Velder::Ref<INetworkBehaviour>& behaviour);
    void Invalidate() { Invalid = true; }

    /// A copy that shares the behaviours and their observer with this object.
    Velder::Ref<NetworkVelderEntity> Clone();
    /// A copy with clones of the cloneable behaviours.
    Velder::Ref<NetworkVelderEntity> DeepClone();
    /// Takes id, kind and placement, and views `other`'s behaviours without taking them.
    virtual void Copy(const Velder::Ref<NetworkVelderEntity>& other);
    /// `Copy`, and also copies the values of `other`'s behaviours into this object's own.
    virtual void DeepCopy(const Velder::Ref<NetworkVelderEntity>& other);
    /// Disposes the behaviours and hands the transform back; the object itself is not pooled.
    void Dispose() override;

    int GetHashCode() const;
    std::string ToString() const;

    bool Invalid = false;
    bool BehavioursAdded = false;
    std::uint8_t Type = 0;
    int Id = 0;
    Velder::Ref<Multiplayer::Transform> Transform;
    bool Local = false;
    bool IsServerVelderEntity = false;
    Velder::Ref<BehaviourContainer> TypedBehaviours;

private:
    Velder::Ref<NetworkVelderEntity> Self() { return Velder::Ref<NetworkVelderEntity>(this); }
    Velder::Ref<Multiplayer::Transform> PooledTransform(const Velder::Ref<Multiplayer::Transform>& source) const;

    int _syncGroup = 0;
    Velder::Ref<INetworkBehaviourContainer> _behaviours;
    Velder::Ref<NetworkSceneContext> _context;
    Velder::Ref<BehaviourObserver> _behaviourObserver;
};

} // namespace Tessaro::Multiplayer

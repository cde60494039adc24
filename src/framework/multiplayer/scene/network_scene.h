#pragma once

#include "engine/core/ordered_map.h"
#include "framework/multiplayer/entities/network_velder_entity.h"

namespace Tessaro::Multiplayer {

class NetworkSceneContext;

/// The replicated world of a match: every object by id, and the behaviours of the scene as a whole. The server keeps
/// earlier states as copies to write differences against; each client applies those differences to its own copy.
/// The tables keep the order in which objects were added, which is the order they go on the wire.
class NetworkScene : public Velder::Object, public INetworkBehaviourProvider, public IDisposable {
public:
    using BehaviourContainer = NetworkBehaviourContainer<INetworkSceneBehaviour>;
    using BehaviourObserver = NetworkBehaviourContainerObserver<INetworkSceneBehaviour>;
    using Objects = Velder::OrderedMap<int, Velder::Ref<NetworkVelderEntity>>;

    static constexpr int InitialObjectId = 1;

    /// Equal when both hold the same ids with objects that compare equal; scene behaviours do not count.
    static bool Compare(const NetworkScene* a, const NetworkScene* b);

    explicit NetworkScene(const Velder::Ref<NetworkSceneContext>& context);

    const Velder::Ref<NetworkSceneContext>& Context() const { return _context; }
    void SetContext(const Velder::Ref<NetworkSceneContext>& context) { _context = context; }
    Velder::Ref<INetworkBehaviourContainer> Behaviours() const override { return _behaviours; }
    int FreeObjectId() const { return _freeObjectId; }
    int ObjectsCount() const { return static_cast<int>(_objects.size()); }
    int SyncObjectsCount() const { return static_cast<int>(SyncObjects.size()); }

    Velder::Event<Velder::Ref<NetworkVelderEntity>> OnObjectAdded;
    Velder::Event<Velder::Ref<NetworkVelderEntity>> OnObjectRemoved;

    /// A new id, never handed out before since the last `Clear`.
    int ProvideObjectId() { return ++_freeObjectId; }
    /// Throws `ArgumentException` for an id that the scene holds already.
    virtual void AddObject(const Velder::Ref<NetworkVelderEntity>& obj);
    /// Takes the object out and marks it invalid, without disposing it. False when the scene does not hold it.
    bool RemoveObject(const Velder::Ref<NetworkVelderEntity>& go);
    bool RemoveObject(int id) { return RemoveObject(FindObject(id)); }
    Velder::Ref<NetworkVelderEntity> FindObject(int id) const { return _objects.GetOr(id); }
    const Objects& GetObjectEnumerator() const { return _objects; }
    /// Fill `result` and return it, so that the caller may add and remove while iterating.
    const std::vector<Velder::Ref<NetworkVelderEntity>>&
    GetObjectEnumerator(std::vector<Velder::Ref<NetworkVelderEntity>>& result) const;
    const std::vector<Velder::Ref<NetworkVelderEntity>>&
    GetSyncObjectEnumerator(std::vector<Velder::Ref<NetworkVelderEntity>>& result) const;
    /// Forgets every object, without disposing any.
    void Clear();

    void AddBehaviour(const Velder::Ref<INetworkSceneBehaviour>& b);
    void AddBehaviours(const std::vector<Velder::Ref<INetworkSceneBehaviour>>& bs);
    template <class T>
    Velder::Ref<T> GetBehaviour() const {
        return TypedBehaviours ? TypedBehaviours->Get<T>() : nullptr;
    }

    /// Starts the scene behaviours added since the last pass, ends those removed, and introduces the objects added
    /// since to every scene behaviour.
    void UpdatePendingLogic();
    void Update(float dt);
    virtual void OnBehaviourAdded(const Velder::Ref<INetworkSceneBehaviour>& b);
    virtual void OnBehaviourRemoved(const Velder::Ref<INetworkSceneBehaviour>& b);

    /// Makes the replicated objects those of `other`: existing ones by `customObjectCopy` (else their own `Copy`),
    /// missing ones as shallow clones, then drops those that `other` lacks. Scene behaviours stay.
    virtual void Copy(const Velder::Ref<NetworkScene>& other, const NetworkVelderEntity::PairOperation& newObjectCopy,
                      const NetworkVelderEntity::PairOperation& customObjectCopy);
    /// The same with values independent of `other`, its scene behaviours included.
    virtual void DeepCopy(const Velder::Ref<NetworkScene>& other);
    /// Shares this scene's behaviour container.
    Velder::Ref<NetworkScene> Clone() const;
    Velder::Ref<NetworkScene> DeepClone() const;
    /// Disposes every object and behaviour and hands the scene to the pool.
    void Dispose() override;

    int GetHashCode() const;

    Objects SyncObjects;
    Velder::Ref<BehaviourContainer> TypedBehaviours;

private:
    template <class Operation>
    void CopyObjects(const Velder::Ref<NetworkScene>& other, Operation copyPair);

    Velder::Ref<NetworkSceneContext> _context;
    Objects _objects;
    int _freeObjectId = InitialObjectId;
    Velder::Ref<INetworkBehaviourContainer> _behaviours;
    Velder::Ref<BehaviourObserver> _behaviourObserver;
    std::vector<Velder::Ref<NetworkVelderEntity>> _pendingAfterVelderEntityAddedList;
};

/// The scene state that a client's action is judged against: the live scene, the state the client saw, how old that
/// is and the age allowed.
class NetworkSceneMemento final : public Velder::Object {
public:
    explicit NetworkSceneMemento(Velder::Ref<NetworkScene> currentScene)
        : CurrentScene(currentScene), OldScene(std::move(currentScene)) {}
    NetworkSceneMemento(Velder::Ref<NetworkScene> currentScene, Velder::Ref<NetworkScene> oldScene, float delta,
                        float threshold, std::uint8_t clientId)
        : CurrentScene(std::move(currentScene)),
          OldScene(std::move(oldScene)),
          Delta(delta),
          Threshold(threshold),
          ClientId(clientId) {}

    const Velder::Ref<NetworkScene> CurrentScene;
    const Velder::Ref<NetworkScene> OldScene;
    const float Delta = 0;
    const float Threshold = 1;
    const std::uint8_t ClientId = 0;
};

struct SyncGroupSettings {
    static void Describe(Velder::TypeBuilder<SyncGroupSettings>& type);

    float SyncInterval = 0;
};

/// Objects that are sent together, and the time since they last were.
class SyncGroup final : public Velder::Object {
public:
    bool CanSync() const { return _timeSinceLastSync >= Settings.SyncInterval; }
    float TimeSinceLastSync() const { return _timeSinceLastSync; }
    /// Nothing happens for an id that the group holds already.
    void AddObject(const Velder::Ref<NetworkVelderEntity>& obj);
    bool RemoveObject(int objId) { return _objects.Remove(objId); }
    void Update(float dt) { _timeSinceLastSync += dt; }
    void ResetTimer() { _timeSinceLastSync = 0; }

    SyncGroupSettings Settings;

private:
    Velder::OrderedMap<int, Velder::Ref<NetworkVelderEntity>> _objects;
    float _timeSinceLastSync = 0;
};

} // namespace Tessaro::Multiplayer

#pragma once

#include "framework/collections/containers/component_container.h"
#include "framework/collections/pooling/pooled_collection.h"
#include "framework/core/scheduling/updateable.h"
#include "framework/multiplayer/networkmodel/transform.h"

#include <optional>

namespace Tessaro::NetworkModel {

class NetworkScene;
class NetworkVelderEntity;

/// A component of an object of the fixed-point scene.
class INetworkBehaviour : public IDisposable, public Utils::IDeltaUpdateable<int> {
public:
    virtual void SetVelderEntity(const Velder::Ref<NetworkVelderEntity>& go) = 0;
    virtual void OnAdded() = 0;
    virtual void OnRemoved() = 0;
    virtual void OnObjectDestroyed() = 0;
};

/// Hears of every step of an object's life in a scene, and is updated before the objects.
class INetworkSceneDelegate : public Utils::IDeltaUpdateable<int> {
public:
    virtual void OnObjectInstantiated(const Velder::Ref<NetworkVelderEntity>& ngo) = 0;
    virtual void OnObjectAdded(const Velder::Ref<NetworkVelderEntity>& ngo) = 0;
    virtual void OnObjectDestroyed(const Velder::Ref<NetworkVelderEntity>& ngo) = 0;
    virtual void OnObjectRemoved(const Velder::Ref<NetworkVelderEntity>& ngo) = 0;
};

/// One object of the fixed-point scene: an id, the caller's kind for it, a transform and components.
class NetworkVelderEntity final : public Velder::Object,
                                  public Utils::IDeltaUpdateable<int>,
                                  public IDisposable,
                                  public Utils::IComponentContainerDelegate<INetworkBehaviour> {
public:
    using Behaviours = Utils::ComponentContainer<INetworkBehaviour>;

    static bool IsNullOrInvalid(const Velder::Ref<NetworkVelderEntity>& go) { return !go || go->Invalid; }

    explicit NetworkVelderEntity(const Velder::Ref<NetworkScene>& scene);

    /// Throws `InvalidOperationException` for an object that has an id already.
    void Init(int id, std::uint8_t type);
    void OnStart();
    void Update(int elapsed) override;
    /// Ends every component and empties the container.
    void OnDestroy();
    void Dispose() override;

    void OnAdded(const Velder::Ref<INetworkBehaviour>& behaviour) override;
    void OnRemoved(const Velder::Ref<INetworkBehaviour>& behaviour) override;

    Velder::Ref<NetworkScene> Scene() const { return _scene; }
    const Velder::Ref<Pooling::ObjectPool>& Pool() const;
    Behaviours& Components() { return *_behaviours; }

    /// Equal ids and transforms.
    friend bool operator==(const NetworkVelderEntity& a, const NetworkVelderEntity& b);
    bool Equals(const NetworkVelderEntity& other) const { return *this == other; }
    int GetHashCode() const;
    std::string ToString() const;

    bool Invalid = false;
    std::uint8_t Type = 0;
    int Id = 0;
    Velder::Ref<NetworkModel::Transform> Transform;

private:
    friend NetworkScene;

    /// Brings an object that came back from the pool to the state of a new one in `scene`.
    void Renew(const Velder::Ref<NetworkScene>& scene);

    Velder::Weak<NetworkScene> _scene;
    Velder::Ref<Pooling::ObjectPool> _pool;
    std::optional<Behaviours> _behaviours;
};

/// Objects placed in fixed point, on an integer clock. Creations and removals wait for the start of the next update,
/// so the object list never changes while the delegates and the objects are being updated.
class NetworkScene final : public Velder::Object, public Utils::IDeltaUpdateable<int> {
public:
    static constexpr int InitialObjectId = 1;

    /// Without a pool the scene makes its own, and disposes it with itself.
    explicit NetworkScene(Velder::Ref<Pooling::ObjectPool> pool = nullptr);

    int FreeObjectId() const { return _freeObjectId; }
    /// The live objects, in the order they were added.
    const std::vector<Velder::Ref<NetworkVelderEntity>>& Objects() const { return _objects->Items; }
    const Velder::Ref<Pooling::ObjectPool>& Pool() const { return _pool; }

    /// A delegate is held once.
    void RegisterDelegate(const Velder::Ref<INetworkSceneDelegate>& dlg);
    void UnregisterDelegate(const Velder::Ref<INetworkSceneDelegate>& dlg);

    /// The object joins the scene at the next update.
    Velder::Ref<NetworkVelderEntity> InstantiateObject(std::uint8_t type);
    /// An object still waiting to join is removed at once; a live one at the next update. False for an unknown id
    /// and for an object whose removal is already waiting.
    bool DestroyObject(int id);
    /// Only live objects.
    Velder::Ref<NetworkVelderEntity> FindObject(int id) const;
    void Update(int elapsed) override;
    void Dispose();

    /// The same objects, in any order.
    friend bool operator==(const NetworkScene& a, const NetworkScene& b);
    bool Equals(const NetworkScene& other) const { return *this == other; }
    int GetHashCode() const;

private:
    enum class ObjectChangeType { Add = 0, Remove = 1 };

    struct ObjectChange {
        Velder::Ref<NetworkVelderEntity> Object;
        ObjectChangeType ChangeType = ObjectChangeType::Add;
    };

    template <class Call>
    void TellDelegates(Call call) const;
    void RemoveEntity(const Velder::Ref<NetworkVelderEntity>& entity);

    int _freeObjectId = InitialObjectId;
    Velder::Ref<Pooling::ObjectPool> _pool;
    Velder::Ref<Pooling::PooledList<Velder::Ref<NetworkVelderEntity>>> _objects;
    Velder::Ref<Pooling::PooledList<Velder::Ref<INetworkSceneDelegate>>> _delegates;
    Velder::Ref<Pooling::PooledList<ObjectChange>> _objectChanges;
    bool _externalPool = false;
};

} // namespace Tessaro::NetworkModel

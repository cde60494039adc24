#pragma once

#include "engine/core/ordered_map.h"
#include "engine/scene/velder_behaviour.h"

namespace ObjectPool {

/// For components on the top entity of a pooled template.
class IRecyclable {
public:
    virtual ~IRecyclable() = default;

    virtual void OnSpawn() = 0;
    virtual void OnRecycle() = 0;
};

/// Keeps idle instances of templates for reuse, the longest idle first. There is one in a scene, and it goes with it.
class ObjectPool final : public Velder::VelderBehaviour {
    using EntityRef = Velder::Ref<Velder::VelderEntity>;

public:
    enum class StartupPoolModeEnum { Awake, Start, CallManually };

    struct StartupPool {
        static void Describe(Velder::TypeBuilder<StartupPool>& type);

        int size = 0;
        EntityRef prefab;
    };

    static void Describe(Velder::TypeBuilder<ObjectPool>& type);
    static ObjectPool& Instance();

    static void CreateStartupPools();
    /// Does nothing for a size of 0, or when the template has a pool already.
    static void CreatePool(const EntityRef& prefab, int initialPoolSize);

    /// The placement is local. A template without a pool gives a plain copy, and one warning.
    static EntityRef Spawn(const EntityRef& prefab, const Velder::Ref<Velder::Transform>& parent = nullptr,
                           Velder::Vector3 position = {}, Velder::Quaternion rotation = {});
    /// At the top of the scene.
    static EntityRef Spawn(const EntityRef& prefab, Velder::Vector3 position, Velder::Quaternion rotation = {});
    /// Destroys what no pool handed out.
    static void Recycle(const EntityRef& obj);
    /// Puts an instance back among the idle ones of the template, whose pool must exist.
    static void Recycle(const EntityRef& obj, const EntityRef& prefab);
    /// Without a template, the instances of all.
    static void RecycleAll(const EntityRef& prefab = nullptr);

    static bool IsSpawned(const EntityRef& obj);
    static std::vector<EntityRef> GetPooled(const EntityRef& prefab);
    static std::vector<EntityRef> GetSpawned(const EntityRef& prefab);
    static int CountPooled(const EntityRef& prefab) { return static_cast<int>(GetPooled(prefab).size()); }
    static int CountSpawned(const EntityRef& prefab) { return static_cast<int>(GetSpawned(prefab).size()); }
    static int CountAllPooled();

    /// The emptied pool stays.
    static void DestroyPooled(const EntityRef& prefab);
    static void DestroyAll(const EntityRef& prefab);

    StartupPoolModeEnum StartupPoolMode = StartupPoolModeEnum::Awake;
    std::vector<StartupPool> StartupPools;

private:
    struct Pool {
        Velder::Ref<Velder::Transform> holder;
        std::vector<EntityRef> idle;
    };

    void Awake() override;
    void Start() override;

    static inline Velder::Weak<ObjectPool> _instance;

    Velder::OrderedMap<EntityRef, Pool> _pooledObjects;
    /// The template of each live instance.
    Velder::OrderedMap<EntityRef, EntityRef> _spawnedObjects;
    Velder::OrderedMap<EntityRef, bool> _nonPulledPrefabs;
    bool _startupPoolsCreated = false;
};

} // namespace ObjectPool

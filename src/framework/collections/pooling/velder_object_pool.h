#pragma once

#include "framework/collections/pooling/instance_pool.h"
#include "framework/core/singleton/velder_behaviour_singleton.h"

namespace Tessaro::Pooling {

/// Keeps inactive copies of templates ready, for things that come and go often. There is one pool for each template,
/// and all of them survive scene changes. `ObjectPoolExtensions` has the shorter forms, also for components.
class VelderObjectPool final : public Utils::VelderBehaviourSingleton<VelderObjectPool> {
public:
    using Pool = InstancePool;
    using EntityRef = Velder::Ref<Velder::VelderEntity>;
    using EntityList = std::vector<EntityRef>;

    enum class StartupPoolModeEnum { AWAKE, START };

    struct StartupPool {
        static void Describe(Velder::TypeBuilder<StartupPool>& type);

        int size = 0;
        EntityRef prefab;
    };

    static void Describe(Velder::TypeBuilder<VelderObjectPool>& type);

    /// An existing pool grows to that size. No template gives no pool.
    static Velder::Ref<Pool> CreatePool(const EntityRef& prefab, int initialPoolSize = 0);
    static bool IsPoolCreated(const EntityRef& prefab);

    /// Position and rotation are local. Without a parent the instance stays under the pool's holder.
    static EntityRef Spawn(const EntityRef& prefab, const Velder::Ref<Velder::Transform>& parent = nullptr,
                           Velder::Vector3 position = {}, Velder::Quaternion rotation = {});
    /// An entity that no pool made is destroyed.
    static void Recycle(const EntityRef& obj, bool keepWorldScale = true);
    static void RecycleAll(const EntityRef& prefab);
    static void RecycleAll();

    static bool IsSpawned(const EntityRef& obj);
    static bool IsInPoolAndInactive(const EntityRef& obj);
    static int CountInactive(const EntityRef& prefab);
    static int CountSpawned(const EntityRef& prefab);
    static int CountAllInactive();
    static EntityList& GetSpawned(const EntityRef& prefab, EntityList& list, bool appendList = false);
    static EntityList& GetInactive(const EntityRef& prefab, EntityList& list, bool appendList = false);

    /// Destroys the spawned instances too, but not the template.
    static void DestroyPool(const EntityRef& prefab);
    static void DestroyAll();

    /// Acts once.
    void CreateStartupPools();

    StartupPoolModeEnum StartupPoolMode = StartupPoolModeEnum::AWAKE;
    std::vector<StartupPool> StartupPools;

private:
    void SingletonAwakened() override;
    void SingletonStarted() override;

    bool _startupPoolsCreated = false;
};

} // namespace Tessaro::Pooling

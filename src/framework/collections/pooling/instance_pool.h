#pragma once

#include "engine/scene/velder_behaviour.h"

#include <map>

namespace Tessaro::Pooling {

/// The copies of one template. Those that are not spawned wait, inactive, under a holder entity.
class InstancePool final : public Velder::Object {
public:
    using EntityRef = Velder::Ref<Velder::VelderEntity>;

    /// The holder becomes a child of the host's entity.
    InstancePool(Velder::VelderBehaviour& host, EntityRef prefab, int initialQty);

    /// Every instance ever made or adopted, even one that was destroyed since.
    int Count() const { return static_cast<int>(_members.size()); }
    int CountInactive() const { return static_cast<int>(_inactive.size()); }
    int CountSpawned() const;
    bool IsMember(const EntityRef& obj) const { return _members.contains(obj->InstanceId()); }
    bool IsSpawned(const EntityRef& obj) const { return IsMember(obj) && _members.at(obj->InstanceId()).Spawned; }
    bool IsInactive(const EntityRef& obj) const { return IsMember(obj) && !IsSpawned(obj); }
    /// Both append to the list.
    void GetSpawned(std::vector<EntityRef>& list) const { AppendMembers(true, list); }
    void GetInactive(std::vector<EntityRef>& list) const { AppendMembers(false, list); }

    void Push(int numNewObjects);
    EntityRef Spawn(Velder::Vector3 pos, Velder::Quaternion rot, const Velder::Ref<Velder::Transform>& parent);
    /// Adopts a stranger, and ignores an instance that is already waiting.
    void Recycle(const EntityRef& obj, bool keepWorldScale);
    void RecycleAll();
    void Destroy();

private:
    struct ObjectState {
        Velder::Weak<Velder::VelderEntity> Obj;
        bool Spawned = false;
    };

    void AppendMembers(bool spawned, std::vector<EntityRef>& list) const;
    EntityRef PopLiving();

    int _nextId = 1;
    EntityRef _prefab;
    Velder::Weak<Velder::Transform> _parent;
    std::vector<Velder::Weak<Velder::VelderEntity>> _inactive;
    /// By instance id.
    std::map<int, ObjectState> _members;
};

} // namespace Tessaro::Pooling

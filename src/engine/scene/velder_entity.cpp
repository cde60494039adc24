/*
 * Implements entities and the searches that find them and their components. Nearly everything
 * rests on one pre-order walk, which a visitor ends by returning true; scene-wide searches run it
 * from each root, and ancestor searches climb parent by parent instead. Creation, activation,
 * adoption of components and moves between scenes are handed to `SceneLifecycle`, while names,
 * tags and layers are changed here. The walk reads live child lists, so a visitor must not alter
 * the hierarchy.
 */
#include "engine/scene/velder_entity.h"

#include "engine/core/reflection/type_builder.h"
#include "engine/scene/scene_lifecycle.h"

namespace Velder {

namespace {

std::uint64_t tagVersion = 0;

/// Walks an entity and the branches below it until `visit` says that it is done.
template <class Visit>
bool Walk(VelderEntity& entity, bool includeInactive, Visit& visit) {
    // The entity given is visited whatever its own active state; only the entities below it are
    // tested. Callers that care about the first one check it themselves, as `WalkScenes` does for
    // roots.
    if (visit(entity)) {
        return true;
    }
    for (Transform* child : entity.GetTransform()->ChildList()) {
        VelderEntity& next = *child->Entity();
        if ((includeInactive || next.IsActiveSelf()) && Walk(next, includeInactive, visit)) {
            return true;
        }
    }
    return false;
}

template <class Visit>
void WalkScenes(bool includeInactive, Visit visit) {
    for (VelderEntity* root : SceneLifecycle::Roots()) {
        if ((includeInactive || root->IsActiveSelf()) && Walk(*root, includeInactive, visit)) {
            return;
        }
    }
}

// Null for an entity at the top and for a destroyed one, whose transform is not touched.
VelderEntity* ParentOf(const VelderEntity& entity) {
    const Ref<Transform> parent = entity.IsDestroyed() ? nullptr : entity.GetTransform()->Parent();
    return parent ? parent->Entity().Get() : nullptr;
}

} // namespace

// With a list, the visitor never returns true, so the whole scope is covered and the result is
// null. Without one, the first match ends the search.
Object* Detail::SearchComponents(const VelderEntity* origin, const Type& type, SearchScope scope, bool includeInactive,
                                 std::vector<Object*>* all) {
    Object* first = nullptr;
    auto visit = [&](const VelderEntity& entity) {
        for (Component* component : entity.Components()) {
            if (!component->GetType().IsA(type)) {
                continue;
            }
            if (!all) {
                first = component;
                return true;
            }
            all->push_back(component);
        }
        return false;
    };

    if (scope == SearchScope::Scenes) {
        WalkScenes(includeInactive, visit);
    } else if (scope == SearchScope::Descendants && !origin->IsDestroyed()) {
        Walk(*const_cast<VelderEntity*>(origin), includeInactive, visit);
    } else {
        // Serves both `Self` and `Ancestors`: the last condition ends the loop after one visit
        // unless ancestors are wanted. A destroyed origin in a search of descendants also lands
        // here, and only its own component list is looked at.
        while (origin && !visit(*origin) && scope == SearchScope::Ancestors) {
            origin = ParentOf(*origin);
        }
    }
    return first;
}

void VelderEntity::Describe(TypeBuilder<VelderEntity>& type) {
    type.Property("active", &VelderEntity::IsActiveSelf, &VelderEntity::SetActive);
    type.Method("SetActive", &VelderEntity::SetActive);
}
VELDER_REGISTER(VelderEntity);

Ref<VelderEntity> VelderEntity::Create(std::string name, const Ref<Transform>& parent) {
    const Ref<VelderEntity> entity = SceneLifecycle::CreateDormant(std::move(name));
    // The new entity starts out dormant. Passing false to `SetParent` keeps its local values,
    // which puts it at the parent's origin; without a parent it has to be moved into the active
    // scene explicitly.
    if (parent) {
        entity->_layer = parent->Entity()->Layer();
        entity->_transform->SetParent(parent, false);
    } else {
        SceneLifecycle::MoveToScene({&entity, 1}, SceneLifecycle::ActiveScene());
    }
    return entity;
}

// The walk looks for the first name, and `Transform::Find` follows the rest from there. For
// "/a/b/c" the slash is cut off, a root called "a" is sought, and "b/c" is resolved below it.
Ref<VelderEntity> VelderEntity::Find(std::string_view path) {
    const bool fromTop = path.starts_with('/');
    path.remove_prefix(fromTop);
    const std::size_t slash = path.find('/');

    Ref<VelderEntity> found;
    WalkScenes(false, [&](VelderEntity& entity) {
        if (entity._name != path.substr(0, slash) || (fromTop && ParentOf(entity))) {
            return false;
        }
        const Ref<Transform> end =
            slash == std::string_view::npos ? entity._transform : entity._transform->Find(path.substr(slash + 1));
        // `Transform::Find` also returns inactive entities, so the end of the path is checked
        // here. If it is missing or inactive, the walk goes on to the next entity with the first
        // name.
        if (end && end->Entity()->_activeInHierarchy) {
            found = end->Entity();
        }
        return static_cast<bool>(found);
    });
    return found;
}

Ref<VelderEntity> VelderEntity::FindWithTag(std::string_view tag) {
    const std::vector<Ref<VelderEntity>> tagged = FindAllWithTag(tag);
    return tagged.empty() ? nullptr : tagged.front();
}

std::vector<Ref<VelderEntity>> VelderEntity::FindAllWithTag(std::string_view tag) {
    std::vector<Ref<VelderEntity>> tagged;
    WalkScenes(false, [&](VelderEntity& entity) {
        if (entity._tag == tag) {
            tagged.push_back(&entity);
        }
        return false;
    });
    return tagged;
}

// The test runs in the middle of the walk, so it must not add, remove or reorder entities.
std::vector<Ref<VelderEntity>> FindEntities(const std::function<bool(VelderEntity&)>& test) {
    std::vector<Ref<VelderEntity>> found;
    WalkScenes(false, [&](VelderEntity& entity) {
        if (test(entity)) {
            found.push_back(&entity);
        }
        return false;
    });
    return found;
}

VelderEntity::VelderEntity(std::string name) : _name(std::move(name)) {}

VelderEntity::~VelderEntity() = default;

void VelderEntity::SetName(std::string name) {
    _name = std::move(name);
}

void VelderEntity::SetTag(std::string tag) {
    // Setting the same tag again leaves the version alone, so results kept against it stay valid.
    if (tag != _tag) {
        _tag = std::move(tag);
        ++tagVersion;
    }
}

std::uint64_t VelderEntity::TagVersion() {
    return tagVersion;
}

void VelderEntity::SetLayer(int layer) {
    // Queries pick colliders by their layer.
    if (std::exchange(_layer, layer) != layer) {
        _transform->NoteChange();
    }
}

// Inactive entities are included, and the visitor returns false throughout so that the walk
// reaches the whole branch.
void VelderEntity::SetLayerRecursively(int layer) {
    auto visit = [layer](VelderEntity& entity) {
        entity.SetLayer(layer);
        return false;
    };
    Walk(*this, true, visit);
}

// Built by recursion up to the top: a "Hand" below "Arm" below a root "Body" gives
// "Body/Arm/Hand".
std::string VelderEntity::Path() const {
    const VelderEntity* parent = ParentOf(*this);
    return parent ? parent->Path() + "/" + _name : _name;
}

void VelderEntity::SetActive(bool active) {
    // The new value is stored before the refresh, which runs only if the value really changed.
    if (std::exchange(_activeSelf, active) != active) {
        SceneLifecycle::Refresh(*this);
    }
}

bool VelderEntity::IsTemplate() const {
    return SceneLifecycle::SceneOf(*this) == SceneLifecycle::DormantScene;
}

Ref<Component> VelderEntity::AddComponent(const Type& type) {
    // Checked before anything is created, so a wrong type throws and leaves the entity as it was.
    if (!type.IsA(TypeOf<Component>())) {
        throw ArgumentException(type.FullName() + " is not a component");
    }
    const Ref<Component> component = type.Create().As<Component>();
    Adopt(*component);
    return component;
}

Ref<Component> VelderEntity::GetComponent(const Type& type) const {
    // The downcast holds because the search returns nothing but pointers taken from component
    // lists.
    return static_cast<Component*>(Detail::SearchComponents(this, type, Detail::SearchScope::Self, true));
}

void VelderEntity::Adopt(Component& component) {
    SceneLifecycle::Adopt(*this, component);
}

bool VelderEntity::SendMessage(std::string_view method) {
    return SendMessage(method, {});
}

bool VelderEntity::SendMessage(std::string_view method, const MethodArgument& argument) {
    bool received = false;
    // `GetComponents` returns a list of its own, so a called method may add or remove components
    // without upsetting the loop. Ones added meanwhile do not get the message, and an entry that
    // has become null is skipped.
    for (const Ref<Component>& component : GetComponents<Component>()) {
        if (const Method* found = component ? component->GetType().FindMethod(method) : nullptr) {
            found->Invoke(*component, argument);
            received = true;
        }
    }
    return received;
}

bool VelderEntity::SendMessageUpwards(std::string_view method) {
    return SendMessageUpwards(method, {});
}

bool VelderEntity::SendMessageUpwards(std::string_view method, const MethodArgument& argument) {
    bool received = false;
    // The parent is looked up only after the entity's own components have been called, so a method
    // that reparents the entity changes where the message goes next. Receiving it does not stop
    // the climb.
    for (VelderEntity* entity = this; entity; entity = ParentOf(*entity)) {
        received |= entity->SendMessage(method, argument);
    }
    return received;
}

void DontDestroyOnLoad(const Ref<VelderEntity>& entity) {
    // Null, children and templates are ignored.
    if (entity && !ParentOf(*entity) && !entity->IsTemplate()) {
        SceneLifecycle::MoveToScene({&entity, 1}, SceneLifecycle::PersistentScene);
    }
}

} // namespace Velder

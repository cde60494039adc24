#pragma once

#include "engine/scene/scene_object.h"

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace Velder {

class Component;
class Transform;
class VelderEntity;
struct MethodArgument;

namespace Detail {

enum class SearchScope { Self, Ancestors, Descendants, Scenes };

/// Gives the first match; or, with a list, appends all of them. `origin` is unused in a search of the scenes.
Object* SearchComponents(const VelderEntity* origin, const Type& type, SearchScope scope, bool includeInactive,
                         std::vector<Object*>* all = nullptr);

template <class T>
Ref<T> FindComponent(const VelderEntity* origin, SearchScope scope, bool includeInactive) {
    return Cast<T>(SearchComponents(origin, TypeOf<T>(), scope, includeInactive));
}

template <class T>
std::vector<Ref<T>> FindComponents(const VelderEntity* origin, SearchScope scope, bool includeInactive) {
    std::vector<Object*> found;
    SearchComponents(origin, TypeOf<T>(), scope, includeInactive, &found);
    std::vector<Ref<T>> result(found.size());
    for (std::size_t i = 0; i < found.size(); ++i) {
        result[i] = Cast<T>(found[i]);
    }
    return result;
}

} // namespace Detail

/// The searches that entities and components share. `T` is a class, a base or an interface.
///
/// Each search begins with the entity itself, active or not. Descendants come in pre-order, and an inactive one hides
/// its whole branch unless `includeInactive` is set.
template <class Self>
class ComponentQueries {
public:
    template <class T>
    Ref<T> GetComponent() const {
        return Detail::FindComponent<T>(Origin(), Detail::SearchScope::Self, true);
    }
    template <class T>
    std::vector<Ref<T>> GetComponents() const {
        return Detail::FindComponents<T>(Origin(), Detail::SearchScope::Self, true);
    }
    template <class T>
    Ref<T> GetComponentInChildren(bool includeInactive = false) const {
        return Detail::FindComponent<T>(Origin(), Detail::SearchScope::Descendants, includeInactive);
    }
    template <class T>
    std::vector<Ref<T>> GetComponentsInChildren(bool includeInactive = false) const {
        return Detail::FindComponents<T>(Origin(), Detail::SearchScope::Descendants, includeInactive);
    }
    template <class T>
    Ref<T> GetComponentInParent() const {
        return Detail::FindComponent<T>(Origin(), Detail::SearchScope::Ancestors, true);
    }
    template <class T>
    std::vector<Ref<T>> GetComponentsInParent() const {
        return Detail::FindComponents<T>(Origin(), Detail::SearchScope::Ancestors, true);
    }

private:
    const VelderEntity* Origin() const { return &*static_cast<const Self*>(this)->Entity(); }
};

/// A named node of a scene or of a template, with a transform and an ordered list of components.
class VelderEntity final : public SceneObject, public ComponentQueries<VelderEntity> {
public:
    static void Describe(TypeBuilder<VelderEntity>& type);

    /// An empty, active entity: at the origin of its parent, whose layer it takes, or at the top of the active scene.
    static Ref<VelderEntity> Create(std::string name = "New Entity", const Ref<Transform>& parent = nullptr);
    /// Among the active entities of the loaded scenes: by name or "a/b" path, which a leading "/" ties to the top.
    static Ref<VelderEntity> Find(std::string_view path);
    static Ref<VelderEntity> FindWithTag(std::string_view tag);
    static std::vector<Ref<VelderEntity>> FindAllWithTag(std::string_view tag);

    /// Use `Create`.
    explicit VelderEntity(std::string name);
    ~VelderEntity() override;

    /// Itself, so that generic code can treat entities and components alike.
    Ref<VelderEntity> Entity() const { return const_cast<VelderEntity*>(this); }
    const Ref<Transform>& GetTransform() const { return _transform; }

    const std::string& Name() const { return _name; }
    void SetName(std::string name);
    const std::string& Tag() const { return _tag; }
    void SetTag(std::string tag);
    /// Differs from an earlier reading once any entity's tag has changed since.
    static std::uint64_t TagVersion();
    /// See `Layers`.
    int Layer() const { return _layer; }
    void SetLayer(int layer);
    void SetLayerRecursively(int layer);
    /// The names from the top down, joined by "/".
    std::string Path() const;

    bool IsActiveSelf() const { return _activeSelf; }
    /// Never true in a template.
    bool IsActiveInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool active);
    bool IsTemplate() const;

    /// A subclass of `Transform` takes the place of the entity's transform, which is destroyed.
    template <class T>
    Ref<T> AddComponent() {
        Ref<T> component = Make<T>();
        Adopt(*component);
        return component;
    }
    template <class T>
    Ref<T> GetOrAddComponent() {
        Ref<T> component = GetComponent<T>();
        return component ? component : AddComponent<T>();
    }
    Ref<Component> AddComponent(const Type& type);
    using ComponentQueries::GetComponent;
    Ref<Component> GetComponent(const Type& type) const;
    /// The transform comes first. The list changes when components come and go.
    const std::vector<Component*>& Components() const { return _components; }

    /// Calls the described method of that name on each component that has one, and says whether any had.
    bool SendMessage(std::string_view method);
    bool SendMessage(std::string_view method, const MethodArgument& argument);
    bool SendMessageUpwards(std::string_view method);
    bool SendMessageUpwards(std::string_view method, const MethodArgument& argument);

private:
    friend class SceneLifecycle;

    void Adopt(Component& component);

    std::string _name;
    std::string _tag;
    Ref<Transform> _transform;
    std::vector<Component*> _components;
    /// For an entity at the top: the scene that it belongs to.
    int _scene = 0;
    int _layer = 0;
    bool _activeSelf = true;
    bool _activeInHierarchy = false;
};

/// The first such component on an active entity of the loaded scenes.
template <class T>
Ref<T> FindObjectOfType(bool includeInactive = false) {
    return Detail::FindComponent<T>(nullptr, Detail::SearchScope::Scenes, includeInactive);
}

template <class T>
std::vector<Ref<T>> FindObjectsOfType(bool includeInactive = false) {
    return Detail::FindComponents<T>(nullptr, Detail::SearchScope::Scenes, includeInactive);
}

/// The active entities of the loaded scenes that pass the test, in the order in which a search by class meets them.
std::vector<Ref<VelderEntity>> FindEntities(const std::function<bool(VelderEntity&)>& test);

/// Lets an entity at the top of a scene survive scene changes. For a child it does nothing.
void DontDestroyOnLoad(const Ref<VelderEntity>& entity);

} // namespace Velder

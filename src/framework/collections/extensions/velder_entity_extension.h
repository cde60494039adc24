#pragma once

#include "engine/scene/velder_behaviour.h"

/// Look-ups and switches over an entity's hierarchy. Searches begin with the entity itself, go down in pre-order, and
/// reach inactive entities unless they say otherwise. An entity contributes only its first component of a kind.
namespace Tessaro::Base::VelderEntityExtension {

using EntityRef = Velder::Ref<Velder::VelderEntity>;

/// The entity and all below it.
std::vector<EntityRef> SelfAndDescendants(const EntityRef& obj, bool includeInactive = true);
/// The entity and all above it, nearest first; nothing for no entity.
std::vector<EntityRef> SelfAndAncestors(const EntityRef& obj);

namespace Detail {

/// Appends the first `I` of each entity or of each component's entity.
template <class I, class Holder>
void AppendFirstOfEach(const std::vector<Velder::Ref<Holder>>& holders, std::vector<Velder::Ref<I>>& outList) {
    for (const auto& holder : holders) {
        if (auto component = holder->template GetComponent<I>()) {
            outList.push_back(std::move(component));
        }
    }
}

} // namespace Detail

template <class I>
Velder::Ref<I> GetInterfaceComponent(const EntityRef& obj) {
    return obj->GetComponent<I>();
}

template <class T>
Velder::Ref<T> GetSafeComponent(const EntityRef& obj) {
    return obj->GetComponent<T>();
}

template <class I>
Velder::Ref<I> GetParentInterfaceComponent(const EntityRef& obj) {
    return obj ? obj->GetComponentInParent<I>() : nullptr;
}

template <class I>
Velder::Ref<I> GetObjectOfTypeRecursiveUp(const EntityRef& obj) {
    return GetParentInterfaceComponent<I>(obj);
}

template <class I>
Velder::Ref<I> GetObjectOfTypeRecursiveDown(const EntityRef& obj) {
    return obj->GetComponentInChildren<I>(true);
}

template <class I>
void GetObjectsOfTypeRecursiveUp(const EntityRef& obj, std::vector<Velder::Ref<I>>& outList) {
    Detail::AppendFirstOfEach(SelfAndAncestors(obj), outList);
}

template <class I>
void GetObjectsOfTypeRecursiveDown(const EntityRef& obj, std::vector<Velder::Ref<I>>& outList) {
    Detail::AppendFirstOfEach(SelfAndDescendants(obj), outList);
}

template <class I>
EntityRef GetParentWithInterfaceComponent(const EntityRef& obj) {
    const auto component = GetParentInterfaceComponent<I>(obj).template As<Velder::Component>();
    return component ? EntityRef(component->Entity()) : nullptr;
}

template <class I>
EntityRef GetParentWithComponent(const EntityRef& obj) {
    return GetParentWithInterfaceComponent<I>(obj);
}

/// Over active entities. An entity's `I` is listed once for each script that the entity carries.
template <class I>
std::vector<Velder::Ref<I>> GetInterfaceComponentsInChildren(const EntityRef& obj) {
    std::vector<Velder::Ref<I>> found;
    Detail::AppendFirstOfEach(obj->GetComponentsInChildren<Velder::VelderBehaviour>(), found);
    return found;
}

/// The same over the loaded scenes.
template <class I>
std::vector<Velder::Ref<I>> FindObjectsOfInterface() {
    std::vector<Velder::Ref<I>> found;
    Detail::AppendFirstOfEach(Velder::FindObjectsOfType<Velder::VelderBehaviour>(), found);
    return found;
}

template <class T>
Velder::Ref<T> GetOrAddComponent(const EntityRef& obj) {
    return obj->GetOrAddComponent<T>();
}

template <class T>
Velder::Ref<T> AddComponentIfNotFound(const EntityRef& target) {
    return target->GetOrAddComponent<T>();
}

/// The configurator gets the component whether it was found or added.
template <class T, class Configurator>
Velder::Ref<T> AddComponentIfNotFound(const EntityRef& target, Configurator configurator) {
    const Velder::Ref<T> component = target->GetOrAddComponent<T>();
    configurator(component);
    return component;
}

/// `name` is a child's name or an "a/b" path.
template <class T>
Velder::Ref<T> GetChildComponent(const EntityRef& obj, std::string_view name) {
    const Velder::Ref<Velder::Transform> child = obj->GetTransform()->Find(name);
    return child ? child->GetComponent<T>() : nullptr;
}

EntityRef GetChildRecursive(const EntityRef& obj, std::string_view name);
void GetChildrenRecursive(const EntityRef& obj, std::string_view name, std::vector<EntityRef>& outList);
void GetChildrenWithTagRecursive(const EntityRef& obj, std::string_view tag, std::vector<EntityRef>& outList);

void SetRecursiveActive(const EntityRef& obj, bool active);
/// Box colliders only.
void SetRecursiveColliderActive(const EntityRef& obj, bool active);
void SetLayerRecursively(const EntityRef& obj, int layer);

/// "/Root/Child/Name".
std::string GetFullPath(const EntityRef& obj);

/// Both destroy at the end of the frame.
void RemoveChildren(const EntityRef& obj, bool includeInactive = false);
void DestroyAnyway(const EntityRef& obj);

} // namespace Tessaro::Base::VelderEntityExtension

/// The same look-ups, started from a script's entity.
namespace Tessaro::Base::VelderBehaviourExtensions {

template <class I>
Velder::Ref<I> GetInterfaceComponent(const Velder::Ref<Velder::VelderBehaviour>& behaviour) {
    return behaviour->GetComponent<I>();
}

template <class I>
std::vector<Velder::Ref<I>> GetInterfaceComponentsInChildren(const Velder::Ref<Velder::VelderBehaviour>& behaviour) {
    return VelderEntityExtension::GetInterfaceComponentsInChildren<I>(behaviour->Entity());
}

template <class T>
Velder::Ref<T> GetSafeComponent(const Velder::Ref<Velder::VelderBehaviour>& behaviour) {
    return behaviour->GetComponent<T>();
}

} // namespace Tessaro::Base::VelderBehaviourExtensions

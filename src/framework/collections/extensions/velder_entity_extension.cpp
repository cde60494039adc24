#include "framework/collections/extensions/velder_entity_extension.h"

#include "engine/render/colliders/box_collider.h"

#include <algorithm>
#include <iterator>

using namespace Velder;

namespace Tessaro::Base::VelderEntityExtension {

std::vector<EntityRef> SelfAndDescendants(const EntityRef& obj, bool includeInactive) {
    std::vector<EntityRef> entities;
    for (const Ref<Transform>& transform : obj->GetComponentsInChildren<Transform>(includeInactive)) {
        entities.push_back(transform->Entity());
    }
    return entities;
}

std::vector<EntityRef> SelfAndAncestors(const EntityRef& obj) {
    std::vector<EntityRef> entities;
    for (Ref<Transform> transform = obj ? obj->GetTransform() : nullptr; transform; transform = transform->Parent()) {
        entities.push_back(transform->Entity());
    }
    return entities;
}

EntityRef GetChildRecursive(const EntityRef& obj, std::string_view name) {
    if (obj->Name() == name) {
        return obj;
    }
    for (const Transform* child : obj->GetTransform()->ChildList()) {
        if (EntityRef found = GetChildRecursive(child->Entity(), name)) {
            return found;
        }
    }
    return nullptr;
}

void GetChildrenRecursive(const EntityRef& obj, std::string_view name, std::vector<EntityRef>& outList) {
    std::ranges::copy_if(SelfAndDescendants(obj), std::back_inserter(outList),
                         [&](const EntityRef& entity) { return entity->Name() == name; });
}

void GetChildrenWithTagRecursive(const EntityRef& obj, std::string_view tag, std::vector<EntityRef>& outList) {
    std::ranges::copy_if(SelfAndDescendants(obj), std::back_inserter(outList),
                         [&](const EntityRef& entity) { return entity->Tag() == tag; });
}

void SetRecursiveActive(const EntityRef& obj, bool active) {
    obj->SetActive(active);
    for (const Ref<Transform>& child : obj->GetTransform()->Children()) {
        SetRecursiveActive(child->Entity(), active);
    }
}

void SetRecursiveColliderActive(const EntityRef& obj, bool active) {
    std::vector<Ref<BoxCollider>> colliders;
    GetObjectsOfTypeRecursiveDown(obj, colliders);
    for (const Ref<BoxCollider>& collider : colliders) {
        collider->SetEnabled(active);
    }
}

void SetLayerRecursively(const EntityRef& obj, int layer) {
    obj->SetLayerRecursively(layer);
}

std::string GetFullPath(const EntityRef& obj) {
    return "/" + obj->Path();
}

void RemoveChildren(const EntityRef& obj, bool includeInactive) {
    for (const EntityRef& entity : SelfAndDescendants(obj, includeInactive)) {
        if (entity != obj) {
            Destroy(entity);
        }
    }
}

void DestroyAnyway(const EntityRef& obj) {
    Destroy(obj);
}

} // namespace Tessaro::Base::VelderEntityExtension

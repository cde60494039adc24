/*
 * Stateless helpers that work on entities in the scene, from spawning a prefab to swapping
 * materials down a hierarchy. Failure is handled differently among them: a prefab that does not
 * load throws, while a node that is not found by name is passed over in silence.
 */
#include "game/meta/scenery/velder_entity_utils.h"

#include "engine/animation/animator.h"
#include "engine/assets/resources.h"
#include "engine/core/text/format.h"
#include "engine/render/material/material.h"
#include "engine/render/renderers/mesh_renderer.h"
#include "engine/render/renderers/sprite_renderer.h"
#include "engine/render/texture/texture.h"
#include "engine/scene/instantiate.h"

#include <algorithm>

using namespace Velder;

Ref<Object> VelderEntityUtils::SpawnPrefabResource(const Type& type, const std::string& prefabPath,
                                                   const std::string& name) {
    const Ref<Object> prefab = Resources::Load(prefabPath, type);
    if (!prefab) {
        throw InvalidOperationException(Format("Error loading {0} resource", prefabPath));
    }
    const Ref<Object> instance = Instantiate(prefab);
    // `type` may ask for a component or for the entity itself; either way the name goes on the
    // entity, and the caller gets back what was asked for.
    const Ref<Component> component = instance.As<Component>();
    const Ref<VelderEntity> entity = component ? Ref<VelderEntity>(component->Entity()) : instance.As<VelderEntity>();
    // With no name given the instance takes the prefab's own, which is loaded as an entity because
    // `prefab` may be a component.
    entity->SetName(name.empty() ? Resources::Load<VelderEntity>(prefabPath)->Name() : name);
    return instance;
}

void VelderEntityUtils::ChangeMaterialRecursively(const Ref<VelderEntity>& parent, const Ref<Material>& material) {
    // The mesh renderer comes first, and the loop stops at the first renderer that has a material,
    // so at most one on each entity changes.
    const Ref<Renderer> candidates[] = {parent->GetComponent<MeshRenderer>(), parent->GetComponent<SpriteRenderer>()};
    for (const Ref<Renderer>& renderer : candidates) {
        if (renderer && renderer->SharedMaterial()) {
            // The material is shared with whoever else uses it: a renderer whose texture differs gets a copy of its
            // own, so no renderer here or elsewhere loses its picture.
            const Ref<Texture> texture = renderer->SharedMaterial()->MainTexture();
            // The old texture has to be read before this line, which replaces the material it is
            // read from.
            renderer->SetMaterial(material);
            if (texture != material->MainTexture()) {
                renderer->OwnMaterial()->SetMainTexture(texture);
            }
            break;
        }
    }
    for (const Ref<Transform>& child : parent->GetTransform()->Children()) {
        ChangeMaterialRecursively(child->Entity(), material);
    }
}

void VelderEntityUtils::ReparentNodesByName(const std::string& nodeName, const std::string& parentName,
                                            bool keepInWorldSpace) {
    if (const Ref<VelderEntity> node = VelderEntity::Find(nodeName)) {
        const Ref<VelderEntity> parent = VelderEntity::Find(parentName);
        // When no entity has the parent's name, the node is detached and becomes a root.
        node->GetTransform()->SetParent(parent ? parent->GetTransform() : nullptr, keepInWorldSpace);
    }
}

void VelderEntityUtils::SetActive(const Ref<VelderEntity>& entity, bool active) {
    if (entity) {
        entity->SetActive(active);
    }
}

bool AnimatorExtensions::ContainsParam(const Ref<Animator>& animator, const std::string& name) {
    // An inactive or disabled animator gives false even if it has the parameter, since its
    // parameters are not looked at then.
    return animator->IsActiveAndEnabled() &&
           std::ranges::count(animator->Parameters(), name, &AnimatorParameter::name) > 0;
}

#pragma once

#include "engine/core/reflection/type.h"

namespace Velder {
class Animator;
class Material;
class VelderEntity;
}

namespace VelderEntityUtils {

/// Instantiates a template under `name`, or else under its own. Throws `InvalidOperationException` when it is missing.
Velder::Ref<Velder::Object> SpawnPrefabResource(const Velder::Type& type, const std::string& prefabPath,
                                                const std::string& name = {});

template <class T>
Velder::Ref<T> SpawnPrefabResource(const std::string& prefabPath, const std::string& name = {}) {
    return SpawnPrefabResource(Velder::TypeOf<T>(), prefabPath, name).template As<T>();
}

/// Gives the material to the renderers of a hierarchy, each keeping the main texture of the one it replaces. The
/// material itself is left as it is: a renderer with another texture draws with a copy of its own.
void ChangeMaterialRecursively(const Velder::Ref<Velder::VelderEntity>& parent,
                               const Velder::Ref<Velder::Material>& material);

/// Without an entity named `parentName` the node moves to the top of its scene.
void ReparentNodesByName(const std::string& nodeName, const std::string& parentName, bool keepInWorldSpace);

/// Shows or hides an object that a template may lack.
void SetActive(const Velder::Ref<Velder::VelderEntity>& entity, bool active);

/// Shows or hides the object of a component that a template may lack.
template <class C>
void SetActive(const Velder::Ref<C>& component, bool active) {
    if (component) {
        component->Entity()->SetActive(active);
    }
}

} // namespace VelderEntityUtils

namespace AnimatorExtensions {

/// False for an animator that is not running.
bool ContainsParam(const Velder::Ref<Velder::Animator>& animator, const std::string& name);

}

#pragma once

#include "engine/core/ordered_map.h"
#include "engine/scene/velder_behaviour.h"

/// Labels an entity of the application's first scene, so that board code can find it without a reference. Entities
/// made or loaded later are not registered.
class ObjectTag final : public Velder::VelderBehaviour {
public:
    static void Describe(Velder::TypeBuilder<ObjectTag>& type);

    /// Registers the tags of the active scene. It runs by itself once the first scene has loaded.
    static void Initialize();

    static std::vector<Velder::Ref<Velder::VelderEntity>> Get(const std::string& tag);
    static Velder::Ref<Velder::VelderEntity> GetFirst(const std::string& tag);
    static Velder::Ref<Velder::VelderEntity> GetRandom(const std::string& tag);

    template <class T>
    static std::vector<Velder::Ref<T>> Get(const std::string& tag) {
        std::vector<Velder::Ref<T>> components;
        for (const Velder::Ref<Velder::VelderEntity>& entity : Get(tag)) {
            components.push_back(entity->GetComponent<T>());
        }
        return components;
    }

    template <class T>
    static Velder::Ref<T> GetFirst(const std::string& tag) {
        const Velder::Ref<Velder::VelderEntity> entity = GetFirst(tag);
        return entity ? entity->GetComponent<T>() : nullptr;
    }

    template <class T>
    static Velder::Ref<T> GetRandom(const std::string& tag) {
        const Velder::Ref<Velder::VelderEntity> entity = GetRandom(tag);
        return entity ? entity->GetComponent<T>() : nullptr;
    }

    std::string tag;

private:
    void OnDestroy() override;
    void Add();
    void Remove();

    static inline Velder::OrderedMap<std::string, std::vector<Velder::Weak<Velder::VelderEntity>>> objects;

    /// The tag under which it was registered.
    std::string _tag;
};

/*
 * Keeps a table from tags to entities and answers look-ups from it. A listener, put on the
 * scene-loaded event during static initialisation, runs at the first load, takes itself off and
 * registers the tags found under the active scene's roots. OnDestroy takes an entity out again.
 * The table holds weak references, and look-ups pass over those whose entity is gone.
 */
#include "game/match3/kit/tags/object_tag.h"

#include "engine/assets/scene_manager.h"
#include "engine/core/reflection/type_builder.h"
#include "game/match3/kit/utils/collection_utils.h"

#include <algorithm>

using Velder::Ref;
using Velder::VelderEntity;

namespace {

// Declared ahead because the listener needs its address, while its body names the listener.
void RegisterOnce(const Velder::Scene&, Velder::LoadSceneMode);

const Velder::Callback<const Velder::Scene&, Velder::LoadSceneMode> firstSceneListener{&RegisterOnce};

void RegisterOnce(const Velder::Scene&, Velder::LoadSceneMode) {
    Velder::SceneManager::SceneLoaded().Remove(firstSceneListener);
    ObjectTag::Initialize();
}

} // namespace

void ObjectTag::Describe(Velder::TypeBuilder<ObjectTag>& type) {
    type.Field("tag", &ObjectTag::tag);
}
// Run for its side effect alone. It must stay below firstSceneListener, since the two are
// initialised in the order in which they stand.
[[maybe_unused]] static const bool waitsForFirstScene = [] {
    Velder::SceneManager::SceneLoaded().Add(firstSceneListener);
    return true;
}();
VELDER_REGISTER(ObjectTag);

void ObjectTag::Initialize() {
    for (const Ref<VelderEntity>& root : Velder::SceneManager::RootEntities(Velder::SceneManager::ActiveScene())) {
        for (const Ref<ObjectTag>& objectTag : root->GetComponentsInChildren<ObjectTag>(true)) {
            // Add does not look for duplicates, so a second run over the same scene would list its
            // entities twice.
            objectTag->Add();
        }
    }
}

std::vector<Ref<VelderEntity>> ObjectTag::Get(const std::string& tag) {
    std::vector<Ref<VelderEntity>> found;
    if (const auto* registered = objects.Find(tag)) {
        for (const Velder::Weak<VelderEntity>& entity : *registered) {
            if (entity) {
                found.push_back(entity);
            }
        }
    }
    return found;
}

Ref<VelderEntity> ObjectTag::GetFirst(const std::string& tag) {
    const std::vector<Ref<VelderEntity>> found = Get(tag);
    return found.empty() ? nullptr : found.front();
}

Ref<VelderEntity> ObjectTag::GetRandom(const std::string& tag) {
    return Ondrel::GameCore::Utils::GetRandom(Get(tag));
}

void ObjectTag::OnDestroy() {
    Remove();
}

void ObjectTag::Add() {
    // The key is remembered, so that Remove searches the list the entity went into even if `tag`
    // has changed since.
    _tag = tag;
    objects[_tag].push_back(Entity());
}

void ObjectTag::Remove() {
    if (auto* registered = _tag.empty() ? nullptr : objects.Find(_tag)) {
        const Velder::Weak<VelderEntity> entity = Entity();
        const auto found = std::ranges::find(*registered, entity);
        if (found != registered->end()) {
            // Erasing in place keeps the order of registration, on which GetFirst relies.
            registered->erase(found);
        }
    }
}

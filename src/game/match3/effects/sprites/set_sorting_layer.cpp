/*
 * Copies a sorting layer and order onto the one renderer that `type` selects. Start applies them
 * once; after a later change to the fields, Refresh must be called again.
 */
#include "game/match3/effects/sprites/set_sorting_layer.h"

#include "engine/core/reflection/type_builder.h"
#include "engine/particles/particle_system.h"
#include "engine/render/renderers/mesh_renderer.h"
#include "engine/render/renderers/sprite_renderer.h"
#include "engine/render/renderers/trail_renderer.h"

void SetSortingLayer::Describe(Velder::TypeBuilder<SetSortingLayer>& type) {
    type.Field("type", &SetSortingLayer::type);
    type.Field("sorting", &SetSortingLayer::sorting);
}
VELDER_REGISTER(SetSortingLayer);

void SetSortingLayer::Refresh() {
    // Without a renderer of the chosen kind nothing is changed.
    if (const Velder::Ref<Velder::Renderer> renderer = FindRenderer()) {
        renderer->sortingLayerId = sorting.layerID;
        renderer->sortingOrder = sorting.order;
    }
}

// Returns the component as its base Renderer, whose fields are all that Refresh needs, so a new
// kind only needs an enum value and a case here.
Velder::Ref<Velder::Renderer> SetSortingLayer::FindRenderer() const {
    switch (type) {
    case SortingLayerType::Mesh:
        return GetComponent<Velder::MeshRenderer>();
    case SortingLayerType::Particle:
        return GetComponent<Velder::ParticleSystem>();
    case SortingLayerType::Trail:
        return GetComponent<Velder::TrailRenderer>();
    case SortingLayerType::Sprite:
        return GetComponent<Velder::SpriteRenderer>();
    }
    // Reached only when `type` holds a value outside the enum; Refresh then does nothing.
    return nullptr;
}

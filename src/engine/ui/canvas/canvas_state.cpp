#include "engine/ui/canvas/canvas_state.h"

#include "engine/render/renderers/renderer.h"
#include "engine/ui/canvas/canvas.h"
#include "engine/ui/events/raycasters/graphic_raycaster.h"
#include "engine/ui/graphics/graphic.h"

#include <array>
#include <typeinfo>
#include <unordered_map>

namespace Velder {

namespace {

/// What a component can be to a walk over a canvas.
struct Roles {
    bool canvas = false;
    bool modifier = false;
    bool graphic = false;
    bool renderer = false;
};

/// A walk asks for the roles of every component under a canvas up to three times, for each raycast and each drawing
/// of it. A class's roles never change: each is worked out once, and the classes met last answer from a small table
/// in front of the map, by the address of their compiler's record.
Roles RolesOf(const Component& component) {
    struct Recent {
        const std::type_info* type = nullptr;
        Roles roles;
    };
    static std::array<Recent, 256> recent;
    static std::unordered_map<const std::type_info*, Roles> known;
    const std::type_info& type = typeid(component);
    Recent& slot = recent[(reinterpret_cast<std::uintptr_t>(&type) >> 4) % recent.size()];
    if (slot.type != &type) {
        const auto [entry, added] = known.try_emplace(&type);
        if (added) {
            entry->second = {.canvas = Cast<Canvas>(&component) != nullptr,
                             .modifier = Cast<ICanvasModifier>(&component) != nullptr,
                             .graphic = Cast<Graphic>(&component) != nullptr,
                             .renderer = Cast<Renderer>(&component) != nullptr};
        }
        slot = {&type, entry->second};
    }
    return slot.roles;
}

/// The first, enabled or not, as `GetComponent` finds it.
const Canvas* CanvasOf(const VelderEntity& entity) {
    for (const Component* component : entity.Components()) {
        if (RolesOf(*component).canvas) {
            return static_cast<const Canvas*>(component);
        }
    }
    return nullptr;
}

void ApplyModifiers(const VelderEntity& entity, CanvasState& state) {
    for (const Component* component : entity.Components()) {
        if (RolesOf(*component).modifier && component->IsActiveAndEnabled()) {
            Cast<ICanvasModifier>(component)->Modify(state);
        }
    }
}

void InheritFromAbove(const Transform& node, CanvasState& state) {
    if (const Ref<Transform> parent = node.Parent()) {
        InheritFromAbove(*parent, state);
        ApplyModifiers(*parent->Entity(), state);
    }
}

void EnterCanvas(const Canvas& canvas, CanvasState& state) {
    if (!state.sortedBy || canvas.OverrideSorting()) {
        state.sortedBy = &canvas;
        state.clip.reset();
    }
    if (const Ref<GraphicRaycaster> raycaster = canvas.GetComponent<GraphicRaycaster>()) {
        state.raycaster = raycaster.Get();
    }
}

void Collect(const Transform& node, CanvasState state, std::vector<CanvasItem>& items) {
    const VelderEntity& entity = *node.Entity();
    if (!entity.IsActiveInHierarchy()) {
        return;
    }
    if (const Canvas* canvas = CanvasOf(entity)) {
        if (!canvas->IsActiveAndEnabled()) {
            return;
        }
        EnterCanvas(*canvas, state);
    }
    ApplyModifiers(entity, state);
    for (Component* component : entity.Components()) {
        const Roles roles = RolesOf(*component);
        if ((!roles.graphic && !roles.renderer) || !component->IsActiveAndEnabled()) {
            continue;
        }
        if (roles.graphic) {
            items.push_back({static_cast<Graphic*>(component), nullptr, state});
        } else if (auto* renderer = static_cast<Renderer*>(component); renderer->drawnByOwner) {
            items.push_back({nullptr, renderer, state});
        }
    }
    for (const Transform* child : node.ChildList()) {
        Collect(*child, state, items);
    }
}

} // namespace

void CollectCanvasItems(const Canvas& root, std::vector<CanvasItem>& items) {
    CanvasState state;
    state.root = root.GetRectTransform().Get();
    InheritFromAbove(*state.root, state);

    items.clear();
    Collect(*state.root, state, items);
}

} // namespace Velder

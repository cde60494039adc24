#include "engine/ui/canvas/canvas_state.h"

#include "engine/render/renderers/renderer.h"
#include "engine/ui/canvas/canvas.h"
#include "engine/ui/events/raycasters/graphic_raycaster.h"
#include "engine/ui/graphics/graphic.h"

namespace Velder {

namespace {

void ApplyModifiers(const VelderEntity& entity, CanvasState& state) {
    for (const Component* component : entity.Components()) {
        if (const auto* modifier = dynamic_cast<const ICanvasModifier*>(component);
            modifier && component->IsActiveAndEnabled()) {
            modifier->Modify(state);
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
    if (const Ref<Canvas> canvas = entity.GetComponent<Canvas>()) {
        if (!canvas->IsActiveAndEnabled()) {
            return;
        }
        EnterCanvas(*canvas, state);
    }
    ApplyModifiers(entity, state);
    for (Component* component : entity.Components()) {
        if (!component->IsActiveAndEnabled()) {
            continue;
        }
        if (auto* graphic = dynamic_cast<Graphic*>(component)) {
            items.push_back({graphic, nullptr, state});
        } else if (auto* renderer = dynamic_cast<Renderer*>(component); renderer && renderer->drawnByOwner) {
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

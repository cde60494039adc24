/*
 * Marks the renderers below as drawn by their owner, which the canvas's walk requires before it
 * collects them, and unmarks those same ones when disabled.
 */
#include "engine/ui/canvas/embedded_renderer.h"

#include "engine/core/reflection/type_builder.h"
#include "engine/render/renderers/renderer.h"

namespace Velder {

VELDER_REGISTER(EmbeddedRenderer);

void EmbeddedRenderer::OnEnable() {
    _renderers = GetComponentsInChildren<Renderer>(true);
    for (const Ref<Renderer>& renderer : _renderers) {
        renderer->drawnByOwner = true;
    }
}

void EmbeddedRenderer::OnDisable() {
    // The list is emptied as it is read, so no renderer stays held while disabled.
    for (const Ref<Renderer>& renderer : std::exchange(_renderers, {})) {
        if (renderer) {
            renderer->drawnByOwner = false;
        }
    }
}

} // namespace Velder

/*
 * Marks the graphic beside the effect stale when the effect is switched on or off, so that its
 * mesh is built again with or without it.
 */
#include "engine/ui/graphics/base_mesh_effect.h"

#include "engine/ui/graphics/graphic.h"

namespace Velder {

Ref<Graphic> BaseMeshEffect::GetGraphic() const {
    return GetComponent<Graphic>();
}

void BaseMeshEffect::OnEnable() {
    SetVerticesDirty();
}

void BaseMeshEffect::OnDisable() {
    SetVerticesDirty();
}

void BaseMeshEffect::SetVerticesDirty() {
    if (const Ref<Graphic> graphic = GetGraphic()) {
        graphic->SetVerticesDirty();
    }
}

} // namespace Velder

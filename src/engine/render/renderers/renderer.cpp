/*
 * Enters renderers with Graphics while they are enabled, and submits each to a draw list as one
 * group. Submit settles the layer, sorting and clip, then leaves the geometry to the subclass's
 * Draw. The material is either shared or a private copy, and `_ownsMaterial` tells which.
 */
#include "engine/render/renderers/renderer.h"

#include "engine/core/reflection/type_builder.h"
#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "engine/render/material/material.h"

#include <algorithm>

namespace Velder {

void Renderer::Describe(TypeBuilder<Renderer>& type) {
    type.Field("material", &Renderer::_material);
    type.Property("sortingLayer", &Renderer::SortingLayerName, &Renderer::SetSortingLayerName);
    type.Field("sortingOrder", &Renderer::sortingOrder);
}
VELDER_REGISTER(Renderer);

Renderer::Renderer() = default;

Renderer::~Renderer() {
    // Remove can run twice for one renderer, once when it is disabled and again here.
    Graphics::Remove(*this);
}

void Renderer::OnEnable() {
    Graphics::Add(*this);
}

void Renderer::OnDisable() {
    Graphics::Remove(*this);
}

const Ref<Material>& Renderer::SharedMaterial() const {
    return _material ? _material : Material::Default();
}

void Renderer::SetMaterial(Ref<Material> material) {
    // Only setting the private copy again keeps it owned; another material counts as shared, and
    // the next OwnMaterial call copies it. The comparison has to come before `_material` is
    // overwritten.
    _ownsMaterial = _ownsMaterial && material == _material;
    _material = std::move(material);
}

const Ref<Material>& Renderer::OwnMaterial() {
    if (!_ownsMaterial) {
        _material = SharedMaterial()->Copy();
        _ownsMaterial = true;
    }
    return _material;
}

bool Renderer::IsVisible() const {
    if (!IsActiveAndEnabled()) {
        return false;
    }
    const Bounds bounds = WorldBounds();
    return std::ranges::any_of(Camera::All(), [&](const Ref<Camera>& camera) {
        return camera->cullingMask.Contains(Entity()->Layer()) && camera->CanSee(bounds);
    });
}

void Renderer::Submit(DrawList& list) {
    if (drawnByOwner || !list.Sees(Entity()->Layer())) {
        return;
    }
    const Ref<Material>& material = SharedMaterial();
    // The group must be open before Draw, which adds to whichever group is current.
    list.BeginGroup({sortingLayerId, sortingOrder, material->RenderQueue(), GetTransform()->Position()});
    Draw(list, {.material = material,
                .clip = worldClip ? std::optional(list.ToPixels(*worldClip, Matrix4{})) : std::nullopt});
}

} // namespace Velder

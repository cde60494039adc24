#include "engine/ui/graphics/graphic.h"

#include "engine/core/reflection/type_builder.h"
#include "engine/render/camera.h"
#include "engine/render/draw_list.h"
#include "engine/render/material/material.h"
#include "engine/render/texture/texture.h"
#include "engine/ui/canvas/canvas.h"
#include "engine/ui/graphics/base_mesh_effect.h"

namespace Velder {

void Graphic::Describe(TypeBuilder<Graphic>& type) {
    type.Property("color", &Graphic::GetColor, &Graphic::SetColor);
    type.Property("alpha", &Graphic::Alpha, &Graphic::SetAlpha);
    type.Field("material", &Graphic::_material);
    type.Property("raycastTarget", &Graphic::RaycastTarget, &Graphic::SetRaycastTarget);
    type.Field("letGoOfPictureWhenHidden", &Graphic::_letGoOfPictureWhenHidden);
}
VELDER_REGISTER(Graphic);

void Graphic::SetColor(Color color) {
    if (std::exchange(_color, color) != color) {
        SetVerticesDirty();
    }
}

void Graphic::SetMaterial(const Ref<Material>& material) {
    _ownsMaterial = _ownsMaterial && material == _material;
    _material = material;
}

const Ref<Material>& Graphic::OwnMaterial() {
    if (_material && !_ownsMaterial) {
        _material = _material->Copy();
        _ownsMaterial = true;
    }
    return _material;
}

Ref<Canvas> Graphic::GetCanvas() const {
    return GetComponentInParent<Canvas>();
}

const std::vector<Surface>& Graphic::Surfaces() {
    if (std::exchange(_meshIsStale, false)) {
        _surfaces = BuildSurfaces();
        for (const Ref<BaseMeshEffect>& effect : GetComponents<BaseMeshEffect>()) {
            for (Surface& surface : _surfaces) {
                if (effect->IsActiveAndEnabled()) {
                    effect->ModifyMesh(surface.geometry);
                }
            }
        }
    }
    return _surfaces;
}

void Graphic::Draw(DrawList& list, const Matrix4& localToWorld, Paint paint) {
    // An invisible box that only catches taps may well cover the screen.
    if (_color.a <= 0) {
        return;
    }
    for (const Surface& surface : Surfaces()) {
        paint.material = surface.material ? surface.material : _material;
        paint.texture = surface.texture;
        list.Add(surface.geometry, localToWorld, paint);
    }
}

void Graphic::OnEnable() {
    SetLayoutDirty();
    // Shown from the next drawing on, which then need not wait for the picture to be read. A large picture waits for a
    // draw to say which of its levels it shows, unless the image shows its finest: a screen that a tap opens is drawn
    // a frame after its images are enabled, and would wait at that first frame for the whole of its backdrop.
    if (const Ref<Texture> texture = MainTexture()) {
        if (Camera::IsCoveredFromAbove()) {
            // Under what is drawn over every camera, the draws of the cameras that it covers say what shows once it
            // goes, and that is read ahead from the levels they show; a scene that a camera hides beneath it, as a
            // board's that loads under the loading screen, is not read for nothing.
            texture->MarkInUse();
        } else if (texture->LevelsOnDevice() == 0 && ShowsFinestLevel()) {
            texture->ExpectDraw(0, false);
        } else {
            texture->ReadAhead();
        }
    }
}

void Graphic::OnDisable() {
    SetLayoutDirty();
    if (const Ref<Texture> texture = MainTexture(); texture && _letGoOfPictureWhenHidden) {
        texture->LetGoOnceUnused();
    }
}

void Graphic::OnPopulateMesh(Geometry& mesh) {
    mesh.AddQuad(GetRectTransform()->GetRect(), {0, 0, 1, 1}, _color);
}

std::vector<Surface> Graphic::BuildSurfaces() {
    std::vector<Surface> surfaces(1);
    surfaces[0].texture = MainTexture();
    if (const Vector2 size = GetRectTransform()->Size(); size.x > 0 && size.y > 0) {
        OnPopulateMesh(surfaces[0].geometry);
    }
    return surfaces;
}

} // namespace Velder

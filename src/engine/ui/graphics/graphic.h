#pragma once

#include "engine/core/maths/color.h"
#include "engine/render/geometry/surface.h"
#include "engine/ui/ui_behaviour.h"

namespace Velder {

class Canvas;
class DrawList;
class Material;
class Texture;
struct Paint;

/// Something that a canvas draws in a rectangle and that pointers can hit. By itself it is a plain coloured box.
class Graphic : public UIBehaviour {
public:
    static void Describe(TypeBuilder<Graphic>& type);

    Color GetColor() const { return _color; }
    void SetColor(Color color);
    float Alpha() const { return _color.a; }
    void SetAlpha(float alpha) { SetColor(_color.WithAlpha(alpha)); }
    /// None for the default material.
    const Ref<Material>& GetMaterial() const { return _material; }
    void SetMaterial(const Ref<Material>& material);
    /// A copy of its material, made on first use, that can be changed for this graphic alone; none while it draws with
    /// the default material.
    const Ref<Material>& OwnMaterial();

    /// The nearest canvas on or above its entity.
    Ref<Canvas> GetCanvas() const;

    /// Has the mesh built again before it is next drawn.
    void SetVerticesDirty() { _meshIsStale = true; }
    /// What it draws, in local space and after the mesh effects.
    const std::vector<Surface>& Surfaces();

    /// For the canvas. `paint` holds the tint and the clip that it inherits.
    void Draw(DrawList& list, const Matrix4& localToWorld, Paint paint);

    void OnRectTransformDimensionsChange() override { SetVerticesDirty(); }

    /// Whether pointers hit it. They do so however transparent it is.
    bool RaycastTarget() const { return _raycastTarget; }
    void SetRaycastTarget(bool targeted) { SetHitSetting(_raycastTarget, targeted); }

protected:
    void OnEnable() override;
    void OnDisable() override;

    /// A graphic with one texture overrides these two, and any other `BuildSurfaces`.
    virtual void OnPopulateMesh(Geometry& mesh);
    virtual Ref<Texture> MainTexture() const { return nullptr; }
    virtual std::vector<Surface> BuildSurfaces();
    /// Whether, drawn as it is laid out now, it shows `MainTexture` at its finest level.
    virtual bool ShowsFinestLevel() const { return false; }

private:
    Color _color = Color::White;
    Ref<Material> _material;
    bool _ownsMaterial = false;
    std::vector<Surface> _surfaces;
    bool _meshIsStale = true;
    bool _raycastTarget = true;
    /// For a picture that this graphic alone shows, on a screen seen once or seldom: hidden, it leaves the device
    /// unless the next frame draws it, where it would otherwise stay until the next scene change.
    bool _letGoOfPictureWhenHidden = false;
};

} // namespace Velder

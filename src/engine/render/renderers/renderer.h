#pragma once

#include "engine/render/draw_list.h"
#include "engine/render/sorting_layer.h"
#include "engine/scene/transform.h"

namespace Velder {

/// A component that the cameras which see its entity's layer draw, as one group in its sorting layer and order.
class Renderer : public Component, public IDrawable {
public:
    static void Describe(TypeBuilder<Renderer>& type);

    Renderer();
    ~Renderer() override;

    /// The default material when none is set. Other renderers may use it too.
    const Ref<Material>& SharedMaterial() const;
    void SetMaterial(Ref<Material> material);
    /// A copy of the shared material, made on first use, that can be changed for this renderer alone.
    const Ref<Material>& OwnMaterial();

    std::string SortingLayerName() const { return SortingLayer::IdToName(sortingLayerId); }
    /// Throws `ArgumentException` for an unknown name.
    void SetSortingLayerName(const std::string& name) { sortingLayerId = SortingLayer::Require(name); }

    /// The axis-aligned box around what it draws.
    virtual Bounds WorldBounds() const = 0;
    /// Whether an enabled camera has it in view. It does not depend on anything being drawn.
    bool IsVisible() const;

    /// Adds its geometry to the list's current group. `paint` holds its material, and whatever tint and clip it is
    /// to be drawn with.
    virtual void Draw(DrawList& list, Paint paint) = 0;

    int sortingLayerId = SortingLayer::kDefault;
    int sortingOrder = 0;
    /// Set by whoever calls `Draw` among its own draws, as a canvas does; the cameras then leave it alone.
    bool drawnByOwner = false;
    /// Only what falls inside this upright rectangle of the world's x and y is drawn; none draws all of it.
    std::optional<Rect> worldClip;

protected:
    /// Overrides must call these.
    void OnEnable() override;
    void OnDisable() override;

private:
    void Submit(DrawList& list) final;
    /// The overlay sees no layer.
    bool ShowsOnOverlay() const final { return false; }

    Ref<Material> _material;
    bool _ownsMaterial = false;
};

} // namespace Velder

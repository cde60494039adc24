#pragma once

#include "engine/core/maths/color.h"
#include "engine/core/maths/geometry.h"
#include "engine/core/maths/matrix.h"

#include <optional>
#include <vector>

namespace Velder {

class Canvas;
class Graphic;
class GraphicRaycaster;
class RectTransform;
class Renderer;

/// What an entity under a canvas inherits from those above it. It lasts for one walk over the canvas.
struct CanvasState {
    const RectTransform* root = nullptr;
    /// The canvas whose sorting layer and order hold here.
    const Canvas* sortedBy = nullptr;
    const GraphicRaycaster* raycaster = nullptr;
    float alpha = 1;
    Color tint = Color::White;
    /// Drawn without colour, as a widget that can't be used.
    bool grey = false;
    bool blocksRaycasts = true;
    /// In the local space of `root`.
    std::optional<Rect> clip;
    /// Applied in world space, to the picture alone.
    std::optional<Matrix4> distortion;
};

/// A component that, while enabled, changes how its entity and all below it are drawn or picked.
class ICanvasModifier {
public:
    virtual ~ICanvasModifier() = default;
    virtual void Modify(CanvasState& state) const = 0;
};

/// A graphic, or else a renderer that an `EmbeddedRenderer` has handed to the canvas.
struct CanvasItem {
    Graphic* graphic = nullptr;
    Renderer* renderer = nullptr;
    CanvasState state;
};

/// What is enabled under a root canvas, in the hierarchy's order.
void CollectCanvasItems(const Canvas& root, std::vector<CanvasItem>& items);

} // namespace Velder

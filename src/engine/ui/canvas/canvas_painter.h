#pragma once

#include "engine/render/draw_list.h"
#include "engine/ui/canvas/canvas_state.h"

namespace Velder {

class Canvas;

/// Hands the graphics of a root canvas to the cameras that show it, for as long as it lives.
class CanvasPainter final : public Object, public IDrawable {
public:
    explicit CanvasPainter(const Weak<Canvas>& canvas);
    ~CanvasPainter() override;

    void Submit(DrawList& list) override;

private:
    bool BelongsIn(const DrawList& list) const;

    Weak<Canvas> _canvas;
    std::vector<CanvasItem> _items;
};

} // namespace Velder

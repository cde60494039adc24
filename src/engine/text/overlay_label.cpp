/*
 * Queues the labels asked for during a frame, then lays out and draws them whenever an overlay
 * list is submitted.
 */
#include "engine/text/overlay_label.h"

#include "engine/render/draw_list.h"
#include "engine/render/graphics.h"
#include "engine/scene/frame_loop.h"
#include "engine/text/layout/text_layout.h"

namespace Velder {
namespace {

class OverlayLabels final : public Object, public IDrawable {
public:
    struct Label {
        Rect area;
        std::string text;
        TextStyle style;
    };

    OverlayLabels() {
        Graphics::Add(*this);
        // Emptied as a frame begins rather than in Submit, so that each overlay list of one frame
        // gets the same labels.
        FrameLoop::On(FramePhase::Begin).Add(this, [this] { labels.clear(); });
    }

    ~OverlayLabels() override { Graphics::Remove(*this); }

    std::vector<Label> labels;

private:
    void Submit(DrawList& list) override {
        if (!list.IsOverlay()) {
            return;
        }
        list.BeginGroup({.sortingLayer = std::numeric_limits<int>::max()});
        for (const Label& label : labels) {
            // The area is both the layout's box and the clip, so a text that overflows is cut at
            // its edge.
            list.Add(TextLayout(label.text, label.style, label.area).BuildSurfaces(), {}, {.clip = label.area});
        }
    }
};

} // namespace

void DrawOverlayLabel(const Rect& area, std::string text, const TextStyle& style) {
    static OverlayLabels overlay;
    overlay.labels.push_back({area, std::move(text), style});
}

} // namespace Velder

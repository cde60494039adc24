#pragma once

#include "engine/render/camera.h"
#include "engine/scene/transform.h"
#include "engine/ui/canvas/canvas_state.h"
#include "engine/ui/events/raycasters/base_raycaster.h"

#include <cstdint>
#include <optional>

namespace Velder {

/// Picks the graphics of the canvas beside it, and of nested canvases that have no raycaster of their own.
///
/// A pointer that stands still is cast again in every frame, so the last answer is kept for as long as it cannot
/// have changed: the pointer, the camera and the screen as they were, and nothing changed in the canvas's hierarchy
/// but the placement of graphics that a pointer cannot hit.
class GraphicRaycaster : public BaseRaycaster {
public:
    void Raycast(const PointerEventData& pointer, std::vector<RaycastResult>& results) override;
    Ref<Camera> EventCamera() const override;
    /// An overlay is in front of every camera.
    float Depth() const override;
    std::optional<int> CanvasDrawIndex() const override;

private:
    /// What a cast depends on beside the canvas's own hierarchy and the pointer.
    struct Viewpoint {
        const Canvas* root = nullptr;
        const Camera* camera = nullptr;
        Camera::View view;

        bool operator==(const Viewpoint&) const = default;
    };

    struct Answer {
        Vector2 position;
        Viewpoint viewpoint;
        Transform::Moment moment = 0;
        std::uint64_t structure = 0;
        std::vector<RaycastResult> hits;
    };

    static Viewpoint ViewpointOf(const Canvas& root, const Camera* camera);
    /// Whether the answer still holds for the same pointer and viewpoint; it is then brought up to now.
    static bool StillHolds(const Transform& branch, Answer& answer);
    Ref<Canvas> RootCanvas() const;
    /// The canvas's items as they are now, walked anew only after a change in its branch or above it.
    const std::vector<CanvasItem>& Items(const Canvas& root, const Transform& branch);
    void Cast(const Canvas& root, const Ref<Camera>& camera, const Transform& branch, Answer& answer);

    /// The canvas beside it, as of the hierarchy's structure then.
    mutable Weak<Canvas> _canvas;
    mutable std::optional<std::uint64_t> _canvasStructure;
    std::vector<CanvasItem> _items;
    const Canvas* _itemsRoot = nullptr;
    Transform::Moment _itemsMoment = 0;
    std::optional<Answer> _last;
};

} // namespace Velder

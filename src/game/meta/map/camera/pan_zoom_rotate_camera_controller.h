#pragma once

#include "engine/core/delegate.h"
#include "engine/core/maths/geometry.h"
#include "engine/core/maths/vector.h"
#include "engine/core/object.h"
#include "engine/core/reflection/type.h"
#include "game/meta/map/camera/base_camera_controller.h"

#include <optional>
#include <utility>

namespace Velder {
class BoxCollider;
class PointerEventData;
struct Touch;
class Transform;
}

/// The map's camera: a drag pans, a pinch or the wheel zooms, a twist or a right drag turns. The middle of the view
/// stays inside a box, and where the map asks for it the view's sides too.
class PanZoomRotateCameraController final : public BaseCameraController {
public:
    static void Describe(Velder::TypeBuilder<PanZoomRotateCameraController>& type);

    float ZoomLevel() const { return 1 / AccumZoom(); }
    Velder::Vector3 ClampPositionInsideBounds(Velder::Vector3 position) const override;
    Velder::Vector3 ClampViewInsideBounds(Velder::Vector3 position, float size) const override;
    /// Jumps over the target and zooms in. The callback comes after both durations, in unscaled time. With `whole`, an
    /// area of the screen in pixels as the camera stands when the focus starts, such as the target's island, the
    /// camera jumps as near over the target as keeps that area whole on the screen once zoomed, and zooms in no nearer
    /// than that leaves room for.
    void StartFocusCameraTransition(const Velder::Ref<Velder::Transform>& target, float targetZoom, float zoomDuration,
                                    float keepDuration, Velder::Callback<> callback = {},
                                    std::optional<Velder::Rect> whole = {});
    void TweenZoom(float value);

    bool RotationEnabled = true;
    bool PanEnabled = true;
    bool ZoomEnabled = true;

private:
    void OnDragTwoTouches(const Velder::Touch& touch0, const Velder::Touch& touch1) override;
    void OnDragOneTouch(const Velder::Touch& touch) override;
    void OnDragLeftMouse(Velder::PointerEventData& eventData) override;
    void OnDragRightMouse(Velder::PointerEventData& eventData) override;
    void OnScrollWheel(Velder::PointerEventData& eventData) override;
    void Awake() override;
    void Update() override;
    /// The move cut back so that the view's axis meets the box; a move that went past a side only, cut back across
    /// only.
    Velder::Vector3 ClampMiddleInsideBounds(Velder::Vector3 position) const;
    /// The camera at its height with its axis through the box's point nearest to where the axis from `position` meets
    /// the plane across the view through the box's middle.
    Velder::Vector3 CutBackToTheBox(Velder::Vector3 position) const;
    /// The move cut back across the view so that its sides stop at the box's: a pan stops with the map's edge at the
    /// screen's edge, and whatever stands inside the box whole in view there. A view wider than the box keeps it all
    /// in sight instead.
    Velder::Vector3 KeepSidesInsideBounds(Velder::Vector3 position, float size) const;
    /// Where a focus on the point stands, across the view from over it, and the nearest orthographic size that it may
    /// zoom to, for the area of the screen to stay whole.
    std::pair<Velder::Vector3, float> FocusKeepingWhole(Velder::Vector3 target, const Velder::Rect& whole) const;

    Velder::Ref<Velder::BoxCollider> _bounds;
    float _maxMapDistanceToCamera = 100;
    float _desiredZoomLevel = 1;
    float _lastZoomLevelTarget = 1;
    bool _sidesInsideBounds = false;
    /// The nearest orthographic size that the running focus zooms to; 0 for the zoom's own limit.
    float _focusNearest = 0;
};

namespace PanZoomRotationCameraControllerTileMapExtension {

/// Where the camera must stand, at its present height and rotation, to look at the point; zero when it cannot.
Velder::Vector3 GetCameraPositionForPosition(const Velder::Ref<BaseCameraController>& controller,
                                             Velder::Vector3 targetPosition);
void CenterCameraOnPosition(const Velder::Ref<BaseCameraController>& controller, Velder::Vector3 targetPosition);

} // namespace PanZoomRotationCameraControllerTileMapExtension

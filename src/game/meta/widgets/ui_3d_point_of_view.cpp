/*
 * Lends the camera that draws this entity's layer the pose of `_pointOfView` after each frame's
 * updates, and gives it its own back when the drawing camera changes or the component is disabled
 * or destroyed. The field of view saved at the takeover is the base of each frame's sums, adjusted
 * first for the canvas's height and then for the framing's scale. `CurrentFraming` works out the
 * same framing without moving the camera.
 */
#include "game/meta/widgets/ui_3d_point_of_view.h"

#include "engine/core/reflection/type_builder.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/scene/transform.h"
#include "engine/scene/velder_entity.h"
#include "engine/ui/canvas/canvas_scaler.h"
#include "game/meta/widgets/ui_3d_placement.h"

#include <cmath>
#include <numbers>

using namespace Velder;

namespace {

constexpr float kRadiansPerDegree = std::numbers::pi_v<float> / 180;

} // namespace

void UI3DPointOfView::Describe(TypeBuilder<UI3DPointOfView>& type) {
    type.Field("_pointOfView", &UI3DPointOfView::_pointOfView);
    type.Field("_ground", &UI3DPointOfView::_ground);
    type.Field("_uprightSize", &UI3DPointOfView::_uprightSize);
    type.Field("_uprightPicture", &UI3DPointOfView::_uprightPicture);
}
VELDER_REGISTER(UI3DPointOfView);

Ref<Camera> UI3DPointOfView::DrawingCamera() const {
    return UI3DPlacement::DrawingCamera(Entity()->Layer());
}

void UI3DPointOfView::LateUpdate() {
    if (!_pointOfView) {
        return;
    }
    const Ref<Camera> camera = DrawingCamera();
    // The pose is saved only as the camera changes, before the lines below overwrite it. The
    // earlier camera is released first, because its pose lies in the same fields.
    if (camera != Ref<Camera>(_driven)) {
        Release();
        if (camera) {
            _driven = camera;
            _drivenPosition = camera->GetTransform()->LocalPosition();
            _drivenRotation = camera->GetTransform()->LocalRotation();
            _drivenFieldOfView = camera->fieldOfView;
        }
    }
    if (!camera) {
        return;
    }
    float rise = 0;
    // Starts from the saved field of view: the camera's present one holds the last frame's result,
    // and the change would compound.
    const StageFraming framing = FramingFrom(_drivenFieldOfView, &rise);
    camera->GetTransform()->SetPosition(_pointOfView->Position() + _pointOfView->Up() * rise);
    camera->GetTransform()->SetRotation(_pointOfView->Rotation());
    camera->fieldOfView = FieldOfViewFor(_drivenFieldOfView);
    if (framing.scale != 1) {
        // What the camera sees grows with the tangent of half the angle, so the scale divides that
        // and not the angle: 60 degrees at a scale of 2 become about 32.2, not 30.
        const float halfHeight = std::tan(camera->fieldOfView * 0.5f * kRadiansPerDegree) / framing.scale;
        camera->fieldOfView = 2 * std::atan(halfHeight) / kRadiansPerDegree;
    }
}

StageFraming UI3DPointOfView::CurrentFraming() const {
    const Ref<Camera> camera = DrawingCamera();
    if (!camera) {
        return {};
    }
    return FramingFrom(camera == Ref<Camera>(_driven) ? _drivenFieldOfView : camera->fieldOfView, nullptr);
}

StageFraming UI3DPointOfView::FramingFrom(float fieldOfView, float* rise) const {
    if (rise) {
        *rise = 0;
    }
    const Ref<CanvasScaler> scaler = _canvasScaler;
    if (!scaler) {
        return {};
    }
    // Where the ground stands before the point of view, and where the canvas's scale alone would show it.
    Vector3 ground;
    float shown = 0;
    const float halfHeight = std::tan(fieldOfView * 0.5f * kRadiansPerDegree);
    if (_ground && _pointOfView && halfHeight > 0) {
        // In the point of view's own axes, `z` is how far ahead the ground lies and `y` how far
        // above the line of sight.
        ground = _pointOfView->Rotation().Inverse() * (_ground->Position() - _pointOfView->Position());
        if (ground.z > 0) {
            // A ground 1 below and 10 ahead, seen at 60 degrees on a reference height of 1000,
            // shows at about -86.6 from the middle.
            shown = ground.y / (ground.z * halfHeight) * scaler->referenceResolution.y / 2;
        }
    }
    const StageFraming framing = StageFraming::For(*scaler, Screen::Size(), shown, _uprightSize, _uprightPicture);
    // A ground on the line of sight, or not ahead, leaves `shown` at 0, and with it no ratio to
    // turn canvas units into the content's.
    if (rise && shown != 0) {
        // The camera rises against its ground as far as the lift moves the ground down the canvas.
        *rise = -framing.lift / framing.scale * ground.y / shown;
    }
    return framing;
}

float UI3DPointOfView::FieldOfViewFor(float fieldOfView) const {
    const Ref<CanvasScaler> scaler = _canvasScaler;
    const Vector2 screen = Screen::Size();
    const float scale = scaler && screen.y > 0 ? scaler->ScaleFor(screen) : 0;
    // A missing scaler gives a scale of 0, so the test after it never reads through null.
    if (scale <= 0 || scaler->referenceResolution.y <= 0) {
        return fieldOfView;
    }
    // A screen 1200 high at a scale of 0.5 has a canvas 2400 high; against a reference of 1200 the
    // tangent doubles, and 60 degrees become about 98.2.
    const float canvasHeight = screen.y / scale;
    const float halfHeight =
        std::tan(fieldOfView * 0.5f * kRadiansPerDegree) * canvasHeight / scaler->referenceResolution.y;
    return 2 * std::atan(halfHeight) / kRadiansPerDegree;
}

void UI3DPointOfView::Release() {
    const Ref<Camera> camera = _driven;
    // Once this is cleared, a second call, as from `OnDestroy` after `OnDisable`, restores
    // nothing.
    _driven = {};
    if (camera) {
        camera->GetTransform()->SetLocalPosition(_drivenPosition);
        camera->GetTransform()->SetLocalRotation(_drivenRotation);
        camera->fieldOfView = _drivenFieldOfView;
    }
}

void UI3DPointOfView::OnDisable() {
    Release();
}

void UI3DPointOfView::OnDestroy() {
    Release();
}

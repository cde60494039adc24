#include "game/meta/widgets/ui_3d_point_of_view.h"

#include "engine/core/reflection/type_builder.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/scene/transform.h"
#include "engine/scene/velder_entity.h"
#include "framework/ui/control/layers/ui_3d_camera.h"

#include <cmath>
#include <numbers>

using namespace Velder;

namespace {

/// The vertical angle, in degrees, that sees across at `aspect` as much as `fieldOfView` sees at `widthOfAspect`.
float WidenedFieldOfView(float fieldOfView, float widthOfAspect, float aspect) {
    constexpr float kRadiansPerDegree = std::numbers::pi_v<float> / 180;
    const float halfHeight = std::tan(fieldOfView * 0.5f * kRadiansPerDegree) * widthOfAspect / aspect;
    return 2 * std::atan(halfHeight) / kRadiansPerDegree;
}

float ScreenAspect() {
    return Screen::Height() > 0 ? static_cast<float>(Screen::Width()) / Screen::Height() : 0;
}

/// How much of its size the 3D content keeps on the screen: below 1 on screens narrower than `widthOfAspect`.
float WidenedViewScale(float widthOfAspect) {
    const float aspect = ScreenAspect();
    return widthOfAspect > 0 && aspect > 0 && aspect < widthOfAspect ? aspect / widthOfAspect : 1;
}

} // namespace

void UI3DPointOfView::Describe(TypeBuilder<UI3DPointOfView>& type) {
    type.Field("_pointOfView", &UI3DPointOfView::_pointOfView);
    type.Field("_widthOfAspect", &UI3DPointOfView::_widthOfAspect);
}
VELDER_REGISTER(UI3DPointOfView);

Ref<Camera> UI3DPointOfView::DrawingCamera() const {
    const int layer = Entity()->Layer();
    for (const Ref<UI3DCamera>& marker : FindObjectsOfType<UI3DCamera>()) {
        const Ref<Camera> camera = marker->GetComponent<Camera>();
        if (camera && camera->IsActiveAndEnabled() && camera->cullingMask.Contains(layer)) {
            return camera;
        }
    }
    return nullptr;
}

void UI3DPointOfView::LateUpdate() {
    if (!_pointOfView) {
        return;
    }
    const Ref<Camera> camera = DrawingCamera();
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
    camera->GetTransform()->SetPosition(_pointOfView->Position());
    camera->GetTransform()->SetRotation(_pointOfView->Rotation());
    const float aspect = ScreenAspect();
    camera->fieldOfView = WidenedViewScale(_widthOfAspect) < 1
                              ? WidenedFieldOfView(_drivenFieldOfView, _widthOfAspect, aspect)
                              : _drivenFieldOfView;
}

void UI3DPointOfView::Release() {
    const Ref<Camera> camera = _driven;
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

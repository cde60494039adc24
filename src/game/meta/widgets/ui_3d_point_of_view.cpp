#include "game/meta/widgets/ui_3d_point_of_view.h"

#include "engine/core/reflection/type_builder.h"
#include "engine/render/camera.h"
#include "engine/scene/transform.h"
#include "engine/scene/velder_entity.h"
#include "framework/ui/control/layers/ui_3d_camera.h"

using namespace Velder;

void UI3DPointOfView::Describe(TypeBuilder<UI3DPointOfView>& type) {
    type.Field("_pointOfView", &UI3DPointOfView::_pointOfView);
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
        }
    }
    if (!camera) {
        return;
    }
    camera->GetTransform()->SetPosition(_pointOfView->Position());
    camera->GetTransform()->SetRotation(_pointOfView->Rotation());
}

void UI3DPointOfView::Release() {
    const Ref<Camera> camera = _driven;
    _driven = {};
    if (camera) {
        camera->GetTransform()->SetLocalPosition(_drivenPosition);
        camera->GetTransform()->SetLocalRotation(_drivenRotation);
    }
}

void UI3DPointOfView::OnDisable() {
    Release();
}

void UI3DPointOfView::OnDestroy() {
    Release();
}

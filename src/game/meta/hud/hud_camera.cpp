/*
 * Finds the camera of the UI layer at index 1 of LayerNames, going from the stack controller to
 * its layers controller and on to that layer's camera data; a gap at any step gives null, so
 * callers must test the result.
 */
#include "game/meta/hud/hud_camera.h"

#include "engine/render/camera.h"
#include "engine/scene/layers.h"
#include "framework/ui/control/layers/ui_layers_controller.h"
#include "framework/ui/control/views/ui_stack_controller.h"

using namespace Velder;
using namespace Tessaro::GUIControl;

namespace HUDCamera {

Ref<Camera> Find(const Ref<UIStackController>& stackController) {
    const Ref<UILayersController> layers = stackController ? stackController->LayersController() : nullptr;
    if (!layers) {
        return nullptr;
    }
    const Ref<UICameraData> data = layers->GetCameraDataByLayer(Layers::NameToLayer(UILayersController::LayerNames[1]));
    return data && data->Camera ? data->Camera->GetComponent<Camera>() : nullptr;
}

} // namespace HUDCamera

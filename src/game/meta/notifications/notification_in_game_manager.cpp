/*
 * Keeps one toast controller alive across scene loads and passes texts on to it. The constructor
 * spawns the controller and hands it the window stack; each text then goes through the stack's
 * layers controller before it reaches the toast queue, which lives in the controller.
 */
#include "game/meta/notifications/notification_in_game_manager.h"

#include "engine/render/camera.h"
#include "engine/ui/canvas/canvas.h"
#include "framework/ui/control/layers/ui_layers_controller.h"
#include "framework/ui/control/views/ui_stack_controller.h"
#include "game/meta/notifications/notification_in_game_controller.h"
#include "game/meta/scenery/velder_entity_utils.h"

using namespace Velder;
using namespace Tessaro::GUIControl;

NotificationInGameManager::NotificationInGameManager(Weak<UIStackController> stackController)
    : _stackController(stackController),
      _controller(VelderEntityUtils::SpawnPrefabResource<NotificationInGameController>(
          "Notification/NotificationInGameController")) {
    _stackController->LayersController()->EnableCameraTop(_controller->Entity());
    // Without this a scene load would destroy the entity while `_controller` still refers to it.
    DontDestroyOnLoad(_controller->Entity());
    _controller->SetStack(_stackController);
}

void NotificationInGameManager::ShowNotification(const std::string& message) {
    const Ref<UILayersController> layers = _stackController->LayersController();
    // The exchange returns the old value, so the canvas gets its layer's camera at the first text
    // only.
    if (!std::exchange(_hasCamera, true)) {
        const Ref<UICameraData> top = layers->GetCameraDataTopByLayer(_controller->Entity()->Layer());
        _controller->GetComponent<Canvas>()->SetWorldCamera(top->Camera->GetComponent<Camera>());
    }
    layers->EnableCameraTop(_controller->Entity());
    _controller->ShowNotification(message);
}

void NotificationInGameManager::ClearNotifications() {
    _controller->ClearNotification();
}

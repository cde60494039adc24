/*
 * Turns an error into a HUD message marked "[DEBUG]"; without a controller or a model it shows
 * nothing.
 */
#include "game/meta/economy/views/default_error_view_factory.h"

#include "engine/scene/velder_entity.h"
#include "game/meta/hud/notifications/hud_notifications_controller.h"

using namespace Velder;

Ref<VelderEntity> DefaultErrorViewFactory::Create(const Ref<ModelError>& model) {
    if (_notifications && model) {
        _notifications->ShowNotification("[DEBUG] " + model->ToString());
    }
    return nullptr;
}

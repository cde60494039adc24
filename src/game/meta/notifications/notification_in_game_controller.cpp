#include "game/meta/notifications/notification_in_game_controller.h"

#include "engine/core/reflection/type_builder.h"
#include "engine/scene/instantiate.h"
#include "engine/ui/graphics/label.h"

using namespace Velder;

void NotificationInGame::Describe(TypeBuilder<NotificationInGame>& type) {
    type.Field("_text", &NotificationInGame::_text);
    type.Method("Finish", &NotificationInGame::Finish);
}
VELDER_REGISTER(NotificationInGame);

void NotificationInGame::SetText(const std::string& text) {
    _text->SetText(text);
}

void NotificationInGameController::Describe(TypeBuilder<NotificationInGameController>& type) {
    type.Field("_notificationPrefab", &NotificationInGameController::_notificationPrefab);
    type.Field("_parent", &NotificationInGameController::_parent);
}
VELDER_REGISTER(NotificationInGameController);

void NotificationInGameController::ShowNotification(const std::string& message) {
    _pending.push_back(message);
    if (!_active) {
        ShowNext();
    }
}

void NotificationInGameController::ClearNotification() {
    _pending.clear();
    OnNotificationCompleted();
}

void NotificationInGameController::OnNotificationCompleted() {
    if (const Ref<NotificationInGame> finished = std::exchange(_active, nullptr)) {
        Destroy(finished->Entity());
    }
    if (!_pending.empty()) {
        ShowNext();
    }
}

void NotificationInGameController::ShowNext() {
    _active = Instantiate(_notificationPrefab, _parent);
    _active->SetText(_pending.front());
    _pending.erase(_pending.begin());
    _active->OnFinish = {this, &NotificationInGameController::OnNotificationCompleted};
    _active->GetTransform()->SetLocalPosition(Vector3::Zero);
    _active->GetTransform()->SetLocalScale(Vector3::One);
    _active->Entity()->SetActive(true);
}

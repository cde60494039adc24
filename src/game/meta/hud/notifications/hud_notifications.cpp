/*
 * Shows short messages on a fixed pool of text lines that are used in turn. The controller makes
 * the lines in Awake and hands each message to the next one in the ring. A line then counts down
 * in its own Update, sets its fade from the time left and raises Finished, on which the controller
 * switches it off. The canvas is enabled only while at least one line is active.
 */
#include "engine/core/reflection/type_builder.h"
#include "engine/core/time.h"
#include "engine/scene/instantiate.h"
#include "engine/ui/canvas/canvas.h"
#include "engine/ui/graphics/label.h"
#include "game/meta/hud/notifications/hud_notification.h"
#include "game/meta/hud/notifications/hud_notifications_controller.h"

#include <algorithm>

using namespace Velder;

void HUDNotification::Describe(TypeBuilder<HUDNotification>& type) {
    type.Field("_text", &HUDNotification::_text);
}
VELDER_REGISTER(HUDNotification);

void HUDNotification::Show(const std::string& text, Color color, float duration) {
    _color = color;
    if (_text) {
        // Starts transparent so that the text does not flash at full strength before the first
        // Update.
        _text->SetColor(color.WithAlpha(0));
        _text->SetText(text);
    }
    _remainingTime = duration;
    _totalTime = duration;
}

void HUDNotification::Update() {
    // Keeps a line whose time is up from raising Finished again.
    if (_remainingTime <= 0) {
        return;
    }
    _remainingTime -= Time::DeltaTime();
    if (_remainingTime <= 0) {
        Finished.Raise(Ref<HUDNotification>(this));
        return;
    }
    if (!_text) {
        return;
    }
    const float alpha = _color.a;
    // With a duration of 2 seconds, 1.85 left gives 1 - 0.15 / 0.3, half the colour's alpha, and
    // 0.15 left gives half again on the way out. Between 1.7 and 0.3 the colour is used as it is.
    if (_remainingTime >= _totalTime - _fadeInTime) {
        _text->SetColor(_color.WithAlpha(alpha * (1 - (_remainingTime - (_totalTime - _fadeInTime)) / _fadeInTime)));
    } else if (_remainingTime <= _fadeOutTime) {
        _text->SetColor(_color.WithAlpha(alpha * _remainingTime / _fadeOutTime));
    } else {
        _text->SetColor(_color);
    }
}

void HUDNotificationsController::Describe(TypeBuilder<HUDNotificationsController>& type) {
    type.Field("_notificationPrefab", &HUDNotificationsController::_notificationPrefab);
    type.Field("_notificationDuration", &HUDNotificationsController::_notificationDuration);
    type.Field("_maxConcurrentNotifications", &HUDNotificationsController::_maxConcurrentNotifications);
    type.Field("_firstNotificationTransform", &HUDNotificationsController::_firstNotificationTransform);
    type.Field("_lastNotificationTransform", &HUDNotificationsController::_lastNotificationTransform);
}
VELDER_REGISTER(HUDNotificationsController);

void HUDNotificationsController::Awake() {
    _canvas = GetComponent<Canvas>();
    _notifications.clear();
    if (_notificationPrefab) {
        for (int i = 0; i < _maxConcurrentNotifications; ++i) {
            const Ref<HUDNotification> line = Instantiate(_notificationPrefab, GetTransform());
            line->GetTransform()->SetLocalScale(Vector3::One);
            // Lines wait inactive until ShowNotification needs them; none are created later.
            line->Entity()->SetActive(false);
            line->Finished.Add(this, &HUDNotificationsController::OnNotificationFinished);
            _notifications.push_back(line);
        }
    }
    if (_canvas) {
        _canvas->SetEnabled(false);
    }
}

void HUDNotificationsController::OnDestroy() {
    for (const Ref<HUDNotification>& line : _notifications) {
        line->Finished.Remove(this, &HUDNotificationsController::OnNotificationFinished);
    }
}

void HUDNotificationsController::ShowNotification(const std::string& text, Color color) {
    // The pool is empty without a prefab or with a maximum of zero, and the modulo below would
    // then divide by zero.
    if (_notifications.empty()) {
        return;
    }
    const int pool = static_cast<int>(_notifications.size());
    if (_activeNotifications == 0 && _canvas) {
        _canvas->SetEnabled(true);
    }
    // When every line is busy, this is the oldest one, and its message is replaced. In a pool of
    // 3, a fourth message takes the first line and the count stays at 3.
    const Ref<HUDNotification> line = _notifications[static_cast<std::size_t>(_notificationIndex)];
    line->Entity()->SetActive(true);
    line->Show(text, color, _notificationDuration);
    _notificationIndex = (_notificationIndex + 1) % pool;
    _activeNotifications = std::min(pool, _activeNotifications + 1);
    Reposition();
}

void HUDNotificationsController::Reposition() {
    if (!_firstNotificationTransform || !_lastNotificationTransform) {
        return;
    }
    const int pool = static_cast<int>(_notifications.size());
    // Counts back from the slot used last: in a pool of 3 with the next index at 0, the newest is
    // slot 2, then 1, then 0. This relies on the active lines being the latest ones in the ring,
    // which holds while they share one duration and so end oldest first.
    for (int i = 0; i < _activeNotifications; ++i) {
        // Newest first; the slot index never goes below zero.
        const int slot = ((_notificationIndex - 1 - i) % pool + pool) % pool;
        // Three lines stand at 0, 0.5 and 1 between the two anchors; a single line stands halfway.
        const float factor = pool > 1 ? static_cast<float>(i) / static_cast<float>(pool - 1) : 0.5f;
        _notifications[static_cast<std::size_t>(slot)]->GetTransform()->SetPosition(
            Vector3::Lerp(_firstNotificationTransform->Position(), _lastNotificationTransform->Position(), factor));
    }
}

void HUDNotificationsController::OnNotificationFinished(const Ref<HUDNotification>& notification) {
    // The other lines need no new places, because the one that ends is the oldest and stands last
    // in the row.
    _activeNotifications = std::max(0, _activeNotifications - 1);
    if (_activeNotifications == 0 && _canvas) {
        _canvas->SetEnabled(false);
    }
    notification->Entity()->SetActive(false);
}

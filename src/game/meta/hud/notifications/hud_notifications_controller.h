/*
 * Declares a scene component that takes a line of text with an optional color, white by default,
 * and keeps the notification objects it shows in a list beside the prefab, transforms and canvas
 * they need.
 */
#pragma once

#include "engine/core/maths/color.h"
#include "engine/scene/velder_behaviour.h"

#include <string>
#include <vector>

// A forward declaration is enough for the references below; code that uses its members needs the
// full definition.
class HUDNotification;

namespace Velder {
class Canvas;
class Transform;
}

/// Stacks short lines of text, the newest first. When all are in use the oldest is taken over.
class HUDNotificationsController final : public Velder::VelderBehaviour {
public:
    static void Describe(Velder::TypeBuilder<HUDNotificationsController>& type);

    void ShowNotification(const std::string& text, Velder::Color color = Velder::Color::White);

private:
    void Awake() override;
    void OnDestroy() override;
    void Reposition();
    void OnNotificationFinished(const Velder::Ref<HUDNotification>& notification);

    Velder::Ref<HUDNotification> _notificationPrefab;
    float _notificationDuration = 3;
    int _maxConcurrentNotifications = 4;
    Velder::Ref<Velder::Transform> _firstNotificationTransform;
    Velder::Ref<Velder::Transform> _lastNotificationTransform;
    Velder::Ref<Velder::Canvas> _canvas;
    std::vector<Velder::Ref<HUDNotification>> _notifications;
    int _notificationIndex = 0;
    int _activeNotifications = 0;
};

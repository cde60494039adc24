#pragma once

#include "engine/scene/velder_behaviour.h"

namespace Velder {
class Label;
}

/// One toast. Its animation calls `Finish`.
class NotificationInGame final : public Velder::VelderBehaviour {
public:
    static void Describe(Velder::TypeBuilder<NotificationInGame>& type);

    void SetText(const std::string& text);
    void Finish() { OnFinish(); }

    Velder::Callback<> OnFinish;

private:
    Velder::Ref<Velder::Label> _text;
};

/// Shows one toast at a time, and lets the others wait their turn.
class NotificationInGameController final : public Velder::VelderBehaviour {
public:
    static void Describe(Velder::TypeBuilder<NotificationInGameController>& type);

    void ShowNotification(const std::string& message);
    void ClearNotification();

private:
    void ShowNext();
    void OnNotificationCompleted();

    Velder::Ref<NotificationInGame> _notificationPrefab;
    Velder::Ref<Velder::Transform> _parent;
    Velder::Ref<NotificationInGame> _active;
    std::vector<std::string> _pending;
};

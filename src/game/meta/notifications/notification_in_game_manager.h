/*
 * Declares the owner of the toast controller; the stack is held weakly and used by the constructor
 * and by each shown text, so it must be alive at those times.
 */
#pragma once

#include "engine/core/object.h"

class NotificationInGameController;

namespace Tessaro::GUIControl {
class UIStackController;
}

/// Shows short texts over every screen, one at a time.
class NotificationInGameManager final : public Velder::Object {
public:
    explicit NotificationInGameManager(Velder::Weak<Tessaro::GUIControl::UIStackController> stackController);

    void ShowNotification(const std::string& message);
    void ClearNotifications();

private:
    Velder::Weak<Tessaro::GUIControl::UIStackController> _stackController;
    Velder::Ref<NotificationInGameController> _controller;
    // False until the first text is shown.
    bool _hasCamera = false;
};

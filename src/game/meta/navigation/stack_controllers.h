#pragma once

#include "framework/ui/control/views/ui_stack_controller.h"

/// A stack of screens that a scene can carry beside the one in the UI root.
class ScreensController final : public Tessaro::GUIControl::UIStackController {};

/// A stack of popups that a scene can carry. The error handler shows its popups on it.
class PopupsController final : public Tessaro::GUIControl::UIStackController {
public:
    static constexpr float DefaultFadeSpeed = 4;

    float FadeSpeed = DefaultFadeSpeed;

private:
    void OnLoad() override;
};

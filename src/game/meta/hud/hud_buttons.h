#pragma once

#include "engine/scene/velder_behaviour.h"
#include "engine/ui/events/event_handlers.h"
#include "game/meta/widgets/zarn_button.h"

class SettingsController;

namespace Tessaro::GUIControl {
class UIStackController;
}

namespace Tessaro::ServerSync {
class ICommandQueue;
}

/// Shows while the player's state could not be sent; a tap sends it again.
class HUDSyncIndicator final : public Velder::VelderBehaviour,
                               public Velder::IPointerDownHandler,
                               public Velder::IPointerUpHandler {
public:
    static void Describe(Velder::TypeBuilder<HUDSyncIndicator>& type);

    void OnPointerDown(Velder::PointerEventData& eventData) override {}
    void OnPointerUp(Velder::PointerEventData& eventData) override;

private:
    void Start() override;
    void OnDestroy() override;
    void OnSyncChange();

    Velder::Weak<Tessaro::ServerSync::ICommandQueue> _commandQueue;
};

/// Opens the settings, made on the first tap and shown again at each later one; they go with the button.
class HUDSettingsButton final : public ZarnButton {
public:
    static void Describe(Velder::TypeBuilder<HUDSettingsButton>& type);

    void OnClick();

private:
    void OnStarted() override;
    void OnDestroyed() override;

    Velder::Weak<Tessaro::GUIControl::UIStackController> _stackController;
    Velder::Ref<SettingsController> _settings;
};

/// Closes whatever is on top of the screen stack.
class HUDCloseButton final : public Velder::VelderBehaviour {
public:
    static void Describe(Velder::TypeBuilder<HUDCloseButton>& type);

    void OnClick();

private:
    void Start() override;

    Velder::Weak<Tessaro::GUIControl::UIStackController> _stackController;
};

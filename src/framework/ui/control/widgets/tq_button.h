#pragma once

#include "engine/ui/widgets/button.h"

namespace Tessaro::ScriptEvents {
class IScriptEventProcessor;
}

namespace Tessaro::GUIControl {

/// A button whose clicks also raise the script event "event_condition_click", with its name as "button_id".
class TQButton : public Velder::Button {
public:
    void OnPointerClick(Velder::PointerEventData& eventData) override;
    /// Raises no script event.
    void OnSubmit(Velder::BaseEventData& eventData) override;

protected:
    void Awake() override { OnAwake(); }
    void Start() override;
    void OnDestroy() override { OnDestroyed(); }

    virtual void OnAwake() {}
    /// Runs before `_buttonId` is set.
    virtual void OnStarted() {}
    virtual void OnDestroyed() {}
    /// False makes the button ignore a click or a submit altogether.
    virtual bool CanHandleTouch() { return true; }

    /// The entity's name when the button started.
    std::string _buttonId;
    Velder::Weak<ScriptEvents::IScriptEventProcessor> _scriptEventDispatcher;
};

} // namespace Tessaro::GUIControl

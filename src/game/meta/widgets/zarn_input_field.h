#pragma once

#include "engine/scene/velder_behaviour.h"

namespace Tessaro::ScriptEvents {
class IScriptEventProcessor;
}

namespace Velder {
class InputField;
}

/// Raises the script event "event_condition_focus" each time its text field gains the focus.
class ZarnInputField final : public Velder::VelderBehaviour {
public:
    static void Describe(Velder::TypeBuilder<ZarnInputField>& type);

private:
    void Start() override;
    void Update() override;

    Velder::Ref<Velder::InputField> _inputField;
    Velder::Weak<Tessaro::ScriptEvents::IScriptEventProcessor> _scriptEventProcessor;
    bool _isFocused = false;
};

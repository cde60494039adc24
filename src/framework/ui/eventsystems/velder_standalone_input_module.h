#pragma once

#include "engine/ui/events/modules/standalone_input_module.h"

namespace Tessaro::EventSystems {

/// The standard input module, which also sends every event that it delivers to its own entity, so that components
/// there hear of each press wherever it lands. On a desktop it sleeps while the window has no focus.
class VelderStandaloneInputModule : public Velder::StandaloneInputModule {
public:
    enum class InputMode { Mouse, Buttons };

    InputMode inputMode() const { return InputMode::Mouse; }
    /// What was under the mouse when it was last processed; touches leave it alone.
    Velder::Ref<Velder::VelderEntity> GetCurrentFocusedVelderEntity() const { return EntityUnderMouse(); }

    void Process() override;
    void UpdateModule() override;
    void ActivateModule() override;
    /// Also wakes for a finger that is being lifted.
    bool ShouldActivateModule() const override;
    virtual bool ForceAutoSelect() const { return false; }

protected:
    Velder::Ref<Velder::VelderEntity> MirrorTarget() const override { return Entity(); }

private:
    /// Only a desktop window loses its focus; a phone's input never does.
    bool IsAsleep() const;
};

} // namespace Tessaro::EventSystems

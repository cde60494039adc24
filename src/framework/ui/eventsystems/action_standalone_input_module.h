#pragma once

#include "engine/ui/events/modules/standalone_input_module.h"

namespace Tessaro::EventSystems {

/// The input module of an `ActionEventSystem`, which it asks what a pointer hits; with any other event system nothing
/// is ever hit. It always reads the engine's own input.
class ActionStandaloneInputModule : public Velder::StandaloneInputModule {
public:
    const Velder::InputSource& GetInput() const override;

protected:
    void Raycast(Velder::PointerEventData& pointer, std::vector<Velder::RaycastResult>& results) override;
};

} // namespace Tessaro::EventSystems

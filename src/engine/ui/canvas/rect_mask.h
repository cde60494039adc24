#pragma once

#include "engine/ui/canvas/canvas_state.h"
#include "engine/ui/ui_behaviour.h"

namespace Velder {

/// Cuts the graphics on and below its entity to its rectangle, for the eye and for the pointer.
class RectMask final : public UIBehaviour, public ICanvasModifier {
public:
    void Modify(CanvasState& state) const override;
};

} // namespace Velder

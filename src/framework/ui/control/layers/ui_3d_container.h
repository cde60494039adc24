#pragma once

#include "engine/core/event.h"
#include "engine/scene/velder_behaviour.h"

namespace Tessaro::GUIControl {

/// Marks a 3D object that belongs to a view, and tells the view when it goes.
class UI3DContainer final : public Velder::VelderBehaviour {
public:
    Velder::Event<const Velder::Ref<Velder::VelderEntity>&> OnDestroyed;

private:
    void OnDestroy() override;
};

} // namespace Tessaro::GUIControl

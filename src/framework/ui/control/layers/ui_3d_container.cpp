/*
 * Raises the event with its own entity on destruction, so subscribers learn which object went.
 */
#include "framework/ui/control/layers/ui_3d_container.h"

#include "engine/core/reflection/type_builder.h"

namespace Tessaro::GUIControl {

VELDER_REGISTER(UI3DContainer);

void UI3DContainer::OnDestroy() {
    OnDestroyed.Raise(Entity());
}

} // namespace Tessaro::GUIControl

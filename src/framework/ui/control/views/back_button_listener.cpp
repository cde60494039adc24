#include "framework/ui/control/views/back_button_listener.h"

#include "engine/core/reflection/type_builder.h"
#include "engine/input/input.h"

namespace Tessaro::GUIControl {

using namespace Velder;

void BackButtonListener::Describe(TypeBuilder<BackButtonListener>& type) {
    type.Field("onBack", &BackButtonListener::onBack);
}
VELDER_REGISTER(BackButtonListener);

void BackButtonListener::Update() {
    if (Input::GetKeyDown(KeyCode::Escape)) {
        onBack.Raise();
    }
}

} // namespace Tessaro::GUIControl

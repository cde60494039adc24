/*
 * Registers the label's key, parameters and effect, and on start connects to localization first so
 * that the first refresh can look the key up.
 */
#include "framework/ui/control/text/tq_text.h"

#include "engine/core/reflection/type_builder.h"

namespace Tessaro::GUIControl {

using namespace Velder;

void TQText::Describe(TypeBuilder<TQText>& type) {
    type.Field("Key", &TQText::Key);
    type.Field("Parameters", &TQText::Parameters);
    type.Field("Effect", &TQText::Effect);
}
VELDER_REGISTER(TQText);

void TQText::Start() {
    ConnectToLocalization();
    Refresh();
}

} // namespace Tessaro::GUIControl

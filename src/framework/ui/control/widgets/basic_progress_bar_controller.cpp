/*
 * Shows progress as the fill of an image, with a text beside it. Both parts are optional: without
 * its part a getter answers a neutral value and a setter does nothing, so callers need not check
 * first.
 */
#include "framework/ui/control/widgets/basic_progress_bar_controller.h"

#include "engine/core/reflection/type_builder.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/graphics/label.h"

namespace Tessaro::UIComponents {

using namespace Velder;

void BasicProgressBarController::Describe(TypeBuilder<BasicProgressBarController>& type) {
    type.Field("UseText", &BasicProgressBarController::UseText);
    type.Field("_foreGround", &BasicProgressBarController::_foreGround);
    type.Field("_message", &BasicProgressBarController::_message);
}
VELDER_REGISTER(BasicProgressBarController);

float BasicProgressBarController::Percent() const {
    return _foreGround ? _foreGround->FillAmount() : 0;
}

// The fraction goes to the image as it is; nothing here limits it to the range.
void BasicProgressBarController::SetPercent(float fraction) {
    if (_foreGround) {
        _foreGround->SetFillAmount(fraction);
    }
}

std::optional<std::string> BasicProgressBarController::Message() const {
    if (_message && UseText) {
        return _message->Text();
    }
    return std::nullopt;
}

void BasicProgressBarController::SetMessage(std::string message) {
    // A message set while UseText is off is dropped, not stored, so switching the text on later
    // does not bring it up.
    if (_message && UseText) {
        _message->SetText(std::move(message));
    }
}

} // namespace Tessaro::UIComponents

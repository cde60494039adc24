#include "framework/ui/control/widgets/basic_progress_bar_controller.h"

#include "engine/core/reflection/type_builder.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/graphics/label.h"

#include <algorithm>

using namespace Velder;

namespace Tessaro::UIComponents {

void BasicProgressBarController::Describe(TypeBuilder<BasicProgressBarController>& type) {
    type.Field("_foreGround", &BasicProgressBarController::_foreGround);
    type.Field("_message", &BasicProgressBarController::_message);
    type.Field("UseText", &BasicProgressBarController::UseText);
}
VELDER_REGISTER(BasicProgressBarController);

float BasicProgressBarController::Percent() const {
    return _foreGround ? _foreGround->FillAmount() : 0;
}

void BasicProgressBarController::SetPercent(float fraction) {
    if (_foreGround) {
        _foreGround->SetFillAmount(std::clamp(fraction, 0.0f, 1.0f));
    }
}

std::optional<std::string> BasicProgressBarController::Message() const {
    if (!UseText || !_message) {
        return std::nullopt;
    }
    return _message->Text();
}

void BasicProgressBarController::SetMessage(std::string message) {
    if (UseText && _message) {
        _message->SetText(std::move(message));
    }
}

} // namespace Tessaro::UIComponents

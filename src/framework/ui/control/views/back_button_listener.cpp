/*
 * Raises an event for an Escape press that nobody has claimed and no holder blocks. A claim is the
 * frame number kept in `_takenInFrame`, so it lapses by itself in the next frame, while holders
 * are kept as weak references.
 */
#include "framework/ui/control/views/back_button_listener.h"

#include "engine/core/reflection/type_builder.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/ui/widgets/input_field.h"

#include <algorithm>

namespace Tessaro::GUIControl {

using namespace Velder;

void BackButtonListener::Describe(TypeBuilder<BackButtonListener>& type) {
    type.Field("onBack", &BackButtonListener::onBack);
}
VELDER_REGISTER(BackButtonListener);

void BackButtonListener::Hold(const Ref<Object>& holder) {
    if (std::ranges::find(_holders, Weak<Object>(holder)) == _holders.end()) {
        _holders.emplace_back(holder);
    }
}

void BackButtonListener::Release(const Ref<Object>& holder) {
    std::erase(_holders, Weak<Object>(holder));
}

bool BackButtonListener::IsHeld() {
    // Dead holders are dropped before the test, or one that was destroyed without `Release` would
    // block the button for good.
    std::erase_if(_holders, [](const Weak<Object>& holder) { return !holder; });
    return !_holders.empty();
}

bool BackButtonListener::Take() {
    // The press that ended a text field's edit has put the keyboard away, and does nothing else.
    if (IsHeld() || _takenInFrame == Time::FrameCount() || InputField::EndedEditOnEscapeThisFrame()) {
        return false;
    }
    _takenInFrame = Time::FrameCount();
    return true;
}

void BackButtonListener::LateUpdate() {
    if (Input::GetKeyDown(KeyCode::Escape) && Take()) {
        onBack.Raise();
    }
}

} // namespace Tessaro::GUIControl

/*
 * Passes a click first to the ordinary button and then, as a script event, to the processor
 * resolved in Start. CanHandleTouch is asked before either, so a refused click leaves no trace in
 * the scripts.
 */
#include "framework/ui/control/widgets/tq_button.h"

#include "engine/core/reflection/type_builder.h"
#include "framework/core/dependency/services.h"
#include "framework/data/attributes/attr.h"
#include "framework/scriptevents/processor/i_script_event_processor.h"

namespace Tessaro::GUIControl {

using namespace Velder;

namespace {

constexpr const char* kClickEvent = "event_condition_click";
constexpr const char* kButtonIdArgument = "button_id";

} // namespace

VELDER_REGISTER(TQButton);

void TQButton::Start() {
    _scriptEventDispatcher = Dependency::Services::Resolve<ScriptEvents::IScriptEventProcessor>();
    OnStarted();
    _buttonId = Name();
}

void TQButton::OnPointerClick(PointerEventData& eventData) {
    if (!CanHandleTouch()) {
        return;
    }
    Button::OnPointerClick(eventData);
    // The processor is held weakly, so once it has gone the button still works and merely reports
    // nothing.
    if (const auto dispatcher = _scriptEventDispatcher.Get()) {
        dispatcher->Process(kClickEvent, Attributes::AttrDic::Of({{kButtonIdArgument, _buttonId}}));
    }
}

void TQButton::OnSubmit(BaseEventData& eventData) {
    if (CanHandleTouch()) {
        Button::OnSubmit(eventData);
    }
}

} // namespace Tessaro::GUIControl

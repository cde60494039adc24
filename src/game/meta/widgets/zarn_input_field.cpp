/*
 * Compares the text field's focus with that of the previous frame and reports only the change from
 * unfocused to focused, with the field's name as "object_id".
 */
#include "game/meta/widgets/zarn_input_field.h"

#include "engine/core/reflection/type_builder.h"
#include "engine/ui/widgets/input_field.h"
#include "framework/core/dependency/services.h"
#include "framework/data/attributes/attr.h"
#include "framework/scriptevents/processor/i_script_event_processor.h"

using namespace Velder;
using Tessaro::Attributes::AttrDic;
using Tessaro::Dependency::Services;
using Tessaro::ScriptEvents::IScriptEventProcessor;

void ZarnInputField::Describe(TypeBuilder<ZarnInputField>& type) {
    type.Field("_inputField", &ZarnInputField::_inputField);
}
VELDER_REGISTER(ZarnInputField);

void ZarnInputField::Start() {
    _scriptEventProcessor = Services::Resolve<IScriptEventProcessor>({}, nullptr);
}

void ZarnInputField::Update() {
    if (!_inputField) {
        return;
    }
    const bool focused = _inputField->IsFocused();
    // The flag is set even when no processor is there, so that focus is not reported later. Losing
    // the focus clears it and allows the next event.
    if (focused && !_isFocused) {
        _isFocused = true;
        if (const Ref<IScriptEventProcessor> events = _scriptEventProcessor) {
            events->Process("event_condition_focus", AttrDic::Of({{"object_id", _inputField->Name()}}));
        }
    } else if (!focused) {
        _isFocused = false;
    }
}

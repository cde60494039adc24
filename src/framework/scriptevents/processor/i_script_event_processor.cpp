/*
 * Holds the shared, non-virtual part of the processor interface: it registers a converter in both
 * its roles and reduces the written forms of an action to a name and arguments for the virtual
 * `Parse`.
 */
#include "framework/scriptevents/processor/i_script_event_processor.h"

#include "framework/scriptevents/processor/script_event_converter.h"

using namespace Velder;
using namespace Tessaro::Attributes;

namespace Tessaro::ScriptEvents {

void IScriptEventProcessor::RegisterConverter(const Ref<IScriptEventConverter>& converter) {
    RegisterSerializer(converter);
    RegisterParser(converter);
}

Any IScriptEventProcessor::Parse(const Ref<Attr>& data) {
    // No tree gives an empty `Any`, which callers can tell from an event.
    if (!data) {
        return {};
    }
    if (data->IsDic()) {
        const Ref<AttrDic> action = data->AsDic();
        return Parse(action->GetValue("name")->ToString(), action->Get("args"));
    }
    if (data->IsList()) {
        const Ref<AttrList> action = data->AsList();
        return Parse(action->Get<std::string>(0), action->Get(1));
    }
    // What is neither a dictionary nor a list is taken as the name alone, with an empty tree for
    // arguments instead of null.
    return Parse(data->ToString(), Make<AttrEmpty>());
}

} // namespace Tessaro::ScriptEvents

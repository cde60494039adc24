#pragma once

#include "engine/core/object.h"

#include <string>
#include <vector>

namespace Tessaro::Attributes {
class Attr;
}

namespace Tessaro::ScriptEvents {

class IScriptCondition;

/// The event that a step raises, and the conditions on later events that lead on or back. Either may be absent.
struct ScriptStepModel {
    std::string ToString() const;

    std::string Name;
    Velder::Ref<Attributes::Attr> Arguments;
    Velder::Ref<IScriptCondition> Forward;
    Velder::Ref<IScriptCondition> Backward;
};

struct ScriptModel {
    std::string ToString() const;

    std::vector<ScriptStepModel> Steps;
};

} // namespace Tessaro::ScriptEvents

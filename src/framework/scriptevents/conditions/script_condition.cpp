/*
 * Describes a condition by its dynamic class: `typeid(*this)` sees the derived type, not the
 * interface.
 */
#include "framework/scriptevents/conditions/script_condition.h"

#include "engine/core/reflection/type.h"

namespace Tessaro::ScriptEvents {

std::string IScriptCondition::ToString() const {
    return Velder::Type::Of(typeid(*this)).FullName();
}

} // namespace Tessaro::ScriptEvents

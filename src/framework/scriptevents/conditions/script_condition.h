#pragma once

#include "engine/core/object.h"

namespace Tessaro::Attributes {
class Attr;
}

namespace Tessaro::ScriptEvents {

/// Decides whether a script event is the one that somebody waits for.
class IScriptCondition {
public:
    virtual ~IScriptCondition() = default;

    /// It is also asked about events with an empty name and no arguments, and must not fail on those.
    virtual bool Matches(const std::string& name, const Velder::Ref<Attributes::Attr>& arguments) = 0;
    /// For logs. Unless overridden, the name of the class.
    virtual std::string ToString() const;
};

} // namespace Tessaro::ScriptEvents

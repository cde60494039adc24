#pragma once

#include "engine/core/object.h"
#include "framework/core/types/any.h"

#include <string>
#include <vector>

namespace Tessaro::Attributes {
class Attr;
class AttrDic;
} // namespace Tessaro::Attributes

namespace Tessaro::ScriptEvents {

/// The actions that bridges carry out, as their parsers read them from script events.

struct AlertAction {
    std::string Id;
    std::string Title;
    std::string Message;
    std::string Signature;
    std::vector<std::string> Buttons;
    /// One per button; pressing a button that has none carries nothing out.
    std::vector<Any> Actions;
    bool Input = false;
};

struct LogAction {
    enum class LogType { Error, Warning, Log };

    LogType Type = LogType::Log;
    std::string Message;
};

struct ServerCommandAction {
    std::string Name;
    Velder::Ref<Attributes::Attr> Arguments;
};

struct ServerTrackAction {
    std::string Name;
    Velder::Ref<Attributes::AttrDic> Arguments;
};

} // namespace Tessaro::ScriptEvents

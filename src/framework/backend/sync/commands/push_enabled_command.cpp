/*
 * Builds a "push_enabled" command from the token and the player's choice.
 */
#include "framework/backend/sync/commands/push_enabled_command.h"

#include "framework/data/attributes/attr.h"

using namespace Tessaro::Attributes;

namespace Tessaro::ServerSync {

PushEnabledCommand::PushEnabledCommand(const std::string& token, bool userAllowsNotification)
    : Command("push_enabled", AttrDic::Of({{"token", token}, {"user_allows_notification", userAllowsNotification}})) {
    // The base constructor call leaves both flags false; Unique stays so.
    Atomic = true;
}

} // namespace Tessaro::ServerSync

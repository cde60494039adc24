#pragma once

#include "framework/backend/sync/commands/command.h"

namespace Tessaro::ServerSync {

/// Tells the backend the device's push token, and whether the player allows notifications.
class PushEnabledCommand final : public Command {
public:
    PushEnabledCommand(const std::string& token, bool userAllowsNotification);
};

} // namespace Tessaro::ServerSync

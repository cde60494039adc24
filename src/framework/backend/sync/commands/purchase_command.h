#pragma once

#include "framework/backend/sync/commands/command.h"

namespace Tessaro::ServerSync {

/// Tells the backend that the goods of an order have been granted.
class PurchaseCommand final : public Command {
public:
    PurchaseCommand(const std::string& receipt, const std::string& gateway);
};

} // namespace Tessaro::ServerSync

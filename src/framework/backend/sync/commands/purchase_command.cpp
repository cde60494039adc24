/*
 * Builds a "purchase" command from a receipt and a gateway, leaving it neither unique nor atomic.
 */
#include "framework/backend/sync/commands/purchase_command.h"

#include "framework/data/attributes/attr.h"

namespace Tessaro::ServerSync {

PurchaseCommand::PurchaseCommand(const std::string& receipt, const std::string& gateway)
    : Command("purchase", Attributes::AttrDic::Of({{"receipt", receipt}, {"gateway", gateway}})) {}

} // namespace Tessaro::ServerSync

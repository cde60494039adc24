#pragma once

#include <string>

/// The platform's store, in which nothing costs money. Its products are those of the streaming asset
/// "store/products.yaml". Every answer is a native event, so none arrives inside the call. A paid transaction is kept
/// until it is consumed, also across runs, and is reported again with each product list.
namespace Host::Billing {

void Connect();
void Disconnect();
void EnableDetailedLog(bool enabled);

/// Takes the ids joined by ","; those that the store does not sell are left out of the answer.
void RequestProducts(const std::string& ids);
/// Shows the purchase sheet.
void Purchase(const std::string& sku);
void Consume(const std::string& sku);
void ConsumeAll();

} // namespace Host::Billing

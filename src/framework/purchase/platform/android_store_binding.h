#pragma once

#include <string>
#include <vector>

/// The calls into Android's billing bridge, which answers with native messages. Elsewhere they do nothing.
namespace Tessaro::Purchase::AndroidStoreBinding {

bool IsAvailable();

void Init(bool highDetailLogsEnabled);
void EnableHighDetailLogs(bool enabled);
void RequestProductData(const std::vector<std::string>& ids);
void PurchaseProduct(const std::string& sku);
void FinishPendingTransaction(const std::string& sku);
void ForceFinishPendingTransactions();
void Unbind();

} // namespace Tessaro::Purchase::AndroidStoreBinding

#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace Host::Billing {

/// Something that the platform's store sells.
struct Product {
    std::string Sku;
    std::string Title;
    std::string Description;
    /// In millionths of a US dollar.
    std::int64_t PriceMicros = 0;

    std::string FormattedPrice() const;
    std::string ToJson() const;
};

/// Throws when the catalogue is damaged.
std::optional<Product> FindProduct(const std::string& sku);

} // namespace Host::Billing

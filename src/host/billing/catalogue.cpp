#include "host/billing/catalogue.h"

#include "engine/core/application.h"
#include "host/billing/json_object.h"

#include <fmt/core.h>
#include <yaml-cpp/yaml.h>

#include <cmath>

namespace Host::Billing {
namespace {

constexpr double MicrosPerDollar = 1'000'000;

} // namespace

std::string Product::FormattedPrice() const {
    return fmt::format("${:.2f}", static_cast<double>(PriceMicros) / MicrosPerDollar);
}

std::string Product::ToJson() const {
    return JsonObject({{"itemType", "inapp"},
                       {"sku", Sku},
                       {"type", "inapp"},
                       {"price", FormattedPrice()},
                       {"title", Title},
                       {"description", Description},
                       {"currencyCode", "USD"},
                       {"priceValue", std::to_string(PriceMicros)}});
}

std::optional<Product> FindProduct(const std::string& sku) {
    const std::string path = Velder::Application::FindAsset("streaming/store/products.yaml");
    if (path.empty()) {
        return std::nullopt;
    }
    const YAML::Node catalogue = YAML::LoadFile(path);
    if (!catalogue.IsMap() || !catalogue[sku]) {
        return std::nullopt;
    }
    const YAML::Node entry = catalogue[sku];
    return Product{sku, entry["title"].as<std::string>(), entry["description"].as<std::string>(""),
                   std::llround(entry["price"].as<double>() * MicrosPerDollar)};
}

} // namespace Host::Billing

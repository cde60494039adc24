#include "host/billing/catalogue.h"

#include "engine/core/application.h"
#include "host/billing/json_object.h"
#include "host/machine/user_locale.h"

#include <fmt/core.h>
#include <yaml-cpp/yaml.h>

#include <algorithm>
#include <cmath>

namespace Host::Billing {
namespace {

constexpr double MicrosPerDollar = 1'000'000;

/// A title or description is one text, or one for each language the store is published in; a language that is not
/// listed reads the English one.
std::string InLanguage(const YAML::Node& text, const std::string& language) {
    if (!text) {
        return {};
    }
    if (!text.IsMap()) {
        return text.as<std::string>();
    }
    return text[language] ? text[language].as<std::string>() : text["en"].as<std::string>("");
}

} // namespace

// A store writes a price as the device's language writes amounts of that currency: in Spanish with a decimal comma and
// the sign after the figure, "4,99 US$".
std::string Product::FormattedPrice() const {
    std::string amount = fmt::format("{:.2f}", static_cast<double>(PriceMicros) / MicrosPerDollar);
    if (UserLocale::LanguageCode() != "es") {
        return "$" + amount;
    }
    std::ranges::replace(amount, '.', ',');
    return amount + "\u00A0US$";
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
    const std::string language = UserLocale::LanguageCode();
    if (!entry["title"]) {
        throw YAML::Exception(entry.Mark(), "the product " + sku + " has no title");
    }
    return Product{sku, InLanguage(entry["title"], language), InLanguage(entry["description"], language),
                   std::llround(entry["price"].as<double>() * MicrosPerDollar)};
}

} // namespace Host::Billing

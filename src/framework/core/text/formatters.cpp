#include "framework/core/text/formatters.h"

#include <fmt/core.h>

namespace Tessaro::Utils::Formatters {
namespace {

constexpr std::int64_t oneKMinimumValue = 10'000;
constexpr std::int64_t oneMMinimumValue = 10'000'000;

/// Counts in whole hundredths of the unit: a binary fraction would round some halves down.
std::string InUnits(std::uint64_t amount, std::uint64_t unit, char suffix) {
    const std::uint64_t hundredths = (amount + unit / 200) / (unit / 100);
    return fmt::format("{}.{:02}{}", hundredths / 100, hundredths % 100, suffix);
}

} // namespace

std::string ResourceAmount(std::int64_t amount) {
    if (amount <= oneKMinimumValue) {
        return std::to_string(amount);
    }
    return amount <= oneMMinimumValue ? InUnits(amount, 1000, 'K') : InUnits(amount, 1'000'000, 'M');
}

} // namespace Tessaro::Utils::Formatters

#include "framework/core/text/formatters.h"

#include "engine/core/text/format.h"

namespace Tessaro::Utils::Formatters {
namespace {

/// Rounds in whole hundredths of the unit: a binary fraction would round some halves down. The hundredths then stand
/// as near to a double as the picture's two decimals can tell.
std::string InUnits(std::uint64_t amount, std::uint64_t unit, const char* format) {
    const std::uint64_t hundredths = (amount + unit / 200) / (unit / 100);
    return Velder::Format(format, static_cast<double>(hundredths) / 100);
}

} // namespace

std::string ResourceAmount(std::int64_t amount) {
    if (amount <= oneKMinimumValue) {
        return std::to_string(amount);
    }
    return amount <= oneMMinimumValue ? InUnits(amount, 1000, oneKFormatStr)
                                      : InUnits(amount, 1'000'000, oneMillionFormatStr);
}

} // namespace Tessaro::Utils::Formatters

#pragma once

#include <string>

namespace Tessaro::Locale {

/// The casing rules of a language and region.
struct CultureInfo {
    /// Such as "en-US".
    std::string Name;

    /// The device's.
    static CultureInfo Current();

    std::string ToUpper(std::string text) const;
    std::string ToLower(std::string text) const;
};

} // namespace Tessaro::Locale

#pragma once

#include <string>
#include <string_view>

namespace Tessaro::Utils::CryptographyUtils {

/// The SHA-256 digest of the text's UTF-16 form, as eight groups of eight hexadecimal digits joined by "-".
std::string GetHashSha256(std::string_view text);

/// Folds the hash of one more part into the hash of a composite value.
constexpr int HashCombine(int combined, int hash) {
    const auto bits = [](int value) { return static_cast<unsigned>(value); };
    return combined ^ static_cast<int>(bits(hash) + bits(combined) * 64 + bits(combined >> 2) + 0x1CFAA2DB);
}

} // namespace Tessaro::Utils::CryptographyUtils

#include "framework/core/hashing/cryptography_utils.h"

#include "framework/core/text/string_utils.h"

#include <array>
#include <fmt/core.h>
#include <openssl/sha.h>

namespace Tessaro::Utils::CryptographyUtils {

std::string GetHashSha256(std::string_view text) {
    const std::vector<std::uint8_t> bytes = StringUtils::GetBytes(text);
    std::array<std::uint8_t, SHA256_DIGEST_LENGTH> digest{};
    SHA256(bytes.data(), bytes.size(), digest.data());

    std::string result;
    for (std::size_t index = 0; index < digest.size(); ++index) {
        result += fmt::format("{}{:02x}", index > 0 && index % 4 == 0 ? "-" : "", digest[index]);
    }
    return result;
}

} // namespace Tessaro::Utils::CryptographyUtils

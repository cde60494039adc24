/*
 * Turns addresses, bodies and headers into readable text. MaskSecrets serves both addresses and
 * whole text bodies, so its one search has to cope with form and JSON syntax.
 */
#include "framework/backend/http/debug_text.h"

#include <algorithm>

namespace Tessaro::Network {
namespace {

// The key is matched by its end, so "user_token=abc&x=1" becomes "user_token=***&x=1", while
// "token_type=a" is left alone. An empty value, as in "token=&x=1", stays empty.
void MaskValuesOf(std::string& text, std::string_view keyEnd) {
    for (std::size_t key = text.find(keyEnd); key != std::string::npos; key = text.find(keyEnd, key + 1)) {
        const std::size_t separator = key + keyEnd.size();
        const bool isKey = text.compare(separator, 1, "=") == 0 || text.compare(separator, 2, "\":") == 0;
        const std::size_t value = isKey ? text.find_first_not_of("=\": ", separator) : std::string::npos;
        if (value != std::string::npos) {
            const std::size_t end = text.find_first_of("&#\",}\n", value);
            text.replace(value, end == std::string::npos ? end : end - value, end == value ? "" : SecretMask);
        }
    }
}

} // namespace

std::string MaskSecrets(std::string_view text) {
    std::string masked(text);
    MaskValuesOf(masked, "token");
    MaskValuesOf(masked, "session_id");
    return masked;
}

std::string DescribeBody(std::span<const std::uint8_t> body) {
    // A byte below tab marks the body as binary. Gzip data has one from the start, as its third
    // byte is 8.
    if (std::ranges::any_of(body, [](std::uint8_t byte) { return byte < '\t'; })) {
        return "[" + std::to_string(body.size()) + " bytes]";
    }
    return MaskSecrets(std::string(body.begin(), body.end()));
}

std::string HeaderLines(const HttpHeaders& headers) {
    std::string lines;
    for (const auto& [name, value] : headers) {
        lines += name + ": " + value + "\n";
    }
    return lines;
}

} // namespace Tessaro::Network

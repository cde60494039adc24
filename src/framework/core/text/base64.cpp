/*
 * Converts between bytes and Base64 with OpenSSL's block functions, and does the sizing and
 * padding checks around them.
 */
#include "framework/core/text/base64.h"

#include "engine/core/exception.h"

#include <openssl/evp.h>

namespace Tessaro::Utils::Base64 {

std::string Encode(std::span<const std::uint8_t> bytes) {
    // The library writes a terminator.
    std::string text((bytes.size() + 2) / 3 * 4 + 1, '\0');
    // For 5 bytes the buffer holds (5 + 2) / 3 * 4 + 1 = 9 characters, and the returned count of 8
    // cuts off the terminator.
    text.resize(
        EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), bytes.data(), static_cast<int>(bytes.size())));
    return text;
}

std::vector<std::uint8_t> Decode(std::string_view text) {
    std::string digits(text);
    std::erase_if(digits, [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; });
    if (digits.empty()) {
        return {};
    }
    // Counts from the first `=` to the end: `TQ==` gives 2, while `T=Q=` gives 3 and is refused.
    const std::size_t padding = digits.size() - std::min(digits.find('='), digits.size());
    const bool wellFormed = digits.size() % 4 == 0 && padding <= 2 && (padding == 0 || digits.back() == '=');

    std::vector<std::uint8_t> bytes(digits.size() / 4 * 3);
    if (!wellFormed || EVP_DecodeBlock(bytes.data(), reinterpret_cast<const unsigned char*>(digits.data()),
                                       static_cast<int>(digits.size())) != std::ssize(bytes)) {
        throw Velder::FormatException("The text is not Base64.");
    }
    // `EVP_DecodeBlock` counts padding as zero bytes: `TQ==` yields 3 bytes, of which 1 is kept.
    bytes.resize(bytes.size() - padding);
    return bytes;
}

} // namespace Tessaro::Utils::Base64

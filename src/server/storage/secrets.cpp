/*
 * Makes random tokens and SHA-256 digests, both returned as lowercase hexadecimal text.
 */
#include "server/storage/secrets.h"

#include <openssl/rand.h>
#include <openssl/sha.h>

#include <span>
#include <stdexcept>

namespace LocalServer {
namespace {

// Gives two digits for each byte, the high four bits first, so the byte 0x2f becomes "2f".
std::string Hexadecimal(std::span<const unsigned char> bytes) {
    constexpr const char* Digits = "0123456789abcdef";
    std::string text;
    for (const unsigned char byte : bytes) {
        text += Digits[byte >> 4];
        text += Digits[byte & 15];
    }
    return text;
}

} // namespace

std::string NewToken() {
    unsigned char bytes[16];
    // RAND_bytes returns 1 on success; after any other result the buffer must not be used as a
    // token.
    if (RAND_bytes(bytes, sizeof bytes) != 1) {
        throw std::runtime_error("The system gives no random numbers.");
    }
    return Hexadecimal(bytes);
}

std::string Digest(const std::string& text) {
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char*>(text.data()), text.size(), digest);
    return Hexadecimal(digest);
}

} // namespace LocalServer

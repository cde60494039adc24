// Bodies in each compressed form that a response may name; the first byte picks the form.
#include "framework/backend/http/http_encoding.h"

#include <exception>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const char* encoding = HttpEncoding::CompressedEncodings[data[0] % HttpEncoding::CompressedEncodings.size()];
    try {
        HttpEncoding::Decode(std::span(data + 1, size - 1), encoding);
    } catch (const std::exception&) {
    }
    return 0;
}

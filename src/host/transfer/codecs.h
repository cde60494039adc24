#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <vector>

namespace Host::Codecs {

/// The input is damaged, cut short or unpacks to more than the caller allows.
class CodecError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class Wrapping { Raw, Gzip };

std::vector<std::uint8_t> Deflate(std::span<const std::uint8_t> plain, Wrapping wrapping);
std::vector<std::uint8_t> Inflate(std::span<const std::uint8_t> packed, Wrapping wrapping, std::size_t maxSize);

/// One LZ4 block, or nothing when it would not be shorter than the input.
std::vector<std::uint8_t> PackLz4Block(std::span<const std::uint8_t> plain);
std::vector<std::uint8_t> UnpackLz4Block(std::span<const std::uint8_t> block, std::size_t exactSize);

} // namespace Host::Codecs

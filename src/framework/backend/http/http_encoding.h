#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

/// The compressed forms in which bodies travel. "deflate" is a raw stream, and "lz4" one block behind two lengths.
namespace HttpEncoding {

inline constexpr const char* Deflate = "deflate";
inline constexpr const char* Gzip = "gzip";
inline constexpr const char* LZ4 = "lz4";
inline constexpr std::array<const char*, 3> CompressedEncodings = {Deflate, Gzip, LZ4};
inline constexpr const char* DefaultBodyCompression = Gzip;

/// A few bytes from the network must not be able to claim all memory.
inline constexpr std::size_t MaxDecodedSize = 128 * 1024 * 1024;

bool IsCompressed(std::string_view encoding);

/// An empty name leaves the bytes as they are, and an unknown one throws.
std::vector<std::uint8_t> Encode(std::span<const std::uint8_t> bytes, std::string_view encoding);
/// Also throws for damaged bytes.
std::vector<std::uint8_t> Decode(std::span<const std::uint8_t> bytes, std::string_view encoding);

} // namespace HttpEncoding

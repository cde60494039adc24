/*
 * Packs and unpacks HTTP bodies by the name of their encoding. Gzip and deflate go to the shared
 * codecs with the fitting wrapping, while LZ4 gets a frame built here: the plain length, the
 * stored length and then the payload. Decode applies the size limit when it unpacks.
 */
#include "framework/backend/http/http_encoding.h"

#include "engine/core/exception.h"
#include "host/transfer/codecs.h"

#include <algorithm>

using namespace Velder;
namespace Codecs = Host::Codecs;

namespace HttpEncoding {
namespace {

using Bytes = std::vector<std::uint8_t>;
using ByteSpan = std::span<const std::uint8_t>;

constexpr std::size_t Lz4HeaderSize = 8;

// Writes four bytes, lowest first: 300 becomes 44, 1, 0, 0.
void AppendLength(Bytes& bytes, std::size_t length) {
    for (const int shift : {0, 8, 16, 24}) {
        bytes.push_back(static_cast<std::uint8_t>(length >> shift));
    }
}

std::size_t ReadLength(ByteSpan bytes) {
    // The top byte is widened before its shift, as an int would turn negative from 128 on.
    return bytes[0] | bytes[1] << 8 | bytes[2] << 16 | std::size_t{bytes[3]} << 24;
}

Bytes EncodeLz4(ByteSpan plain) {
    const Bytes block = Codecs::PackLz4Block(plain);
    // DecodeLz4 takes a payload for packed only if its stored length is below the plain one. 1000
    // bytes packed into 400 travel as 1000, 400 and the block; without a block they travel as
    // 1000, 1000 and the bytes themselves.
    const ByteSpan payload = block.empty() ? plain : block;
    Bytes frame;
    AppendLength(frame, plain.size());
    AppendLength(frame, payload.size());
    frame.insert(frame.end(), payload.begin(), payload.end());
    return frame;
}

Bytes DecodeLz4(ByteSpan frame) {
    // Shorter input has no room for both lengths, and the subtraction below would wrap around.
    if (frame.size() < Lz4HeaderSize) {
        throw ArgumentException("inputBuffer size is invalid");
    }
    const std::size_t plainSize = ReadLength(frame);
    const std::size_t storedSize = ReadLength(frame.subspan(4));
    if (storedSize > frame.size() - Lz4HeaderSize || plainSize > MaxDecodedSize) {
        throw ArgumentException("inputBuffer size is invalid or has been corrupted");
    }
    const ByteSpan payload = frame.subspan(Lz4HeaderSize, storedSize);
    return storedSize < plainSize ? Codecs::UnpackLz4Block(payload, plainSize) : Bytes(payload.begin(), payload.end());
}

Codecs::Wrapping WrappingOf(std::string_view encoding) {
    if (encoding != Gzip && encoding != Deflate) {
        throw InvalidOperationException("Unknown encoding.");
    }
    return encoding == Gzip ? Codecs::Wrapping::Gzip : Codecs::Wrapping::Raw;
}

} // namespace

bool IsCompressed(std::string_view encoding) {
    return std::ranges::find(CompressedEncodings, encoding) != CompressedEncodings.end();
}

Bytes Encode(ByteSpan bytes, std::string_view encoding) {
    if (encoding.empty()) {
        return {bytes.begin(), bytes.end()};
    }
    return encoding == LZ4 ? EncodeLz4(bytes) : Codecs::Deflate(bytes, WrappingOf(encoding));
}

Bytes Decode(ByteSpan bytes, std::string_view encoding) {
    if (encoding.empty()) {
        return {bytes.begin(), bytes.end()};
    }
    if (encoding == LZ4) {
        return DecodeLz4(bytes);
    }
    // Looked up before the test for an empty body, so an unknown name throws even then.
    const Codecs::Wrapping wrapping = WrappingOf(encoding);
    // Answers to HEAD, and 304s, name an encoding and have no body.
    return bytes.empty() ? Bytes() : Codecs::Inflate(bytes, wrapping, MaxDecodedSize);
}

} // namespace HttpEncoding

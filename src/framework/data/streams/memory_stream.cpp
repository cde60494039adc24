/*
 * Reads and writes a byte vector through one shared position, which may lie beyond the end.
 * Reading there gives 0 bytes, and writing there fills the gap with zeros.
 */
#include "framework/data/streams/memory_stream.h"

#include "engine/core/exception.h"

#include <algorithm>

namespace Tessaro::IO {

std::size_t MemoryStream::Read(std::span<std::uint8_t> buffer) {
    CheckOpen();
    const std::size_t count = std::min(buffer.size(), Remaining());
    if (count > 0) {
        std::copy_n(_bytes.data() + _position, count, buffer.data());
        _position += count;
    }
    return count;
}

void MemoryStream::Write(std::span<const std::uint8_t> bytes) {
    CheckOpen();
    // With 4 bytes and the position at 6, writing 3 grows the buffer to 9, leaves bytes 4 and 5
    // zero and ends at position 9.
    _bytes.resize(std::max(_bytes.size(), _position + bytes.size()));
    std::ranges::copy(bytes, _bytes.data() + _position);
    _position += bytes.size();
}

void MemoryStream::SetLength(std::size_t length) {
    _bytes.resize(length);
    // Shrinking pulls the position back to the new end; growing leaves it where it was.
    _position = std::min(_position, length);
}

void MemoryStream::CheckOpen() const {
    if (_closed) {
        throw Velder::InvalidOperationException("The stream is closed.");
    }
}

} // namespace Tessaro::IO

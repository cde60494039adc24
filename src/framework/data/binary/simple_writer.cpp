#include "framework/data/binary/simple_writer.h"

#include "engine/core/exception.h"
#include "framework/data/binary/short_encoding.h"

namespace Tessaro::IO {

void SimpleWriter::Write(std::span<const std::uint8_t> buffer, int offset, int count) {
    for (const std::uint8_t byte : Slice(buffer, offset, count)) {
        Write(byte);
    }
}

void SimpleWriter::WriteShortFloat(float value) {
    Write(ShortEncoding::Encode(value));
}

std::span<const std::uint8_t> SimpleWriter::Slice(std::span<const std::uint8_t> buffer, int offset, int count) {
    if (offset < 0 || count < 0) {
        throw Velder::OutOfRangeException("A buffer's offset and count cannot be negative.");
    }
    if (std::ssize(buffer) - offset < count) {
        throw Velder::ArgumentException("buffer too short");
    }
    return buffer.subspan(offset, count);
}

} // namespace Tessaro::IO

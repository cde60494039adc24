#include "framework/data/binary/simple_reader.h"

#include "engine/core/exception.h"
#include "framework/data/binary/short_encoding.h"

namespace Tessaro::IO {

std::vector<std::uint8_t> SimpleReader::ReadBytes(int count) {
    std::vector<std::uint8_t> bytes;
    for (std::size_t left = CheckCount(count); left > 0; --left) {
        bytes.push_back(ReadByte());
    }
    return bytes;
}

float SimpleReader::ReadShortFloat() {
    return ShortEncoding::Decode(ReadInt16());
}

std::size_t SimpleReader::CheckCount(int count) {
    if (count < 0) {
        throw Velder::OutOfRangeException("Cannot read a negative number of bytes.");
    }
    return static_cast<std::size_t>(count);
}

} // namespace Tessaro::IO

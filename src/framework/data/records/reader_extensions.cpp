#include "framework/data/records/reader_extensions.h"

#include "engine/core/exception.h"

namespace Tessaro::IO::IReaderExtensions {

int ReadCount(IReader& reader) {
    const int count = reader.ReadInt32();
    if (count < 0) {
        throw Velder::FormatException("A collection cannot hold " + std::to_string(count) + " items.");
    }
    return count;
}

std::vector<std::uint8_t> ReadByteArray(IReader& reader) {
    const int length = ReadCount(reader);
    std::vector<std::uint8_t> bytes = reader.ReadBytes(length);
    if (std::ssize(bytes) < length) {
        throw Velder::EndOfStreamException("The stream ends inside a byte array.");
    }
    return bytes;
}

std::vector<std::uint8_t> ReadCompleteByteArray(IReader& reader) {
    return ReadCompleteList(reader, &IReader::ReadByte);
}

std::vector<std::int32_t> ReadInt32Array(IReader& reader) {
    return ReadInt32List(reader);
}

std::vector<std::int32_t> ReadInt32List(IReader& reader) {
    return ReadList(reader, &IReader::ReadInt32);
}

std::vector<std::string> ReadStringArray(IReader& reader) {
    return ReadStringList(reader);
}

std::vector<std::string> ReadStringList(IReader& reader) {
    return ReadList(reader, &IReader::ReadString);
}

} // namespace Tessaro::IO::IReaderExtensions

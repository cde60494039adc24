#include "framework/data/binary/system_binary_reader.h"

#include "engine/core/exception.h"
#include "framework/data/streams/memory_stream.h"

#include <algorithm>
#include <array>
#include <bit>
#include <utility>

using namespace Velder;

namespace Tessaro::IO {

namespace {

[[noreturn]] void RaiseEndOfStream() {
    throw EndOfStreamException("Cannot read past the end of the stream.");
}

} // namespace

SystemBinaryReader::SystemBinaryReader(std::vector<std::uint8_t> bytes)
    : _stream(Make<MemoryStream>(std::move(bytes))) {}

template <class T>
T SystemBinaryReader::ReadNumber() {
    static_assert(std::endian::native == std::endian::little);
    std::array<std::uint8_t, sizeof(T)> bytes{};
    if (_stream->Read(bytes) < bytes.size()) {
        RaiseEndOfStream();
    }
    return std::bit_cast<T>(bytes);
}

bool SystemBinaryReader::ReadBoolean() {
    return ReadByte() != 0;
}

std::uint8_t SystemBinaryReader::ReadByte() {
    return ReadNumber<std::uint8_t>();
}

std::vector<std::uint8_t> SystemBinaryReader::ReadBytes(int count) {
    std::vector<std::uint8_t> bytes(std::min(CheckCount(count), _stream->Remaining()));
    bytes.resize(_stream->Read(bytes));
    return bytes;
}

double SystemBinaryReader::ReadDouble() {
    return ReadNumber<double>();
}

std::int16_t SystemBinaryReader::ReadInt16() {
    return ReadNumber<std::int16_t>();
}

std::int32_t SystemBinaryReader::ReadInt32() {
    return ReadNumber<std::int32_t>();
}

std::int64_t SystemBinaryReader::ReadInt64() {
    return ReadNumber<std::int64_t>();
}

float SystemBinaryReader::ReadSingle() {
    return ReadNumber<float>();
}

std::string SystemBinaryReader::ReadString() {
    const std::size_t length = ReadLength();
    if (length > _stream->Remaining()) {
        RaiseEndOfStream();
    }
    std::string text(length, '\0');
    if (_stream->Read({reinterpret_cast<std::uint8_t*>(text.data()), length}) < length) {
        RaiseEndOfStream();
    }
    return text;
}

std::uint16_t SystemBinaryReader::ReadUInt16() {
    return ReadNumber<std::uint16_t>();
}

std::uint32_t SystemBinaryReader::ReadUInt32() {
    return ReadNumber<std::uint32_t>();
}

std::uint64_t SystemBinaryReader::ReadUInt64() {
    return ReadNumber<std::uint64_t>();
}

bool SystemBinaryReader::Finished() const {
    return _stream->Remaining() == 0;
}

bool SystemBinaryReader::Eof() const {
    const std::size_t left = _stream->Remaining();
    if (left == 0) {
        return true;
    }
    const std::size_t position = _stream->Position();
    std::array<std::uint8_t, 1> lead{};
    _stream->Read(lead);
    _stream->SetPosition(position);
    // A byte that starts no character still reads as one, the replacement character.
    const auto length = [](std::uint8_t byte) -> std::size_t {
        if ((byte & 0xE0) == 0xC0) {
            return 2;
        }
        if ((byte & 0xF0) == 0xE0) {
            return 3;
        }
        return (byte & 0xF8) == 0xF0 ? 4 : 1;
    };
    return length(lead[0]) > left;
}

void SystemBinaryReader::Dispose() {
    _stream->Close();
}

std::size_t SystemBinaryReader::ReadLength() {
    constexpr int MostGroups = 5;
    std::uint64_t length = 0;
    for (int group = 0; group < MostGroups; ++group) {
        const std::uint8_t byte = ReadByte();
        length |= std::uint64_t{byte & 0x7Fu} << (7 * group);
        if (!std::in_range<std::int32_t>(length)) {
            break;
        }
        if ((byte & 0x80) == 0) {
            return length;
        }
    }
    throw FormatException("The length of a string is malformed.");
}

} // namespace Tessaro::IO

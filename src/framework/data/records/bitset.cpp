/*
 * Keeps flags in one 64-bit word behind a cursor that Get and Set both move, and carries the word
 * to and from a binary stream in an integer sized by the count. After setting flags, Reset must
 * come before getting them, or the cursor already stands at the end.
 */
#include "framework/data/records/bitset.h"

#include "engine/core/exception.h"
#include "framework/data/binary/reader.h"
#include "framework/data/binary/writer.h"

using namespace Velder;

namespace Tessaro::IO {

bool Bitset::Get() {
    if (Finished()) {
        throw InvalidOperationException("Cannot read over the size.");
    }
    return ((_data >> _position++) & 1) != 0;
}

void Bitset::Set(bool value) {
    if (_size >= MaxSize || _position >= MaxSize) {
        throw InvalidOperationException("Max size reached.");
    }
    // The one must be 64 bits wide, as shifting a plain int this far would be undefined. The first
    // flag takes the lowest bit: true, false, true gives 5.
    const std::uint64_t flag = std::uint64_t{1} << _position++;
    // Clear leaves old bits in the word, so a false has to wipe its bit.
    _data = value ? _data | flag : _data & ~flag;
    if (_position > _size) {
        _size = _position;
    }
}

void Bitset::Clear() {
    _position = 0;
    _size = 0;
}

void Bitset::Read(IReader& reader, int size) {
    if (size > MaxSize) {
        throw InvalidOperationException("Cannot read more than the max size.");
    }
    // These limits must match those in Write: 9 flags take two bytes on both sides.
    if (size > 32) {
        _data = reader.ReadUInt64();
    } else if (size > 16) {
        // The type that Write uses: carriers that keep types refuse any other.
        _data = reader.ReadUInt32();
    } else if (size > 8) {
        _data = reader.ReadUInt16();
    } else {
        _data = size > 0 ? reader.ReadByte() : 0;
    }
    _size = size;
}

void Bitset::Write(IWriter& writer, int size) const {
    if (size > _size) {
        throw InvalidOperationException("Cannot read more than the size.");
    }
    const int count = size < 0 ? _size : size;
    if (count > 32) {
        writer.Write(_data);
    } else if (count > 16) {
        writer.Write(static_cast<std::uint32_t>(_data));
    } else if (count > 8) {
        writer.Write(static_cast<std::uint16_t>(_data));
    } else if (count > 0) {
        writer.Write(static_cast<std::uint8_t>(_data));
    }
}

} // namespace Tessaro::IO

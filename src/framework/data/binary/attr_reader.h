/*
 * Plays an attribute list back as a sequence of typed reads. Each read takes one element through
 * Next and converts it, and the narrower and unsigned integers are cast from the int or 64-bit
 * read.
 */
#pragma once

#include "framework/data/attributes/attr.h"
#include "framework/data/binary/simple_reader.h"

namespace Tessaro::IO {

/// Reads a record from an attribute list, converting each leaf to the type asked for.
class AttrReader final : public SimpleReader {
public:
    explicit AttrReader(Velder::Ref<Attributes::AttrList> list) : _attr(std::move(list)) {}

    bool ReadBoolean() override { return Next()->ToBool(); }
    std::uint8_t ReadByte() override { return static_cast<std::uint8_t>(ReadInt32()); }
    double ReadDouble() override { return Next()->ToDouble(); }
    std::int16_t ReadInt16() override { return static_cast<std::int16_t>(ReadInt32()); }
    std::int32_t ReadInt32() override { return Next()->ToInt(); }
    std::int64_t ReadInt64() override { return Next()->ToLong(); }
    float ReadSingle() override { return Next()->ToFloat(); }
    std::string ReadString() override { return Next()->ToString(); }
    std::uint16_t ReadUInt16() override { return static_cast<std::uint16_t>(ReadInt32()); }
    // The cast keeps the bit pattern: a 64-bit leaf of 3000000000 reads as the int -1294967296 and
    // comes back as 3000000000.
    std::uint32_t ReadUInt32() override { return static_cast<std::uint32_t>(ReadInt32()); }
    std::uint64_t ReadUInt64() override { return static_cast<std::uint64_t>(ReadInt64()); }
    bool Finished() const override { return _position >= _attr->Count(); }

private:
    // Past the end GetValue raises before the position moves. A null element reads as
    // InvalidValue() and still uses up its place.
    Velder::Ref<Attributes::AttrValue> Next() {
        auto leaf = _attr->GetValue(_position);
        ++_position;
        return leaf;
    }

    Velder::Ref<Attributes::AttrList> _attr;
    int _position = 0;
};

} // namespace Tessaro::IO

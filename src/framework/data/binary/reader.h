#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Tessaro::IO {

/// The typed reads through which every binary record is consumed. Reading past the end raises.
class IReader {
public:
    virtual ~IReader() = default;

    virtual bool ReadBoolean() = 0;
    virtual std::uint8_t ReadByte() = 0;
    /// Over a byte stream, gives fewer bytes when fewer remain.
    virtual std::vector<std::uint8_t> ReadBytes(int count) = 0;
    virtual double ReadDouble() = 0;
    virtual std::int16_t ReadInt16() = 0;
    virtual std::int32_t ReadInt32() = 0;
    virtual std::int64_t ReadInt64() = 0;
    virtual float ReadSingle() = 0;
    virtual std::string ReadString() = 0;
    virtual std::uint16_t ReadUInt16() = 0;
    virtual std::uint32_t ReadUInt32() = 0;
    virtual std::uint64_t ReadUInt64() = 0;
    virtual float ReadShortFloat() = 0;
    virtual bool Finished() const = 0;
};

} // namespace Tessaro::IO

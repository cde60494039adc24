#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace Tessaro::IO {

/// The typed writes through which every binary record is produced. The argument's type decides the layout.
/// Implementations say `using IWriter::Write;` to keep every form visible.
class IWriter {
public:
    virtual ~IWriter() = default;

    virtual void Write(bool value) = 0;
    virtual void Write(std::uint8_t value) = 0;
    virtual void Write(std::int8_t value) = 0;
    virtual void Write(char16_t value) = 0;
    virtual void Write(std::int16_t value) = 0;
    virtual void Write(std::uint16_t value) = 0;
    virtual void Write(std::int32_t value) = 0;
    virtual void Write(std::uint32_t value) = 0;
    virtual void Write(std::int64_t value) = 0;
    virtual void Write(std::uint64_t value) = 0;
    virtual void Write(float value) = 0;
    virtual void Write(double value) = 0;
    virtual void Write(std::string_view value) = 0;
    /// Raw bytes, without a length.
    virtual void Write(std::span<const std::uint8_t> buffer, int offset, int count) = 0;
    virtual void WriteShortFloat(float value) = 0;

    void Write(std::span<const std::uint8_t> buffer, int count) { Write(buffer, 0, count); }
    /// Keeps a literal from being written as a truth value.
    void Write(const char* value) { Write(std::string_view(value)); }
};

} // namespace Tessaro::IO

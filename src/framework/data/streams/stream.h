#pragma once

#include "engine/core/object.h"

#include <cstdint>
#include <span>

namespace Tessaro::IO {

/// A sequence of bytes with a position. Reading or writing after `Close` raises.
class Stream : public Velder::Object {
public:
    /// Fills as much of the buffer as remains, and says how much that was.
    virtual std::size_t Read(std::span<std::uint8_t> buffer) = 0;
    virtual void Write(std::span<const std::uint8_t> bytes) = 0;

    virtual std::size_t Length() const = 0;
    virtual std::size_t Position() const = 0;
    virtual void SetPosition(std::size_t position) = 0;

    virtual void Flush() = 0;
    virtual void Close() = 0;

    std::size_t Remaining() const { return Position() < Length() ? Length() - Position() : 0; }
};

} // namespace Tessaro::IO

#pragma once

#include "engine/core/object.h"
#include "framework/data/binary/writer.h"

namespace Tessaro::IO {

/// A writer that derives byte buffers and short floats from its primitive writes.
class SimpleWriter : public Velder::Object, public IWriter {
public:
    using IWriter::Write;
    void Write(std::span<const std::uint8_t> buffer, int offset, int count) override;
    void WriteShortFloat(float value) override;

protected:
    /// That part of the buffer; raises when it lies outside.
    static std::span<const std::uint8_t> Slice(std::span<const std::uint8_t> buffer, int offset, int count);
};

} // namespace Tessaro::IO

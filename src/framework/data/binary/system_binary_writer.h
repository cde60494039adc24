#pragma once

#include "framework/data/binary/forwarding_writer.h"
#include "framework/data/streams/stream.h"

#include <array>
#include <bit>

namespace Tessaro::IO {

/// Writes the standard layout to a byte stream: little-endian numbers, and UTF-8 text behind a 7-bit-group length.
class SystemBinaryWriter final : public ForwardingWriter<SystemBinaryWriter> {
public:
    explicit SystemBinaryWriter(Velder::Ref<Stream> stream) : _stream(std::move(stream)) {}

    using ForwardingWriter::Write;
    void Write(std::span<const std::uint8_t> buffer, int offset, int count) override;
    void Flush();

private:
    friend ForwardingWriter;

    template <class Number>
    void Put(Number value) {
        static_assert(std::endian::native == std::endian::little);
        _stream->Write(std::bit_cast<std::array<std::uint8_t, sizeof(Number)>>(value));
    }
    void Put(char16_t value);
    void Put(std::string_view value);
    void PutText(std::string_view text);

    Velder::Ref<Stream> _stream;
};

} // namespace Tessaro::IO

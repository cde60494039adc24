/*
 * Reads typed values from an object stream, one item for each read. The fixed-size types share
 * Receive, which compares the item's type with the requested one and converts nothing, while text
 * has its own read because it tolerates an absent item.
 */
#pragma once

#include "framework/data/binary/simple_reader.h"
#include "host/rooms/orvex_stream.h"

namespace Tessaro::IO {

/// Reads a record from the room service's object stream; each item must have exactly the type asked for.
class OrvexStreamReader final : public SimpleReader {
public:
    explicit OrvexStreamReader(Velder::Ref<Host::OrvexStream> stream) : _stream(std::move(stream)) {}

    bool ReadBoolean() override { return Receive<bool>(); }
    std::uint8_t ReadByte() override { return Receive<std::uint8_t>(); }
    double ReadDouble() override { return Receive<double>(); }
    std::int16_t ReadInt16() override { return Receive<std::int16_t>(); }
    std::int32_t ReadInt32() override { return Receive<std::int32_t>(); }
    std::int64_t ReadInt64() override { return Receive<std::int64_t>(); }
    float ReadSingle() override { return Receive<float>(); }
    /// An absent item reads as the empty text.
    std::string ReadString() override;
    std::uint16_t ReadUInt16() override { return Receive<std::uint16_t>(); }
    std::uint32_t ReadUInt32() override { return Receive<std::uint32_t>(); }
    std::uint64_t ReadUInt64() override { return Receive<std::uint64_t>(); }
    bool Finished() const override;

private:
    // Even a lossless widening is refused: a 32-bit item asked for as 64-bit raises. So does an
    // absent item. The check follows ReceiveNext, so the item has already been requested from the
    // stream when the exception is thrown.
    template <class T>
    T Receive() {
        const Host::OrvexStream::Item item = _stream->ReceiveNext();
        if (!std::holds_alternative<T>(item)) {
            RaiseWrongType();
        }
        return std::get<T>(item);
    }

    [[noreturn]] static void RaiseWrongType();

    Velder::Ref<Host::OrvexStream> _stream;
};

} // namespace Tessaro::IO

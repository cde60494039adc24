#pragma once

#include "framework/data/binary/forwarding_writer.h"
#include "host/rooms/orvex_stream.h"

namespace Tessaro::IO {

/// Sends a record through the room service's object stream, each value as an item of its own type.
class OrvexStreamWriter final : public ForwardingWriter<OrvexStreamWriter> {
public:
    explicit OrvexStreamWriter(Velder::Ref<Host::OrvexStream> stream) : _stream(std::move(stream)) {}

private:
    friend ForwardingWriter;

    template <class T>
    void Put(T value) {
        _stream->SendNext(value);
    }
    void Put(std::string_view value) { _stream->SendNext(std::string(value)); }

    Velder::Ref<Host::OrvexStream> _stream;
};

} // namespace Tessaro::IO

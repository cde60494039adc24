/*
 * Holds the stream reader's text read, its end test and the shared type error.
 */
#include "framework/data/binary/orvex_stream_reader.h"

#include "engine/core/exception.h"

namespace Tessaro::IO {

std::string OrvexStreamReader::ReadString() {
    Host::OrvexStream::Item item = _stream->ReceiveNext();
    // The item is a local copy, so its text can be moved out. Only an absent item becomes empty
    // text; other types raise.
    if (auto* text = std::get_if<std::string>(&item)) {
        return std::move(*text);
    }
    if (!std::holds_alternative<std::monostate>(item)) {
        RaiseWrongType();
    }
    return {};
}

bool OrvexStreamReader::Finished() const {
    return std::holds_alternative<std::monostate>(_stream->PeekNext());
}

void OrvexStreamReader::RaiseWrongType() {
    throw Velder::InvalidCastException("The next item of the stream is of another type.");
}

} // namespace Tessaro::IO

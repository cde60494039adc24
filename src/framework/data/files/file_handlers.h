#pragma once

#include "framework/core/disposable.h"
#include "framework/data/binary/reader.h"
#include "framework/data/binary/writer.h"
#include "framework/data/streams/stream.h"

namespace Tessaro::IO {

/// An open file and the binary reader over it.
class ReadHandler final : public Velder::Object, public IDisposable {
public:
    explicit ReadHandler(Velder::Ref<IO::Stream> stream) : _stream(std::move(stream)) {}

    const Velder::Ref<IO::Stream>& Stream() const { return _stream; }
    /// The same reader on every call.
    const Velder::Ref<IReader>& Reader();
    void Close() { _stream->Close(); }
    void Dispose() override { Close(); }

private:
    Velder::Ref<IO::Stream> _stream;
    Velder::Ref<IReader> _reader;
};

/// An open file and the binary writer over it.
class WriteHandler final : public Velder::Object, public IDisposable {
public:
    explicit WriteHandler(Velder::Ref<IO::Stream> stream) : _stream(std::move(stream)) {}

    const Velder::Ref<IO::Stream>& Stream() const { return _stream; }
    /// The same writer on every call.
    const Velder::Ref<IWriter>& Writer();
    void CloseStream() { _stream->Close(); }
    void Dispose() override { CloseStream(); }

private:
    Velder::Ref<IO::Stream> _stream;
    Velder::Ref<IWriter> _writer;
};

} // namespace Tessaro::IO

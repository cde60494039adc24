#pragma once

#include "framework/data/binary/forwarding_writer.h"

#include <vector>

namespace Tessaro::IO {

/// Repeats every write on several writers, in their order.
class WriterGroup : public ForwardingWriter<WriterGroup> {
public:
    explicit WriterGroup(std::vector<Velder::Ref<IWriter>> writers) : _writers(std::move(writers)) {}

    using ForwardingWriter::Write;
    void Write(std::span<const std::uint8_t> buffer, int offset, int count) override { Put(buffer, offset, count); }

    void WriteShortFloat(float value) override {
        for (const auto& writer : _writers) {
            writer->WriteShortFloat(value);
        }
    }

private:
    friend ForwardingWriter;

    template <class... Args>
    void Put(Args... args) {
        for (const auto& writer : _writers) {
            writer->Write(args...);
        }
    }

    std::vector<Velder::Ref<IWriter>> _writers;
};

/// Passes every write on to another writer.
class WriterWrapper : public WriterGroup {
public:
    explicit WriterWrapper(Velder::Ref<IWriter> writer) : WriterGroup({std::move(writer)}) {}
};

} // namespace Tessaro::IO

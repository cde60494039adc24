/*
 * Funnels the typed Write overloads of a writer into one template of the derived class. An
 * override passes its argument to Forward with its type intact, and Forward calls Self::Put
 * without a virtual call.
 */
#pragma once

#include "framework/data/binary/simple_writer.h"

namespace Tessaro::IO {

/// The base of writers that treat all primitive values alike: each arrives at the template `Self::Put(value)`.
template <class Self>
class ForwardingWriter : public SimpleWriter {
public:
    using SimpleWriter::Write;
    void Write(bool value) override { Forward(value); }
    void Write(std::uint8_t value) override { Forward(value); }
    void Write(std::int8_t value) override { Forward(value); }
    void Write(char16_t value) override { Forward(value); }
    void Write(std::int16_t value) override { Forward(value); }
    void Write(std::uint16_t value) override { Forward(value); }
    void Write(std::int32_t value) override { Forward(value); }
    void Write(std::uint32_t value) override { Forward(value); }
    void Write(std::int64_t value) override { Forward(value); }
    void Write(std::uint64_t value) override { Forward(value); }
    void Write(float value) override { Forward(value); }
    void Write(double value) override { Forward(value); }
    void Write(std::string_view value) override { Forward(value); }

private:
    template <class T>
    void Forward(T value) {
        // The cast is valid only if the derived class passes itself as `Self`. A private Put needs
        // this base as a friend. Text arrives as a string_view, so Put must copy whatever it
        // keeps.
        static_cast<Self*>(this)->Put(value);
    }
};

} // namespace Tessaro::IO

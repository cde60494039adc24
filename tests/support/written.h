#pragma once

#include "framework/data/binary/system_binary_reader.h"
#include "framework/data/binary/system_binary_writer.h"
#include "framework/data/streams/memory_stream.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace Testing {

using Bytes = std::vector<std::uint8_t>;

/// The bytes that `write` puts through a binary writer.
template <class Write>
Bytes Written(Write&& write) {
    const auto stream = Velder::Make<Tessaro::IO::MemoryStream>();
    Tessaro::IO::SystemBinaryWriter writer(stream);
    std::forward<Write>(write)(writer);
    return stream->ToArray();
}

/// A binary reader over a copy of the bytes.
inline Tessaro::IO::SystemBinaryReader ReaderOf(const Bytes& bytes) {
    return Tessaro::IO::SystemBinaryReader(Velder::Make<Tessaro::IO::MemoryStream>(bytes));
}

} // namespace Testing

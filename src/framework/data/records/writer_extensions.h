#pragma once

#include "framework/data/binary/writer.h"
#include "framework/data/records/network_shareable.h"

#include <string>
#include <vector>

/// Writes collections with a 32-bit count in front. Arrays and lists have one layout and both are vectors.
namespace Tessaro::IO::IWriterExtensions {

/// `writeItem` takes an item and the writer.
template <class T, class WriteDelegate>
void WriteList(IWriter& writer, const std::vector<T>& items, WriteDelegate writeItem) {
    writer.Write(static_cast<std::int32_t>(items.size()));
    for (const T& item : items) {
        writeItem(item, writer);
    }
}

template <class T>
void WriteList(IWriter& writer, const std::vector<T>& shareables) {
    WriteList(writer, shareables, [](const T& item, IWriter& target) { ShareableExtensions::Write(target, item); });
}

template <class T, class WriteDelegate>
void WriteArray(IWriter& writer, const std::vector<T>& items, WriteDelegate writeItem) {
    WriteList(writer, items, writeItem);
}

template <class T>
void WriteArray(IWriter& writer, const std::vector<T>& shareables) {
    WriteList(writer, shareables);
}

void WriteByteArray(IWriter& writer, std::span<const std::uint8_t> bytes);
void WriteByteArray(IWriter& writer, std::span<const std::uint8_t> bytes, int length);
void WriteInt32Array(IWriter& writer, const std::vector<std::int32_t>& items);
void WriteInt32List(IWriter& writer, const std::vector<std::int32_t>& items);
void WriteStringArray(IWriter& writer, const std::vector<std::string>& items);
void WriteStringList(IWriter& writer, const std::vector<std::string>& items);

} // namespace Tessaro::IO::IWriterExtensions

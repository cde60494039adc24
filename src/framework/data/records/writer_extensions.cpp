#include "framework/data/records/writer_extensions.h"

namespace Tessaro::IO::IWriterExtensions {

void WriteByteArray(IWriter& writer, std::span<const std::uint8_t> bytes) {
    WriteByteArray(writer, bytes, static_cast<int>(bytes.size()));
}

void WriteByteArray(IWriter& writer, std::span<const std::uint8_t> bytes, int length) {
    writer.Write(length);
    writer.Write(bytes, length);
}

void WriteInt32Array(IWriter& writer, const std::vector<std::int32_t>& items) {
    WriteInt32List(writer, items);
}

void WriteInt32List(IWriter& writer, const std::vector<std::int32_t>& items) {
    WriteList(writer, items, [](std::int32_t item, IWriter& target) { target.Write(item); });
}

void WriteStringArray(IWriter& writer, const std::vector<std::string>& items) {
    WriteStringList(writer, items);
}

void WriteStringList(IWriter& writer, const std::vector<std::string>& items) {
    WriteList(writer, items, [](const std::string& item, IWriter& target) { target.Write(item); });
}

} // namespace Tessaro::IO::IWriterExtensions

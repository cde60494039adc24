#include "framework/data/binary/system_binary_writer.h"

#include "engine/core/text/strings.h"

namespace Tessaro::IO {

void SystemBinaryWriter::Write(std::span<const std::uint8_t> buffer, int offset, int count) {
    _stream->Write(Slice(buffer, offset, count));
}

void SystemBinaryWriter::Flush() {
    _stream->Flush();
}

void SystemBinaryWriter::Put(char16_t value) {
    PutText(Velder::Strings::FromUtf16(std::u16string(1, value)));
}

void SystemBinaryWriter::Put(std::string_view value) {
    std::size_t length = value.size();
    for (; length >= 0x80; length >>= 7) {
        Put(static_cast<std::uint8_t>(length | 0x80));
    }
    Put(static_cast<std::uint8_t>(length));
    PutText(value);
}

void SystemBinaryWriter::PutText(std::string_view text) {
    _stream->Write({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}

} // namespace Tessaro::IO

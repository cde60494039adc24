/*
 * Adapts the general reader and writer interfaces to a frame that is a single text. One string can
 * be read or written whole, and the typed reads and writes all end in OnlyText, which throws. A
 * caller that tries to send a number thus gets an exception instead of a frame in a form the other
 * side does not expect.
 */
#include "framework/realtime/websocket/web_sockets_text.h"

#include "engine/core/exception.h"

namespace Tessaro::Connection {
namespace {

// Being noreturn, it lets the readers below do without a return value.
[[noreturn]] void OnlyText() {
    throw Velder::NotSupportedException("A websocket text frame is read and written only as a whole text");
}

} // namespace

std::string WebSocketsTextReader::ReadString() {
    // Marks the reader finished but consumes nothing, so the next receiver sharing it reads the
    // same full text.
    _finished = true;
    return _content;
}

bool WebSocketsTextReader::ReadBoolean() {
    OnlyText();
}
std::uint8_t WebSocketsTextReader::ReadByte() {
    OnlyText();
}
std::vector<std::uint8_t> WebSocketsTextReader::ReadBytes(int) {
    OnlyText();
}
double WebSocketsTextReader::ReadDouble() {
    OnlyText();
}
std::int16_t WebSocketsTextReader::ReadInt16() {
    OnlyText();
}
std::int32_t WebSocketsTextReader::ReadInt32() {
    OnlyText();
}
std::int64_t WebSocketsTextReader::ReadInt64() {
    OnlyText();
}
float WebSocketsTextReader::ReadSingle() {
    OnlyText();
}
std::uint16_t WebSocketsTextReader::ReadUInt16() {
    OnlyText();
}
std::uint32_t WebSocketsTextReader::ReadUInt32() {
    OnlyText();
}
std::uint64_t WebSocketsTextReader::ReadUInt64() {
    OnlyText();
}
float WebSocketsTextReader::ReadShortFloat() {
    OnlyText();
}

void WebSocketsTextWriter::Write(std::string_view value) {
    // Tests whether a text was set, not whether it has characters: after an empty text a second
    // write is refused as well.
    if (_content) {
        throw Velder::InvalidOperationException("Writer content is already set");
    }
    // Copied, because the view may not outlive the call.
    _content = std::string(value);
}

void WebSocketsTextWriter::Write(bool) {
    OnlyText();
}
void WebSocketsTextWriter::Write(std::uint8_t) {
    OnlyText();
}
void WebSocketsTextWriter::Write(std::int8_t) {
    OnlyText();
}
void WebSocketsTextWriter::Write(char16_t) {
    OnlyText();
}
void WebSocketsTextWriter::Write(std::int16_t) {
    OnlyText();
}
void WebSocketsTextWriter::Write(std::uint16_t) {
    OnlyText();
}
void WebSocketsTextWriter::Write(std::int32_t) {
    OnlyText();
}
void WebSocketsTextWriter::Write(std::uint32_t) {
    OnlyText();
}
void WebSocketsTextWriter::Write(std::int64_t) {
    OnlyText();
}
void WebSocketsTextWriter::Write(std::uint64_t) {
    OnlyText();
}
void WebSocketsTextWriter::Write(float) {
    OnlyText();
}
void WebSocketsTextWriter::Write(double) {
    OnlyText();
}
void WebSocketsTextWriter::Write(std::span<const std::uint8_t>, int, int) {
    OnlyText();
}
void WebSocketsTextWriter::WriteShortFloat(float) {
    OnlyText();
}

} // namespace Tessaro::Connection

/*
 * Buffers length-prefixed messages in one string: a sender frames with AddMessage and drains with
 * TakeBytes, while a receiver feeds AddBytes, reads NextMessage and then calls DropMessage.
 */
#include "host/transfer/native/message_frames.h"

namespace Host {
namespace {

constexpr std::size_t PrefixSize = 4;

} // namespace

void MessageFrames::AddMessage(std::string_view message) {
    // A message of 300 bytes gets the prefix 00 00 01 2C.
    for (const int shift : {24, 16, 8, 0}) {
        _bytes += static_cast<char>(message.size() >> shift);
    }
    _bytes += message;
}

std::size_t MessageFrames::TakeBytes(char* buffer, std::size_t capacity) {
    const std::size_t count = _bytes.copy(buffer, capacity);
    _bytes.erase(0, count);
    return count;
}

void MessageFrames::AddBytes(std::string_view bytes) {
    _bytes += bytes;
    SkipEmptyMessages();
}

// The view points into the buffer, so it is good only until the next call that changes it.
std::string_view MessageFrames::NextMessage() const {
    if (_bytes.size() < PrefixSize) {
        return {};
    }
    std::size_t length = 0;
    for (std::size_t i = 0; i < PrefixSize; ++i) {
        // Without the cast a byte above 7F could be negative and spoil the length.
        length = length << 8 | static_cast<unsigned char>(_bytes[i]);
    }
    return length <= _bytes.size() - PrefixSize ? std::string_view(_bytes).substr(PrefixSize, length)
                                                : std::string_view();
}

void MessageFrames::DropMessage() {
    if (const std::size_t length = NextMessage().size(); length > 0) {
        _bytes.erase(0, PrefixSize + length);
        SkipEmptyMessages();
    }
}

/// A reader takes length 0 for "nothing yet", so an empty message would block those behind it.
void MessageFrames::SkipEmptyMessages() {
    // Only whole prefixes go: 00 00 00 00 00 00 00 05 starts with seven zeros, of which four are
    // erased, leaving the prefix of a 5-byte message.
    const std::size_t zeros = std::min(_bytes.find_first_not_of('\0'), _bytes.size());
    _bytes.erase(0, zeros - zeros % PrefixSize);
}

} // namespace Host

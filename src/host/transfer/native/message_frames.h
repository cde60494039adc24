#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace Host {

/// One direction of a stream: bytes in which each message follows its length (four bytes, big-endian).
class MessageFrames {
public:
    void AddMessage(std::string_view message);
    /// Moves waiting bytes into the buffer and returns how many.
    std::size_t TakeBytes(char* buffer, std::size_t capacity);

    void AddBytes(std::string_view bytes);
    /// Empty until a message has arrived whole.
    std::string_view NextMessage() const;
    void DropMessage();

    std::size_t Size() const { return _bytes.size(); }

private:
    void SkipEmptyMessages();

    std::string _bytes;
};

} // namespace Host

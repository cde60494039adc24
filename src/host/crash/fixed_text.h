#pragma once

#include <charconv>
#include <climits>
#include <cstdint>
#include <string_view>

namespace Host {

/// A text of up to the length of a path that is built without allocating. What does not fit is cut.
class FixedText {
public:
    FixedText& Append(std::string_view text) {
        _length += text.copy(_characters + _length, sizeof _characters - 1 - _length);
        _characters[_length] = '\0';
        return *this;
    }

    FixedText& AppendNumber(std::uint64_t number, int base = 10) {
        char digits[64];
        return Append({digits, std::to_chars(digits, digits + sizeof digits, number, base).ptr});
    }

    const char* Get() const { return _characters; }

private:
    char _characters[PATH_MAX] = {};
    std::size_t _length = 0;
};

} // namespace Host

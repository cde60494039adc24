#include "framework/data/json/json_tokenizer.h"

#include "engine/core/exception.h"
#include "engine/core/text/strings.h"

#include <charconv>
#include <utility>

using namespace Velder;

namespace Tessaro::Attributes {

namespace {

bool IsDigitOrSign(char c) {
    return (c >= '0' && c <= '9') || c == '-' || c == '+';
}

template <class T, class... Base>
bool ReadWhole(std::string_view text, T& value, Base... base) {
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value, base...);
    return result.ec == std::errc() && result.ptr == end;
}

} // namespace

// The scanning loops rely on the zero that ends every std::string.
JsonTokenizer::Kind JsonTokenizer::Next(StreamValue& value) {
    while (_position < _text.size() && IsWhiteSpace(_text[_position])) {
        ++_position;
    }
    if (_position == _text.size()) {
        return Kind::End;
    }
    const char first = _text[_position++];
    switch (first) {
    case '{':
        return Kind::ObjectStart;
    case '}':
        return Kind::ObjectEnd;
    case '[':
        return Kind::ArrayStart;
    case ']':
        return Kind::ArrayEnd;
    case ',':
        return Kind::Comma;
    case ':':
        return Kind::Colon;
    case '"':
        ReadString(value.emplace<std::string>());
        return Kind::String;
    default:
        --_position;
        if (!IsDigitOrSign(first) && first != '.') {
            return ReadWord(value);
        }
        ReadNumber(value);
        return Kind::Number;
    }
}

void JsonTokenizer::ReadString(std::string& text) {
    while (true) {
        std::size_t end = _position;
        while (end < _text.size() && _text[end] != '"' && _text[end] != '\\') {
            ++end;
        }
        text.append(_text.data() + _position, end - _position);
        _position = end;
        if (end == _text.size()) {
            Fail("a string is not closed");
        }
        if (_text[_position++] == '"') {
            return;
        }
        ReadEscape(text);
    }
}

void JsonTokenizer::ReadEscape(std::string& text) {
    static constexpr std::string_view Letters = "\"\\/bfnrt";
    static constexpr std::string_view Meanings = "\"\\/\b\f\n\r\t";
    if (Take("u")) {
        ReadUnicodeEscapes(text);
        return;
    }
    const std::size_t found = Letters.find(_text[_position]);
    if (found == std::string_view::npos) {
        Fail("unknown escape");
    }
    text += Meanings[found];
    ++_position;
}

// A run of escapes is decoded as one, since a character may take two of them.
void JsonTokenizer::ReadUnicodeEscapes(std::string& text) {
    std::u16string units;
    do {
        const std::string_view digits = std::string_view(_text).substr(_position, 4);
        std::uint16_t unit = 0;
        if (digits.size() < 4 || !ReadWhole(digits, unit, 16)) {
            Fail("an escape needs four hexadecimal digits");
        }
        units += static_cast<char16_t>(unit);
        _position += digits.size();
    } while (Take("\\u"));
    text += Strings::FromUtf16(units);
}

void JsonTokenizer::ReadNumber(StreamValue& value) {
    const std::size_t start = _text[_position] == '+' ? _position + 1 : _position;
    std::size_t end = start;
    bool whole = true;
    for (char c = _text[end]; IsDigitOrSign(c) || c == '.' || c == 'e' || c == 'E'; c = _text[++end]) {
        whole = whole && IsDigitOrSign(c);
    }
    const std::string_view run(_text.data() + start, end - start);
    if (std::int64_t integer = 0; whole && ReadWhole(run, integer)) {
        if (std::in_range<int>(integer)) {
            value = static_cast<int>(integer);
        } else {
            value = integer;
        }
    } else if (double real = 0; ReadWhole(run, real)) {
        value = real;
    } else {
        Fail("malformed number");
    }
    _position = end;
}

JsonTokenizer::Kind JsonTokenizer::ReadWord(StreamValue& value) {
    if (Take("true") || Take("True")) {
        value = true;
        return Kind::Boolean;
    }
    if (Take("false") || Take("False")) {
        value = false;
        return Kind::Boolean;
    }
    if (!Take("null")) {
        Fail("unexpected character");
    }
    return Kind::Null;
}

bool JsonTokenizer::Take(std::string_view word) {
    if (!std::string_view(_text).substr(_position).starts_with(word)) {
        return false;
    }
    _position += word.size();
    return true;
}

void JsonTokenizer::Fail(std::string_view problem) const {
    throw FormatException("Invalid JSON at byte " + std::to_string(_position) + ": " + std::string(problem) + ".");
}

} // namespace Tessaro::Attributes

#pragma once

#include "framework/data/json/stream_reader.h"

namespace Tessaro::Attributes {

/// Cuts JSON text into tokens without checking its grammar. It also takes what stored leaves need: "True", "False"
/// and raw control characters inside strings.
class JsonTokenizer {
public:
    enum class Kind { End, ObjectStart, ObjectEnd, ArrayStart, ArrayEnd, Comma, Colon, String, Number, Boolean, Null };

    explicit JsonTokenizer(std::string text) : _text(std::move(text)) {}

    static bool IsWhiteSpace(char c) { return c == ' ' || c == '\n' || c == '\t' || c == '\r' || c == '\0'; }

    /// Reads a token. Only strings, numbers and booleans write to `value`.
    Kind Next(StreamValue& value);

private:
    void ReadString(std::string& text);
    void ReadEscape(std::string& text);
    void ReadUnicodeEscapes(std::string& text);
    void ReadNumber(StreamValue& value);
    Kind ReadWord(StreamValue& value);
    bool Take(std::string_view word);
    [[noreturn]] void Fail(std::string_view problem) const;

    std::string _text;
    std::size_t _position = 0;
};

} // namespace Tessaro::Attributes

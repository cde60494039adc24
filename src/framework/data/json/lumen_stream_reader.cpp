/*
 * Parses the whole JSON text in the constructor and then hands out the stored tokens, one for each
 * Read. RapidJSON reports what it finds through callbacks, which the collector turns into items.
 * An error is kept as text beside the tokens found before it, so the caller gets those first and
 * the exception after them.
 */
#include "framework/data/json/lumen_stream_reader.h"

#include "engine/core/exception.h"

#include <rapidjson/error/en.h>
#include <rapidjson/reader.h>

#include <utility>

using namespace Velder;

namespace Tessaro::Attributes {

namespace {

/// Takes down the events of the JSON reader as tokens.
struct TokenCollector : rapidjson::BaseReaderHandler<rapidjson::UTF8<>, TokenCollector> {
    explicit TokenCollector(std::vector<LumenStreamReader::Item>& items) : Items(items) {}

    bool StartObject() { return Add(StreamToken::ObjectStart); }
    bool EndObject(rapidjson::SizeType) { return Add(StreamToken::ObjectEnd); }
    bool StartArray() { return Add(StreamToken::ArrayStart); }
    bool EndArray(rapidjson::SizeType) { return Add(StreamToken::ArrayEnd); }
    bool Null() { return Add(StreamToken::Null); }
    bool Bool(bool value) { return Add(StreamToken::Boolean, value); }
    bool Double(double value) { return Add(StreamToken::Double, value); }
    bool Int(int value) { return Add(StreamToken::Int, value); }
    bool Uint(unsigned value) { return Int64(value); }

    // Integers take the narrowest token that holds them. RapidJSON reports 5 as unsigned, which
    // comes through here and ends as an Int, while 3000000000 exceeds an int and stays a Long.
    bool Int64(std::int64_t value) {
        return std::in_range<int>(value) ? Int(static_cast<int>(value)) : Add(StreamToken::Long, value);
    }

    // Above 9223372036854775807 the number becomes a Double and may lose its low digits.
    bool Uint64(std::uint64_t value) {
        return std::in_range<std::int64_t>(value) ? Int64(static_cast<std::int64_t>(value))
                                                  : Double(static_cast<double>(value));
    }

    bool Key(const char* text, rapidjson::SizeType length, bool) {
        return Add(StreamToken::PropertyName, std::string(text, length));
    }

    bool String(const char* text, rapidjson::SizeType length, bool) {
        return Add(StreamToken::String, std::string(text, length));
    }

    bool Add(StreamToken token, StreamValue value = {}) {
        Items.push_back({token, std::move(value)});
        // A false would make RapidJSON stop with an error.
        return true;
    }

    // Refers to the reader's own list, so the tokens from before a fault outlive the collector.
    std::vector<LumenStreamReader::Item>& Items;
};

} // namespace

LumenStreamReader::LumenStreamReader(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) {
        return;
    }
    // RapidJSON itself accepts a bare scalar as the root, so this rule needs its own check.
    if (text[first] != '{' && text[first] != '[') {
        _error = "The root must be an object or an array.";
        return;
    }
    rapidjson::MemoryStream source(text.data(), text.size());
    TokenCollector collector(_items);
    // The iterative mode keeps the parser's state off the call stack, so deeply nested text can't
    // exhaust it here.
    const rapidjson::ParseResult result = rapidjson::Reader().Parse < rapidjson::kParseIterativeFlag |
                                          rapidjson::kParseStopWhenDoneFlag > (source, collector);
    if (result.IsError()) {
        _error = rapidjson::GetParseError_En(result.Code());
    }
}

LumenStreamReader::LumenStreamReader(std::span<const std::uint8_t> bytes)
    : LumenStreamReader(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())) {}

bool LumenStreamReader::Read() {
    if (_next < _items.size()) {
        // Moves the token out of the list, so the stream can be walked just once.
        _current = std::move(_items[_next++]);
        return true;
    }
    // Past the last token the reader stands on None. The error text is kept, so a further Read
    // raises again.
    _current = {};
    if (!_error.empty()) {
        throw FormatException(_error);
    }
    return false;
}

} // namespace Tessaro::Attributes

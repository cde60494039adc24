/*
 * Parses JSON text into a JsonValue tree and writes such a tree back as text, with RapidJSON
 * handling the syntax both ways. Deserialize feeds the reader's events to a TreeBuilder: an
 * opening event pushes an unfinished container, values go into the container on top, and a closing
 * event moves the finished one into its parent. The value that arrives with no container open
 * becomes the root. Serialize walks the tree recursively and picks the writer call by kind. Whole
 * and fractional numbers keep separate kinds, so 1 and 1.0 stay distinct through both directions.
 */
#include "game/match3/kit/json/json_utility.h"

#include "engine/core/exception.h"

#include <rapidjson/error/en.h>
#include <rapidjson/reader.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

namespace Ondrel::GameCore {

namespace {

/// Builds the tree from the reader's events; the open lists and maps stand on a stack.
struct TreeBuilder : rapidjson::BaseReaderHandler<rapidjson::UTF8<>, TreeBuilder> {
    // True tells the reader to go on. The handlers here never return false, so a parse ends early
    // only on an error in the text.
    bool Null() { return Put(JsonValue()); }
    bool Bool(bool value) { return Put(JsonValue(value)); }
    bool Int(int value) { return Put(JsonValue(static_cast<std::int64_t>(value))); }
    bool Uint(unsigned value) { return Put(JsonValue(static_cast<std::int64_t>(value))); }
    bool Int64(std::int64_t value) { return Put(JsonValue(value)); }
    bool Uint64(std::uint64_t value) {
        // Positive numbers beyond 32 bits arrive here. Up to 9223372036854775807 they stay exact;
        // a larger one, such as 9223372036854775808, becomes a double and may lose its low digits.
        return std::in_range<std::int64_t>(value) ? Put(JsonValue(static_cast<std::int64_t>(value)))
                                                  : Put(JsonValue(static_cast<double>(value)));
    }
    bool Double(double value) { return Put(JsonValue(value)); }
    bool String(const char* text, rapidjson::SizeType length, bool) {
        return Put(JsonValue(std::string(text, length)));
    }
    bool Key(const char* text, rapidjson::SizeType length, bool) {
        pendingKeys.emplace_back(text, length);
        return true;
    }
    bool StartObject() {
        open.push_back(JsonValue::Map());
        return true;
    }
    bool EndObject(rapidjson::SizeType) { return Close(); }
    bool StartArray() {
        open.push_back(JsonValue::List());
        return true;
    }
    bool EndArray(rapidjson::SizeType) { return Close(); }

    bool Close() {
        // Taken off the stack before Put, so that the container lands in its parent and not in
        // itself.
        JsonValue finished = std::move(open.back());
        open.pop_back();
        return Put(std::move(finished));
    }

    bool Put(JsonValue value) {
        if (open.empty()) {
            root = std::move(value);
        } else if (open.back().kind == JsonValue::Kind::List) {
            open.back().items.push_back(std::move(value));
        } else {
            open.back().members.emplace_back(std::move(pendingKeys.back()), std::move(value));
            pendingKeys.pop_back();
        }
        return true;
    }

    JsonValue root;
    std::vector<JsonValue> open;
    // A stack, since an outer key waits while the inner map uses its own: in {"a":{"b":1}} the 1
    // takes b, and the closed inner map then takes a.
    std::vector<std::string> pendingKeys;
};

void Write(rapidjson::Writer<rapidjson::StringBuffer>& writer, const JsonValue& value) {
    switch (value.kind) {
    case JsonValue::Kind::Null:
        writer.Null();
        break;
    case JsonValue::Kind::Bool:
        writer.Bool(value.flag);
        break;
    case JsonValue::Kind::Integer:
        writer.Int64(value.integer);
        break;
    case JsonValue::Kind::Number:
        writer.Double(value.number);
        break;
    case JsonValue::Kind::Text:
        // The length is passed along so that a text with a zero character inside is written whole.
        writer.String(value.text.data(), static_cast<rapidjson::SizeType>(value.text.size()));
        break;
    case JsonValue::Kind::List:
        writer.StartArray();
        for (const JsonValue& item : value.items) {
            Write(writer, item);
        }
        writer.EndArray();
        break;
    case JsonValue::Kind::Map:
        writer.StartObject();
        for (const auto& [key, member] : value.members) {
            writer.Key(key.data(), static_cast<rapidjson::SizeType>(key.size()));
            Write(writer, member);
        }
        writer.EndObject();
        break;
    }
}

} // namespace

JsonValue JsonValue::List(std::vector<JsonValue> items) {
    JsonValue value;
    value.kind = Kind::List;
    value.items = std::move(items);
    return value;
}

JsonValue JsonValue::Map(std::vector<std::pair<std::string, JsonValue>> members) {
    JsonValue value;
    value.kind = Kind::Map;
    value.members = std::move(members);
    return value;
}

const JsonValue* JsonValue::Find(std::string_view key) const {
    // When a name occurs twice, the first member is found. The pointer leads into `members` and
    // lasts only while that list is unchanged.
    for (const auto& [name, member] : members) {
        if (name == key) {
            return &member;
        }
    }
    return nullptr;
}

namespace JSONUtility {

JsonValue Deserialize(std::string_view text) {
    TreeBuilder builder;
    rapidjson::Reader reader;
    // Bounded by the size, because a string_view need not end in a zero.
    rapidjson::MemoryStream stream(text.data(), text.size());
    const rapidjson::ParseResult result = reader.Parse<rapidjson::kParseFullPrecisionFlag>(stream, builder);
    // Empty text and further content after the first value are errors too. The half-built tree is
    // dropped with the builder.
    if (!result) {
        throw Velder::FormatException(std::string("The JSON text does not parse at ") +
                                      std::to_string(result.Offset()) + ": " +
                                      rapidjson::GetParseError_En(result.Code()));
    }
    return builder.root;
}

std::string Serialize(const JsonValue& value) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    Write(writer, value);
    return {buffer.GetString(), buffer.GetSize()};
}

} // namespace JSONUtility
} // namespace Ondrel::GameCore

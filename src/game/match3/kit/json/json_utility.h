#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Ondrel::GameCore {

/// A value of a JSON text: null, a flag, a whole number, a number with a fraction, a text, a list or a map.
struct JsonValue {
    enum class Kind { Null, Bool, Integer, Number, Text, List, Map };

    JsonValue() = default;
    JsonValue(std::nullptr_t) {}
    JsonValue(bool value) : kind(Kind::Bool), flag(value) {}
    JsonValue(std::int64_t value) : kind(Kind::Integer), integer(value) {}
    JsonValue(int value) : JsonValue(static_cast<std::int64_t>(value)) {}
    JsonValue(double value) : kind(Kind::Number), number(value) {}
    JsonValue(std::string value) : kind(Kind::Text), text(std::move(value)) {}
    JsonValue(const char* value) : JsonValue(std::string(value)) {}

    static JsonValue List(std::vector<JsonValue> items = {});
    static JsonValue Map(std::vector<std::pair<std::string, JsonValue>> members = {});

    /// The member of that name, or null.
    const JsonValue* Find(std::string_view key) const;
    bool operator==(const JsonValue&) const = default;

    Kind kind = Kind::Null;
    bool flag = false;
    std::int64_t integer = 0;
    double number = 0;
    std::string text;
    std::vector<JsonValue> items;
    /// In the order of the text.
    std::vector<std::pair<std::string, JsonValue>> members;
};

namespace JSONUtility {

/// Throws `FormatException` for text that is no JSON.
JsonValue Deserialize(std::string_view text);
std::string Serialize(const JsonValue& value);

} // namespace JSONUtility
} // namespace Ondrel::GameCore

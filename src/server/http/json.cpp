/*
 * Reads and writes the JSON of requests and answers. The readers build on `Parse` and throw a
 * `Refusal` with a bad request status when the input does not fit, so callers can use the results
 * without checks of their own.
 */
#include "server/http/json.h"

namespace LocalServer {
namespace {

/// Copying and writing a document are recursive, so its depth must be bounded.
constexpr int MaxDepth = 128;

// Scans the raw text before anything is built from it. Brackets inside strings do not count, and
// 128 open levels pass while the 129th is refused.
bool IsTooDeep(const std::string& text) {
    int depth = 0;
    bool quoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') {
            quoted = !quoted;
        } else if (quoted) {
            // Skips the escaped character, so that `\"` does not end the string.
            i += c == '\\' ? 1 : 0;
        } else if ((c == '[' || c == '{') && ++depth > MaxDepth) {
            return true;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return false;
}

} // namespace

Json Parse(const std::string& text) {
    if (IsTooDeep(text)) {
        throw Refusal(Status::BadRequest, "The JSON document is nested too deeply.");
    }
    // With exceptions turned off, the library reports bad text as a discarded value, which becomes
    // a `Refusal` below.
    Json document = Json::parse(text, nullptr, false);
    if (document.is_discarded()) {
        throw Refusal(Status::BadRequest, "The text is not JSON.");
    }
    return document;
}

Json ParseObject(const std::string& text) {
    Json document = Parse(text);
    if (!document.is_object()) {
        throw Refusal(Status::BadRequest, "A JSON object is expected.");
    }
    return document;
}

// The reference points into `object` and lives no longer than it. A value that is not an object is
// refused as if the member were missing.
const Json& Member(const Json& object, const char* key) {
    const auto found = object.find(key);
    if (found == object.end()) {
        throw Refusal(Status::BadRequest, std::string("\"") + key + "\" is missing.");
    }
    return *found;
}

std::string TextMember(const Json& object, const char* key) {
    return AsText(Member(object, key));
}

const Json& ListMember(const Json& object, const char* key) {
    // Static, so that the reference returned for an absent list stays valid after the call.
    static const Json empty = Json::array();
    const auto found = object.find(key);
    if (found == object.end()) {
        return empty;
    }
    if (!found->is_array()) {
        throw Refusal(Status::BadRequest, std::string("\"") + key + "\" is not a list.");
    }
    return *found;
}

std::string AsText(const Json& value) {
    if (!value.is_string()) {
        throw Refusal(Status::BadRequest,
                      std::string("A text is expected in place of this ") + value.type_name() + ".");
    }
    return value.get<std::string>();
}

std::uint64_t UserIdOf(const Json& value) {
    if (value.is_number_unsigned()) {
        return value.get<std::uint64_t>();
    }
    if (value.is_number_integer()) {
        // A negative number is the same 64 bits read as signed: -1 stands for
        // 18446744073709551615.
        return static_cast<std::uint64_t>(value.get<std::int64_t>());
    }
    if (value.is_string()) {
        return ParseUserId(value.get<std::string>());
    }
    return 0;
}

std::string Write(const Json& document) {
    // Bytes that are not valid UTF-8 are written as the replacement character; the library's
    // default is to throw.
    return document.dump(-1, ' ', false, Json::error_handler_t::replace);
}

Json ErrorDocument(int code, const std::string& message) {
    return {{"error", {{"code", code}, {"message", message}}}};
}

Response JsonResponse(const Json& document, int status) {
    return {.status = status, .body = Write(document)};
}

} // namespace LocalServer

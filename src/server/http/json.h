#pragma once

#include "server/http/message.h"

#include <nlohmann/json.hpp>

namespace LocalServer {

/// The order of keys matters to the game, so it is kept.
using Json = nlohmann::ordered_json;

/// These refuse the request when the document is not what they expect.
Json Parse(const std::string& text);
Json ParseObject(const std::string& text);
const Json& Member(const Json& object, const char* key);
std::string TextMember(const Json& object, const char* key);
/// An absent list reads as empty.
const Json& ListMember(const Json& object, const char* key);
std::string AsText(const Json& value);
/// A user id as clients send it: a number, signed or not, or its decimal text. 0 for anything else.
std::uint64_t UserIdOf(const Json& value);

std::string Write(const Json& document);
Json ErrorDocument(int code, const std::string& message);
Response JsonResponse(const Json& document, int status = Status::Ok);

} // namespace LocalServer

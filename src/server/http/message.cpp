/*
 * Splits a request's target into user, device and path, and looks up its fields, giving an empty
 * string for an absent one.
 */
#include "server/http/message.h"

#include <charconv>

namespace LocalServer {
namespace {

std::string Find(const Fields& fields, const std::string& name) {
    const auto found = fields.find(name);
    return found == fields.end() ? std::string() : found->second;
}

} // namespace

std::uint64_t ParseUserId(std::string_view text) {
    std::uint64_t id = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), id);
    // The whole text must be digits that fit 64 bits: "12x", "-1", an empty text and an overflow
    // all give 0, the value for no user.
    return error == std::errc() && end == text.data() + text.size() ? id : 0;
}

void Request::SetTarget(std::string_view target) {
    if (!target.starts_with(ApiRoot) || !target.substr(ApiRoot.size()).starts_with('/')) {
        path = target;
        return;
    }
    const std::string_view rest = target.substr(ApiRoot.size() + 1);
    const std::size_t userEnd = rest.find('/');
    // "42/dev1/packet" has slashes at 2 and 7, giving user 42, device "dev1" and path "packet".
    // "user/login" has only one slash, so it stays whole as the path with user 0.
    const std::size_t deviceEnd = userEnd == rest.npos ? rest.npos : rest.find('/', userEnd + 1);
    userId = deviceEnd == rest.npos ? 0 : ParseUserId(rest.substr(0, userEnd));
    if (userId == 0) {
        path = rest;
        return;
    }
    deviceId = rest.substr(userEnd + 1, deviceEnd - userEnd - 1);
    path = rest.substr(deviceEnd + 1);
}

std::string Request::Query(const std::string& name) const {
    return Find(query, name);
}

std::string Request::Form(const std::string& name) const {
    return Find(form, name);
}

std::string Request::Header(const std::string& lowerCaseName) const {
    return Find(headers, lowerCaseName);
}

} // namespace LocalServer

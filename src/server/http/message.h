#pragma once

#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>

namespace LocalServer {

inline constexpr std::string_view ApiRoot = "/api/v3";
inline constexpr std::string_view PackagesRoot = "/packages";

namespace Status {
inline constexpr int Ok = 200;
inline constexpr int NotModified = 304;
inline constexpr int BadRequest = 400;
inline constexpr int Forbidden = 403;
inline constexpr int NotFound = 404;
inline constexpr int MethodNotAllowed = 405;
inline constexpr int TooLarge = 413;
inline constexpr int InvalidSecurityToken = 480;
inline constexpr int InvalidSession = 482;
inline constexpr int InvalidLinkData = 483;
inline constexpr int InvalidProviderToken = 484;
inline constexpr int InvalidPrivilegeToken = 486;
inline constexpr int InternalError = 500;
} // namespace Status

using Fields = std::map<std::string, std::string>;

/// A request as received, with its body decompressed.
struct Request {
    std::string method;
    /// What follows the user and the device ("user/login"), or the backend's root. Any other path is kept whole,
    /// with its leading slash.
    std::string path;
    /// 0 when the address names no user.
    std::uint64_t userId = 0;
    std::string deviceId;
    Fields query;
    /// The fields of a URL-encoded body.
    Fields form;
    /// Names are in lower case.
    Fields headers;
    std::string body;

    /// Sets the path, the user and the device from the decoded path of an address.
    void SetTarget(std::string_view target);

    /// What is absent reads as empty.
    std::string Query(const std::string& name) const;
    std::string Form(const std::string& name) const;
    std::string Header(const std::string& lowerCaseName) const;
};

struct Response {
    int status = Status::Ok;
    std::string body = {};
    std::string contentType = "application/json";
    Fields headers = {};
    /// Closes the connection half-way through the body.
    bool cutOff = false;
};

/// Thrown to answer a request with an error status and undo what it has done.
class Refusal : public std::runtime_error {
public:
    Refusal(int status, const std::string& reason) : std::runtime_error(reason), _status(status) {}

    int Code() const { return _status; }

private:
    int _status;
};

/// 0 unless the whole text is an unsigned decimal number.
std::uint64_t ParseUserId(std::string_view text);

} // namespace LocalServer

/*
 * Translates between the framework's requests and responses and those of the platform. Headers
 * that the platform keeps as properties go to their own fields, and the rest go to its header list
 * unless it restricts them. Both the blocking and the queued client convert through here, so
 * defaults such as the content type are the same for both.
 */
#include "framework/backend/http/webrequest/web_request_utils.h"

#include "engine/core/maths/maths.h"
#include "engine/core/reflection/enum_names.h"
#include "engine/core/text/format.h"
#include "framework/backend/http/http_request.h"
#include "framework/backend/http/http_response.h"

#include <cmath>
#include <map>

using namespace Velder;
using Host::WebRequest;

namespace Tessaro::Network::WebRequestUtils {
namespace {

/// The start of the year 1, which every file is newer than.
constexpr std::int64_t SmallestDate = -62'135'596'800;

// Fractions of a second are cut off, not rounded: 1.9 becomes 1000.
int WholeSecondsAsMilliseconds(float seconds) {
    return Maths::ToInt(std::trunc(seconds) * 1000);
}

/// The platform sets some headers itself, such as "Host" and "Date"; those are left out.
void SetHeader(WebRequest& target, const std::string& name, const std::string& value) {
    // Maps each header name to the member that holds its value, so that one assignment below
    // serves all of them.
    static const std::map<std::string, std::string WebRequest::*> textProperties = {
        {"Accept", &WebRequest::Accept},
        {"Connection", &WebRequest::Connection},
        {"Content-Type", &WebRequest::ContentType},
        {"Expect", &WebRequest::Expect},
        {"Referer", &WebRequest::Referer},
        {"Transfer-Encoding", &WebRequest::TransferEncoding},
        {"User-Agent", &WebRequest::UserAgent},
    };
    if (const auto property = textProperties.find(name); property != textProperties.end()) {
        target.*property->second = value;
    } else if (name == "Content-Length") {
        // A length that is not a number becomes 0.
        target.ContentLength = ParseLong(value).value_or(0);
    } else if (name == "If-Modified-Since") {
        // An unreadable date falls back to the earliest one, so the condition holds for any file
        // and the server has no reason to withhold the content.
        target.IfModifiedSince = Host::ParseHttpDate(value).value_or(SmallestDate);
    } else if (!WebRequest::IsRestrictedHeader(name)) {
        target.Headers.emplace_back(name, value);
    }
}

} // namespace

std::unique_ptr<WebRequest> ConvertRequest(const HttpRequest& request) {
    // The URL is dereferenced below, so a request without one is refused here with an exception.
    if (!request.Url()) {
        throw ArgumentException("The request has no URL.");
    }
    auto converted = std::make_unique<WebRequest>(request.Url()->ToString());
    // A limit of 0 or less leaves the platform's own value in place. The immediate client relies
    // on this when it sets both limits to 0.
    if (request.Timeout > 0) {
        converted->TimeoutMilliseconds = WholeSecondsAsMilliseconds(request.Timeout);
    }
    if (request.ActivityTimeout > 0) {
        converted->ReadWriteTimeoutMilliseconds = WholeSecondsAsMilliseconds(request.ActivityTimeout);
    }
    for (const auto& [name, value] : request.Headers) {
        SetHeader(*converted, name, value);
    }
    // This has to follow the header loop, so that the default fills in only when the request
    // brought no content type.
    if (converted->ContentType.empty()) {
        converted->ContentType = HttpRequest::ContentTypeUrlencoded;
    }
    // The enumerator's name is itself the method sent, so renaming one changes the request.
    converted->Method = EnumName(request.Method);
    // An empty proxy is treated like none and leaves the platform's setting untouched.
    if (request.Proxy && !request.Proxy->empty()) {
        converted->Proxy = request.Proxy;
    }
    return converted;
}

Ref<HttpResponse> ConvertResponse(const std::optional<Host::WebResponse>& response, std::vector<std::uint8_t> body) {
    // No response converts to null, not to an error response.
    if (!response) {
        return nullptr;
    }
    const auto converted = Make<HttpResponse>(response->StatusCode);
    for (const auto& [name, value] : response->Headers) {
        converted->Headers.Set(name, value);
    }
    // Only an error status gets an Error, made of the code and the server's description. The body
    // is kept either way, so callers can still read an error page.
    if (converted->HasError()) {
        converted->Error = Base::Error(response->StatusCode, response->StatusDescription);
    }
    converted->OriginalBody = std::move(body);
    return converted;
}

} // namespace Tessaro::Network::WebRequestUtils

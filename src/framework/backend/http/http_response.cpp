#include "framework/backend/http/http_response.h"

#include "engine/core/text/strings.h"
#include "framework/backend/http/http_encoding.h"
#include "host/transfer/web_request.h"

#include <ctime>

namespace Tessaro::Network {
namespace {

constexpr std::size_t LoggedBodySize = 100;

} // namespace

const std::vector<std::uint8_t>& HttpResponse::Body() const {
    if (!_decodedBody) {
        const std::optional<std::string> encoding = GetHeader(ContentEncodingHeader);
        if (!encoding) {
            return OriginalBody;
        }
        _decodedBody = HttpEncoding::Decode(OriginalBody, *encoding);
    }
    return *_decodedBody;
}

std::string HttpResponse::BodyText() const {
    return {Body().begin(), Body().end()};
}

std::optional<std::string> HttpResponse::GetHeader(std::string_view name) const {
    for (const auto& [candidate, value] : Headers) {
        if (Velder::Strings::EqualsIgnoreCase(candidate, name)) {
            return value;
        }
    }
    return std::nullopt;
}

bool HttpResponse::HasConnectionError() const {
    return StatusCode == TimeOutError || StatusCode == ConnectionFailedError || StatusCode == NotAvailableError;
}

bool HttpResponse::HasRecoverableError() const {
    return HasConnectionError() || (StatusCode >= MinServerRecoverableErrorStatusCode && !HasUnknownError());
}

std::optional<std::string> HttpResponse::LastModified() const {
    const std::optional<std::string> header = GetHeader(LastModifiedHeader);
    if (!header) {
        return std::nullopt;
    }
    const std::optional<std::time_t> seconds = Host::ParseHttpDate(*header);
    std::tm date{};
    if (!seconds || !localtime_r(&*seconds, &date)) {
        throw Velder::FormatException("The Last-Modified header is not a date.");
    }
    char text[128];
    return std::string(text, std::strftime(text, sizeof text, "%A, %d %B %Y %H:%M:%S %p", &date));
}

std::string HttpResponse::ToString() const {
    std::string text = std::to_string(StatusCode) + "\n";
    if (!Headers.empty()) {
        text += ToStringHeaders() + "\n";
    }
    if (const std::span body = Body(); !body.empty()) {
        text += DescribeBody(body.first(std::min(body.size(), LoggedBodySize))) + "\n";
    }
    text += "\n";
    if (Error.HasError()) {
        text += Error.ToString() + "\n";
    }
    return text;
}

} // namespace Tessaro::Network

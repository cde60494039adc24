#pragma once

#include "engine/core/object.h"
#include "framework/backend/http/debug_text.h"
#include "framework/core/base/error.h"

#include <optional>
#include <vector>

namespace Tessaro::Network {

/// What came of a request: the server's answer, or a status that stands for a failure on the way.
class HttpResponse final : public Velder::Object {
public:
    /// Plain numbers, since a status can be any: `response->StatusCode == HttpResponse::NotModified`.
    enum StatusCodeType : int {
        Success = 200,
        NotModified = 304,
        BadRequestError = 400,
        UnauthorizedError = 401,
        PaymentRequiredError = 402,
        ForbiddenError = 403,
        NotFound = 404,
        TimeOutError = 408,
        CancelledError = 409,
        UnknownError = 470,
        ValidationError = 471,
        BadResponseError = 474,
        ConnectionFailedError = 475,
        SSLError = 476,
        NotAvailableError = 477,
    };

    static constexpr const char* ContentLengthHeader = "Content-Length";
    static constexpr const char* ContentEncodingHeader = "Content-Encoding";
    static constexpr const char* CompressGzipContentEncoding = "gzip";
    static constexpr const char* CompressDeflateContentEncoding = "deflate";
    static constexpr const char* LastModifiedHeader = "Last-Modified";
    static constexpr const char* LastModifiedHeaderFormat = "dddd, dd MMMM yyyy HH:mm:ss tt";
    static constexpr int MinServerRecoverableErrorStatusCode = 500;
    static constexpr int MinClientUnknownErrorStatusCode = 600;

    explicit HttpResponse(int statusCode, HttpHeaders headers = {})
        : StatusCode(statusCode), Headers(std::move(headers)) {}

    /// The body without its content encoding, decoded on first use. Throws when that cannot be done.
    const std::vector<std::uint8_t>& Body() const;
    std::string BodyText() const;

    /// Servers spell header names as they like, so these two ignore case.
    bool HasHeader(std::string_view name) const { return GetHeader(name).has_value(); }
    std::optional<std::string> GetHeader(std::string_view name) const;
    /// Throws when the header is there already.
    void AddHeader(const std::string& name, const std::string& value) { Headers.Add(name, value); }
    void RemoveHeader(const std::string& name) { Headers.Remove(name); }

    int ErrorCode() const { return Error.Code; }
    bool HasError() const { return StatusCode < Success || StatusCode >= BadRequestError; }
    bool HasUnknownError() const { return StatusCode >= MinClientUnknownErrorStatusCode; }
    bool HasConnectionError() const;
    /// Whether sending the same request again may succeed.
    bool HasRecoverableError() const;

    /// In local time, as `LastModifiedHeaderFormat` says. Throws when the header is not a date.
    std::optional<std::string> LastModified() const;
    double Duration() const { return ConnectionDuration + TransferDuration; }

    std::string ToStringHeaders() const { return HeaderLines(Headers); }
    /// For logs, with secrets masked.
    std::string ToString() const;

    int StatusCode;
    Base::Error Error;
    HttpHeaders Headers;
    std::vector<std::uint8_t> OriginalBody;
    /// Bytes, and bytes per second.
    double DownloadSize = 0;
    double DownloadSpeed = 0;
    /// Seconds until the connection stood, and from then on.
    double ConnectionDuration = 0;
    double TransferDuration = 0;

private:
    mutable std::optional<std::vector<std::uint8_t>> _decodedBody;
};

} // namespace Tessaro::Network

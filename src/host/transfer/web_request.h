#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Host {

using WebHeaders = std::vector<std::pair<std::string, std::string>>;

struct WebResponse {
    int StatusCode = 0;
    std::string StatusDescription;
    WebHeaders Headers;
};

/// A web request has failed on its way; an HTTP error status is no such failure.
class WebException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// The platform's own HTTP request, carried out on a worker thread. Set the fields, `Begin`, then watch `Progress`.
class WebRequest {
public:
    /// How far the worker has come.
    struct Status {
        bool bodySent = false;
        std::optional<WebResponse> response;
        /// Nothing more will arrive, but there may be bytes left to read.
        bool finished = false;
        bool timedOut = false;
        std::optional<std::string> failure;
    };

    explicit WebRequest(std::string url);
    ~WebRequest();

    /// Whether the header is set through a field of its own, or not at all, and so has no place in `Headers`.
    static bool IsRestrictedHeader(std::string_view name);

    void Begin(std::span<const std::uint8_t> body = {});
    /// Makes the request fail, also when it has not begun.
    void Abort();
    Status Progress() const;
    Status WaitUntilFinished() const;
    /// Takes what has arrived of the response's body, up to the buffer's size, and returns the count.
    std::size_t Read(std::span<std::uint8_t> buffer);

    std::string Method = "GET";
    int TimeoutMilliseconds = 100'000;
    int ReadWriteTimeoutMilliseconds = 300'000;
    /// Unset means the system's.
    std::optional<std::string> Proxy;

    std::string Accept;
    std::string Connection;
    std::string ContentType;
    std::string Expect;
    std::string Referer;
    std::string TransferEncoding;
    std::string UserAgent;
    /// When set, a body of another length fails the request.
    std::optional<std::int64_t> ContentLength;
    /// Seconds since 1970.
    std::optional<std::int64_t> IfModifiedSince;
    WebHeaders Headers;

private:
    struct Worker;

    std::vector<std::string> HeaderLines() const;

    std::string _url;
    std::unique_ptr<Worker> _worker;
};

/// The headers of a raw header block, without its status line, trimmed and in order.
WebHeaders ParseHeaderBlock(std::string_view block);
/// Seconds since 1970 of a date in one of HTTP's forms.
std::optional<std::int64_t> ParseHttpDate(const std::string& text);

} // namespace Host

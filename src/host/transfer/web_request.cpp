/*
 * Runs one HTTP exchange on a thread of its own. Begin copies the properties into a request and
 * starts Worker::Run, which alone touches the transfer and, after each round, has Publish copy its
 * progress into the worker. Callers see only that copy, through Progress, WaitUntilFinished and
 * Read, under the worker's mutex. Abort goes the other way, with an atomic flag and a wake-up.
 * Properties must be set before Begin, as later changes do not reach the request.
 */
#include "host/transfer/web_request.h"

#include "engine/core/text/strings.h"
#include "host/transfer/native/transfer.h"
#include "host/transfer/native/transfer_clock.h"

#include <fmt/core.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <ctime>
#include <mutex>
#include <thread>

namespace Host {
namespace {

// The longest wait between two looks at the time-outs; an abort cuts it short.
constexpr int PollMilliseconds = 20;
constexpr double SecondsPerMillisecond = 1e-3;

// Entries must be lower case, because IsRestrictedHeader lowers only the name it is given.
constexpr std::string_view RestrictedHeaders[] = {"accept",
                                                  "connection",
                                                  "content-length",
                                                  "content-type",
                                                  "date",
                                                  "expect",
                                                  "host",
                                                  "referer",
                                                  "if-modified-since",
                                                  "user-agent",
                                                  "range",
                                                  "transfer-encoding",
                                                  "proxy-connection"};

std::string FormatHttpDate(std::time_t seconds) {
    // Fixed English names, since HTTP dates must not follow the locale.
    constexpr const char* Days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    constexpr const char* Months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::tm date{};
    gmtime_r(&seconds, &date);
    return fmt::format("{}, {:02} {} {:04} {:02}:{:02}:{:02} GMT", Days[date.tm_wday], date.tm_mday,
                       Months[date.tm_mon], date.tm_year + 1900, date.tm_hour, date.tm_min, date.tm_sec);
}

WebResponse ReadResponse(const TransferResult& result) {
    const std::string statusLine = result.headers.substr(0, result.headers.find('\n'));
    // The reason is what follows the second space: "HTTP/1.1 404 Not Found" gives "Not Found".
    // Without a second space it is empty.
    const std::size_t codeEnd = statusLine.find(' ', statusLine.find(' ') + 1);
    return {result.status,
            codeEnd == std::string::npos ? "" : std::string(Velder::Strings::Trim(statusLine.substr(codeEnd))),
            ParseHeaderBlock(result.headers)};
}

/// A redirect's headers are followed by those of another response.
bool HasFinalHeaders(const TransferResult& result, bool finished) {
    // A 302 is held back while the transfer runs, as another response may follow. A 304 that ends
    // it without error is the answer itself.
    const bool interim = result.status < 200 || result.status / 100 == 3;
    return result.headersComplete && (!interim || (finished && result.errorCode == CURLE_OK));
}

} // namespace

struct WebRequest::Worker {
    void Run(TransferRequest request);
    /// Returns whether the transfer has finished.
    bool Publish(const Transfer& transfer);

    MultiHandle multi = CreateMultiHandle();
    std::atomic<bool> aborted = false;
    std::thread thread;

    // Guards the status, the body and the read position below.
    std::mutex mutex;
    std::condition_variable changed;
    Status status;
    std::string body;
    std::size_t bytesRead = 0;
};

void WebRequest::Worker::Run(TransferRequest request) {
    Transfer transfer(multi.get());
    transfer.Prepare(std::move(request), {});
    transfer.Start(Transfer::Kind::Request, TransferClock::Real());
    // Publishing comes first, so a transfer that Prepare has finished over its address ends
    // without a poll. After an abort, the same call passes on the error and ends the loop.
    while (!Publish(transfer)) {
        if (aborted) {
            transfer.Finish(CURLE_ABORTED_BY_CALLBACK, "The request was aborted.");
            continue;
        }
        curl_multi_poll(multi.get(), nullptr, 0, PollMilliseconds, nullptr);
        Transfer::Advance(multi.get());
        // Real time keeps these time-outs going whatever clock RunInSteps has set.
        transfer.CheckTimeouts(TransferClock::Real());
    }
}

bool WebRequest::Worker::Publish(const Transfer& transfer) {
    const TransferResult& result = transfer.Result();
    const std::scoped_lock lock(mutex);
    status.finished = transfer.CurrentState() == Transfer::State::Finished;
    if (!status.response && HasFinalHeaders(result, status.finished)) {
        status.response = ReadResponse(result);
    }
    // Once true it stays true; a response counts as proof that the body went out.
    status.bodySent = status.bodySent || status.response || transfer.HasSentBody();
    // Appends only what is new: with 10 bytes here and 25 in the result, the last 15. This needs
    // `body` to keep the bytes already read, which is why Read moves a position instead of
    // erasing.
    body.append(result.body, body.size());
    if (result.errorCode != CURLE_OK) {
        status.failure = result.error;
        status.timedOut = result.errorCode == CURLE_OPERATION_TIMEDOUT;
    }
    changed.notify_all();
    return status.finished;
}

WebRequest::WebRequest(std::string url) : _url(std::move(url)), _worker(std::make_unique<Worker>()) {}

WebRequest::~WebRequest() {
    // Without the abort, the join would last until the transfer ended by itself. The thread uses
    // the worker through a plain pointer, so it must be over before the worker is freed.
    Abort();
    if (_worker->thread.joinable()) {
        _worker->thread.join();
    }
}

bool WebRequest::IsRestrictedHeader(std::string_view name) {
    return std::ranges::any_of(RestrictedHeaders, [name](std::string_view restricted) {
        return std::ranges::equal(name, restricted, [](unsigned char a, char b) { return std::tolower(a) == b; });
    });
}

void WebRequest::Begin(std::span<const std::uint8_t> body) {
    // A thread that has run stays joinable until the destructor. The second check catches a
    // request that failed below without getting a thread.
    if (_worker->thread.joinable() || Progress().finished) {
        throw std::logic_error("A web request can be sent only once.");
    }
    if (ContentLength && *ContentLength != std::ssize(body)) {
        _worker->status.finished = true;
        _worker->status.failure = "The body's length differs from the content length.";
        return;
    }
    TransferRequest request{.url = _url,
                            .method = Method,
                            .headers = HeaderLines(),
                            .body = {body.begin(), body.end()},
                            .proxy = Proxy,
                            .timeout = TimeoutMilliseconds * SecondsPerMillisecond,
                            .activityTimeout = ReadWriteTimeoutMilliseconds * SecondsPerMillisecond};
    _worker->thread = std::thread(&Worker::Run, _worker.get(), std::move(request));
}

std::vector<std::string> WebRequest::HeaderLines() const {
    WebHeaders headers = {{"Accept", Accept},
                          {"Connection", Connection},
                          {"Content-Type", ContentType},
                          {"Expect", Expect},
                          {"If-Modified-Since", IfModifiedSince ? FormatHttpDate(*IfModifiedSince) : ""},
                          {"Referer", Referer},
                          {"Transfer-Encoding", TransferEncoding},
                          {"User-Agent", UserAgent}};
    headers.insert(headers.end(), Headers.begin(), Headers.end());
    std::vector<std::string> lines;
    for (const auto& [name, value] : headers) {
        // Empty properties count as unset, and a custom header with an empty value is dropped as
        // well.
        if (!value.empty()) {
            lines.push_back(name + ": " + value);
        }
    }
    return lines;
}

void WebRequest::Abort() {
    // The flag is set before the wake-up, or the thread could wake, see no abort and wait again.
    // An abort before Begin stays set and ends the request before its first poll.
    _worker->aborted = true;
    curl_multi_wakeup(_worker->multi.get());
}

WebRequest::Status WebRequest::Progress() const {
    const std::scoped_lock lock(_worker->mutex);
    return _worker->status;
}

WebRequest::Status WebRequest::WaitUntilFinished() const {
    std::unique_lock lock(_worker->mutex);
    // Without a thread nobody would notify, so a request that was not begun returns its status at
    // once.
    _worker->changed.wait(lock, [this] { return _worker->status.finished || !_worker->thread.joinable(); });
    return _worker->status;
}

std::size_t WebRequest::Read(std::span<std::uint8_t> buffer) {
    const std::scoped_lock lock(_worker->mutex);
    // With 10 bytes there and a buffer of 4, calls give 4, 4, 2 and then 0. Zero only means
    // nothing new yet, unless the status says finished.
    const std::size_t count =
        _worker->body.copy(reinterpret_cast<char*>(buffer.data()), buffer.size(), _worker->bytesRead);
    _worker->bytesRead += count;
    return count;
}

WebHeaders ParseHeaderBlock(std::string_view block) {
    WebHeaders headers;
    // Starting after the first line break skips the status line. Lines are split at their first
    // colon, so "A: b:c" gives "A" and "b:c", and repeated names stay separate entries.
    for (std::size_t end = block.find('\n'); end != block.npos;) {
        const std::size_t start = end + 1;
        end = block.find('\n', start);
        const std::string_view line = block.substr(start, end - start);
        if (const std::size_t colon = line.find(':'); line.size() > 2 && colon != line.npos) {
            headers.emplace_back(Velder::Strings::Trim(line.substr(0, colon)),
                                 Velder::Strings::Trim(line.substr(colon + 1)));
        }
    }
    return headers;
}

std::optional<std::int64_t> ParseHttpDate(const std::string& text) {
    const std::time_t seconds = curl_getdate(text.c_str(), nullptr);
    // curl_getdate returns -1 for text that it cannot read as a date.
    return seconds == -1 ? std::nullopt : std::optional<std::int64_t>(seconds);
}

} // namespace Host

/*
 * Runs HTTP transfers on libcurl's multi interface, as ordinary requests or as two-way message
 * streams. Prepare sets up a handle, Start adds it to the multi handle, and Advance drives the
 * handles there and passes each completed one to Finish. The callbacks fill the result and the
 * incoming messages along the way. A transfer goes from Prepared to Running to Finished, or
 * straight to Finished on an early failure. Advance calls neither CheckTimeouts nor
 * CheckStreamEnd; these need calls of their own, the former with the clock that Start was given.
 */
#include "host/transfer/native/transfer.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace Host {
namespace {

constexpr std::size_t MaxReceivedSize = 256 * 1024 * 1024;
constexpr long MaxRedirects = 10;
constexpr double SecondsPerMicrosecond = 1e-6;

// Only for figures of type curl_off_t, since the library writes through the pointer unchecked. One
// it cannot give stays 0.
curl_off_t Figure(CURL* easy, CURLINFO info) {
    curl_off_t value = 0;
    curl_easy_getinfo(easy, info, &value);
    return value;
}

bool IsAbsoluteUrl(const std::string& url) {
    // An address without a scheme fails here, where the library would otherwise guess one. Other
    // schemes than http and https pass this test and are refused through CURLOPT_PROTOCOLS_STR.
    const std::unique_ptr<CURLU, void (*)(CURLU*)> parsed(curl_url(), curl_url_cleanup);
    return curl_url_set(parsed.get(), CURLUPART_URL, url.c_str(), CURLU_NON_SUPPORT_SCHEME) == CURLUE_OK;
}

/// Addresses, headers and bodies carry credentials, so only the library's own remarks are shown.
int PrintRemark(CURL*, curl_infotype type, char* data, std::size_t size, void*) {
    const std::string_view text(data, size);
    if (type == CURLINFO_TEXT && text.find('?') == text.npos) {
        std::fwrite(data, 1, size, stderr);
    }
    return 0;
}

} // namespace

MultiHandle CreateMultiHandle() {
    static const CURLcode initialised = curl_global_init(CURL_GLOBAL_DEFAULT);
    MultiHandle multi(initialised == CURLE_OK ? curl_multi_init() : nullptr, curl_multi_cleanup);
    if (!multi) {
        throw std::bad_alloc();
    }
    return multi;
}

Transfer::~Transfer() {
    // A handle must leave the multi handle before its clean-up, and the header list must outlive
    // the handle that points to it.
    if (_state == State::Running) {
        curl_multi_remove_handle(_multi, _easy);
    }
    curl_easy_cleanup(_easy);
    curl_slist_free_all(_headers);
}

void Transfer::Advance(CURLM* multi) {
    int count = 0;
    curl_multi_perform(multi, &count);
    while (const CURLMsg* message = curl_multi_info_read(multi, &count)) {
        void* transfer = nullptr;
        // Prepare stored the Transfer's address in the handle. Finish removes that handle, which
        // makes the message invalid, so the result is passed by value.
        curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &transfer);
        static_cast<Transfer*>(transfer)->Finish(message->data.result);
    }
}

void Transfer::Prepare(TransferRequest request, const TransferSettings& settings) {
    _request = std::move(request);
    _state = State::Prepared;
    _easy = curl_easy_init();
    if (!_easy) {
        Finish(CURLE_FAILED_INIT);
        return;
    }
    if (!IsAbsoluteUrl(_request.url)) {
        Finish(CURLE_URL_MALFORMAT);
        return;
    }
    SetConnectionOptions(settings);
    // From here the library keeps pointers to this object and its error buffer, so the object must
    // not move while the handle lives.
    curl_easy_setopt(_easy, CURLOPT_PRIVATE, this);
    curl_easy_setopt(_easy, CURLOPT_ERRORBUFFER, _errorText);
    curl_easy_setopt(_easy, CURLOPT_HEADERFUNCTION, OnHeader);
    curl_easy_setopt(_easy, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(_easy, CURLOPT_WRITEFUNCTION, OnBody);
    curl_easy_setopt(_easy, CURLOPT_WRITEDATA, this);
}

void Transfer::SetConnectionOptions(const TransferSettings& settings) {
    curl_easy_setopt(_easy, CURLOPT_URL, _request.url.c_str());
    curl_easy_setopt(_easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(_easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(_easy, CURLOPT_MAXREDIRS, MaxRedirects);
    // A transfer that began on https may not be redirected to plain http.
    curl_easy_setopt(_easy, CURLOPT_REDIR_PROTOCOLS_STR, _request.url.starts_with("https:") ? "https" : "http,https");
    curl_easy_setopt(_easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(_easy, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(_easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(_easy, CURLOPT_HTTP_CONTENT_DECODING, 0L);
    curl_easy_setopt(_easy, CURLOPT_HTTP_VERSION,
                     static_cast<long>(settings.http2 ? CURL_HTTP_VERSION_2TLS : CURL_HTTP_VERSION_1_1));
    // A proxy cannot reach this machine's loopback interface, where the local server listens.
    curl_easy_setopt(_easy, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
    // Without a value the library falls back on its proxy environment variables.
    if (_request.proxy) {
        curl_easy_setopt(_easy, CURLOPT_PROXY, _request.proxy->c_str());
    }
    if (!settings.product.empty()) {
        curl_easy_setopt(_easy, CURLOPT_USERAGENT, settings.product.c_str());
    }
    curl_easy_setopt(_easy, CURLOPT_VERBOSE, settings.verbose ? 1L : 0L);
    curl_easy_setopt(_easy, CURLOPT_DEBUGFUNCTION, PrintRemark);
}

void Transfer::Start(Kind kind, double now) {
    if (_state != State::Prepared) {
        return;
    }
    _kind = kind;
    SetBodyOptions();
    SetHeaders();
    // The state turns Running only after this succeeds, so Finish and the destructor do not remove
    // a handle that was never added.
    if (curl_multi_add_handle(_multi, _easy) != CURLM_OK) {
        Finish(CURLE_FAILED_INIT);
        return;
    }
    _state = State::Running;
    _startedAt = now;
    _activeAt = now;
}

void Transfer::SetBodyOptions() {
    const std::string& method = _request.method;
    if (_kind == Kind::Stream) {
        SetStreamOptions();
    } else if (method == "HEAD") {
        curl_easy_setopt(_easy, CURLOPT_NOBODY, 1L);
    } else if (method == "POST" || method == "PUT" || !_request.body.empty()) {
        // The explicit size lets a body contain zero bytes, and an empty POST or PUT go out with
        // length 0. The library does not copy the body, which therefore stays in _request.
        curl_easy_setopt(_easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(_request.body.size()));
        curl_easy_setopt(_easy, CURLOPT_POSTFIELDS, _request.body.data());
    }
    // Left to the library, a POST may become a GET when it is redirected, as it should.
    if (method != "POST" || _kind == Kind::Stream) {
        curl_easy_setopt(_easy, CURLOPT_CUSTOMREQUEST, method.c_str());
    }
}

void Transfer::SetStreamOptions() {
    if (!_request.body.empty()) {
        _outgoing.AddMessage(_request.body);
    }
    curl_easy_setopt(_easy, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(_easy, CURLOPT_READFUNCTION, OnUpload);
    curl_easy_setopt(_easy, CURLOPT_READDATA, this);
    // Its end can be seen only on a connection that it shares with nobody.
    curl_easy_setopt(_easy, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
    curl_easy_setopt(_easy, CURLOPT_FRESH_CONNECT, 1L);
    curl_easy_setopt(_easy, CURLOPT_SOCKOPTFUNCTION, OnSocket);
    curl_easy_setopt(_easy, CURLOPT_SOCKOPTDATA, this);
}

void Transfer::SetHeaders() {
    for (const std::string& header : _request.headers) {
        // A line break would let one header add further lines to the request, so such a header is
        // left out.
        if (header.find_first_of("\r\n") == std::string::npos) {
            _headers = curl_slist_append(_headers, header.c_str());
        }
    }
    // Otherwise a large body waits for the server's leave to go ahead.
    _headers = curl_slist_append(_headers, "Expect:");
    curl_easy_setopt(_easy, CURLOPT_HTTPHEADER, _headers);
}

void Transfer::CheckTimeouts(double now) {
    if (_state != State::Running) {
        return;
    }
    // The download figure covers the body only, so header bytes are added to count as activity.
    const curl_off_t moved = Figure(_easy, CURLINFO_SIZE_UPLOAD_T) + Figure(_easy, CURLINFO_SIZE_DOWNLOAD_T) +
                             static_cast<curl_off_t>(_result.headers.size());
    // Any change counts, even a drop, as when OnHeader clears the headers for a new response.
    if (std::exchange(_bytesMoved, moved) != moved) {
        _activeAt = now;
    }
    // A limit of 0 or less is off. With an activity limit of 30 and the last movement seen at 100,
    // the first check at 130 or later ends the transfer.
    if (_request.timeout > 0 && now - _startedAt >= _request.timeout) {
        Finish(CURLE_OPERATION_TIMEDOUT, "The transfer took too long");
    } else if (_request.activityTimeout > 0 && now - _activeAt >= _request.activityTimeout) {
        Finish(CURLE_OPERATION_TIMEDOUT, "The server stayed silent for too long");
    }
}

/// The library would wait for the open request body for ever. All that shows of the response's end is that it no
/// longer wants to read.
void Transfer::CheckStreamEnd() {
    // A 3xx answer may be followed by the response of the new address, so it is not taken for the
    // stream's end.
    if (_state != State::Running || _kind != Kind::Stream || !_result.headersComplete || _result.status / 100 == 3) {
        return;
    }
    fd_set reading{};
    fd_set others{};
    int highest = -1;
    curl_multi_fdset(_multi, &reading, &others, &others, &highest);
    // A socket number too high for an fd_set cannot be tested and counts as still being read;
    // FD_ISSET on it would reach outside the set.
    if (std::ranges::none_of(_streamSockets,
                             [&](int socket) { return socket >= FD_SETSIZE || FD_ISSET(socket, &reading); })) {
        Finish(CURLE_OK);
    }
}

void Transfer::PostponeTimeouts(double seconds) {
    // Moving both starting points leaves the given time uncounted: after 5 seconds, a start of 10
    // becomes 15.
    _startedAt += seconds;
    _activeAt += seconds;
}

void Transfer::Finish(CURLcode code, const char* reason) {
    if (_state == State::Running) {
        ReadFigures();
        curl_multi_remove_handle(_multi, _easy);
    }
    _state = State::Finished;
    _result.errorCode = code;
    if (code != CURLE_OK) {
        // The given reason comes first, then the library's detailed text, then its general one for
        // the code.
        _result.error = reason ? reason : _errorText[0] != '\0' ? _errorText : curl_easy_strerror(code);
    }
}

void Transfer::ReadFigures() {
    _result.connectSeconds = SecondsPerMicrosecond * static_cast<double>(Figure(_easy, CURLINFO_CONNECT_TIME_T));
    _result.totalSeconds = std::max(_result.connectSeconds,
                                    SecondsPerMicrosecond * static_cast<double>(Figure(_easy, CURLINFO_TOTAL_TIME_T)));
    _result.downloadSize = static_cast<double>(Figure(_easy, CURLINFO_SIZE_DOWNLOAD_T));
    _result.downloadSpeed = static_cast<double>(Figure(_easy, CURLINFO_SPEED_DOWNLOAD_T));
}

bool Transfer::HasSentBody() const {
    return _easy && Figure(_easy, CURLINFO_SIZE_UPLOAD_T) >= static_cast<curl_off_t>(_request.body.size());
}

bool Transfer::ReportFinished() {
    // A finished transfer is held back while its reader is still emptying it: a message taken
    // since the last call and another whole one waiting give false. If none was taken, leftover
    // messages no longer delay the report.
    const bool beingDrained = std::exchange(_messageTaken, false) && !NextMessage().empty();
    return _state == State::Finished && !beingDrained;
}

bool Transfer::SendMessage(std::string_view message) {
    if (_state != State::Running || _kind != Kind::Stream) {
        return false;
    }
    _outgoing.AddMessage(message);
    // OnUpload pauses sending when it has nothing left; without this call the new message would
    // stay in the buffer.
    curl_easy_pause(_easy, CURLPAUSE_CONT);
    return true;
}

void Transfer::DropMessage() {
    _incoming.DropMessage();
    _messageTaken = true;
}

std::size_t Transfer::OnHeader(char* data, std::size_t, std::size_t size, void* self) {
    auto& transfer = *static_cast<Transfer*>(self);
    TransferResult& result = transfer._result;
    const std::string_view line(data, size);
    // Redirects and interim answers each start with a status line of their own, so only the last
    // response's headers remain.
    if (line.starts_with("HTTP/")) {
        result.headers.clear();
        result.headersComplete = false;
    }
    result.headers += line;
    if (line == "\r\n" || line == "\n") {
        long status = 0;
        curl_easy_getinfo(transfer._easy, CURLINFO_RESPONSE_CODE, &status);
        result.status = static_cast<int>(status);
        result.headersComplete = true;
    }
    // Returning a count other than size makes the library abort the transfer.
    return result.headers.size() <= MaxReceivedSize ? size : 0;
}

std::size_t Transfer::OnBody(char* data, std::size_t, std::size_t size, void* self) {
    auto& transfer = *static_cast<Transfer*>(self);
    // Messages still unread count against the limit; dropped ones free their room.
    if (transfer._result.body.size() + transfer._incoming.Size() + size > MaxReceivedSize) {
        return 0;
    }
    // A server that turns a stream down answers with an ordinary body.
    if (transfer._kind == Kind::Stream && transfer._result.status / 100 == 2) {
        transfer._incoming.AddBytes({data, size});
    } else {
        transfer._result.body.append(data, size);
    }
    return size;
}

std::size_t Transfer::OnUpload(char* buffer, std::size_t, std::size_t capacity, void* self) {
    const std::size_t count = static_cast<Transfer*>(self)->_outgoing.TakeBytes(buffer, capacity);
    // Returning 0 would end the request body; pausing keeps it open until SendMessage resumes it.
    return count > 0 ? count : CURL_READFUNC_PAUSE;
}

int Transfer::OnSocket(void* self, curl_socket_t socket, curlsocktype) {
    static_cast<Transfer*>(self)->_streamSockets.push_back(socket);
    return CURL_SOCKOPT_OK;
}

} // namespace Host

#pragma once

#include "host/transfer/native/message_frames.h"

#include <curl/curl.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Host {

struct TransferRequest {
    std::string url;
    std::string method = "GET";
    /// Each is "name: value".
    std::vector<std::string> headers;
    std::string body;
    /// Empty means none, and unset whatever the environment names.
    std::optional<std::string> proxy;
    /// Seconds; 0 means no limit.
    double timeout = 0;
    double activityTimeout = 0;
};

struct TransferSettings {
    bool http2 = false;
    bool verbose = false;
    std::string product;
};

struct TransferResult {
    int status = 0;
    int errorCode = CURLE_OK;
    std::string error;
    std::string headers;
    bool headersComplete = false;
    std::string body;
    double connectSeconds = 0;
    double totalSeconds = 0;
    double downloadSize = 0;
    double downloadSpeed = 0;
};

using MultiHandle = std::unique_ptr<CURLM, CURLMcode (*)(CURLM*)>;
MultiHandle CreateMultiHandle();

/// One HTTP exchange on a multi handle, which must outlive it.
class Transfer {
public:
    enum class State { Created, Prepared, Running, Finished };
    enum class Kind { Request, Stream };

    explicit Transfer(CURLM* multi) : _multi(multi) {}
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;
    ~Transfer();

    /// Moves the bytes of every transfer on the handle and finishes those that have ended.
    static void Advance(CURLM* multi);

    /// Finishes the transfer with an error when the address is malformed.
    void Prepare(TransferRequest request, const TransferSettings& settings);
    void Start(Kind kind, double now);
    void CheckTimeouts(double now);
    /// Finishes a stream whose server has said all that it will.
    void CheckStreamEnd();
    void PostponeTimeouts(double seconds);
    void Finish(CURLcode code, const char* reason = nullptr);

    State CurrentState() const { return _state; }
    bool IsRunningRequest() const { return _state == State::Running && _kind == Kind::Request; }
    bool HasSentBody() const;
    const TransferResult& Result() const { return _result; }
    /// Whether it has finished; not yet while somebody is taking the messages that are left.
    bool ReportFinished();

    bool SendMessage(std::string_view message);
    std::string_view NextMessage() const { return _incoming.NextMessage(); }
    void DropMessage();

private:
    static std::size_t OnHeader(char* data, std::size_t, std::size_t size, void* self);
    static std::size_t OnBody(char* data, std::size_t, std::size_t size, void* self);
    static std::size_t OnUpload(char* buffer, std::size_t, std::size_t capacity, void* self);
    static int OnSocket(void* self, curl_socket_t socket, curlsocktype);

    void SetConnectionOptions(const TransferSettings& settings);
    void SetBodyOptions();
    void SetStreamOptions();
    void SetHeaders();
    void ReadFigures();

    CURLM* _multi;
    CURL* _easy = nullptr;
    curl_slist* _headers = nullptr;
    char _errorText[CURL_ERROR_SIZE] = {};

    State _state = State::Created;
    Kind _kind = Kind::Request;
    TransferRequest _request;
    TransferResult _result;

    double _startedAt = 0;
    double _activeAt = 0;
    curl_off_t _bytesMoved = 0;

    std::vector<curl_socket_t> _streamSockets;
    MessageFrames _outgoing;
    MessageFrames _incoming;
    bool _messageTaken = false;
};

} // namespace Host

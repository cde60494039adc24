#include "framework/backend/http/native/curl.h"

#include "engine/core/text/format.h"
#include "framework/backend/http/http_response.h"
#include "framework/backend/http/native/curl_error.h"

using namespace Host;
using namespace Velder;

namespace Tessaro::Network {
namespace {

/// Reads a buffer through the pair of entry points that give its length and its bytes.
template <class Buffer, class... Handles>
Buffer Fetch(std::int32_t (*length)(Handles...), auto fill, Handles... handles) {
    Buffer buffer(std::max(length(handles...), 0), 0);
    if (!buffer.empty()) {
        fill(handles..., reinterpret_cast<std::uint8_t*>(buffer.data()));
    }
    return buffer;
}

const char* OrEmpty(const char* text) {
    return text ? text : "";
}

std::string DescribeBytes(const char* name, const std::uint8_t* bytes, std::int32_t length) {
    const std::string content = bytes ? DescribeBody({bytes, static_cast<std::size_t>(length)}) : "null";
    return Format("{0}: {1}\n{0}Length: {2}\n", name, content, length);
}

} // namespace

std::string Curl::RequestStruct::ToString() const {
    return Format("Id: {0}\nUrl: {1}\nQuery: {2}\nMethod: {3}\n", Id, OrEmpty(Url), MaskSecrets(OrEmpty(Query)),
                  OrEmpty(Method)) +
           Format("Timeout: {0}\nActivityTimeout: {1}\nProxy: {2}\nHeaders: {3}\n", Timeout, ActivityTimeout,
                  OrEmpty(Proxy), OrEmpty(Headers)) +
           DescribeBytes("Body", Body, BodyLength);
}

std::string Curl::MessageStruct::ToString() const {
    return DescribeBytes("Message", Message, MessageLength);
}

int Curl::Connection::Send(const RequestStruct& request) const {
    return TQVelderCurlSend(Client(), &request);
}

int Curl::Connection::SendStreamMessage(const MessageStruct& message) const {
    return TQVelderCurlSendStreamMessage(Client(), Id, &message);
}

bool Curl::Connection::Update() const {
    return TQVelderCurlUpdateConn(Client(), Id) != 0;
}

bool Curl::Connection::Finished() const {
    return TQVelderCurlIsFinished(Client(), Id) != 0;
}

std::optional<std::vector<std::uint8_t>> Curl::Connection::Incoming() const {
    auto message = Fetch<std::vector<std::uint8_t>>(TQVelderCurlGetStreamMessageLenght, TQVelderCurlGetStreamMessage,
                                                    Client(), Id);
    return message.empty() ? std::nullopt : std::optional(std::move(message));
}

int Curl::Connection::Code() const {
    return TQVelderCurlGetResponseCode(Client(), Id);
}

std::string Curl::Connection::Headers() const {
    return Fetch<std::string>(TQVelderCurlGetHeadersLength, TQVelderCurlGetHeaders, Client(), Id);
}

std::vector<std::uint8_t> Curl::Connection::Body() const {
    return Fetch<std::vector<std::uint8_t>>(TQVelderCurlGetBodyLength, TQVelderCurlGetBody, Client(), Id);
}

int Curl::Connection::ErrorCode() const {
    return TQVelderCurlGetErrorCode(Client(), Id);
}

std::string Curl::Connection::ErrorMessage() const {
    return Fetch<std::string>(TQVelderCurlGetErrorLength, TQVelderCurlGetError, Client(), Id);
}

std::optional<Base::Error> Curl::Connection::Error() const {
    const int nativeError = ErrorCode();
    if (nativeError == 0) {
        return std::nullopt;
    }
    return Base::Error(GetResponseErrorCode(nativeError), ErrorMessage());
}

double Curl::Connection::ConnectTime() const {
    return TQVelderCurlGetConnectTime(Client(), Id);
}

double Curl::Connection::TotalTime() const {
    return TQVelderCurlGetTotalTime(Client(), Id);
}

double Curl::Connection::DownloadSize() const {
    return TQVelderCurlGetDownloadSize(Client(), Id);
}

double Curl::Connection::DownloadSpeed() const {
    return TQVelderCurlGetDownloadSpeed(Client(), Id);
}

void Curl::Connection::Dispose() {
    TQVelderCurlDestroyConn(Client(), Id);
    _disposed = true;
}

Curl::Curl(bool enableHttp2) : _nativeClient(TQVelderCurlCreate(enableHttp2)) {}

Curl::~Curl() {
    Dispose();
}

int Curl::GetResponseErrorCode(int nativeError) {
    using enum CurlError;
    switch (static_cast<CurlError>(nativeError)) {
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_FAILED_INIT:
    case CURLE_URL_MALFORMAT:
        return HttpResponse::BadRequestError;
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
    case CURLE_REMOTE_ACCESS_DENIED:
    case CURLE_HTTP_RETURNED_ERROR:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_TOO_MANY_REDIRECTS:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_GOT_NOTHING:
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_REMOTE_DISK_FULL:
    case CURLE_REMOTE_FILE_EXISTS:
        return HttpResponse::ConnectionFailedError;
    case CURLE_OPERATION_TIMEDOUT:
        return HttpResponse::TimeOutError;
    case CURLE_ABORTED_BY_CALLBACK:
        return HttpResponse::CancelledError;
    case CURLE_SSL_ENGINE_NOTFOUND:
    case CURLE_SSL_ENGINE_SETFAILED:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT:
    case CURLE_USE_SSL_FAILED:
    case CURLE_SSL_ENGINE_INITFAILED:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
        return HttpResponse::SSLError;
    default:
        return HttpResponse::MinClientUnknownErrorStatusCode + nativeError;
    }
}

CurlClientHandle Curl::NativeClient() const {
    if (!IsValidInstance()) {
        throw NullReferenceException("Native object reference not set or already disposed");
    }
    return _nativeClient;
}

std::string Curl::VersionInfo() const {
    return Fetch<std::string>(TQVelderCurlGetVersionInfoLength, TQVelderCurlGetVersionInfo, NativeClient());
}

void Curl::SetConfig(const std::string& config) const {
    TQVelderCurlSetConfig(NativeClient(), config.c_str());
}

void Curl::SetPause(bool paused) const {
    TQVelderCurlOnApplicationPause(NativeClient(), paused);
}

void Curl::SetVerbose(bool verbose) const {
    TQVelderCurlSetVerbose(NativeClient(), verbose);
}

void Curl::Update() const {
    TQVelderCurlUpdate(NativeClient());
}

Ref<Curl::Connection> Curl::CreateConnection() {
    return Make<Connection>(this, TQVelderCurlCreateConn(NativeClient()));
}

void Curl::Dispose() {
    if (IsValidInstance()) {
        TQVelderCurlDestroy(std::exchange(_nativeClient, 0));
    }
}

} // namespace Tessaro::Network

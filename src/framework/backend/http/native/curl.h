#pragma once

#include "engine/core/object.h"
#include "framework/core/base/error.h"
#include "framework/core/disposable.h"
#include "host/transfer/transfer_entries.h"

#include <optional>
#include <vector>

namespace Tessaro::Network {

/// Owns one client of the native transfer module. Once it is disposed, using it or its connections throws.
class Curl final : public Velder::Object, public IDisposable {
public:
    enum class CurlError;

    struct RequestStruct : Host::CurlRequestRecord {
        /// For logs, with secrets masked.
        std::string ToString() const;
    };

    struct MessageStruct : Host::CurlMessageRecord {
        std::string ToString() const;
    };

    /// One transfer of the client.
    class Connection final : public Velder::Object, public IDisposable {
    public:
        Connection(Velder::Ref<Curl> curl, int id) : Id(id), _curl(std::move(curl)) {}

        /// Returns 0 when the transfer did not start.
        int Send(const RequestStruct& request) const;
        int SendStreamMessage(const MessageStruct& message) const;
        /// Advances the transfer and returns whether it has finished.
        bool Update() const;
        bool Finished() const;
        /// Takes the next message of a stream.
        std::optional<std::vector<std::uint8_t>> Incoming() const;

        int Code() const;
        std::string Headers() const;
        std::vector<std::uint8_t> Body() const;
        int ErrorCode() const;
        std::string ErrorMessage() const;
        /// The native error under the status code that stands for it.
        std::optional<Base::Error> Error() const;
        double ConnectTime() const;
        double TotalTime() const;
        double DownloadSize() const;
        double DownloadSpeed() const;

        bool IsOpen() const { return !_disposed && _curl->IsValidInstance(); }
        void Dispose() override;

        const int Id;
        bool Streamed = false;

    private:
        Host::CurlClientHandle Client() const { return _curl->NativeClient(); }

        Velder::Ref<Curl> _curl;
        bool _disposed = false;
    };

    static constexpr bool IsSupported = true;
    static constexpr const char* PluginModuleName = "tq_velder_curl";

    explicit Curl(bool enableHttp2);
    Curl(const Curl&) = delete;
    ~Curl() override;

    static int GetResponseErrorCode(int nativeError);

    bool IsValidInstance() const { return _nativeClient != 0; }
    Host::CurlClientHandle NativeClient() const;
    std::string VersionInfo() const;

    void SetConfig(const std::string& config) const;
    void SetPause(bool paused) const;
    void SetVerbose(bool verbose) const;
    void Update() const;
    Velder::Ref<Connection> CreateConnection();
    void Dispose() override;

private:
    Host::CurlClientHandle _nativeClient;
};

} // namespace Tessaro::Network

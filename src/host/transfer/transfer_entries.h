#pragma once

#include <cstdint>

/// The native HTTP transfer module, "tq_velder_curl". Main thread only.
///
/// A buffer has exactly the length that the matching length entry gave. Unknown handles and ids read as zero.
/// Bodies come back undecoded, and the header block is that of the last response when redirects were followed.
///
/// On a client made for HTTP/2, a transfer that is advanced by `TQVelderCurlUpdate` or given a message is a stream:
/// its request body stays open, and in both directions a message is its length (four bytes, big-endian) and its bytes.
namespace Host {

using CurlClientHandle = std::uintptr_t;

struct CurlRequestRecord {
    std::int32_t Id = 0;
    const char* Url = nullptr;
    const char* Query = nullptr;
    const char* Method = nullptr;
    /// Seconds; 0 means no limit.
    std::int32_t Timeout = 0;
    std::int32_t ActivityTimeout = 0;
    const char* Proxy = nullptr;
    /// One "name: value\n" line per header.
    const char* Headers = nullptr;
    const std::uint8_t* Body = nullptr;
    std::int32_t BodyLength = 0;
};

struct CurlMessageRecord {
    const std::uint8_t* Message = nullptr;
    std::int32_t MessageLength = 0;
};

CurlClientHandle TQVelderCurlCreate(std::int32_t enableHttp2);
void TQVelderCurlDestroy(CurlClientHandle client);
/// Names the product to servers, in the user agent.
void TQVelderCurlSetConfig(CurlClientHandle client, const char* config);
void TQVelderCurlSetVerbose(CurlClientHandle client, std::int32_t verbose);
/// Pausing gives the running transfers a moment to finish, and stops their time-outs.
void TQVelderCurlOnApplicationPause(CurlClientHandle client, std::int32_t paused);
std::int32_t TQVelderCurlGetVersionInfoLength(CurlClientHandle client);
void TQVelderCurlGetVersionInfo(CurlClientHandle client, std::uint8_t* buffer);
/// Returns whether any transfer still runs.
std::int32_t TQVelderCurlUpdate(CurlClientHandle client);

std::int32_t TQVelderCurlCreateConn(CurlClientHandle client);
void TQVelderCurlDestroyConn(CurlClientHandle client, std::int32_t id);
/// Returns 0 when the transfer did not start.
std::int32_t TQVelderCurlSend(CurlClientHandle client, const CurlRequestRecord* request);
/// Returns whether the transfer has finished.
std::int32_t TQVelderCurlUpdateConn(CurlClientHandle client, std::int32_t id);
/// A stream whose messages are being read does not finish before the last of them is taken.
std::int32_t TQVelderCurlIsFinished(CurlClientHandle client, std::int32_t id);

std::int32_t TQVelderCurlSendStreamMessage(CurlClientHandle client, std::int32_t id, const CurlMessageRecord* message);
std::int32_t TQVelderCurlGetStreamMessageLenght(CurlClientHandle client, std::int32_t id);
void TQVelderCurlGetStreamMessage(CurlClientHandle client, std::int32_t id, std::uint8_t* buffer);

std::int32_t TQVelderCurlGetResponseCode(CurlClientHandle client, std::int32_t id);
std::int32_t TQVelderCurlGetErrorCode(CurlClientHandle client, std::int32_t id);
std::int32_t TQVelderCurlGetErrorLength(CurlClientHandle client, std::int32_t id);
void TQVelderCurlGetError(CurlClientHandle client, std::int32_t id, std::uint8_t* buffer);
std::int32_t TQVelderCurlGetBodyLength(CurlClientHandle client, std::int32_t id);
void TQVelderCurlGetBody(CurlClientHandle client, std::int32_t id, std::uint8_t* buffer);
std::int32_t TQVelderCurlGetHeadersLength(CurlClientHandle client, std::int32_t id);
void TQVelderCurlGetHeaders(CurlClientHandle client, std::int32_t id, std::uint8_t* buffer);
double TQVelderCurlGetConnectTime(CurlClientHandle client, std::int32_t id);
double TQVelderCurlGetTotalTime(CurlClientHandle client, std::int32_t id);
double TQVelderCurlGetDownloadSize(CurlClientHandle client, std::int32_t id);
double TQVelderCurlGetDownloadSpeed(CurlClientHandle client, std::int32_t id);

} // namespace Host

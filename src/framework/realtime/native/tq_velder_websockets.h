#pragma once

#include <cstdint>

/// The application's native websocket module, polled from the main thread. Handles are opaque; texts are
/// NUL-terminated UTF-8 and copied during the call; buffers have exactly the length that the matching query gave.
/// Each socket connects on a thread of its own and keeps what arrives until it is polled.
extern "C" {

void* TQVelderWebSocketsCreate();
void TQVelderWebSocketAddUrl(void* handle, const char* scheme, const char* host, const char* pathAndQuery,
                             std::int32_t port);
void TQVelderWebSocketAddProtocol(void* handle, const char* protocol);
void TQVelderWebSocketConnect(void* handle);
void TQVelderWebSocketDisconnect(void* handle);
void* TQVelderWebSocketDestroy(void* handle);
void TQVelderWebSocketUpdate(void* handle);
std::int32_t TQVelderWebSocketGetState(void* handle);
std::int32_t TQVelderWebSocketIsConnected(void* handle);
std::int32_t TQVelderWebSocketIsConnecting(void* handle);
std::int32_t TQVelderWebSocketInStandby(void* handle);
std::int32_t TQVelderWebSocketGetMessageLength(void* handle);
std::int32_t TQVelderWebSocketGetMessage(void* handle, std::uint8_t* buffer);
void TQVelderWebSocketSend(void* handle, const char* text);
void TQVelderWebSocketPing(void* handle);
std::int32_t TQVelderWebSocketGetErrorCode(void* handle);
std::int32_t TQVelderWebSocketGetErrorLenght(void* handle);
std::int32_t TQVelderWebSocketGetError(void* handle, std::uint8_t* buffer);
std::int32_t TQVelderWebSocketGetConnectedUrlIndex(void* handle);
void TQVelderWebSocketOnWillGoBackground(void* handle);
void TQVelderWebSocketOnWasOnBackground(void* handle);
void TQVelderWebSocketSetProxy(const char* host, std::int32_t port);
std::int32_t TQVelderWebSocketSetVerbose(std::int32_t flag);
void TQVelderWebSocketSetStandbyTimeout(void* handle, float seconds);
}

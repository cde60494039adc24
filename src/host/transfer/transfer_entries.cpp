/*
 * Exposes the clients as plain functions that take handles, ids and raw buffers. Calls look the
 * client up anew, and an unknown one yields zero or no effect, except that an unknown transfer
 * reads as finished. Texts, bodies and messages are fetched in two calls, the length first and
 * then the bytes, with no update or pause of the same client in between, since that could change
 * the length.
 */
#include "host/transfer/transfer_entries.h"

#include "host/transfer/native/transfer_client.h"

#include <algorithm>

namespace Host {
namespace {

Transfer* FindTransfer(CurlClientHandle handle, std::int32_t id) {
    TransferClient* client = TransferClient::Find(handle);
    return client ? client->FindTransfer(id) : nullptr;
}

// The shared empty result spares the getters a check: an unknown id reads as status 0, CURLE_OK
// and empty texts. A reference to a real result lasts only until its transfer is destroyed.
const TransferResult& ResultOf(CurlClientHandle client, std::int32_t id) {
    static const TransferResult nothing;
    const Transfer* transfer = FindTransfer(client, id);
    return transfer ? transfer->Result() : nothing;
}

std::int32_t Length(std::string_view bytes) {
    return static_cast<std::int32_t>(bytes.size());
}

void Copy(std::string_view bytes, std::uint8_t* buffer) {
    std::ranges::copy(bytes, buffer);
}

} // namespace

CurlClientHandle TQVelderCurlCreate(std::int32_t enableHttp2) {
    return TransferClient::Create(enableHttp2 != 0);
}

void TQVelderCurlDestroy(CurlClientHandle client) {
    TransferClient::Destroy(client);
}

void TQVelderCurlSetConfig(CurlClientHandle client, const char* config) {
    if (TransferClient* found = TransferClient::Find(client)) {
        // Settings are passed on when a transfer is sent, so a change does not reach those sent
        // before.
        found->Settings().product = config ? config : "";
    }
}

void TQVelderCurlSetVerbose(CurlClientHandle client, std::int32_t verbose) {
    if (TransferClient* found = TransferClient::Find(client)) {
        found->Settings().verbose = verbose != 0;
    }
}

void TQVelderCurlOnApplicationPause(CurlClientHandle client, std::int32_t paused) {
    if (TransferClient* found = TransferClient::Find(client)) {
        found->SetPaused(paused != 0);
    }
}

std::int32_t TQVelderCurlGetVersionInfoLength(CurlClientHandle client) {
    // The client only decides whether there is an answer; the text is libcurl's own and the same
    // for both calls.
    return TransferClient::Find(client) ? Length(curl_version()) : 0;
}

void TQVelderCurlGetVersionInfo(CurlClientHandle client, std::uint8_t* buffer) {
    if (TransferClient::Find(client)) {
        Copy(curl_version(), buffer);
    }
}

std::int32_t TQVelderCurlUpdate(CurlClientHandle client) {
    TransferClient* found = TransferClient::Find(client);
    // Transfers that Send left waiting on an HTTP/2 client become streams here, and the result
    // covers the client's requests as well as its streams.
    return found && found->PollStreams();
}

std::int32_t TQVelderCurlCreateConn(CurlClientHandle client) {
    TransferClient* found = TransferClient::Find(client);
    // Ids start at 1, so 0 can stand for an unknown client.
    return found ? found->CreateTransfer() : 0;
}

void TQVelderCurlDestroyConn(CurlClientHandle client, std::int32_t id) {
    if (TransferClient* found = TransferClient::Find(client)) {
        found->DestroyTransfer(id);
    }
}

std::int32_t TQVelderCurlSend(CurlClientHandle client, const CurlRequestRecord* request) {
    TransferClient* found = TransferClient::Find(client);
    return found && request && found->Send(*request);
}

std::int32_t TQVelderCurlUpdateConn(CurlClientHandle client, std::int32_t id) {
    if (TransferClient* found = TransferClient::Find(client)) {
        // This advances the whole client, not just `id`, and on an HTTP/2 client it starts the
        // waiting transfers as requests. One meant as a stream needs an update or a message first.
        found->PollRequests();
    }
    return TQVelderCurlIsFinished(client, id);
}

std::int32_t TQVelderCurlIsFinished(CurlClientHandle client, std::int32_t id) {
    Transfer* transfer = FindTransfer(client, id);
    // An unknown id counts as finished, so a caller that loops until then does not wait for ever.
    return !transfer || transfer->ReportFinished();
}

std::int32_t TQVelderCurlSendStreamMessage(CurlClientHandle client, std::int32_t id, const CurlMessageRecord* message) {
    TransferClient* found = TransferClient::Find(client);
    return found && message && found->SendMessage(id, *message);
}

std::int32_t TQVelderCurlGetStreamMessageLenght(CurlClientHandle client, std::int32_t id) {
    const Transfer* transfer = FindTransfer(client, id);
    return transfer ? Length(transfer->NextMessage()) : 0;
}

void TQVelderCurlGetStreamMessage(CurlClientHandle client, std::int32_t id, std::uint8_t* buffer) {
    if (Transfer* transfer = FindTransfer(client, id)) {
        // The copy comes first, as dropping the message may invalidate the view. Asking for the
        // length takes nothing; only this call uses a message up.
        Copy(transfer->NextMessage(), buffer);
        transfer->DropMessage();
    }
}

std::int32_t TQVelderCurlGetResponseCode(CurlClientHandle client, std::int32_t id) {
    return ResultOf(client, id).status;
}

std::int32_t TQVelderCurlGetErrorCode(CurlClientHandle client, std::int32_t id) {
    // CURLE_OK is also the value before the end, so it means success only once the transfer has
    // finished.
    return ResultOf(client, id).errorCode;
}

std::int32_t TQVelderCurlGetErrorLength(CurlClientHandle client, std::int32_t id) {
    return Length(ResultOf(client, id).error);
}

void TQVelderCurlGetError(CurlClientHandle client, std::int32_t id, std::uint8_t* buffer) {
    Copy(ResultOf(client, id).error, buffer);
}

std::int32_t TQVelderCurlGetBodyLength(CurlClientHandle client, std::int32_t id) {
    return Length(ResultOf(client, id).body);
}

void TQVelderCurlGetBody(CurlClientHandle client, std::int32_t id, std::uint8_t* buffer) {
    // Copies from the first byte each time and leaves the body in place.
    Copy(ResultOf(client, id).body, buffer);
}

std::int32_t TQVelderCurlGetHeadersLength(CurlClientHandle client, std::int32_t id) {
    return Length(ResultOf(client, id).headers);
}

void TQVelderCurlGetHeaders(CurlClientHandle client, std::int32_t id, std::uint8_t* buffer) {
    Copy(ResultOf(client, id).headers, buffer);
}

double TQVelderCurlGetConnectTime(CurlClientHandle client, std::int32_t id) {
    return ResultOf(client, id).connectSeconds;
}

double TQVelderCurlGetTotalTime(CurlClientHandle client, std::int32_t id) {
    return ResultOf(client, id).totalSeconds;
}

double TQVelderCurlGetDownloadSize(CurlClientHandle client, std::int32_t id) {
    return ResultOf(client, id).downloadSize;
}

double TQVelderCurlGetDownloadSpeed(CurlClientHandle client, std::int32_t id) {
    return ResultOf(client, id).downloadSpeed;
}

} // namespace Host

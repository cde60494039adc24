/*
 * Keeps clients in one table under whole-number handles and moves their transfers only when
 * somebody polls, pauses or calls Finish. A transfer gets an id from CreateTransfer, is filled by
 * Send and starts there, or with HTTP/2 at its first poll or message. Poll and Finish then lead to
 * Advance, which lets libcurl move bytes for the client's whole multi handle before it checks
 * stream ends and time-outs.
 */
#include "host/transfer/native/transfer_client.h"

#include <algorithm>
#include <sstream>

namespace Host {
namespace {

/// No frames run in the background, so what is sent on the way there must leave now.
constexpr double PauseGraceSeconds = 0.3;
constexpr int PollMilliseconds = 10;

/// Never destroyed: services give their handles back while the program's statics are being torn down.
std::map<CurlClientHandle, TransferClient>& Clients() {
    static auto& clients = *new std::map<CurlClientHandle, TransferClient>();
    return clients;
}

std::string Text(const char* text) {
    return text ? text : "";
}

std::string_view Bytes(const std::uint8_t* bytes, std::int32_t length) {
    return bytes && length > 0 ? std::string_view(reinterpret_cast<const char*>(bytes), length) : std::string_view();
}

// A query of "a=1" on the path "/p" gives "/p?a=1"; an empty one adds no question mark. The proxy
// is set even when the record has none, so the environment's is not used.
TransferRequest ReadRecord(const CurlRequestRecord& record) {
    TransferRequest request;
    const std::string query = Text(record.Query);
    request.url = Text(record.Url) + (query.empty() ? "" : "?" + query);
    request.method = Text(record.Method);
    request.body = Bytes(record.Body, record.BodyLength);
    request.proxy = Text(record.Proxy);
    request.timeout = record.Timeout;
    request.activityTimeout = record.ActivityTimeout;
    std::istringstream headers(Text(record.Headers));
    for (std::string line; std::getline(headers, line);) {
        request.headers.push_back(line);
    }
    return request;
}

} // namespace

CurlClientHandle TransferClient::Create(bool http2) {
    static CurlClientHandle lastHandle = 0;
    Clients()[++lastHandle]._settings.http2 = http2;
    return lastHandle;
}

// Erasing a client destroys its transfers before its multi handle, because they are declared after
// it. Swapping those members would break what Transfer requires.
void TransferClient::Destroy(CurlClientHandle handle) {
    Clients().erase(handle);
}

TransferClient* TransferClient::Find(CurlClientHandle handle) {
    const auto found = Clients().find(handle);
    return found == Clients().end() ? nullptr : &found->second;
}

// The pointers stay valid while other clients come and go, as a map does not move its entries, but
// not past Destroy of their own client.
std::vector<TransferClient*> TransferClient::All() {
    std::vector<TransferClient*> all;
    for (auto& [handle, client] : Clients()) {
        all.push_back(&client);
    }
    return all;
}

std::int32_t TransferClient::CreateTransfer() {
    _transfers.try_emplace(++_lastId, _multi.get());
    return _lastId;
}

void TransferClient::DestroyTransfer(std::int32_t id) {
    _transfers.erase(id);
}

Transfer* TransferClient::FindTransfer(std::int32_t id) {
    const auto found = _transfers.find(id);
    return found == _transfers.end() ? nullptr : &found->second;
}

bool TransferClient::Send(const CurlRequestRecord& record) {
    Transfer* transfer = FindTransfer(record.Id);
    if (!transfer || transfer->CurrentState() != Transfer::State::Created) {
        return false;
    }
    transfer->Prepare(ReadRecord(record), _settings);
    // With HTTP/2 only the first poll tells a stream from a request.
    if (!_settings.http2) {
        transfer->Start(Transfer::Kind::Request, Now());
    }
    // Prepare may already have finished the transfer over a malformed address.
    return transfer->CurrentState() != Transfer::State::Finished;
}

bool TransferClient::SendMessage(std::int32_t id, const CurlMessageRecord& record) {
    Transfer* transfer = FindTransfer(id);
    if (!transfer) {
        return false;
    }
    transfer->Start(Transfer::Kind::Stream, Now());
    return transfer->SendMessage(Bytes(record.Message, record.MessageLength));
}

void TransferClient::PollRequests() {
    Poll(Transfer::Kind::Request);
}

bool TransferClient::PollStreams() {
    Poll(Transfer::Kind::Stream);
    return std::ranges::any_of(
        _transfers, [](const auto& entry) { return entry.second.CurrentState() == Transfer::State::Running; });
}

void TransferClient::Poll(Transfer::Kind kind) {
    for (auto& [id, transfer] : _transfers) {
        // Start is called whatever the transfer's state, so this relies on it to pass over those
        // that cannot start now. Under a replaced clock they still start here, but only Finish
        // moves them.
        transfer.Start(kind, Now());
    }
    if (!TransferClock::IsReplaced()) {
        Advance();
    }
}

void TransferClient::Advance() {
    if (_transfers.empty()) {
        return;
    }
    Transfer::Advance(_multi.get());
    const double now = Now();
    for (auto& [id, transfer] : _transfers) {
        transfer.CheckStreamEnd();
        transfer.CheckTimeouts(now);
    }
}

void TransferClient::Finish(double deadline) {
    Advance();
    // The deadline is in real time, because the time-out clock may be paused or replaced and might
    // not reach it.
    while (RequestsInFlight() > 0 && TransferClock::Real() < deadline) {
        curl_multi_poll(_multi.get(), nullptr, 0, PollMilliseconds, nullptr);
        Advance();
    }
}

int TransferClient::RequestsInFlight() const {
    return static_cast<int>(
        std::ranges::count_if(_transfers, [](const auto& entry) { return entry.second.IsRunningRequest(); }));
}

void TransferClient::SetPaused(bool paused) {
    if (paused && !_pausedAt) {
        // This runs before the pause is recorded, so time-outs still count during the grace
        // period.
        Finish(TransferClock::Real() + PauseGraceSeconds);
        _pausedAt = TransferClock::Now();
    } else if (!paused && _pausedAt) {
        // Paused at 100 and resumed at 160, each transfer gets 60 seconds more. TransferClock::Now
        // is read directly because Now() still gives 100 here.
        for (auto& [id, transfer] : _transfers) {
            transfer.PostponeTimeouts(TransferClock::Now() - *_pausedAt);
        }
        _pausedAt.reset();
    }
}

double TransferClient::Now() const {
    return _pausedAt ? *_pausedAt : TransferClock::Now();
}

} // namespace Host

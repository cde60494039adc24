#pragma once

#include "host/transfer/native/transfer.h"
#include "host/transfer/native/transfer_clock.h"
#include "host/transfer/transfer_entries.h"

#include <map>

namespace Host {

/// The transfers behind one client handle. They have no thread: polling any of them advances all.
class TransferClient {
public:
    static CurlClientHandle Create(bool http2);
    static void Destroy(CurlClientHandle handle);
    static TransferClient* Find(CurlClientHandle handle);
    static std::vector<TransferClient*> All();

    TransferSettings& Settings() { return _settings; }

    std::int32_t CreateTransfer();
    void DestroyTransfer(std::int32_t id);
    Transfer* FindTransfer(std::int32_t id);
    bool Send(const CurlRequestRecord& record);
    bool SendMessage(std::int32_t id, const CurlMessageRecord& record);

    void PollRequests();
    /// Returns whether any transfer still runs.
    bool PollStreams();
    /// Advances at least once, and on until no request is in flight or real time reaches the deadline.
    void Finish(double deadline);
    int RequestsInFlight() const;
    void SetPaused(bool paused);

private:
    void Poll(Transfer::Kind kind);
    void Advance();
    /// The time for time-outs, which stands still during a pause.
    double Now() const;

    TransferSettings _settings;
    MultiHandle _multi = CreateMultiHandle();
    std::map<std::int32_t, Transfer> _transfers;
    std::int32_t _lastId = 0;
    std::optional<double> _pausedAt;
};

} // namespace Host

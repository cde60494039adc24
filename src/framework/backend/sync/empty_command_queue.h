/*
 * Implements the queue interface without queueing or sending, so callers need no special case when
 * nothing is to be synchronised. Three settings are stored, but no method here acts on them.
 */
#pragma once

#include "framework/backend/sync/i_command_queue.h"

namespace Tessaro::ServerSync {

/// Stands in for the queue when synchronisation is off: it keeps its settings and drops every command unanswered.
class EmptyCommandQueue final : public Velder::Object, public ICommandQueue {
public:
    int SendInterval() const override { return _sendInterval; }
    void SetSendInterval(int seconds) override { _sendInterval = seconds; }
    bool PingEnabled() const override { return _pingEnabled; }
    void SetPingEnabled(bool enabled) override { _pingEnabled = enabled; }
    void SetAutoSync(SyncDelegate snapshot) override { _autoSync = std::move(snapshot); }
    // Stays false whatever SetAutoSyncEnabled is given, as that setter ignores its argument.
    bool AutoSyncEnabled() const override { return false; }
    void SetAutoSyncEnabled(bool) override {}
    bool Synced() const override { return true; }

    void Start() override {}
    void Stop() override {}
    void Reset() override {}
    void Add(const Velder::Ref<Command>&, CommandFinished) override {}
    int Remove(FilterDelegate) override { return 0; }
    // The callbacks of Add, Flush and Send are dropped without being run, so no caller may rely on
    // them to continue.
    void Flush(Velder::Delegate<void()>) override {}
    void Flush(Base::ErrorDelegate) override {}
    void Send(Velder::Delegate<void()>) override {}
    void Dispose() override {}

private:
    // Defaults differ from CommandQueue, which starts with 20 and true.
    int _sendInterval = 0;
    bool _pingEnabled = false;
    SyncDelegate _autoSync;
};

} // namespace Tessaro::ServerSync

#pragma once

#include "framework/backend/sync/i_command_queue.h"

#include <functional>
#include <string>
#include <vector>

namespace Testing {

/// Answers each command at once, with the outcome that the test sets, and keeps one line for it: what `Describe`
/// writes of the command. While `Hold` is set it keeps the answer in `Held` for the test to give.
class AnsweringCommandQueue final : public Velder::Object, public Tessaro::ServerSync::ICommandQueue {
public:
    std::function<std::string(const Tessaro::ServerSync::Command&)> Describe;
    std::vector<std::string> Sent;
    Tessaro::Base::Error Outcome;
    bool Hold = false;
    CommandFinished Held;
    /// Told of each request to send at once.
    std::function<void()> OnSend;
    /// What `Synced` answers.
    bool IsSynced = true;

    void Add(const Velder::Ref<Tessaro::ServerSync::Command>& cmd, CommandFinished callback) override {
        Sent.push_back(Describe ? Describe(*cmd) : cmd->Name);
        if (Hold) {
            Held = callback;
        } else {
            callback(nullptr, Outcome);
        }
    }

    int SendInterval() const override { return 0; }
    void SetSendInterval(int) override {}
    bool PingEnabled() const override { return false; }
    void SetPingEnabled(bool) override {}
    void SetAutoSync(SyncDelegate) override {}
    bool AutoSyncEnabled() const override { return false; }
    void SetAutoSyncEnabled(bool) override {}
    bool Synced() const override { return IsSynced; }
    void Start() override {}
    void Stop() override {}
    void Reset() override {}
    int Remove(FilterDelegate) override { return 0; }
    void Flush(Velder::Delegate<void()>) override {}
    void Flush(Tessaro::Base::ErrorDelegate) override {}
    void Send(Velder::Delegate<void()>) override {
        if (OnSend) {
            OnSend();
        }
    }
    void Dispose() override {}
};

} // namespace Testing

#pragma once

#include "engine/core/event.h"
#include "framework/backend/sync/commands/command.h"
#include "framework/core/base/error.h"
#include "framework/core/disposable.h"

namespace Tessaro::ServerSync {

class PackedCommand;

enum class CommandQueueErrorType {
    HttpResponse,
    InvalidJson,
    ResponseJson,
    SessionLost,
    OutOfSync,
    Exception,
    ClockChange
};

/// Sends the client's commands, and the player's state, to the backend in numbered packets.
class ICommandQueue : public IDisposable {
public:
    /// Gives the snapshot of the player's state, or none.
    using SyncDelegate = Velder::Delegate<Velder::Ref<Attributes::Attr>()>;
    using CommandFinished =
        Velder::Delegate<void(const Velder::Ref<Attributes::Attr>& response, const Base::Error& error)>;
    using FilterDelegate = Velder::Delegate<bool(const PackedCommand&)>;

    Velder::Event<CommandQueueErrorType, const Base::Error&> GeneralError;
    Velder::Event<const Velder::Ref<Command>&, const Base::Error&, const Velder::Ref<Attributes::Attr>&> CommandError;
    /// Each command's answer: its own response, or the entry of its packet that refuses the whole packet.
    Velder::Event<const Velder::Ref<Command>&, const Velder::Ref<Attributes::Attr>&> CommandResponse;
    Velder::Event<> SyncChange;

    /// Seconds between timed sends.
    virtual int SendInterval() const = 0;
    virtual void SetSendInterval(int seconds) = 0;
    /// Whether a timed send with nothing to say posts an empty packet.
    virtual bool PingEnabled() const = 0;
    virtual void SetPingEnabled(bool enabled) = 0;
    virtual void SetAutoSync(SyncDelegate snapshot) = 0;
    virtual bool AutoSyncEnabled() const = 0;
    virtual void SetAutoSyncEnabled(bool enabled) = 0;
    virtual bool Synced() const = 0;

    virtual void Start() = 0;
    virtual void Stop() = 0;
    virtual void Reset() = 0;

    virtual void Add(const Velder::Ref<Command>& cmd, CommandFinished callback = {}) = 0;
    /// Takes the matching commands out of the packet that is being filled, and returns how many.
    virtual int Remove(FilterDelegate filter) = 0;
    /// Lets the packet that is being filled go out with the next send.
    virtual void Flush(Velder::Delegate<void()> callback = {}) = 0;
    virtual void Flush(Base::ErrorDelegate callback) = 0;
    virtual void Send(Velder::Delegate<void()> finish = {}) = 0;
};

} // namespace Tessaro::ServerSync

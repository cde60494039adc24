#pragma once

#include "engine/core/event.h"
#include "framework/core/base/error.h"
#include "framework/core/disposable.h"
#include "framework/core/scheduling/updateable.h"
#include "framework/lockstep/lockstep_command.h"

#include <memory>
#include <typeindex>

namespace Tessaro::Utils {
class IUpdateScheduler;
class XRandom;
} // namespace Tessaro::Utils

namespace Tessaro::Lockstep {

class LockstepConfig;
class LockstepGameParams;
class LockstepClientConfig;
struct EmptyTurnsMessage;

/// One player's copy of a deterministic match. Its integer clock is cut into simulation steps, at each of which the
/// game advances, and command turns, at each of which the turn's commands are applied in the server's order. A turn is
/// applied only once it is confirmed: by the server over a network, or by the client itself after a fixed delay in
/// local play. Every client gets the same turns and the same seed, and so computes the same game.
class LockstepClient final : public Velder::Object, public Utils::IDeltaUpdateable<int>, public IDisposable {
public:
    enum class State { Normal, Waiting, Recovering };

    explicit LockstepClient(Velder::Ref<Utils::IUpdateScheduler> updateScheduler = nullptr);
    ~LockstepClient() override;

    bool Running() const { return _running; }
    State CurrentState() const { return _state; }
    /// Not waiting for a turn.
    bool Connected() const { return _state != State::Waiting; }
    bool Recovering() const { return _state == State::Recovering; }
    int UpdateTime() const { return _time; }
    int SimulationDeltaTime() const { return _time - _lastSimTime; }
    int CommandDeltaTime() const { return _time - _lastCmdTime; }
    /// The turns applied.
    int CurrentTurnNumber() const;
    int CurrentSimulationStep() const;
    /// The highest turn number confirmed since the last stop.
    int LastConfirmedTurnNumber() const { return _lastConfirmedTurnNumber; }
    /// Confirmed turns not yet applied.
    int TurnBuffer() const;
    int TurnReceptionDuration() const;
    int LowestTurnBuffer() const;
    int HighestTurnBuffer() const;
    int AverageTurnBuffer() const;
    bool ExternalUpdate() const { return _externalUpdate; }
    /// The owner calls `Update` itself instead of the scheduler.
    void SetExternalUpdate(bool external);

    void Start(int startTime);
    void Stop();
    /// Applies whatever is due, then stops.
    void Finish();
    /// Plays every confirmed turn still held, moving the clock on to the end of the last one when it is behind, and
    /// keeps running. The match server calls it for its own engine when the match ends, so that its state is that of
    /// the last turn the players were sent even when its updates fell behind theirs.
    void PlayConfirmedTurns();
    void Dispose() override { Stop(); }
    void Update(int dt) override;

    void RegisterCommandLogic(const CommandType& type, const Velder::Ref<ILockstepCommandLogic<>>& logic);
    template <class T>
    void RegisterCommandLogic(const Velder::Ref<ILockstepCommandLogic<T>>& logic) {
        RegisterCommandLogic(CommandType::Of<T>(), Velder::Make<LockstepCommandLogic<T>>(logic));
    }
    /// A callback of nothing, of the command, or of the command and its player.
    template <class T, class Action>
        requires std::is_constructible_v<ActionLockstepCommandLogic<T>, Action>
    void RegisterCommandLogic(Action action) {
        RegisterCommandLogic(CommandType::Of<T>(), Velder::Make<LockstepCommandLogic<T>>(std::move(action)));
    }

    /// Issues a command. Before the match has begun it is dropped, its finish logic runs at once, and none is returned.
    Velder::Ref<ClientCommandData> AddPendingCommand(const Velder::Ref<ILockstepCommand>& command,
                                                     const Velder::Ref<ILockstepCommandLogic<>>& finish = nullptr);
    template <class T, class Action>
        requires std::is_constructible_v<ActionLockstepCommandLogic<T>, Action>
    Velder::Ref<ClientCommandData> AddPendingCommand(const Velder::Ref<T>& command, Action finish) {
        return AddPendingCommand(command, Velder::Make<LockstepCommandLogic<T>>(std::move(finish)));
    }
    template <class T>
    Velder::Ref<ClientCommandData> AddPendingCommand(const Velder::Ref<T>& command,
                                                     const Velder::Ref<ILockstepCommandLogic<T>>& finish) {
        return AddPendingCommand(command, Velder::Make<LockstepCommandLogic<T>>(finish));
    }
    void AddPendingCommand(const Velder::Ref<ClientCommandData>& record);
    /// The next turn, in arrival order.
    void AddConfirmedTurn(const Velder::Ref<ClientTurnData>& turn);
    void AddConfirmedEmptyTurns(const EmptyTurnsMessage& message);
    /// Confirms an own command in local play, one delay ahead.
    void AddConfirmedCommand(const Velder::Ref<ClientCommandData>& record);
    /// Generators that every client creates in the same order draw the same numbers.
    Utils::XRandom CreateRandomGenerator();

    Velder::Ref<LockstepConfig> Config;
    Velder::Ref<LockstepGameParams> GameParams;
    Velder::Ref<LockstepClientConfig> ClientConfig;
    /// Updates that ended waiting for a turn, and their milliseconds. They add up over the client's life.
    int Disconnects = 0;
    int DisconnectTime = 0;
    std::uint8_t PlayerNumber = 0;

    Velder::Event<const Velder::Ref<ClientCommandData>&> CommandAdded;
    Velder::Event<const Velder::Ref<ClientTurnData>&, int> TurnApplied;
    Velder::Event<> SimulationStarted;
    Velder::Event<> StateChanged;
    Velder::Event<int> Simulate;
    Velder::Event<const Base::Error&, const Velder::Ref<ClientCommandData>&> CommandFailed;
    /// True for a late start, which catches up.
    Velder::Event<bool> StartScheduled;

private:
    struct LogicEntry {
        CommandType Type;
        Velder::Ref<ILockstepCommandLogic<>> Logic;
    };

    bool ProcessTurn(const Velder::Ref<ClientTurnData>& turn);
    void AddTurnReceptionDuration(int turnNumber);
    void Schedule();
    void Unschedule();

    /// The scheduler holds the engine while it is scheduled; holding the scheduler in turn would keep both alive.
    Velder::Weak<Utils::IUpdateScheduler> _updateScheduler;
    int _time = 0;
    int _lastSimTime = 0;
    int _lastCmdTime = 0;
    int _lastConfirmedTurnNumber = 0;
    int _lastConfirmedTurnTime = 0;
    bool _simStartedCalled = false;
    State _state = State::Normal;
    std::unique_ptr<Utils::XRandom> _rootRandom;
    std::vector<int> _turnReceptionDurations;
    std::vector<int> _turnBuffersHistoric;
    Velder::OrderedMap<std::type_index, LogicEntry> _commandLogics;
    std::vector<Velder::Ref<ClientCommandData>> _pendingCommands;
    Velder::OrderedMap<int, Velder::Ref<ClientTurnData>> _confirmedTurns;
    bool _running = false;
    bool _externalUpdate = false;
};

} // namespace Tessaro::Lockstep

/*
 * Advances a lockstep match on an integer clock. `Update` moves the clock, then plays simulation
 * steps and command turns until it has caught up or a turn is unconfirmed. Turns are confirmed
 * through `AddConfirmedTurn`, or through `AddConfirmedCommand` when nobody listens to
 * `CommandAdded`, which is how local play is told from network play. Own commands wait in
 * `_pendingCommands` until `ProcessTurn` meets them in a turn. `Start` relies on `Stop` having
 * cleared the progress of the match before, since it sets only the clock and the state.
 */
#include "framework/lockstep/lockstep_client.h"

#include "engine/core/exception.h"
#include "framework/core/random/x_random.h"
#include "framework/core/scheduling/i_update_scheduler.h"
#include "framework/core/time/time_utils.h"
#include "framework/lockstep/lockstep_config.h"
#include "framework/lockstep/lockstep_messages.h"

#include <algorithm>
#include <cmath>
#include <numeric>

using namespace Velder;

namespace Tessaro::Lockstep {

namespace {

int Mean(const std::vector<int>& samples, int none) {
    if (samples.empty()) {
        return none;
    }
    // Summed in 64 bits so that many samples cannot overflow an int. The division truncates: 10
    // and 11 give 10.
    return static_cast<int>(std::accumulate(samples.begin(), samples.end(), std::int64_t{0}) /
                            static_cast<std::int64_t>(samples.size()));
}

} // namespace

LockstepClient::LockstepClient(Ref<Utils::IUpdateScheduler> updateScheduler)
    : Config(Make<LockstepConfig>()),
      GameParams(Make<LockstepGameParams>()),
      ClientConfig(Make<LockstepClientConfig>()),
      _updateScheduler(std::move(updateScheduler)) {
    Stop();
}

// Defined here because `unique_ptr` needs the complete `XRandom` to destroy it, and the header
// only declares that type.
LockstepClient::~LockstepClient() = default;

int LockstepClient::CurrentTurnNumber() const {
    return Config->CommandStepDuration == 0 ? 0 : _lastCmdTime / Config->CommandStepDuration;
}

int LockstepClient::CurrentSimulationStep() const {
    return Config->SimulationStepDuration == 0 ? 0 : _lastSimTime / Config->SimulationStepDuration;
}

int LockstepClient::TurnBuffer() const {
    // Local play passes unconfirmed turns as empty ones, so the applied number can overtake the
    // confirmed one; the buffer is then 0.
    return std::max(_lastConfirmedTurnNumber - CurrentTurnNumber(), 0);
}

int LockstepClient::TurnReceptionDuration() const {
    return Mean(_turnReceptionDurations, 0);
}

int LockstepClient::LowestTurnBuffer() const {
    // `AddConfirmedTurn` keeps the history sorted, so its ends are the extremes; -1 stands for no
    // samples.
    return _turnBuffersHistoric.empty() ? -1 : _turnBuffersHistoric.front();
}

int LockstepClient::HighestTurnBuffer() const {
    return _turnBuffersHistoric.empty() ? -1 : _turnBuffersHistoric.back();
}

int LockstepClient::AverageTurnBuffer() const {
    return Mean(_turnBuffersHistoric, -1);
}

void LockstepClient::SetExternalUpdate(bool external) {
    _externalUpdate = external;
    if (external) {
        Unschedule();
    } else if (_running) {
        Schedule();
    }
}

void LockstepClient::Schedule() {
    const Ref<Utils::IUpdateScheduler> scheduler = _updateScheduler;
    if (scheduler && !_externalUpdate) {
        const auto mode = ClientConfig->RealTimeUpdate ? Utils::UpdateableTimeIntMode::RealTime
                                                       : Utils::UpdateableTimeIntMode::GameTimeUnscaled;
        scheduler->Add(Ref<Utils::IDeltaUpdateable<int>>(this), mode, 0);
    }
}

void LockstepClient::Unschedule() {
    if (const Ref<Utils::IUpdateScheduler> scheduler = _updateScheduler) {
        scheduler->Remove(Ref<Utils::IDeltaUpdateable<int>>(this));
    }
}

void LockstepClient::Start(int startTime) {
    _running = true;
    _time = startTime;
    // A start time of -3000 gives a countdown: steps, turns and `SimulationStarted` wait for the
    // clock to pass 0. A start at 5000 is behind by that much and catches up in the next updates.
    _state = startTime <= 0 ? State::Normal : State::Recovering;
    StateChanged.Raise();
    StartScheduled.Raise(_state == State::Recovering);
    Schedule();
}

void LockstepClient::Stop() {
    _lastSimTime = 0;
    _lastCmdTime = 0;
    _simStartedCalled = false;
    _running = false;
    _rootRandom.reset();
    _confirmedTurns.Clear();
    _pendingCommands.clear();
    _lastConfirmedTurnNumber = 0;
    _lastConfirmedTurnTime = 0;
    _turnReceptionDurations.clear();
    _state = State::Waiting;
    Unschedule();
}

void LockstepClient::Finish() {
    _state = State::Recovering;
    Update(0);
    Stop();
}

void LockstepClient::PlayConfirmedTurns() {
    if (!_running) {
        return;
    }
    // With 12 confirmed turns of 100, a clock at 1150 moves to 1200, where turn 12 falls due.
    _time = std::max(_time, _lastConfirmedTurnNumber * Config->CommandStepDuration);
    // A step limit per update may leave it recovering; each pass plays at least one step.
    int played = -1;
    while (_running && played != _lastSimTime) {
        played = _lastSimTime;
        _state = State::Recovering;
        Update(0);
        if (_state != State::Recovering) {
            break;
        }
    }
}

void LockstepClient::Update(int dt) {
    if (dt < 0 || !_running) {
        return;
    }
    // Rounded on each update, with no fraction carried over: 15 at a speed of 1.5 adds 23.
    const int step = static_cast<int>(std::lround(static_cast<float>(dt) * ClientConfig->SpeedFactor));
    _time += step;
    if (_time >= 0 && !_simStartedCalled) {
        _simStartedCalled = true;
        SimulationStarted.Raise();
    }
    const int simStep = Config->SimulationStepDuration;
    const int cmdStep = Config->CommandStepDuration;
    // A zero step would keep the loop below from ever moving on, or divide by zero in the turn
    // number.
    if (simStep == 0 || cmdStep == 0) {
        throw InvalidOperationException("Step duration cannot be 0.");
    }

    const State entry = _state;
    _state = State::Normal;
    int steps = 0;
    while (_running) {
        const int nextSim = _lastSimTime + simStep;
        const int nextCmd = _lastCmdTime + cmdStep;
        // On a tie the simulation step goes first. With steps of 50 and turns of 100, the steps at
        // 50 and 100 run, then turn 1, then the step at 150. A step beyond the next turn is held
        // back, so nothing is simulated past a turn that has not been applied.
        if (nextSim <= nextCmd && nextSim <= _time) {
            Simulate.Raise(simStep);
            _lastSimTime = nextSim;
            ++steps;
            const int limit = ClientConfig->MaxSimulationStepsPerFrame;
            // Zero or less means no limit. With a limit of 3 the fourth step ends the update, and
            // the rest is left to later ones.
            if (limit > 0 && steps > limit) {
                _state = State::Recovering;
                StateChanged.Raise();
                break;
            }
            continue;
        }
        if (nextCmd > _time) {
            break;
        }
        const int turnNumber = _lastCmdTime / cmdStep + 1;
        Ref<ClientTurnData> turn;
        if (turnNumber > _lastConfirmedTurnNumber) {
            // Without a listener no server will confirm the turn, so it passes as empty. With one,
            // the update ends here either way; the gap only decides whether the state becomes
            // Waiting.
            if (CommandAdded.HasListeners()) {
                if (turnNumber - _lastConfirmedTurnNumber > Config->MaxSkippedEmptyTurns) {
                    _state = State::Waiting;
                }
                break;
            }
            turn = ClientTurnData::Empty();
        } else {
            _state = State::Normal;
            // A confirmed number with no entry is an empty turn, as `AddConfirmedTurn` stores only
            // turns with commands.
            if (Ref<ClientTurnData>* stored = _confirmedTurns.Find(turnNumber)) {
                turn = *stored;
                _confirmedTurns.Remove(turnNumber);
            } else {
                turn = ClientTurnData::Empty();
            }
        }
        // A failed turn ends the update before the turn number advances. Its entry is already
        // removed, so the next update passes the same number as empty and the commands are not
        // applied twice.
        if (!ProcessTurn(turn)) {
            break;
        }
        // A handler may have called `Stop` during the turn; the position it zeroed must not be
        // overwritten.
        if (_state == State::Normal) {
            _lastCmdTime = nextCmd;
        }
    }
    if (_state == State::Waiting) {
        DisconnectTime += step;
        ++Disconnects;
    }
    if (_state != entry) {
        StateChanged.Raise();
    }
}

bool LockstepClient::ProcessTurn(const Ref<ClientTurnData>& turn) {
    const std::int64_t started = Utils::TimeUtils::TimestampMilliseconds();
    bool failed = false;
    for (Ref<ClientCommandData> record : turn->Commands()) {
        // Ids are random: another player's command may carry the id of one of ours, and must not be taken for it.
        const auto pending = std::ranges::find_if(_pendingCommands, [&](const Ref<ClientCommandData>& own) {
            return own->Id == record->Id && own->PlayerNum() == record->PlayerNum();
        });
        if (pending != _pendingCommands.end()) {
            // The own record is used because it carries the finish logic given when the command
            // was issued.
            record = *pending;
            _pendingCommands.erase(pending);
        }
        try {
            // A copy: logic may register more logic while it runs.
            const auto logics = _commandLogics.Values();
            for (const LogicEntry& entry : logics) {
                record->Apply(entry.Type, *entry.Logic);
            }
        } catch (const std::exception& failure) {
            failed = true;
            CommandFailed.Raise(Base::Error(failure.what(), typeid(failure).name()), record);
        }
        record->Finish();
    }
    TurnApplied.Raise(turn, static_cast<int>(Utils::TimeUtils::TimestampMilliseconds() - started));
    return !failed;
}

void LockstepClient::RegisterCommandLogic(const CommandType& type, const Ref<ILockstepCommandLogic<>>& logic) {
    _commandLogics.Set(type.Id, {type, logic});
}

Ref<ClientCommandData> LockstepClient::AddPendingCommand(const Ref<ILockstepCommand>& command,
                                                         const Ref<ILockstepCommandLogic<>>& finish) {
    const auto record = Make<ClientCommandData>(command, finish, PlayerNumber);
    if (_running && _time >= 0) {
        AddPendingCommand(record);
        return record;
    }
    record->Finish();
    return nullptr;
}

void LockstepClient::AddPendingCommand(const Ref<ClientCommandData>& record) {
    // Added before it is announced or confirmed, so that `ProcessTurn` finds it when its turn
    // arrives.
    _pendingCommands.push_back(record);
    if (CommandAdded.HasListeners()) {
        CommandAdded.Raise(record);
    } else {
        AddConfirmedCommand(record);
    }
}

void LockstepClient::AddConfirmedTurn(const Ref<ClientTurnData>& turn) {
    ++_lastConfirmedTurnNumber;
    const int buffer = TurnBuffer();
    _turnBuffersHistoric.insert(std::ranges::lower_bound(_turnBuffersHistoric, buffer), buffer);
    if (!ClientTurnData::IsNullOrEmpty(turn)) {
        _confirmedTurns.Set(_lastConfirmedTurnNumber, turn);
    }
    AddTurnReceptionDuration(_lastConfirmedTurnNumber);
}

void LockstepClient::AddConfirmedEmptyTurns(const EmptyTurnsMessage& message) {
    for (int i = 0; i < message.EmptyTurns; ++i) {
        AddConfirmedTurn(nullptr);
    }
}

void LockstepClient::AddConfirmedCommand(const Ref<ClientCommandData>& record) {
    // With the last turn at 400, a delay of 150 and turns of 100, 550 / 100 + 1 gives turn 6; the
    // next one to be applied is turn 5.
    int turnNumber = (_lastCmdTime + ClientConfig->LocalSimulationDelay) / Config->CommandStepDuration + 1;
    // A turn carries at most 255 commands; the rest wait for the turns after it.
    while (const Ref<ClientTurnData>* full = _confirmedTurns.Find(turnNumber)) {
        if ((*full)->CommandCount() < ServerTurnData::MaxCommands) {
            break;
        }
        ++turnNumber;
    }
    if (!_confirmedTurns.Contains(turnNumber)) {
        _confirmedTurns.Set(turnNumber, Make<ClientTurnData>());
        AddTurnReceptionDuration(turnNumber);
        _lastConfirmedTurnNumber = std::max(_lastConfirmedTurnNumber, turnNumber);
    }
    _confirmedTurns.At(turnNumber)->AddCommand(record);
}

void LockstepClient::AddTurnReceptionDuration(int turnNumber) {
    if (turnNumber < _lastConfirmedTurnNumber) {
        return;
    }
    // The first confirmed turn only sets the time, having no earlier one to measure from.
    if (_lastConfirmedTurnTime > 0) {
        _turnReceptionDurations.push_back((_time - _lastConfirmedTurnTime) /
                                          (turnNumber - _lastConfirmedTurnNumber + 1));
        const auto keep = static_cast<std::size_t>(std::max(ClientConfig->TurnReceptionDurationAverageSize, 0));
        if (_turnReceptionDurations.size() > keep) {
            // Keeps the newest samples: with a size of 3, the list 40, 60, 50, 70 becomes 60, 50,
            // 70. A size of 0 empties it.
            _turnReceptionDurations.erase(_turnReceptionDurations.begin(),
                                          _turnReceptionDurations.end() - static_cast<std::ptrdiff_t>(keep));
        }
    }
    _lastConfirmedTurnTime = _time;
}

Utils::XRandom LockstepClient::CreateRandomGenerator() {
    if (!_rootRandom) {
        _rootRandom = std::make_unique<Utils::XRandom>(GameParams->RandomSeed);
    }
    // Each call takes one number from the root, so an extra call on one client shifts the seeds of
    // its later generators away from those of the other clients.
    return Utils::XRandom(_rootRandom->Next());
}

} // namespace Tessaro::Lockstep

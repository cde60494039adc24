/*
 * Cuts elapsed time into numbered turns: Update adds milliseconds to _time and closes a turn for
 * each full command step passed since _lastCmdTime. AddCommand files a command under the open
 * turn, or a later one when that is full. A closed turn goes to the listeners and then to the
 * local client, if one is registered. Empty turns are counted in _pendingEmptyTurns and announced
 * before the next turn that has commands. A step duration of 0 closes no turns.
 */
#include "framework/lockstep/lockstep_server.h"

#include "framework/backend/metrics/http_server_event_tracker.h"
#include "framework/core/scheduling/i_update_scheduler.h"
#include "framework/core/time/time_utils.h"
#include "framework/lockstep/lockstep_client.h"
#include "framework/lockstep/lockstep_config.h"
#include "framework/lockstep/lockstep_messages.h"

#include <numeric>

using namespace Velder;
using Tessaro::ServerEvents::Metric;
using Tessaro::ServerEvents::MetricType;

namespace Tessaro::Lockstep {

LockstepServer::LockstepServer(Ref<Utils::IUpdateScheduler> updateScheduler)
    : Config(Make<LockstepConfig>()),
      GameParams(Make<LockstepGameParams>()),
      _updateScheduler(std::move(updateScheduler)) {
    Stop();
}

LockstepServer::~LockstepServer() = default;

// With a step of 100 and _lastCmdTime at 300 the result is 3: turns 0 to 2 are closed and 3 is
// open. The test for 0 avoids a division by zero.
int LockstepServer::CurrentTurnNumber() const {
    return Config->CommandStepDuration == 0 ? 0 : _lastCmdTime / Config->CommandStepDuration;
}

void LockstepServer::Start(int startTime) {
    _running = true;
    // A negative start time gives a lead-in: AddCommand drops commands until _time reaches 0, and
    // turn 0 closes only once _time reaches one full step.
    _time = startTime;
    _lastCmdTime = 0;
    _timestamp = Utils::TimeUtils::TimestampMilliseconds();
    _turns.Clear();
    if (_localClient) {
        _localClient->SetExternalUpdate(true);
    }
    // The weak reference yields null when there is no scheduler; the owner then has to call one of
    // the update methods itself.
    if (const Ref<Utils::IUpdateScheduler> scheduler = _updateScheduler) {
        scheduler->Add(Ref<Utils::IUpdateable>(this), Utils::UpdateableTimeMode::GameTimeUnscaled, 0);
    }
}

void LockstepServer::Stop() {
    if (!_running) {
        return;
    }
    _running = false;
    if (_localClient) {
        _localClient->SetExternalUpdate(false);
        _localClient->Stop();
    }
    if (const Ref<Utils::IUpdateScheduler> scheduler = _updateScheduler) {
        scheduler->Remove(Ref<Utils::IUpdateable>(this));
    }
}

void LockstepServer::Update() {
    UpdateByWallClock();
}

int LockstepServer::UpdateByWallClock() {
    const std::int64_t now = Utils::TimeUtils::TimestampMilliseconds();
    // A clock set back gives a negative difference, which Update ignores, yet _timestamp still
    // moves to the new time, so counting resumes from there.
    const auto dt = static_cast<int>(static_cast<std::int32_t>(now - _timestamp));
    Update(dt);
    _timestamp = now;
    return dt;
}

void LockstepServer::Update(int dt) {
    if (dt < 0 || !_running) {
        return;
    }
    if (_localClient) {
        _localClient->Update(dt);
    }
    _time += dt;
    _timeSendMetric += dt;
    // At most one report goes out per call. The excess is kept: 10400 against an interval of 10000
    // leaves 400 towards the next one.
    if (_timeSendMetric > MetricSendInterval) {
        _timeSendMetric -= MetricSendInterval;
        SendAverageProcessingTime();
    }
    const int cmdStep = Config->CommandStepDuration;
    // One long update can close several turns: with a step of 100, _lastCmdTime 200 and _time 450,
    // keys 2 and 3 close and _lastCmdTime ends at 400. _running is tested each round because a
    // listener may call Stop.
    while (_running && cmdStep > 0 && _time >= _lastCmdTime + cmdStep) {
        const int key = _lastCmdTime / cmdStep;
        if (const Ref<ServerTurnData>* stored = _turns.Find(key); stored && !ServerTurnData::IsNullOrEmpty(*stored)) {
            // The copied Ref keeps the turn alive whatever a listener does to _turns. Empty turns
            // held back so far came earlier, so they are announced before this one to keep the
            // turns in order.
            const Ref<ServerTurnData> turn = *stored;
            AnnouncePendingEmptyTurns(false);
            TurnReady.Raise(turn);
            if (_localClient) {
                _localClient->AddConfirmedTurn(turn->ToClient(*_localFactory));
            }
        } else {
            _turns.Set(key, ServerTurnData::Empty());
            ++_pendingEmptyTurns;
            AnnouncePendingEmptyTurns(true);
        }
        _lastCmdTime += cmdStep;
    }
}

void LockstepServer::AddCommand(const Ref<ServerCommandData>& command) {
    if (!_running || _time < 0 || !command) {
        return;
    }
    int key = CurrentTurnNumber();
    // Stops at the first turn with room or at a key without a turn. If turns 4 and 5 are full and
    // 6 is not stored, the command opens turn 6.
    while (const Ref<ServerTurnData>* turn = _turns.Find(key)) {
        if ((*turn)->CommandCount() < ServerTurnData::MaxCommands) {
            break;
        }
        ++key;
    }
    Ref<ServerTurnData>* turn = _turns.Find(key);
    if (!turn) {
        turn = &_turns.Set(key, Make<ServerTurnData>());
    }
    (*turn)->AddCommand(command);
}

std::vector<Ref<ServerTurnData>> LockstepServer::GetTurnsEnumerator(int afterTurnNumber) const {
    std::vector<Ref<ServerTurnData>> turns;
    const int end = CurrentTurnNumber();
    // The open turn is left out: with afterTurnNumber 3 and current turn 6, keys 3, 4 and 5 are
    // returned.
    for (int key = std::max(afterTurnNumber, 0); key < end; ++key) {
        const Ref<ServerTurnData>* stored = _turns.Find(key);
        turns.push_back(stored ? *stored : ServerTurnData::Empty());
    }
    return turns;
}

void LockstepServer::FlushPendingEmptyTurns() {
    AnnouncePendingEmptyTurns(false);
}

void LockstepServer::AnnouncePendingEmptyTurns(bool wholeBatchesOnly) {
    const int count = _pendingEmptyTurns;
    if (count == 0) {
        return;
    }
    const int batch = Config->MaxSkippedEmptyTurns;
    // With a batch size of 5, three pending turns wait here unless the caller passes false. A size
    // of 0 or less holds nothing back.
    if (wholeBatchesOnly && batch > 0 && count < batch) {
        return;
    }
    if (EmptyTurnsReady.HasListeners()) {
        EmptyTurnsReady.Raise(count);
    } else if (TurnReady.HasListeners()) {
        for (int i = 0; i < count; ++i) {
            TurnReady.Raise(nullptr);
        }
    }
    if (_localClient) {
        _localClient->AddConfirmedEmptyTurns(EmptyTurnsMessage(count));
    }
    _pendingEmptyTurns = 0;
}

void LockstepServer::SendAverageProcessingTime() {
    if (!SendMetric) {
        return;
    }
    const std::int64_t sum = std::accumulate(_processingTimes.begin(), _processingTimes.end(), std::int64_t{0});
    // An empty list sums to 0 and takes the first branch, so the division never meets a size of 0.
    // Durations 3, 4 and 6 average to 4, as the fraction is cut off.
    const int average = sum < 1 ? 0 : static_cast<int>(sum / static_cast<std::int64_t>(_processingTimes.size()));
    SendMetric(Make<Metric>(MetricType::Gauge, TurnProcessingTimeMetricName, average));
    _processingTimes.clear();
}

void LockstepServer::RegisterLocalClient(const Ref<LockstepClient>& client,
                                         const Ref<LockstepCommandFactory>& factory) {
    // Detaches an earlier client first, so its events no longer reach this server. Register before
    // Start, since Start is where the client is switched to external update.
    UnregisterLocalClient();
    _localClient = client;
    _localFactory = factory;
    client->Config = Config;
    client->GameParams = GameParams;
    client->CommandAdded.Add(this, &LockstepServer::AddPendingLocalClientCommand);
    client->TurnApplied.Add(this, &LockstepServer::OnLocalClientTurnApplied);
}

void LockstepServer::UnregisterLocalClient() {
    if (_localClient) {
        _localClient->CommandAdded.Remove(this, &LockstepServer::AddPendingLocalClientCommand);
        _localClient->TurnApplied.Remove(this, &LockstepServer::OnLocalClientTurnApplied);
    }
    _localClient = nullptr;
    _localFactory = nullptr;
}

void LockstepServer::AddPendingLocalClientCommand(const Ref<ClientCommandData>& command) {
    AddCommand(command->ToServer(*_localFactory));
}

void LockstepServer::OnLocalClientTurnApplied(const Ref<ClientTurnData>& /*turn*/, int processDuration) {
    // Without a metric callback no durations are gathered, so the list does not grow with nobody
    // to report it to.
    if (!SendMetric) {
        return;
    }
    // A duration equal to the step already counts as exceeding it.
    if (processDuration >= Config->CommandStepDuration) {
        SendMetric(Make<Metric>(MetricType::Counter, TurnProcessingTimeExceedMetricName, 1));
    }
    _processingTimes.push_back(processDuration);
}

void LockstepServer::Dispose() {
    // Stop has to run while the local client is still registered, since it also stops a running
    // server's client and ends its external update.
    Stop();
    _turns.Clear();
    TurnReady.Clear();
    UnregisterLocalClient();
}

} // namespace Tessaro::Lockstep

#pragma once

#include "engine/core/event.h"
#include "engine/core/ordered_map.h"
#include "framework/core/scheduling/updateable.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace Tessaro::ServerEvents {
class Metric;
}
namespace Tessaro::Utils {
class IUpdateScheduler;
}

namespace Tessaro::Lockstep {

class ClientCommandData;
class ClientTurnData;
class LockstepClient;
class LockstepCommandFactory;
class LockstepConfig;
class LockstepGameParams;
class ServerCommandData;
class ServerTurnData;

/// The authoritative clock of a match. It gathers the commands of each command step into that step's turn, hands the
/// turn out when the step has passed, and keeps every turn so that a late player can be sent the whole match. Steps
/// without commands become empty turns, announced one by one or in batches. It may drive one client in its own
/// process, whose commands go straight into the current turn.
class LockstepServer final : public Velder::Object, public Utils::IUpdateable {
public:
    static constexpr const char* TurnProcessingTimeMetricName = "multiplayer.lockstep.turn_processing_time";
    static constexpr const char* TurnProcessingTimeExceedMetricName =
        "multiplayer.lockstep.turn_processing_time_exceed";

    explicit LockstepServer(Velder::Ref<Utils::IUpdateScheduler> updateScheduler = nullptr);
    ~LockstepServer() override;

    bool Running() const { return _running; }
    int UpdateTime() const { return _time; }
    int CommandDeltaTime() const { return _time - _lastCmdTime; }
    /// The key of the turn being gathered, which is the number of turns closed.
    int CurrentTurnNumber() const;

    void Start(int startTime);
    void Stop();
    /// Advances by the wall-clock time since the previous call, and returns it.
    void Update() override;
    int UpdateByWallClock();
    void Update(int dt);
    /// Commands before the clock reaches 0 are lost. A turn full to its 255 commands passes the rest to the next.
    void AddCommand(const Velder::Ref<ServerCommandData>& command);
    /// Turns from `afterTurnNumber` up to the current one, an empty turn where none is stored.
    std::vector<Velder::Ref<ServerTurnData>> GetTurnsEnumerator(int afterTurnNumber) const;
    /// Announces the empty turns held back for a batch.
    void FlushPendingEmptyTurns();
    int PendingEmptyTurns() const { return _pendingEmptyTurns; }

    void RegisterLocalClient(const Velder::Ref<LockstepClient>& client,
                             const Velder::Ref<LockstepCommandFactory>& factory);
    void UnregisterLocalClient();
    void Dispose();

    int MetricSendInterval = 10000;
    Velder::Ref<LockstepConfig> Config;
    Velder::Ref<LockstepGameParams> GameParams;
    std::function<void(const Velder::Ref<ServerEvents::Metric>&)> SendMetric;

    /// A turn with commands, or none for one empty turn when nobody listens to `EmptyTurnsReady`.
    Velder::Event<const Velder::Ref<ServerTurnData>&> TurnReady;
    Velder::Event<int> EmptyTurnsReady;

private:
    void AnnouncePendingEmptyTurns(bool wholeBatchesOnly);
    void SendAverageProcessingTime();
    void AddPendingLocalClientCommand(const Velder::Ref<ClientCommandData>& command);
    void OnLocalClientTurnApplied(const Velder::Ref<ClientTurnData>& turn, int processDuration);

    int _timeSendMetric = 0;
    int _time = 0;
    std::int64_t _timestamp = 0;
    int _lastCmdTime = 0;
    /// The scheduler holds the engine while it is scheduled; holding the scheduler in turn would keep both alive.
    Velder::Weak<Utils::IUpdateScheduler> _updateScheduler;
    Velder::OrderedMap<int, Velder::Ref<ServerTurnData>> _turns;
    int _pendingEmptyTurns = 0;
    std::vector<int> _processingTimes;
    bool _running = false;
    Velder::Ref<LockstepClient> _localClient;
    Velder::Ref<LockstepCommandFactory> _localFactory;
};

} // namespace Tessaro::Lockstep

#pragma once

#include "engine/core/ordered_map.h"
#include "framework/data/records/network_shareable.h"

#include <vector>

namespace Tessaro::Lockstep {

class ClientCommandData;
class ClientTurnData;
class LockstepClient;
class LockstepCommandFactory;
class LockstepConfig;
class LockstepGameParams;

/// Records a match as one client applied it and plays it back through a client. The game is deterministic, so the
/// timing, the seed and the commands of each turn are the whole record.
class LockstepReplay final : public Velder::Object, public IO::INetworkShareable {
public:
    LockstepReplay(Velder::Ref<LockstepClient> clientLockstep, Velder::Ref<LockstepCommandFactory> commandFactory);
    ~LockstepReplay() override;

    int CommandCount() const;
    /// Starts a new recording.
    void Record();
    void Clear();
    /// Forgets the turns and the timing, and keeps the seed.
    void Reset();
    /// Turns are stored by the number of turns applied before them.
    void AddTurn(int num, const Velder::Ref<ClientTurnData>& turn);
    void AddCommand(int turnNum, const Velder::Ref<ClientCommandData>& data);
    /// From key 0 up to the last stored turn, an empty turn for each key without one.
    std::vector<Velder::Ref<ClientTurnData>> GetTurnsEnumerator() const;
    /// Gives the client the recording's timing and seed and confirms every turn to it. Stop the client before, so that
    /// its confirmations count from 1, and start it after.
    void Replay();

    /// Writes nothing until the recording knows its timing and seed.
    void Serialize(IO::IWriter& writer) const override;
    void Deserialize(IO::IReader& reader) override;
    void Dispose();

private:
    void OnTurnApplied(const Velder::Ref<ClientTurnData>& turn, int milliseconds);

    Velder::Ref<LockstepClient> _client;
    Velder::Ref<LockstepCommandFactory> _commandFactory;
    Velder::OrderedMap<int, Velder::Ref<ClientTurnData>> _turns;
    Velder::Ref<LockstepConfig> _config;
    Velder::Ref<LockstepGameParams> _gameParams;
};

} // namespace Tessaro::Lockstep

/*
 * Collects the non-empty turns a client applies, together with that client's config and game
 * parameters, and feeds them back to a client as confirmed turns. Record subscribes to the
 * client's TurnApplied event; OnTurnApplied then fills the same _turns, _config and _gameParams
 * that Deserialize fills from a stream and that Replay and Serialize read. Gaps between stored
 * keys stand for empty turns.
 */
#include "framework/lockstep/lockstep_replay.h"

#include "engine/core/exception.h"
#include "framework/data/binary/reader.h"
#include "framework/data/binary/writer.h"
#include "framework/lockstep/lockstep_client.h"
#include "framework/lockstep/lockstep_config.h"
#include "framework/lockstep/lockstep_messages.h"

using namespace Velder;

namespace Tessaro::Lockstep {

LockstepReplay::LockstepReplay(Ref<LockstepClient> clientLockstep, Ref<LockstepCommandFactory> commandFactory)
    : _client(std::move(clientLockstep)), _commandFactory(std::move(commandFactory)) {}

LockstepReplay::~LockstepReplay() = default;

int LockstepReplay::CommandCount() const {
    int count = 0;
    for (const auto& [key, turn] : _turns) {
        count += turn->CommandCount();
    }
    return count;
}

void LockstepReplay::Record() {
    // Clearing first also drops the config and game parameters, so the next applied turn takes
    // them from the client again. Removing the handler before adding it keeps a second Record call
    // from leaving two subscriptions.
    Clear();
    _client->TurnApplied.Remove(this, &LockstepReplay::OnTurnApplied);
    _client->TurnApplied.Add(this, &LockstepReplay::OnTurnApplied);
}

void LockstepReplay::OnTurnApplied(const Ref<ClientTurnData>& turn, int /*milliseconds*/) {
    // Taken on the first applied turn, even an empty one; later turns leave both objects as they
    // are.
    if (!_config) {
        _config = _client->Config;
    }
    if (!_gameParams) {
        _gameParams = _client->GameParams;
    }
    // An empty turn leaves only a gap in the keys, which GetTurnsEnumerator fills again.
    if (!ClientTurnData::IsNullOrEmpty(turn)) {
        _turns.Set(_client->CurrentTurnNumber(), turn);
    }
}

void LockstepReplay::Clear() {
    _config = nullptr;
    _gameParams = nullptr;
    _turns.Clear();
}

void LockstepReplay::Reset() {
    _turns.Clear();
    _config = nullptr;
}

void LockstepReplay::AddTurn(int num, const Ref<ClientTurnData>& turn) {
    _turns.Set(num, turn);
}

void LockstepReplay::AddCommand(int turnNum, const Ref<ClientCommandData>& data) {
    Ref<ClientTurnData>* turn = _turns.Find(turnNum);
    if (!turn) {
        turn = &_turns.Set(turnNum, Make<ClientTurnData>());
    }
    (*turn)->AddCommand(data);
}

std::vector<Ref<ClientTurnData>> LockstepReplay::GetTurnsEnumerator() const {
    std::vector<Ref<ClientTurnData>> turns;
    int position = 0;
    for (const auto& [key, turn] : _turns) {
        // Keys 0 and 3 give four entries: the turn of key 0, empty turns for positions 1 and 2,
        // then the turn of key 3. An entry's index thus equals its key.
        for (; position < key; ++position) {
            turns.push_back(ClientTurnData::Empty());
        }
        turns.push_back(turn);
        ++position;
    }
    return turns;
}

void LockstepReplay::Replay() {
    // A replay filled only through AddTurn or AddCommand has neither object, so defaults stand in.
    // They are stored here, and a later Serialize writes them.
    if (!_config) {
        _config = Make<LockstepConfig>();
    }
    if (!_gameParams) {
        _gameParams = Make<LockstepGameParams>();
    }
    _client->Config = _config;
    _client->GameParams = _gameParams;
    for (const Ref<ClientTurnData>& turn : GetTurnsEnumerator()) {
        _client->AddConfirmedTurn(turn);
    }
}

void LockstepReplay::Serialize(IO::IWriter& writer) const {
    if (!_config || !_gameParams) {
        return;
    }
    // Deserialize reads in this same order: config, game parameters, turn count, then each key
    // with its turn.
    _config->Serialize(writer);
    _gameParams->Serialize(writer);
    writer.Write(static_cast<std::int32_t>(_turns.size()));
    for (const auto& [key, turn] : _turns) {
        writer.Write(std::int32_t{key});
        turn->Serialize(*_commandFactory, writer);
    }
}

void LockstepReplay::Deserialize(IO::IReader& reader) {
    // Both objects are read into locals first, so an exception in either read leaves the previous
    // config and game parameters in place.
    const auto config = Make<LockstepConfig>();
    config->Deserialize(reader);
    const auto gameParams = Make<LockstepGameParams>();
    gameParams->Deserialize(reader);
    _config = config;
    _gameParams = gameParams;
    // Each entry takes at least its key and its count.
    for (int left = LockstepReading::ReadCount(reader, 5); left > 0; --left) {
        const int key = reader.ReadInt32();
        const auto turn = Make<ClientTurnData>();
        turn->Deserialize(*_commandFactory, reader);
        // A turn from the network keeps a command it cannot read as a failed one; a recording that holds one
        // cannot play the match back, and says so at once.
        for (const Ref<ClientCommandData>& command : turn->Commands()) {
            if (!command->DecodeError().empty()) {
                throw InvalidOperationException(command->DecodeError());
            }
        }
        _turns.Set(key, turn);
    }
}

void LockstepReplay::Dispose() {
    _client->TurnApplied.Remove(this, &LockstepReplay::OnTurnApplied);
}

} // namespace Tessaro::Lockstep

/*
 * Plays a tiny deterministic game on top of a lockstep client and reduces its state to one hash
 * for comparing copies. The client's events drive it: the start creates the random generator,
 * steps move the drift, commands move the counters and the history, and an applied turn may fix
 * the finishing hash.
 */
#include "framework/lockstep/match/tiny_game.h"

#include "framework/data/binary/reader.h"
#include "framework/data/binary/writer.h"
#include "framework/lockstep/lockstep_client.h"

using namespace Velder;
using namespace Tessaro::Lockstep;

namespace Testing {

namespace {

// The result depends on the order of the values mixed in. Unsigned arithmetic wraps on overflow by
// definition, so every copy gets the same number.
std::uint64_t Mix(std::uint64_t hash, std::uint64_t value) {
    return (hash ^ value) * 0x100000001B3ull + 0x9E3779B97F4A7C15ull;
}

} // namespace

void TinyCommand::Serialize(Tessaro::IO::IWriter& writer) const {
    writer.Write(Value);
}

void TinyCommand::Deserialize(Tessaro::IO::IReader& reader) {
    Value = reader.ReadInt32();
}

TinyGame::TinyGame(Ref<LockstepClient> client, const Ref<LockstepCommandFactory>& factory)
    : _client(std::move(client)) {
    factory->Register<TinyCommand>(TinyCommand::Code);
    _client->RegisterCommandLogic<TinyCommand>(
        Callback<const Ref<TinyCommand>&, std::uint8_t>(this, &TinyGame::OnCommand));
    _client->SimulationStarted.Add(this, &TinyGame::OnSimulationStarted);
    _client->Simulate.Add(this, &TinyGame::OnSimulate);
    _client->TurnApplied.Add(this, &TinyGame::OnTurnApplied);
}

// Takes back the three event subscriptions; the command logic stays registered with the client.
void TinyGame::Detach() {
    _client->SimulationStarted.Remove(this, &TinyGame::OnSimulationStarted);
    _client->Simulate.Remove(this, &TinyGame::OnSimulate);
    _client->TurnApplied.Remove(this, &TinyGame::OnTurnApplied);
}

void TinyGame::OnTurnApplied(const Ref<ClientTurnData>& /*turn*/, int /*milliseconds*/) {
    // The turn being applied is the one after those already counted.
    if (!_finished && FinishTurn > 0 && _client->CurrentTurnNumber() + 1 == FinishTurn) {
        _finished = true;
        // The hash is stored before the event is raised, because listeners read `FinishHash`.
        _finishHash = StateHash();
        ReachedFinish.Raise();
    }
}

void TinyGame::OnSimulationStarted() {
    // A later start keeps the existing generator and goes on with its sequence.
    if (!_random) {
        _random.emplace(_client->CreateRandomGenerator());
    }
}

void TinyGame::OnSimulate(int step) {
    ++_steps;
    // A draw of 13 with a step of 10 adds 13 % 5 * 10 = 30. Before the generator exists the drift
    // stays put.
    _drift += static_cast<std::int64_t>(_random ? _random->Next() % 5 : 0) * step;
}

void TinyGame::OnCommand(const Ref<TinyCommand>& command, std::uint8_t player) {
    ++_commandsApplied;
    // The modulo keeps any player number inside the eight counters, so players 1 and 9 would share
    // one.
    _counters[player % 8] += command->Value;
    // The step count goes into the history too, so the same command applied at a different step
    // gives a different hash.
    _history =
        Mix(Mix(Mix(_history, player), static_cast<std::uint32_t>(command->Value)), static_cast<std::uint64_t>(_steps));
}

std::uint64_t TinyGame::StateHash() const {
    std::uint64_t hash = Mix(_history, static_cast<std::uint64_t>(_drift));
    for (const std::int64_t counter : _counters) {
        hash = Mix(hash, static_cast<std::uint64_t>(counter));
    }
    return Mix(hash, static_cast<std::uint64_t>(_steps));
}

} // namespace Testing

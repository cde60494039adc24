#pragma once

#include "engine/core/event.h"
#include "framework/core/random/x_random.h"
#include "framework/lockstep/lockstep_command.h"

#include <cstdint>
#include <optional>

namespace Tessaro::Lockstep {
class LockstepClient;
}

namespace Testing {

/// Moves the issuing player's counter by `Value`.
class TinyCommand final : public Velder::Object, public Tessaro::Lockstep::ILockstepCommand {
public:
    static constexpr std::uint8_t Code = 1;

    TinyCommand() = default;
    explicit TinyCommand(std::int32_t value) : Value(value) {}

    Velder::Ref<Tessaro::Lockstep::ILockstepCommand> Clone() const override { return Velder::Make<TinyCommand>(Value); }
    void Serialize(Tessaro::IO::IWriter& writer) const override;
    void Deserialize(Tessaro::IO::IReader& reader) override;

    std::int32_t Value = 0;
};

/// A deterministic game small enough to compare: one counter per player, moved by commands, and a drift that every
/// simulation step draws from the match's seed. Its hash sums up the whole state.
class TinyGame final : public Velder::Object {
public:
    /// Registers the command's code and logic, and follows the engine's steps.
    TinyGame(Velder::Ref<Tessaro::Lockstep::LockstepClient> client,
             const Velder::Ref<Tessaro::Lockstep::LockstepCommandFactory>& factory);

    std::uint64_t StateHash() const;
    /// The hash as the turn `FinishTurn` was applied, which every copy of the match shares.
    std::uint64_t FinishHash() const { return _finishHash; }
    bool Finished() const { return _finished; }
    int CommandsApplied() const { return _commandsApplied; }
    int Steps() const { return _steps; }
    void Detach();

    int FinishTurn = 0;
    Velder::Event<> ReachedFinish;

private:
    void OnSimulationStarted();
    void OnSimulate(int step);
    void OnCommand(const Velder::Ref<TinyCommand>& command, std::uint8_t player);
    void OnTurnApplied(const Velder::Ref<Tessaro::Lockstep::ClientTurnData>& turn, int milliseconds);

    Velder::Ref<Tessaro::Lockstep::LockstepClient> _client;
    std::optional<Tessaro::Utils::XRandom> _random;
    std::int64_t _counters[8] = {};
    std::uint64_t _history = 0;
    std::int64_t _drift = 0;
    int _commandsApplied = 0;
    int _steps = 0;
    std::uint64_t _finishHash = 0;
    bool _finished = false;
};

} // namespace Testing

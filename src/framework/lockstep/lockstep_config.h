#pragma once

#include "engine/core/object.h"
#include "framework/data/records/network_shareable.h"

#include <cstdint>
#include <functional>
#include <string>

namespace Velder {
template <class T>
class TypeBuilder;
}
namespace Tessaro::Attributes {
class AttrDic;
}

namespace Tessaro::Lockstep {

/// The timing of a match, shared by its server and every client.
class LockstepConfig final : public Velder::Object, public IO::INetworkShareable {
public:
    static constexpr int DefaultSimulationStepDuration = 10;
    static constexpr int DefaultCommandStepDuration = 100;
    static constexpr int DefaultMaxSkippedEmptyTurns = 0;
    static constexpr const char* CommandStepDurationAttrKey = "command_step_duration";
    static constexpr const char* SimulationStepDurationAttrKey = "simulation_step_duration";
    static constexpr const char* MaxSkippedEmptyTurnsAttrKey = "max_skipped_empty_turns";

    static void Describe(Velder::TypeBuilder<LockstepConfig>& type);

    /// Milliseconds of game time per simulation step.
    int SimulationStepDuration = DefaultSimulationStepDuration;
    /// Milliseconds per command turn.
    int CommandStepDuration = DefaultCommandStepDuration;
    /// Empty turns the server may hold back before announcing them, and unconfirmed turns a client may run ahead
    /// without waiting; 0 turns batching off. It never travels: a record read from the wire keeps its own value.
    int MaxSkippedEmptyTurns = DefaultMaxSkippedEmptyTurns;

    void Serialize(IO::IWriter& writer) const override;
    void Deserialize(IO::IReader& reader) override;
    Velder::Ref<Attributes::AttrDic> ToAttr() const;
    std::string ToString() const;
};

/// What differs from one match to the next.
class LockstepGameParams final : public Velder::Object, public IO::INetworkShareable {
public:
    /// A fresh seed.
    LockstepGameParams();
    explicit LockstepGameParams(std::uint32_t seed) : RandomSeed(seed) {}

    std::uint32_t RandomSeed;

    void Serialize(IO::IWriter& writer) const override;
    void Deserialize(IO::IReader& reader) override;
};

/// How one client runs its engine; it never travels.
class LockstepClientConfig final : public Velder::Object {
public:
    static constexpr int DefaultLocalSimulationDelay = 1000;
    static constexpr int DefaultMaxSimulationStepsPerFrame = 0;
    static constexpr float DefaultSpeedFactor = 1.0f;
    static constexpr int DefaultTurnReceptionDurationAverageSize = 10;
    static constexpr bool DefaultUseRealTime = true;

    static void Describe(Velder::TypeBuilder<LockstepClientConfig>& type);

    /// Milliseconds by which a command is delayed when the client plays without a network.
    int LocalSimulationDelay = DefaultLocalSimulationDelay;
    /// Steps one update may run; 0 means no limit.
    int MaxSimulationStepsPerFrame = DefaultMaxSimulationStepsPerFrame;
    float SpeedFactor = DefaultSpeedFactor;
    int TurnReceptionDurationAverageSize = DefaultTurnReceptionDurationAverageSize;
    /// Whether the scheduler drives the client on real time rather than on unscaled game time.
    bool RealTimeUpdate = DefaultUseRealTime;

    std::string ToString() const;
};

/// How a match server runs its match; it never travels.
class LockstepServerConfig final : public Velder::Object {
public:
    static constexpr std::uint8_t DefaultMaxPlayers = 2;
    static constexpr int DefaultClientStartDelay = 3000;
    static constexpr int DefaultClientSimulationDelay = 1000;
    static constexpr int DefaultMatchEndedWithoutConfirmationTimeout = 10;
    static constexpr bool DefaultFinishOnClientDisconnection = true;
    static constexpr int DefaultMetricSendInterval = 10000;
    static constexpr bool DefaultAllowMatchStartWithOnePlayerReady = false;
    static constexpr bool DefaultMatchmakingEnabled = true;
    static constexpr const char* MaxPlayersAttrKey = "max_players";
    static constexpr const char* ClientStartDelayAttrKey = "client_start_delay";
    static constexpr const char* ClientSimulationDelayAttrKey = "client_simulation_delay";
    static constexpr const char* FinishOnClientDisconnectionAttrKey = "finish_on_client_disconnection";

    static void Describe(Velder::TypeBuilder<LockstepServerConfig>& type);

    /// The match starts when this many players are ready.
    std::uint8_t MaxPlayers = DefaultMaxPlayers;
    /// Milliseconds between the start order and the first client turn.
    int ClientStartDelay = DefaultClientStartDelay;
    /// Milliseconds by which the clients' clocks run behind the server's.
    int ClientSimulationDelay = DefaultClientSimulationDelay;
    /// Seconds to wait for the other results once the game has refused an early end.
    int MatchEndedWithoutConfirmationTimeout = DefaultMatchEndedWithoutConfirmationTimeout;
    bool FinishOnClientDisconnection = DefaultFinishOnClientDisconnection;
    int MetricSendInterval = DefaultMetricSendInterval;
    bool AllowMatchStartWithOnePlayerReady = DefaultAllowMatchStartWithOnePlayerReady;
    bool MatchmakingEnabled = DefaultMatchmakingEnabled;
    /// For the hosting program.
    std::function<std::string()> GetBackendUrlCallback;
    std::string MetricEnvironment;

    Velder::Ref<Attributes::AttrDic> ToAttr() const;
    std::string ToString() const;
};

} // namespace Tessaro::Lockstep

/*
 * Gives the lockstep configuration records their reflection fields, wire forms, attribute
 * dictionaries and log texts. These views do not cover the same fields, so a new setting has to be
 * added to each one that should show it. Only LockstepConfig and LockstepGameParams have a wire
 * form, which is a bare sequence of values without names or a version. Reader and writer must
 * therefore change together.
 */
#include "framework/lockstep/lockstep_config.h"

#include "engine/core/reflection/type_builder.h"
#include "framework/core/random/x_random.h"
#include "framework/data/attributes/attr.h"
#include "framework/data/binary/reader.h"
#include "framework/data/binary/writer.h"

#include <fmt/core.h>

using namespace Velder;
using namespace Tessaro::Attributes;

namespace Tessaro::Lockstep {

// The strings are the names reflection knows the fields by. They are separate from the attribute
// keys in the header, such as "command_step_duration" for CommandStepDuration.
void LockstepConfig::Describe(TypeBuilder<LockstepConfig>& type) {
    type.Field("SimulationStepDuration", &LockstepConfig::SimulationStepDuration);
    type.Field("CommandStepDuration", &LockstepConfig::CommandStepDuration);
    type.Field("MaxSkippedEmptyTurns", &LockstepConfig::MaxSkippedEmptyTurns);
}
VELDER_REGISTER(LockstepConfig);

// The command step goes first, the reverse of the order in Describe and ToString. Both values are
// plain integers, so a reader with the other order would not fail but swap them: the defaults
// would arrive as a 100 ms simulation step and a 10 ms turn.
void LockstepConfig::Serialize(IO::IWriter& writer) const {
    // The braces fix the width on the wire and refuse to compile if the field ever becomes a wider
    // type.
    writer.Write(std::int32_t{CommandStepDuration});
    writer.Write(std::int32_t{SimulationStepDuration});
}

void LockstepConfig::Deserialize(IO::IReader& reader) {
    CommandStepDuration = reader.ReadInt32();
    SimulationStepDuration = reader.ReadInt32();
}

// Unlike the wire form, the attributes include MaxSkippedEmptyTurns.
Ref<AttrDic> LockstepConfig::ToAttr() const {
    return AttrDic::Of({{CommandStepDurationAttrKey, CommandStepDuration},
                        {SimulationStepDurationAttrKey, SimulationStepDuration},
                        {MaxSkippedEmptyTurnsAttrKey, MaxSkippedEmptyTurns}});
}

std::string LockstepConfig::ToString() const {
    return fmt::format("[LockstepConfig\nSimulationStepDuration:{0}\nCommandStepDuration:{1}]", SimulationStepDuration,
                       CommandStepDuration);
}

// RandomSeed has no initializer of its own, so each constructor has to set it.
LockstepGameParams::LockstepGameParams() : RandomSeed(Utils::XRandom::GenerateSeed()) {}

void LockstepGameParams::Serialize(IO::IWriter& writer) const {
    writer.Write(RandomSeed);
}

// Overwrites the seed that the default constructor drew, so the reading side ends up with the
// writer's seed.
void LockstepGameParams::Deserialize(IO::IReader& reader) {
    RandomSeed = reader.ReadUInt32();
}

void LockstepClientConfig::Describe(TypeBuilder<LockstepClientConfig>& type) {
    type.Field("LocalSimulationDelay", &LockstepClientConfig::LocalSimulationDelay);
    type.Field("MaxSimulationStepsPerFrame", &LockstepClientConfig::MaxSimulationStepsPerFrame);
    type.Field("SpeedFactor", &LockstepClientConfig::SpeedFactor);
    type.Field("TurnReceptionDurationAverageSize", &LockstepClientConfig::TurnReceptionDurationAverageSize);
    type.Field("RealTimeUpdate", &LockstepClientConfig::RealTimeUpdate);
}
VELDER_REGISTER(LockstepClientConfig);

// RealTimeUpdate is described above but not printed.
std::string LockstepClientConfig::ToString() const {
    return fmt::format(
        "[LockstepClientConfig\nLocalSimulationDelay:{0}\nMaxSimulationStepsPerFrame:{1}\nSpeedFactor:{2}"
        "\nTurnReceptionDurationAverageSize:{3}]",
        LocalSimulationDelay, MaxSimulationStepsPerFrame, SpeedFactor, TurnReceptionDurationAverageSize);
}

// GetBackendUrlCallback is not described, so it is not reachable through these fields and has to
// be set from code.
void LockstepServerConfig::Describe(TypeBuilder<LockstepServerConfig>& type) {
    type.Field("MaxPlayers", &LockstepServerConfig::MaxPlayers);
    type.Field("ClientStartDelay", &LockstepServerConfig::ClientStartDelay);
    type.Field("ClientSimulationDelay", &LockstepServerConfig::ClientSimulationDelay);
    type.Field("MatchEndedWithoutConfirmationTimeout", &LockstepServerConfig::MatchEndedWithoutConfirmationTimeout);
    type.Field("FinishOnClientDisconnection", &LockstepServerConfig::FinishOnClientDisconnection);
    type.Field("MetricSendInterval", &LockstepServerConfig::MetricSendInterval);
    type.Field("AllowMatchStartWithOnePlayerReady", &LockstepServerConfig::AllowMatchStartWithOnePlayerReady);
    type.Field("MatchmakingEnabled", &LockstepServerConfig::MatchmakingEnabled);
    type.Field("MetricEnvironment", &LockstepServerConfig::MetricEnvironment);
}
VELDER_REGISTER(LockstepServerConfig);

Ref<AttrDic> LockstepServerConfig::ToAttr() const {
    // Widened from one byte to int, the type of the two delays that follow.
    return AttrDic::Of({{MaxPlayersAttrKey, int{MaxPlayers}},
                        {ClientStartDelayAttrKey, ClientStartDelay},
                        {ClientSimulationDelayAttrKey, ClientSimulationDelay},
                        {FinishOnClientDisconnectionAttrKey, FinishOnClientDisconnection}});
}

// MaxPlayers is a one-byte integer, which fmt prints as a number: the default shows as 2, not as a
// character.
std::string LockstepServerConfig::ToString() const {
    return fmt::format("[LockstepServerConfig\nMaxPlayers:{0}\nClientStartDelay:{1}\nClientSimulationDelay:{2}\n]",
                       MaxPlayers, ClientStartDelay, ClientSimulationDelay);
}

} // namespace Tessaro::Lockstep

/*
 * Saves a player's recorded match and plays such a file back without any network. SaveReplay
 * serializes the recording into memory and writes the bytes in one atomic call. ReplayHash loads
 * them into a fresh client, factory and game that share state, then steps the client until the
 * game has finished.
 */
#include "framework/lockstep/match/tiny_replay.h"

#include "engine/core/files.h"
#include "framework/data/binary/system_binary_reader.h"
#include "framework/data/binary/system_binary_writer.h"
#include "framework/data/streams/memory_stream.h"
#include "framework/lockstep/lockstep_client.h"
#include "framework/lockstep/lockstep_config.h"
#include "framework/lockstep/lockstep_replay.h"
#include "framework/lockstep/match/tiny_game.h"
#include "framework/lockstep/match/tiny_match_host.h"

using namespace Velder;
using namespace Tessaro;
using namespace Tessaro::Lockstep;

namespace Testing {

void SaveReplay(const TinyPlayer& player, const std::string& path) {
    const auto stream = Make<IO::MemoryStream>();
    IO::SystemBinaryWriter writer(stream);
    player.Recording->Serialize(writer);
    const auto bytes = stream->GetBuffer();
    Files::WriteAtomically(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

std::optional<std::uint64_t> ReplayHash(const std::string& path, int finishTurn) {
    const std::optional<std::string> file = Files::Read(path);
    if (!file) {
        return std::nullopt;
    }
    const auto client = Make<LockstepClient>();
    const auto factory = Make<LockstepCommandFactory>();
    const auto game = Make<TinyGame>(client, factory);
    game->FinishTurn = finishTurn;
    const auto replay = Make<LockstepReplay>(client, factory);
    IO::SystemBinaryReader reader(std::vector<std::uint8_t>(file->begin(), file->end()));
    replay->Deserialize(reader);
    // The recording is loaded before Replay, and Start(0) comes after both.
    client->Stop();
    replay->Replay();
    client->Start(0);
    // A client that stops running early also ends the loop, and the result is then none, just as
    // for an unreadable file.
    while (!game->Finished() && client->Running()) {
        client->Update(client->Config->CommandStepDuration);
    }
    game->Detach();
    return game->Finished() ? std::optional(game->FinishHash()) : std::nullopt;
}

} // namespace Testing

#pragma once

#include "engine/audio/voice.h"
#include "engine/core/delegate.h"

#include <string>

/// Plays the sounds of the `SoundTable`.
namespace Velder::NamedSounds {

/// Empty for an unknown name, and while muted.
Ref<Voice> Play(const std::string& name, float volume = 1, float delay = 0);
/// Every playing instance of it.
void Stop(const std::string& name);
/// The switch outlives the program: until something says otherwise, as at a start before the player's choice is
/// known, it holds as it was last.
bool IsMuted();
/// Muting also stops those that play. It leaves the playlists alone.
void SetMuted(bool muted);
/// From then on the sounds are muted exactly while `condition` says so, whatever `SetMuted` said last: a switch that
/// more than one screen flips holds for every sound at once. Those that play as it turns play out.
void MuteWhile(Delegate<bool()> condition);

} // namespace Velder::NamedSounds

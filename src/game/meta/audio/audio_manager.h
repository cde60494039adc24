#pragma once

#include "engine/core/object.h"

#include <string>

class PlayerManager;

namespace Velder {
class Voice;
}

/// Plays the game's sounds and music, as far as the player's settings allow.
class AudioManager final : public Velder::Object {
public:
    /// Applies the player's switches at once, so that a map's music never starts out loud, nor a cutscene's or a
    /// dialogue's sound plays, for a player who has switched them off; the effects follow the switch from then on.
    explicit AudioManager(Velder::Weak<PlayerManager> playerManager);

    /// Empty when nothing plays.
    Velder::Ref<Velder::Voice> PlaySound(const std::string& name);
    void StopSound(const std::string& name);
    /// Music cannot be asked for by name: each scene's playlists choose their own.
    void PlayMusic(const std::string& name) {}
    void UpdateMusicVolume();

private:
    Velder::Weak<PlayerManager> _playerManager;
};

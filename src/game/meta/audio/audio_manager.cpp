#include "game/meta/audio/audio_manager.h"

#include "engine/audio/manager/named_sounds.h"
#include "engine/audio/manager/playlist_controller.h"
#include "game/meta/hub/player_manager.h"
#include "game/meta/model/player_model.h"

using namespace Velder;

namespace {

Ref<PlayerModel> PlayerOf(const Weak<PlayerManager>& hub) {
    const Ref<PlayerManager> playerManager = hub;
    return playerManager ? Ref<PlayerModel>(playerManager->PlayerModel) : nullptr;
}

} // namespace

AudioManager::AudioManager(Weak<PlayerManager> playerManager) : _playerManager(std::move(playerManager)) {
    UpdateMusicVolume();
    // The map's settings and a level's pause menu both flip the player's effects switch; every named sound, the
    // typing of a dialogue and the studio's intro among them, follows the switch itself.
    NamedSounds::MuteWhile({this, [this] {
                                const Ref<PlayerModel> player = PlayerOf(_playerManager);
                                return player && !player->IsSoundEffectsActive;
                            }});
}

Ref<Voice> AudioManager::PlaySound(const std::string& name) {
    const Ref<PlayerModel> player = PlayerOf(_playerManager);
    if (!player || !player->IsSoundEffectsActive) {
        return nullptr;
    }
    // A sound that is neither heard nor waiting, as when every channel is taken, gets one more try; the silent
    // first voice is stopped so that it does not count as one of the sound's instances.
    const Ref<Voice> first = NamedSounds::Play(name, 1, 0);
    if (first && first->IsHeardOrScheduled()) {
        return first;
    }
    if (first) {
        first->Stop();
    }
    return NamedSounds::Play(name, 1, 0);
}

void AudioManager::StopSound(const std::string& name) {
    NamedSounds::Stop(name);
}

void AudioManager::UpdateMusicVolume() {
    const Ref<PlayerModel> player = PlayerOf(_playerManager);
    if (player) {
        PlaylistController::SetAllMuted(!player->IsMusicActive);
    }
}

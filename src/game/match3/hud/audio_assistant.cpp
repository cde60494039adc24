/*
 * Plays music and effects through two audio sources on the same entity, at volumes taken from the
 * preferences and from the player's on and off flags. Awake must run first: it finds the sources,
 * builds the full names that lookups compare, and starts the routine that empties the mix buffer.
 * Shot uses that buffer to skip repeats of an effect, while PlayMusic picks a clip and leaves the
 * change to the CrossFade routine. Music is also scaled by the project's maximum; effects are not.
 */
#include "game/match3/hud/audio_assistant.h"

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/exception.h"
#include "engine/core/preferences.h"
#include "engine/core/random.h"
#include "engine/core/reflection/type_builder.h"
#include "engine/core/time.h"
#include "game/match3/session/project.h"
#include "game/match3/session/session_assistant.h"
#include "game/meta/hub/player_manager.h"
#include "game/meta/model/player_model.h"

#include <algorithm>

using namespace Velder;

VELDER_REGISTER(AudioAssistant::MusicTrack);
VELDER_REGISTER(AudioAssistant::Sound);
VELDER_REGISTER(AudioAssistant);

void AudioAssistant::MusicTrack::Describe(TypeBuilder<MusicTrack>& type) {
    type.Field("name", &MusicTrack::name);
    type.Field("path", &MusicTrack::path);
    type.Field("track", &MusicTrack::track);
    type.Field("id", &MusicTrack::id);
}

void AudioAssistant::Sound::Describe(TypeBuilder<Sound>& type) {
    type.Field("name", &Sound::name);
    type.Field("path", &Sound::path);
    type.Field("clips", &Sound::clips);
    type.Field("id", &Sound::id);
}

void AudioAssistant::Describe(TypeBuilder<AudioAssistant>& type) {
    type.Field("tracks", &AudioAssistant::tracks);
    type.Field("sounds", &AudioAssistant::sounds);
    type.Method("MuteMusicButton", &AudioAssistant::MuteMusicButton);
    type.Method("MuteSoundsButton", &AudioAssistant::MuteSoundsButton);
}

namespace {

/// The player model of the running session, when it has a player hub.
Ref<PlayerModel> Player() {
    if (!SessionAssistant::main || !SessionAssistant::main->PlayerManager) {
        return nullptr;
    }
    return SessionAssistant::main->PlayerManager->PlayerModel;
}

float MusicVolumeMax() {
    return Project::main ? Project::main->music_volume_max : 1.f;
}

// "ui" and "click" give "ui/click"; with an empty path the name stands alone, without a leading
// slash.
std::string FullName(const std::string& path, const std::string& name) {
    return path.empty() ? name : path + "/" + name;
}

} // namespace

float AudioAssistant::musicVolume() {
    return Preferences::GetFloat(kMusicVolumeKey, 0.5f);
}

void AudioAssistant::SetMusicVolume(float volume) {
    Preferences::SetFloat(kMusicVolumeKey, volume);
}

float AudioAssistant::sfxVolume() {
    return Preferences::GetFloat(kSfxVolumeKey, 1.0f);
}

void AudioAssistant::SetSfxVolume(float volume) {
    Preferences::SetFloat(kSfxVolumeKey, volume);
}

void AudioAssistant::Awake() {
    const std::vector<Ref<AudioSource>> sources = Entity()->GetComponents<AudioSource>();
    if (sources.size() < 2) {
        throw InvalidOperationException("The audio assistant needs two audio sources, for music and for effects");
    }
    // The order of the components on the entity decides their roles: the first plays music, the
    // second effects. Further sources are ignored.
    music = sources[0];
    sfx = sources[1];
    // Writing back what was just read stores the defaults, 0.5 for music and 1 for effects, when
    // no preference exists yet.
    SetMusicVolume(musicVolume());
    SetSfxVolume(sfxVolume());
    // The full names are not among the described fields, so they have to be built here before a
    // sound or track can be found.
    for (Sound& sound : sounds) {
        sound.fullName = FullName(sound.path, sound.name);
    }
    for (MusicTrack& track : tracks) {
        track.fullName = FullName(track.path, track.name);
    }
    StartRoutine(ClearMixBuffer());
}

void AudioAssistant::Start() {
    // Without a player model both sources keep the volume they already have.
    if (const Ref<PlayerModel> player = Player()) {
        ChangeMusicVolume(player->IsMusicActive ? musicVolume() : 0);
        sfx->SetVolume(player->IsSoundEffectsActive ? sfxVolume() : 0);
    }
}

Routine AudioAssistant::ClearMixBuffer() {
    float gathered = 0;
    while (true) {
        // The window is a steady beat and does not start with a shot. At 60 frames a second about
        // 0.0167 is gathered per frame, so the 0.02 limit is passed after two frames and the
        // buffer empties every second frame.
        if (gathered >= mixBufferClearDelay) {
            mixBuffer.clear();
            gathered = 0;
        }
        // Unscaled time keeps the buffer emptying when game time is slowed or stopped; otherwise
        // an effect played once would stay blocked.
        gathered += Time::UnscaledDeltaTime();
        co_yield NextFrame{};
    }
}

void AudioAssistant::Shot(const std::string& name) {
    const Ref<PlayerModel> player = Player();
    if (!player || !player->IsSoundEffectsActive || !main) {
        return;
    }
    const Sound* sound = main->GetSoundByName(name);
    // The name is the full one, path included. Unknown names and sounds without clips return
    // before entering the buffer, and the check for clips also ensures a count of at least one for
    // the random choice.
    if (!sound || sound->clips.empty() || std::ranges::find(mixBuffer, name) != mixBuffer.end()) {
        return;
    }
    mixBuffer.push_back(name);
    main->sfx->PlayOneShot(sound->clips[Random::SoundChoice(static_cast<int>(sound->clips.size()))]);
}

void AudioAssistant::PlayMusic(const std::string& trackName) {
    // Asking for the current track again does not restart it.
    if (trackName == currentTrack) {
        return;
    }
    if (!trackName.empty()) {
        currentTrack = trackName;
    }
    Ref<AudioClip> clip;
    // A name that matches no track leaves the clip null, which makes CrossFade stop the music. The
    // loop does not break, so the last of several equal names wins.
    for (const MusicTrack& track : tracks) {
        if (track.fullName == trackName) {
            clip = track.track;
        }
    }
    StartRoutine(CrossFade(clip));
}

// The clip is taken by value because the routine goes on over later frames, after the caller's
// variable is gone.
Routine AudioAssistant::CrossFade(Ref<AudioClip> clip) {
    const Ref<PlayerModel> player = Player();
    if (!player) {
        co_return;
    }
    const float target = player->IsMusicActive ? musicVolume() : 0;
    float time = 0.1f;
    // With no clip loaded there is nothing to fade out, and the new one is set without delay.
    if (music->Clip()) {
        while (time > 0) {
            music->SetVolume(time * target * MusicVolumeMax());
            time -= Time::UnscaledDeltaTime();
            co_yield NextFrame{};
        }
    }
    music->SetClip(clip);
    // A null clip means silence: the source is stopped and the fade-in is skipped.
    if (!clip) {
        music->Stop();
        co_return;
    }
    time = 0;
    if (!music->IsPlaying()) {
        music->Play();
    }
    while (time < 0.3f) {
        music->SetVolume(time * target * MusicVolumeMax());
        time += Time::UnscaledDeltaTime();
        co_yield NextFrame{};
    }
    // The last pass of the loop used a factor below 0.3, so the full volume is set here. With a
    // target of 0.5 and a maximum of 1 that is 0.5.
    music->SetVolume(target * MusicVolumeMax());
}

void AudioAssistant::MuteMusicButton() {
    const Ref<PlayerModel> player = Player();
    // Does not flip the flag; it applies the flag's present value, so IsMusicActive must be
    // changed before this is called. No player counts as muted.
    ChangeMusicVolume(player && player->IsMusicActive ? musicVolume() : 0);
}

void AudioAssistant::MuteSoundsButton() {
    const Ref<PlayerModel> player = Player();
    sfx->SetVolume(player && player->IsSoundEffectsActive ? sfxVolume() : 0);
}

void AudioAssistant::ChangeMusicVolume(float volume) {
    // Changes only the source, not the stored preference. A volume of 0.5 under a maximum of 0.6
    // plays at 0.3.
    music->SetVolume(MusicVolumeMax() * volume);
}

void AudioAssistant::ChangeSFXVolume(float volume) {
    sfx->SetVolume(volume);
}

const AudioAssistant::Sound* AudioAssistant::GetSoundByName(const std::string& name) const {
    const auto found = std::ranges::find(sounds, name, &Sound::fullName);
    // Points into the sounds vector, so the result must not be kept across changes to that vector.
    // Of equal names the first is returned.
    return found == sounds.end() ? nullptr : &*found;
}

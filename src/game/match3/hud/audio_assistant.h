#pragma once

#include "game/match3/kit/content/velder_behaviour_assistant.h"

namespace Velder {
class AudioClip;
class AudioSource;
} // namespace Velder

/// The board scene's sound: one source of music that cross-fades between named tracks, and one of effects, each a
/// set of clips of which one plays at random.
class AudioAssistant final : public VelderBehaviourAssistant<AudioAssistant> {
public:
    struct MusicTrack {
        static void Describe(Velder::TypeBuilder<MusicTrack>& type);

        std::string name;
        std::string path;
        std::string fullName;
        Velder::Ref<Velder::AudioClip> track;
        int id = 0;
    };

    struct Sound {
        static void Describe(Velder::TypeBuilder<Sound>& type);

        std::string name;
        std::string path;
        std::string fullName;
        std::vector<Velder::Ref<Velder::AudioClip>> clips;
        int id = 0;
    };

    static constexpr const char* kMusicVolumeKey = "Music Volume";
    static constexpr const char* kSfxVolumeKey = "SFX Volume";

    static void Describe(Velder::TypeBuilder<AudioAssistant>& type);

    /// The volumes kept in the player's preferences.
    static float musicVolume();
    static void SetMusicVolume(float volume);
    static float sfxVolume();
    static void SetSfxVolume(float volume);

    /// Plays a named effect, once within a mixing window however often it is asked for.
    static void Shot(const std::string& name);
    void PlayMusic(const std::string& trackName);
    void MuteMusicButton();
    void MuteSoundsButton();
    void ChangeMusicVolume(float volume);
    void ChangeSFXVolume(float volume);
    const Sound* GetSoundByName(const std::string& name) const;
    Velder::Routine CrossFade(Velder::Ref<Velder::AudioClip> clip);

    const Velder::Ref<Velder::AudioSource>& Music() const { return music; }
    const Velder::Ref<Velder::AudioSource>& Sfx() const { return sfx; }
    const std::string& CurrentTrack() const { return currentTrack; }

    std::vector<MusicTrack> tracks;
    std::vector<Sound> sounds;

    static inline std::vector<std::string> mixBuffer;
    static inline float mixBufferClearDelay = 0.02f;

private:
    void Awake() override;
    void Start() override;
    Velder::Routine ClearMixBuffer();

    Velder::Ref<Velder::AudioSource> music;
    Velder::Ref<Velder::AudioSource> sfx;
    std::string currentTrack;
};

#pragma once

#include "engine/scene/component.h"

namespace Velder {

class AudioClip;
class Voice;

/// Plays one clip and any number of one-shots, at one volume and pan. Disabling it silences them.
class AudioSource final : public Component {
public:
    static void Describe(TypeBuilder<AudioSource>& type);

    const Ref<AudioClip>& Clip() const { return _clip; }
    /// Another clip stops the one that plays.
    void SetClip(const Ref<AudioClip>& clip);
    float Volume() const { return _volume; }
    void SetVolume(float volume);
    float Pan() const { return _pan; }
    void SetPan(float pan);

    /// From the start of the clip.
    void Play();
    void PlayOneShot(const Ref<AudioClip>& clip, float volumeScale = 1);
    void Stop();
    /// The clip or a one-shot.
    bool IsPlaying() const;

    bool loop = false;
    bool autoPlay = false;

private:
    struct Playing {
        Ref<Voice> voice;
        float volumeScale = 1;
    };

    void OnEnable() override;
    void OnDisable() override;
    Ref<Voice> StartVoice(const Ref<AudioClip>& clip, float volumeScale, bool looped);

    Ref<AudioClip> _clip;
    float _volume = 1;
    float _pan = 0;
    Ref<Voice> _clipVoice;
    std::vector<Playing> _voices;
};

} // namespace Velder
